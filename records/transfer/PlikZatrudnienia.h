#pragma once
// The employment data file: one person and employment period per line,
//   <station codes, each followed by ","> "|" "," <fields separated by ",">
// The fields have fixed numbers (below); an identifier not in use is neither written nor
// read and the numbering skips it; fields 21 to 24 are present exactly when the extended
// personal data are switched on. The export writes the lines, the import reads them; both
// go through this reader and writer.

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace brym {

// Field numbers of a line.
namespace pole {
enum : int {
    NEP = 1, Nazwisko, Imie, Pesel, Plec, ImOjca, DataUr, MiejsceUr, DataZatr, DataZak, KodZawodu,
    NIP, KodPocz, Miejscow, Wojew, Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, KompSlBhp,
    TypSlBhp,
    Ostatnie = TypSlBhp
};
} // namespace pole

// Names of the fields in messages ("Nazwisko", "Imię", ...); empty for 21 to 24.
QString nazwaPola(int numer);

inline constexpr int kNajwiecejKodow = 16;

// What decides the layout of a line: the identifiers in use (bits 1 PESEL, 2 NIP, 4 NEP),
// the identifier of persons (1 PESEL, 2 NIP, 3 NEP), the extended personal data, and the
// program's short date format.
struct UkladPliku {
    int identPracow = 1;
    int unikPracow = 1;
    bool operacyjni = false;
    QString formatDaty = QStringLiteral("yyyy-MM-dd");

    bool wUzyciu(int numerPola) const;
    // Numbers of the fields a line carries, in order.
    QList<int> numeryPol() const;
    // Number of identifiers in use (0 to 3).
    int liczbaIdentyfikatorow() const;
    // Field number of the identifier of persons; 0 when none is configured.
    int poleIdentyfikatora() const;
    // Whether the identifier of persons is among those in use.
    bool identyfikatorWUzyciu() const;
};

// One line: the station's codes from the first given to the work station, the field texts
// (trimmed) by number, and the values read from them.
struct WierszDanych {
    QStringList kody;
    std::array<QString, pole::Ostatnie + 1> pola; // index 0 unused

    QDate dataUr;
    QDate dataZatr;
    QDate dataZak;
    int plec = 0;
    int typDok = 0;
    int typPrac = 0;
    int kompSlBhp = 0;
    int typSlBhp = 0;

    const QString &tekst(int numer) const { return pola[std::size_t(numer)]; }
    void ustaw(int numer, const QString &wartosc) { pola[std::size_t(numer)] = wartosc; }
};

// The count rule: przecinki is the number of "," after the "|".
bool liczbaPolPoprawna(int przecinki, const UkladPliku &uklad);

// A date of a line: the program's format as written, or its day, month and four-digit year
// in the format's order with any of "-", "." or "/" between them. Invalid when neither.
QDate czytajDate(const QString &tekst, const QString &format);

// Reads line number n (without its line break). Returns the refusal's message, or an
// empty text when the line is good (w filled). The checks need no database.
QString czytajWiersz(const QString &linia, int n, const UkladPliku &uklad, WierszDanych &w);

// Why the line cannot be written so that it reads back the same (a value holding ",", "|",
// a control character or a character outside Windows-1250; more than 16 codes), or empty.
QString bladZapisu(const WierszDanych &w, const UkladPliku &uklad);

// The line (without its line break) of the codes and the field texts in use.
QString zapiszWiersz(const WierszDanych &w, const UkladPliku &uklad);

} // namespace brym
