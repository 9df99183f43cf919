#pragma once
// The texts of the employee data card: sex, risk levels, the multiplicity of a factor with
// its colour, accident types (the card's station accidents count from 0, its general
// accidents from 1), accident causes by the accident's card version, and accidents on the
// way to or from work.

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

namespace brym::karta {

// "Mężczyzna" for 1 and 4, "Kobieta" for 2, 3 and 5, empty otherwise.
QString Plec(int plec);
// "nieokreślona", "mała", "średnia", "duża", "pr. wzbron." for 0, 10, 20, 30, 40.
QString Poziom(int ocena);
// Proposed level followed by "/" and the approved level.
QString Ocena(int ocenaKomp, int ocenaKonc);
// "Tak" when the factor was measured on a date, else "Nie".
QString Mierzony(bool jestDataPomiaru, int mierzony);

struct Krotnosc {
    QString tekst = QStringLiteral("-");
    QColor kolor = Qt::black;
    bool operator==(const Krotnosc &) const = default;
};
// The multiplicity printed for a person of a sex (1 man, 2 woman, 3 pregnant woman, 4 and
// 5 juvenile): the maximum of that sex as a number in the colour of its level (div 10:
// 0 black, 1 green, 2 olive, 3 and 4 red). "-" in black without a measurement date, for -1,
// for a text that is no number, and when the factor has no multiplicity row.
Krotnosc KrotnoscCzynnika(int plec, bool jestDataPomiaru, const QVariant &maksimum, int poziom);

// Accident type at the person's stations: 0 "wypadek przy pracy" ... 4.
QString TypWypadkuStanowiska(int typWyp);
// Accident type among the general accidents: 1 "wypadek przy pracy" ... 5.
QString TypWypadkuOgolny(int typWyp);
// Causes: the activity text unless the card version is 1, then the four factors joined.
QString Przyczyny(int wersjaSKW, const QString &czynnikCzynnosc, const QString &czynnik1,
                  const QString &czynnik2, const QString &czynnik3, const QString &czynnik4);
// Injuries: the first, then ", " + each further one that is not empty.
QString Urazy(const QString &uraz1, const QString &uraz2, const QString &uraz3);
// " rozpoczynał" (0) or " kończył" (1).
QString RozpoczynalKonczyl(int wypRz);
// Way of an accident on the way, 0 " z domu do pracy" ... 5.
QString MiejsceWypadkuWDrodze(int miejsce);
// Days of absence between the two dates as text; empty when a date is missing.
QString DniAbsencji(const QDate &od, const QDate &doDnia);

} // namespace brym::karta
