// The texts of the employee data card as tables of cases.

#include "printouts/card/TekstyKartyPracownika.h"

#include <gtest/gtest.h>

using namespace brym::karta;

namespace {

// Checks the text helpers behind the employee card directly, with no database or window: sex names
// by code, level pairs, the measured flag, factor multiplicity text and colour, accident types,
// causes, injuries, started or finished, place on the way and absence days. Each table pins the
// exact strings and colours that the card prints.
TEST(KartaTeksty, SexAndLevels)
{
    const QString m = QStringLiteral("Mężczyzna"), k = QStringLiteral("Kobieta");
    // The array index is the code: 1 and 4 give the male text, 2, 3 and 5 the female one, and 0
    // and 6 give an empty string.
    const QString plcie[] = {"", m, k, k, m, k, ""};
    for (int p = 0; p <= 6; ++p)
        EXPECT_EQ(Plec(p), plcie[p]) << p;
    // Two levels print as a pair joined by a slash, here 10 and 30.
    EXPECT_EQ(Ocena(10, 30), QStringLiteral("mała/duża"));
    EXPECT_EQ(Ocena(0, 40), QStringLiteral("nieokreślona/pr. wzbron."));
    // A second level of 5 drops the slash and leaves only the text of the first level, 20.
    EXPECT_EQ(Ocena(20, 5), QStringLiteral("średnia"));
    EXPECT_EQ(Mierzony(true, 1), "Tak");
    EXPECT_EQ(Mierzony(false, 1), "Nie");
    // Only a true flag with a nonzero value reads "Tak"; a zero value outweighs the flag.
    EXPECT_EQ(Mierzony(true, 0), "Nie");
}

TEST(KartaTeksty, FactorMultiplicityBySexMaximumAndLevel)
{
    const QColor oliwka(0x80, 0x80, 0x00);
    // Each case gives the sex code, the date flag, the raw limit as read from the database and the
    // level. The level sets the colour: 10 green, 20 olive, 30 and 40 red, 0 black. Numbers lose
    // trailing zeros, so "2.50" prints "2.5". A limit of -1, a non-number, a null variant, a false
    // flag or sex 0 each give a default Krotnosc.
    struct Case {
        int plec;
        bool data;
        QVariant maks;
        int poziom;
        Krotnosc wynik;
    } cases[] = {
        {1, true, "0.45", 10, {"0.45", Qt::green}},
        {2, true, "1.2", 20, {"1.2", oliwka}},
        {3, true, "2.50", 30, {"2.5", Qt::red}},
        {4, true, "3", 40, {"3", Qt::red}},
        {5, true, "0.8", 0, {"0.8", Qt::black}},      // juvenile woman like a juvenile
        {1, true, "-1", 30, {}},                       // no limit: "-"
        {1, true, "-1.00", 30, {}},
        {2, true, "n/d", 20, {}},                      // not a number: "-"
        {1, true, QVariant(), 20, {}},                 // no multiplicity row (outer join)
        {1, false, "0.45", 10, {}},                    // not measured on a date
        {0, true, "0.45", 10, {}},
    };
    for (const Case &c : cases) {
        const Krotnosc k = KrotnoscCzynnika(c.plec, c.data, c.maks, c.poziom);
        // The streamed sex code and limit identify the failing case, since the table rows carry no
        // names.
        EXPECT_EQ(k.tekst, c.wynik.tekst) << c.plec << " " << c.maks.toString().toStdString();
        EXPECT_EQ(k.kolor, c.wynik.kolor) << c.plec << " " << c.maks.toString().toStdString();
    }
}

TEST(KartaTeksty, AccidentTexts)
{
    // Station types count from 0, so 5 is out of range and gives an empty string.
    EXPECT_EQ(TypWypadkuStanowiska(0), QStringLiteral("wypadek przy pracy"));
    EXPECT_EQ(TypWypadkuStanowiska(3), QStringLiteral("nie jest zrównany z wypadkiem "));
    EXPECT_EQ(TypWypadkuStanowiska(5), QString());
    // General types count from 1, so code 1 gives the text that code 0 gives at a station, and 0
    // gives nothing.
    EXPECT_EQ(TypWypadkuOgolny(1), QStringLiteral("wypadek przy pracy"));
    EXPECT_EQ(TypWypadkuOgolny(5), QStringLiteral(
        "nie jest wypadkiem przy wykonywaniu umowy agencyjnej lub umowy przy pracy"));
    EXPECT_EQ(TypWypadkuOgolny(0), QString());
    // Card versions 0 and 2 print the activity alone. Version 1 joins the causes with commas and
    // skips the empty one, so "a", "b", "", "d" becomes "a, b, d".
    EXPECT_EQ(Przyczyny(0, "czynność", "a", "b", "", "d"), QStringLiteral("czynność"));
    EXPECT_EQ(Przyczyny(2, "czynność", "a", "b", "", "d"), QStringLiteral("czynność"));
    EXPECT_EQ(Przyczyny(1, "czynność", "a", "b", "", "d"), QStringLiteral("a, b, d"));
    EXPECT_EQ(Urazy("złamanie", "", "stłuczenie"), QStringLiteral("złamanie, stłuczenie"));
    EXPECT_EQ(RozpoczynalKonczyl(0), QStringLiteral(" rozpoczynał"));
    EXPECT_EQ(RozpoczynalKonczyl(1), QStringLiteral(" kończył"));
    EXPECT_EQ(MiejsceWypadkuWDrodze(1), QStringLiteral(" z pracy do domu"));
    EXPECT_EQ(MiejsceWypadkuWDrodze(6), QString());
    // Days are the plain difference of the dates, so 1 to 15 March gives 14. A missing date on
    // either side gives an empty string.
    EXPECT_EQ(DniAbsencji(QDate(2024, 3, 1), QDate(2024, 3, 15)), "14");
    EXPECT_EQ(DniAbsencji(QDate(), QDate(2024, 3, 15)), "");
    EXPECT_EQ(DniAbsencji(QDate(2024, 3, 1), QDate()), "");
}

} // namespace
