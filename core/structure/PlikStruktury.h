#pragma once
// The structure text file: a branch of the organisational structure written line by line,
// "SkrotNazwa,Kod,TypStrukt,DataUtw" per element, in one of two layouts:
//   by indentation: one tab per level below the branch's root;
//   by codes:       the codes of the element's ancestors from the top level, each followed by
//                   ",", then "|," before the fields ("|," alone for a top-level element).
// Reading plans an import against the structure as data: the elements to create with their
// keys and parents, and the rows refused with their reasons. Nothing here touches a window.

#include "platform/WierszeTekstu.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace brym::PlikStruktury {

enum class Uklad { Kody, Tabulacja };

// Levels of a branch that the file can carry (16 codes, 15 tabs).
constexpr int kNajwiecejKodow = 16;
constexpr int kNajwiecejTabulacji = 15;

// Reasons of refused rows.
inline const QString kBrakPrzyporzadkowania =
    QStringLiteral("brak możliwości przyporządkowania danego elementu do struktury przedsiębiorstwa");
inline const QString kBlednyTyp = QStringLiteral("bledny typ elementu struktury");
inline const QString kBlednaData = QStringLiteral("bledny format daty założenia elementu struktury");
inline const QString kBlednyTypIData = QStringLiteral("bledny typ elementu struktury i format daty jego założenia");
inline const QString kKodIstnieje = QStringLiteral("element o podanym kodzie istnieje już w strukturze przedsiębiorstwa");
inline const QString kZaDlugaNazwa = QStringLiteral("zbyt długa nazwa skrócona elementu struktury (dopuszczalne 100 znaków)");
inline const QString kZaDlugiKod = QStringLiteral("zbyt długi kod elementu struktury (dopuszczalne 50 znaków)");
inline const QString kNiedozwolonyKod =
    QStringLiteral("niedozwolony znak w kodzie elementu struktury (\",\", \"|\" lub znak sterujący)");

// Whether the code can stand in the file and be read back: no "," or "|", which part its
// lines, and no control or format character.
bool KodDozwolony(const QString &kod);

// Lengths of the columns SkrotNazwa and Kod.
constexpr int kDlugoscNazwy = 100;
constexpr int kDlugoscKodu = 50;

// One element of the structure as the file and the import see it.
struct Element {
    int id = 0;
    int idRodzica = 0; // 0 at the top level
    int poziom = 0;    // NrPoz
    int typ = 0;       // 0 structure element, 1 work station
    QString kod;
    QString skrotNazwa;
    QDateTime dataUtw;
    bool operator==(const Element &) const = default;
};

// The lines of the branch of wezly[biezacy]: wezly are all elements of the tree in its order
// (parents before children, each branch in one piece); kodyPrzodkow the codes of the
// element's ancestors from the top level down. Dates in the program's short date format.
QStringList Eksport(const QList<Element> &wezly, int biezacy, const QStringList &kodyPrzodkow, Uklad uklad);
// Why the branch Eksport would write cannot be read back the same, naming the first element
// at fault (a code KodDozwolony refuses, a name with a control or format character, a
// code of an ancestor refused); empty when it can.
QString BladEksportu(const QList<Element> &wezly, int biezacy, const QStringList &kodyPrzodkow, Uklad uklad);
// The file's bytes: the lines in UTF-8, each ended by a line break.
QByteArray Zapis(const QStringList &linie);

// The lines of a file, decoded as WierszeTekstu says (UTF-8 or Windows-1250, decided for
// the whole file), with CRLF or LF line ends; a line refused there (a byte that decodes to
// nothing, a control character other than the leading tabs, a line too long) carries the
// reason of its refusal. Held as WierszePliku holds them, each line decoded in its turn.
WierszePliku CzytajWiersze(const QByteArray &bajty);
OdczytWierszy CzytajWiersze(QIODevice &wejscie);
// The texts of those lines.
QStringList CzytajLinie(const QByteArray &bajty);
// Codes when the first line's "|" ends a list of codes and no line is indented; when one line
// reads both ways, or the file is empty, the given layout.
Uklad UkladPliku(const QStringList &linie, Uklad dotychczasowy);

struct Odrzucenie {
    QString przyczyna;
    int nrWiersza; // from 1
    QString wiersz;
    bool operator==(const Odrzucenie &) const = default;
};

// Takes each refused row as it is found, in the order of the lines.
using Odrzuc = std::function<void(const Odrzucenie &)>;

struct Plan {
    Uklad uklad = Uklad::Kody;
    QList<Element> nowe;          // in the order of creation, keys from licznik + 1
    QList<Odrzucenie> odrzucone;  // the refused rows, unless an Odrzuc took them
    qsizetype odrzuconych = 0;    // how many rows were refused
};

// Plans the import of the lines into the tree wezly (in its order). start: the index in wezly
// of the element the indentation layout puts its level-0 rows under, -1 for the top level
// (level zero); licznik: the largest key in use. krok runs once per line.
// Empty lines are skipped; a line refused by its decoding is listed with that reason.
Plan ImportujWiersze(const WierszePliku &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok = {}, Uklad dotychczasowy = Uklad::Kody);
// The same, each refused row handed to odrzuc as it is found and not kept in the plan: a file
// of many refused rows costs no more than one of rows accepted.
Plan ImportujWiersze(const WierszePliku &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok, Uklad dotychczasowy, const Odrzuc &odrzuc);
Plan ImportujWiersze(const QList<WierszTekstu> &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok = {}, Uklad dotychczasowy = Uklad::Kody);
Plan Importuj(const QStringList &linie, const QList<Element> &wezly, int start, int licznik,
              const std::function<void()> &krok = {}, Uklad dotychczasowy = Uklad::Kody);

// The listing of refused rows: per row the reason and the line number, the row, a line of one space.
QByteArray ListaBledow(const QList<Odrzucenie> &odrzucone);
// The listing's entry of one row: the listing is these entries one after another.
QByteArray WpisBledu(const Odrzucenie &odrzucenie);

} // namespace brym::PlikStruktury
