/*
 * Tests WeryfikujZatrudn and OdswiezOStanZatr. WeryfikujZatrudn recounts men, women and juveniles
 * per station and year in OZatrudn, using ODanOs and the employment rows of OPracow.
 * OdswiezOStanZatr moves start dates in OStanZatr. Each test builds a fresh TestDatabase, fills it
 * through the helpers below, makes one call and reads the tables back.
 */
#include "support/TestDatabase.h"

#include "core/staffing/PrzeliczenieZatrudn.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace brym;
using namespace brym::test;

namespace {

// A null QVariant typed as a date, passed as DataZak for an employment row that has not ended.
QVariant brak() { return QVariant(QMetaType(QMetaType::QDate)); }

// Adds a person whose sex code picks the class counted: the cases below count 1 as a man, 2 and 3
// as women, 4 and 5 as juveniles.
void osoba(TestDatabase &t, int id, QVariant plec)
{
    ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"), {{"IdOsoby", id}, {"Nazwisko", "N"}, {"Imie", "I"},
                                                     {"Plec", plec}, {"TypDok", 0}}));
}

// Adds one employment row of a person on a station, from od to doDnia; brak() leaves it open.
void wiersz(TestDatabase &t, int osoba, int stan, QDate od, QVariant doDnia)
{
    ASSERT_TRUE(t.insert(QStringLiteral("OPracow"), {{"IdPrac", osoba}, {"IdStan", stan}, {"DataZatr", od},
                                                      {"DataZak", doDnia}}));
}

// Every OZatrudn row sorted by station and year, so the expected lists do not depend on the order
// of inserts.
QList<QVariantList> stan(TestDatabase &t)
{
    return t.rows(QStringLiteral("SELECT IDStan, Rok, Mezczyzni, Kobiety, Mlodociani FROM OZatrudn ORDER BY IDStan, Rok"));
}

// One person on station 1, with the year 2022 present in OZatrudn.
struct Przypadek {
    const char *opis;
    int plec;
    QVariant doDnia;
    QVariantList oczekiwany;   // the row of station 1 for 2022; empty: no row
};

class Przeliczenie : public ::testing::TestWithParam<Przypadek> {};

TEST_P(Przeliczenie, YearEndCount)
{
    const Przypadek &c = GetParam();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    // Station 99 has no staff; its row only puts 2022 among the years recounted, which is why
    // station 1 gets a row at all.
    ASSERT_TRUE(t.insert(QStringLiteral("OZatrudn"), {{"IDStan", 99}, {"Rok", 2022}}));
    osoba(t, 1, c.plec);
    wiersz(t, 1, 1, QDate(2020, 3, 1), c.doDnia);
    WeryfikujZatrudn(t.db(), 0);
    const QList<QVariantList> r = t.rows(QStringLiteral(
        "SELECT IDStan, Rok, Mezczyzni, Kobiety, Mlodociani FROM OZatrudn WHERE IDStan = 1"));
    if (c.oczekiwany.isEmpty())
        EXPECT_TRUE(r.isEmpty()) << c.opis;
    else
        EXPECT_EQ(r, QList<QVariantList>{c.oczekiwany}) << c.opis;
}

// The end date decides: ending 1 Jan 2023 counts for 2022 and ending 31 Dec 2022 does not, so a
// person counts only if still employed after the year's last day.
INSTANTIATE_TEST_SUITE_P(Tabela, Przeliczenie, ::testing::Values(
    Przypadek{"open row, man", 1, brak(), {1, 2022, 1, 0, 0}},
    Przypadek{"ends 1 Jan of the next year: counts", 2, QDate(2023, 1, 1), {1, 2022, 0, 1, 0}},
    Przypadek{"ends 31 Dec: no row made", 1, QDate(2022, 12, 31), {}},
    Przypadek{"code 3 is a woman", 3, brak(), {1, 2022, 0, 1, 0}},
    Przypadek{"code 4 is a juvenile", 4, brak(), {1, 2022, 0, 0, 1}},
    Przypadek{"code 5 is a juvenile", 5, brak(), {1, 2022, 0, 0, 1}}));

// No year is present in OZatrudn, so the open row of person 1 leads to no row at all.
TEST(Przeliczenie, EmptyTableWritesNothing)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    osoba(t, 1, 1);
    wiersz(t, 1, 1, QDate(2020, 1, 1), brak());
    WeryfikujZatrudn(t.db(), 0);
    EXPECT_TRUE(stan(t).isEmpty());
}

// Both open rows of person 1 start in 2022, so station 1 gets 2 men for 2022 and 0 for 2021.
// Person 2 ended in 2020, so station 2's 2021 row drops from 3/3/3 to zero and no 2022 row is made
// for it. Nocni is left as it was.
TEST(Przeliczenie, TwoOpenRowsCountTwiceAndExistingRowGoesToZero)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    ASSERT_TRUE(t.insertRows(QStringLiteral("OZatrudn"), {"IDStan", "Rok", "Mezczyzni", "Kobiety", "Mlodociani", "Nocni"},
                             {{1, 2021, 5, 5, 5, 7}, {2, 2021, 3, 3, 3, 0}, {1, 2022, 0, 0, 0, 0}}));
    osoba(t, 1, 1);
    wiersz(t, 1, 1, QDate(2022, 1, 1), brak());
    wiersz(t, 1, 1, QDate(2022, 2, 1), brak());
    osoba(t, 2, 2);
    wiersz(t, 2, 2, QDate(2010, 1, 1), QDate(2020, 1, 1));
    WeryfikujZatrudn(t.db(), 0);
    EXPECT_EQ(stan(t), (QList<QVariantList>{{1, 2021, 0, 0, 0}, {1, 2022, 2, 0, 0},
                                            {2, 2021, 0, 0, 0}}));
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT Nocni FROM OZatrudn WHERE IDStan = 1 AND Rok = 2021")).toInt(), 7);
}

TEST(Przeliczenie, GivenPersonTouchesOnlyTheirStations)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    ASSERT_TRUE(t.insertRows(QStringLiteral("OZatrudn"), {"IDStan", "Rok", "Mezczyzni"},
                             {{1, 2022, 9}, {2, 2022, 9}}));
    osoba(t, 1, 1);
    wiersz(t, 1, 1, QDate(2020, 1, 1), brak());
    osoba(t, 2, 1);
    wiersz(t, 2, 2, QDate(2020, 1, 1), brak());
    // Only person 1 is recounted: station 1 drops to 1 man, while station 2, worked only by person
    // 2, keeps its 9.
    WeryfikujZatrudn(t.db(), 1);
    EXPECT_EQ(stan(t), (QList<QVariantList>{{1, 2022, 1, 0, 0}, {2, 2022, 9, 0, 0}}));
}

TEST(Przeliczenie, NullSexCodeCountsInNoClass)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    ASSERT_TRUE(t.insert(QStringLiteral("OZatrudn"), {{"IDStan", 1}, {"Rok", 2022}, {"Mezczyzni", 4}}));
    // Plec is NOT NULL in ODanOs: a row without a person joins to nothing.
    wiersz(t, 7, 1, QDate(2020, 1, 1), brak());
    // The stored 4 men fall to 0, since the row of person 7 finds no ODanOs row and counts in no
    // class.
    WeryfikujZatrudn(t.db(), 0);
    EXPECT_EQ(stan(t), (QList<QVariantList>{{1, 2022, 0, 0, 0}}));
}

// Person 1 has one period from 2020-01-01 and OPracow starts of 2019-05-01 and 2018-03-01, so it
// moves to 2018-03-01. Person 2 has two periods and keeps both. Person 3's only start, 2021-01-01,
// is later, so 2020-01-01 stays.
TEST(OdswiezOStanZatr, MovesOnlySinglePeriodsBack)
{
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    wiersz(t, 1, 1, QDate(2019, 5, 1), brak());
    wiersz(t, 1, 2, QDate(2018, 3, 1), brak());
    wiersz(t, 2, 1, QDate(2015, 1, 1), brak());
    wiersz(t, 3, 1, QDate(2021, 1, 1), brak());
    ASSERT_TRUE(t.insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr", "DataZwol"},
                             {{1, QDate(2020, 1, 1), brak()},
                              {2, QDate(2016, 1, 1), QDate(2017, 1, 1)}, {2, QDate(2018, 1, 1), brak()},
                              {3, QDate(2020, 1, 1), brak()}}));
    OdswiezOStanZatr(t.db());
    const auto r = t.rows(QStringLiteral("SELECT IdPrac, CAST(DataZatr AS DATE) FROM OStanZatr ORDER BY IdPrac, DataZatr"));
    EXPECT_EQ(r, (QList<QVariantList>{{1, QDate(2018, 3, 1)}, {2, QDate(2016, 1, 1)}, {2, QDate(2018, 1, 1)},
                                      {3, QDate(2020, 1, 1)}}));
}

} // namespace
