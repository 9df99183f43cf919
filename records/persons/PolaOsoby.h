#pragma once
// The person's 21 values of ODanOs as the person windows show them: numbered 1 to 21 in the
// column order of both the personal-data grid and the person editor, each with its column,
// title, length limit, least column width and, for a coded value, the texts of its codes.

#include <QString>
#include <QStringList>
#include <QVariant>

class QTableView;

namespace brym {

struct DaneOsoby;

struct PoleOsoby {
    QString kolumna;        // column of ODanOs, upper case as the person lists name their fields
    QString tytul;          // column title
    int limit = 0;          // length limit of a text, 0 none
    QStringList pozycje;    // texts of a coded value's codes, empty for a text value
    int pierwszyKod = 0;    // code of the first text
    int szerokosc = 0;      // least column width in pixels

    bool kodowane() const { return !pozycje.isEmpty(); }
    // Text of a code; a code outside the list shows an empty text.
    QString tekstKodu(const QVariant &kod) const;
    // Code of a text, or an invalid QVariant when the text is not on the list.
    QVariant kodTekstu(const QString &tekst) const;
};

namespace pola {
enum Indeks {
    NEP = 1, Nazwisko, Imie, PESEL, Plec, ImOjca, DataUr, MiejsceUr, NIP, KodPocz, Miejscow,
    Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, TypSlBhp, KompSlBhp
};
constexpr int kLiczba = KompSlBhp;
} // namespace pola

// The value of that number (1 to pola::kLiczba).
const PoleOsoby &poleOsoby(int indeks);

// The checks of a typed value, one set for the person grid, the person editor and the import.
enum class PoprawnoscPesel { Poprawny, NieJedenascieCyfr, BlednaCyfraKontrolna };
// A PESEL is 11 digits, the last the check digit of the first ten (weights 1 3 7 9 repeated).
PoprawnoscPesel sprawdzPesel(const QString &pesel);

struct OcenaWartosci {
    QString odmowa;             // why the text cannot be the value; empty when it can
    bool ostrzezenie = false;   // the refusal is shown as a warning, else as an error
    QString pytanie;            // asked before the text is taken (a wrong check digit)
};
// The text typed as value indeks: refused when it holds a character no line of the files
// may hold (zakazanyZnak), when longer than the value holds, a PESEL not of 11 digits, a
// birth date that is no date in the short date format; a PESEL with a wrong check digit is
// asked about (old records may hold such numbers). An empty text passes.
OcenaWartosci ocenWartoscOsoby(int indeks, const QString &tekst);
// The windows' way: the refusal shown or the question asked. True when the text may be
// stored; on false the caller keeps what was stored before and the text typed.
bool przyjmijWartoscOsoby(int indeks, const QString &tekst);
// The import's way, over the columns of a write: the first refusal's text, or empty. Nobody
// is asked there: a wrong check digit passes, as the windows let it on a yes.
QString odmowaDanychOsoby(const DaneOsoby &dane);

// Whether the person grids show the value: an identifier only when it is in use (IdentPracow
// bits 1 PESEL, 2 NIP, 4 NEP), the service values from "Typ Pracownika" on only with the
// settings section "Operacyjni".
bool poleOsobyWidoczne(int indeks, int identPracow, bool operacyjni);

// Width of a grid column showing the value: its least width, or more when the view's fonts
// need more for the title, for the texts of a coded value (in their drop-down list) or for a
// whole value of a fixed form (PESEL, NIP, postal code, date).
int szerokoscKolumnyOsoby(const QTableView &widok, int indeks);

} // namespace brym
