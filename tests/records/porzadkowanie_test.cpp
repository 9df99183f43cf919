// Clean-up of the employment rows as tables of row sets and the rows they leave, the
// normalisation of enterprise periods, and the yearly staffing recount, on real databases.

#include "OsobyFixture.h"

#include "platform/SqlRun.h"
#include "records/employment/PorzadkowanieZatrudn.h"

using namespace brym;
using namespace brym::test;

namespace {

// A period as "yyyy-MM-dd..yyyy-MM-dd", open ends as "..", followed on station rows by the
// four training flags and the occupation: "2024-01-01..2024-03-31 tnnn 5".
QString okres(const QVariant &od, const QVariant &doDnia)
{
    // A null date becomes an empty string, so an open end prints as "2024-01-01..".
    auto d = [](const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(Qt::ISODate); };
    return d(od) + QStringLiteral("..") + d(doDnia);
}

// Lists every OPracow row by start as period, flags, occupation and "s" plus Stat, such as
// "2024-01-01.. tnnn 5 s0". Rows are inserted with Stat 1, so "s0" shows the clean-up has marked
// them.
QStringList wierszeStanowiska(TestDatabase &t)
{
    QStringList out;
    for (const QVariantList &r : t.rows(QStringLiteral(
             "SELECT DataZatr, DataZak, SzkWstepne, SzkInstr, SzkPodst, SzkOkres, IdZawod, Stat FROM OPracow"
             " ORDER BY DataZatr")))
        out << okres(r[0], r[1]) + QLatin1Char(' ') + r[2].toString() + r[3].toString() + r[4].toString()
                   + r[5].toString() + QLatin1Char(' ') + r[6].toString() + QStringLiteral(" s") + r[7].toString();
    return out;
}

// NULLS LAST puts an open period after a closed one with the same start, which keeps the lists in
// a fixed order.
QStringList okresyPrzedsiebiorstwa(TestDatabase &t, int osoba = 1)
{
    QStringList out;
    for (const QVariantList &r : t.rows(QStringLiteral(
             "SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ? ORDER BY DataZatr, DataZwol NULLS LAST"),
             {osoba}))
        out << okres(r[0], r[1]);
    return out;
}

QVariant data(const QString &tekst)
{
    // An empty text gives a typed null date-time, so the column receives NULL; otherwise the value
    // is midnight of the ISO date.
    return tekst.isEmpty() ? QVariant(QMetaType(QMetaType::QDateTime))
                           : QVariant(QDateTime(QDate::fromString(tekst, Qt::ISODate), QTime(0, 0)));
}

// "od..do flagi zawod" as written above, inserted for person 1 on station 10 (Stat 1).
void wstawWierszStanowiska(TestDatabase &t, const QString &opis)
{
    // For example, "2024-01-01.." splits into a start and an empty end, so DataZak is NULL.
    // Missing flags default to "nnnn" and a missing occupation to 0.
    const QStringList czesci = opis.split(QLatin1Char(' '));
    const QStringList daty = czesci[0].split(QStringLiteral(".."));
    const QString flagi = czesci.value(1, QStringLiteral("nnnn"));
    ASSERT_TRUE(t.insert(QStringLiteral("OPracow"),
        {{"IdPrac", 1}, {"IdStan", 10}, {"DataZatr", data(daty[0])}, {"DataZak", data(daty[1])},
         {"SzkWstepne", flagi.mid(0, 1)}, {"SzkInstr", flagi.mid(1, 1)}, {"SzkPodst", flagi.mid(2, 1)},
         {"SzkOkres", flagi.mid(3, 1)}, {"IdZawod", czesci.value(2, QStringLiteral("0")).toInt()},
         {"IdUmowy", 1}, {"Stat", 1}}));
}

void wstawOkres(TestDatabase &t, const QString &opis, int osoba = 1)
{
    // ".." splits into two empty parts, so both dates are NULL.
    const QStringList daty = opis.split(QStringLiteral(".."));
    ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"),
        {{"IdPrac", osoba}, {"DataZatr", data(daty[0])}, {"DataZwol", data(daty[1])}, {"Stat", 1}}));
}

struct PrzypadekStanowiska {
    const char *opis;
    QStringList wiersze;
    QStringList wynik;
};

class PorzadkowanieStanowisk : public ::testing::TestWithParam<PrzypadekStanowiska> {};

TEST_P(PorzadkowanieStanowisk, ZostawiaScaloneOkresy)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    for (const QString &w : GetParam().wiersze)
        wstawWierszStanowiska(t, w);

    // The second run checks that the clean-up is idempotent.
    PorzadkujZatrudn(t.db());
    EXPECT_EQ(wierszeStanowiska(t), GetParam().wynik);

    // A second run finds nothing more to do.
    PorzadkujZatrudn(t.db());
    EXPECT_EQ(wierszeStanowiska(t), GetParam().wynik);
}

// The cases show the merge rules. Overlapping rows become one, with the flags OR-ed letter by
// letter ("tnnn" and "ntnt" give "ttnt") and the later row's occupation. Rows with the same end
// are cut so the earlier one ends on the later start, and a period inside another stays beside it.
INSTANTIATE_TEST_SUITE_P(Zatrudnienie, PorzadkowanieStanowisk, ::testing::Values(
    PrzypadekStanowiska{"two open rows keep the earlier start",
        {"2024-01-01.. tnnn 5", "2024-02-01.. ntnn 6"},
        {"2024-01-01.. tnnn 5 s0"}},
    PrzypadekStanowiska{"overlap joins with the flags of both",
        {"2024-01-01..2024-03-31 tnnn 5", "2024-03-01..2024-06-30 ntnt 6"},
        {"2024-01-01..2024-06-30 ttnt 6 s0"}},
    PrzypadekStanowiska{"same end cuts the earlier period",
        {"2024-01-01..2024-06-30 tnnn 5", "2024-03-01..2024-06-30 ntnn 6"},
        {"2024-01-01..2024-03-01 tnnn 5 s0", "2024-03-01..2024-06-30 ntnn 6 s0"}},
    PrzypadekStanowiska{"zero length is deleted",
        {"2024-01-01..2024-01-01"},
        {}},
    PrzypadekStanowiska{"separate periods stay",
        {"2024-01-01..2024-02-01 tnnn 5", "2024-03-01..2024-04-01 nnnn 6"},
        {"2024-01-01..2024-02-01 tnnn 5 s0", "2024-03-01..2024-04-01 nnnn 6 s0"}},
    PrzypadekStanowiska{"an open period absorbs what follows",
        {"2023-01-01.. nnnn 5", "2023-05-01..2023-06-30 nntn 7"},
        {"2023-01-01.. nntn 7 s0"}},
    PrzypadekStanowiska{"a chain of overlaps ends open",
        {"2024-01-01..2024-03-31", "2024-03-01..2024-05-31", "2024-05-01.. nnnt 3"},
        {"2024-01-01.. nnnt 3 s0"}},
    PrzypadekStanowiska{"a period inside another stays beside it",
        {"2024-01-01..2024-06-30", "2024-02-01..2024-03-01"},
        {"2024-01-01..2024-06-30 nnnn 0 s0", "2024-02-01..2024-03-01 nnnn 0 s0"}}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

struct PrzypadekOkresow {
    const char *opis;
    QStringList okresy;
    QStringList poPorzadkowaniu;
    QStringList poUzgodnieniu;
};

class OkresyPrzedsiebiorstwa : public ::testing::TestWithParam<PrzypadekOkresow> {};

TEST_P(OkresyPrzedsiebiorstwa, PorzadkowanieIUzgodnienie)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    for (const QString &o : GetParam().okresy)
        wstawOkres(t, o);

    PorzadkujZatrudn(t.db());
    EXPECT_EQ(okresyPrzedsiebiorstwa(t), GetParam().poPorzadkowaniu);
    // After the clean-up, no enterprise period keeps a nonzero Stat.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE Stat <> 0")).toInt(), 0);
    PorzadkujZatrudn(t.db());
    EXPECT_EQ(okresyPrzedsiebiorstwa(t), GetParam().poPorzadkowaniu);

    // The normalisation works on the cleaned periods and is also run twice to check it is
    // idempotent.
    UzgodnijOStanZatr(t.db());
    EXPECT_EQ(okresyPrzedsiebiorstwa(t), GetParam().poUzgodnieniu);
    UzgodnijOStanZatr(t.db());
    EXPECT_EQ(okresyPrzedsiebiorstwa(t), GetParam().poUzgodnieniu);
}

// In these cases, the clean-up leaves the periods as they are when at most one is open. The
// normalisation then drops periods after a single open one, a closed period starting on the open
// one's start, and duplicates.
INSTANTIATE_TEST_SUITE_P(Zatrudnienie, OkresyPrzedsiebiorstwa, ::testing::Values(
    PrzypadekOkresow{"two open periods keep the earlier",
        {"2021-01-01..", "2021-03-01.."},
        {"2021-01-01.."},
        {"2021-01-01.."}},
    PrzypadekOkresow{"two open periods of one start become one",
        {"2021-01-01..", "2021-01-01.."},
        {"2021-01-01.."},
        {"2021-01-01.."}},
    PrzypadekOkresow{"overlapping closed periods merge when there were two open",
        {"2020-01-01..2020-06-30", "2020-03-01..2020-12-31", "2021-01-01..", "2021-02-01.."},
        {"2020-01-01..2020-12-31", "2021-01-01.."},
        {"2020-01-01..2020-12-31", "2021-01-01.."}},
    PrzypadekOkresow{"one open period: the clean-up leaves it, the normalisation drops later periods",
        {"2021-01-01..", "2022-01-01..2022-06-01", "2018-01-01..2018-12-31"},
        {"2018-01-01..2018-12-31", "2021-01-01..", "2022-01-01..2022-06-01"},
        {"2018-01-01..2018-12-31", "2021-01-01.."}},
    PrzypadekOkresow{"a closed period on the open period's start goes",
        {"2020-01-01..2020-05-01", "2020-01-01.."},
        {"2020-01-01..2020-05-01", "2020-01-01.."},
        {"2020-01-01.."}},
    PrzypadekOkresow{"an open period without a start goes beside a dated open one",
        {"..", "2021-01-01.."},
        {"2021-01-01.."},
        {"2021-01-01.."}},
    PrzypadekOkresow{"duplicate closed periods become one",
        {"2019-01-01..2019-12-31", "2019-01-01..2019-12-31"},
        {"2019-01-01..2019-12-31", "2019-01-01..2019-12-31"},
        {"2019-01-01..2019-12-31"}}),
    [](const auto &info) { return nazwaPrzypadku(info.param.opis); });

TEST(Porzadkowanie, BladBazyCofaWszystko)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    wstawWierszStanowiska(t, QStringLiteral("2024-01-01..2024-03-31 tnnn 5"));
    wstawWierszStanowiska(t, QStringLiteral("2024-03-01..2024-06-30 ntnn 6"));
    wstawOkres(t, QStringLiteral("2024-01-01.."));
    const QStringList przed = wierszeStanowiska(t);
    // From here on, inserts into OPracow fail, so the clean-up throws when it writes the joined
    // row.
    wstawianieZawodzi(t, "OPracow");

    EXPECT_THROW(PorzadkujZatrudn(t.db()), SqlFailure);
    EXPECT_EQ(wierszeStanowiska(t), przed); // the deleted rows are back, marks unchanged
    // The enterprise period is back to Stat 1, so its mark was undone too.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Stat FROM OStanZatr")).toInt(), 1);

    // Inside the caller's transaction only its own statements are undone.
    QSqlDatabase db = t.db();
    ASSERT_TRUE(db.transaction());
    // The caller's own change, made inside its open transaction.
    sqlRun(db, QStringLiteral("UPDATE OStanZatr SET DataZwol = ?"), {data(QStringLiteral("2024-08-01"))});
    EXPECT_THROW(PorzadkujZatrudn(db), SqlFailure);
    // The caller's update is still visible after the throw; only the clean-up's statements were
    // undone.
    EXPECT_EQ(okresyPrzedsiebiorstwa(t), QStringList{QStringLiteral("2024-01-01..2024-08-01")});
    ASSERT_TRUE(db.rollback());
    // Rolling back the caller's transaction leaves the station rows as they were before.
    EXPECT_EQ(wierszeStanowiska(t), przed);
}

TEST(Porzadkowanie, PrzeliczenieZatrudnieniaRoku)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("Z"));
    dodajElement(t, 10, 1, 1, 1, QStringLiteral("S10"));
    dodajElement(t, 11, 1, 1, 1, QStringLiteral("S11"));
    // Station 12 is deleted before the recount date, 13 is created after it and 14 is deleted
    // after it. So the recount covers only the root and stations 10, 11 and 14.
    dodajElement(t, 12, 1, 1, 1, QStringLiteral("S12"));   // deleted before the date
    dodajElement(t, 13, 1, 1, 1, QStringLiteral("S13"));   // created after the date
    dodajElement(t, 14, 1, 1, 1, QStringLiteral("S14"));   // deleted after the date
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 12"), {QDate(2024, 1, 1)}));
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStrukt SET DataUtw = ? WHERE Id = 13"), {QDate(2024, 6, 1)}));
    ASSERT_TRUE(t.exec(QStringLiteral("UPDATE OStrukt SET Usuniety = 1, DataUsun = ? WHERE Id = 14"), {QDate(2024, 6, 1)}));
    int id = 1;
    // Six people with the listed sex codes are assigned to station 10, and a seventh was released
    // there in 2023.
    for (int plec : {1, 1, 2, 3, 4, 5}) {
        dodajOsobe(t, id, plec);
        przypisz(t, id, 10, QDate(2020, 1, 1));
        ++id;
    }
    dodajOsobe(t, id, 1);
    przypisz(t, id, 10, QDate(2020, 1, 1), QDate(2023, 1, 1)); // released: not counted
    // Person 1 is also assigned to station 14, and person 2 to deleted station 12.
    przypisz(t, 1, 14, QDate(2020, 1, 1));
    przypisz(t, 2, 12, QDate(2020, 1, 1));
    // Existing counts for station 10: the 2024 row is to be recomputed, and the 2023 row must
    // stay.
    ASSERT_TRUE(t.exec(QStringLiteral("INSERT INTO OZatrudn VALUES (10, 2024, 9, 9, 9, 1, 2, 3)")));
    ASSERT_TRUE(t.exec(QStringLiteral("INSERT INTO OZatrudn VALUES (10, 2023, 7, 7, 7, 0, 0, 0)")));

    QStringList postep;
    // The callback gets a label and a code for each element recounted. Sorted, the calls show one
    // empty code, the root and stations 10, 11 and 14, and none for 12 or 13.
    ModyfZatrudn(t.db(), QDate(2024, 3, 15), [&](const QString &etykieta, const QString &kod) {
        postep << etykieta + kod;
    });

    const QString e = QStringLiteral("Kod uaktualnianego stanowiska : ");
    postep.sort();
    EXPECT_EQ(postep, (QStringList{e, e + "S10", e + "S11", e + "S14", e + "Z"}));
    QStringList stany;
    for (const QVariantList &r : t.rows(QStringLiteral(
             "SELECT IdStan, Rok, Mezczyzni, Kobiety, Mlodociani, Nocni FROM OZatrudn ORDER BY IdStan, Rok")))
        stany << QStringLiteral("%1/%2: %3 %4 %5 %6").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt())
                     .arg(r[3].toInt()).arg(r[4].toInt()).arg(r[5].toInt());
    // Station 10's 2024 row no longer holds the old values, while its 2023 row is untouched. The
    // root and station 11 get zero rows, and station 14 counts only person 1.
    EXPECT_EQ(stany, (QStringList{"1/2024: 0 0 0 0", "10/2023: 7 7 7 0", "10/2024: 2 2 2 1",
                                  "11/2024: 0 0 0 0", "14/2024: 1 0 0 0"}));
}

} // namespace
