// The owners of the employment tables' writes: a restore reopens a row or period closed on
// the date only where the person has no open one already.

#include "support/TestDatabase.h"

#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisPrzypisan.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace brym;
using namespace brym::test;

namespace {

// One case of the restore: whether the person already has a later open row and period, and whether
// the 2020 ones must be reopened.
struct PrzypadekPrzywrocenia {
    const char *opis;
    bool otwartyPozniej;   // an open row and period since 2023-06-01
    bool przywrocony;      // the 2020 row and period open afterwards
};

class Przywrocenie : public ::testing::TestWithParam<PrzypadekPrzywrocenia> {};

// Each case starts with a 2020 assignment to station 10 and a matching employment period, both
// closed on 2023-05-31, and then restores both on that date.
TEST_P(Przywrocenie, TylkoBezOtwartego)
{
    const PrzypadekPrzywrocenia &c = GetParam();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    const QDateTime od(QDate(2020, 1, 1), QTime(0, 0));
    const QDateTime zamkniety(QDate(2023, 5, 31), QTime(0, 0));
    const QDateTime pozniej(QDate(2023, 6, 1), QTime(0, 0));
    ASSERT_TRUE(t.insert(QStringLiteral("OPracow"), {{"IdPrac", 1}, {"IdStan", 10}, {"DataZatr", od}, {"DataZak", zamkniety}}));
    ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", 1}, {"DataZatr", od}, {"DataZwol", zamkniety}}));
    // The later open row and period that should stop the restore.
    if (c.otwartyPozniej) {
        ASSERT_TRUE(t.insert(QStringLiteral("OPracow"), {{"IdPrac", 1}, {"IdStan", 10}, {"DataZatr", pozniej}}));
        ASSERT_TRUE(t.insert(QStringLiteral("OStanZatr"), {{"IdPrac", 1}, {"DataZatr", pozniej}}));
    }

    ZapisPrzypisan(t.db()).przywroc(1, 10, zamkniety);
    ZapisOkresow(t.db()).przywroc(1, zamkniety);

    // In both cases exactly one row and one period are open afterwards: either the reopened 2020
    // ones, or the later ones with the 2020 ones left closed.
    for (const char *sql : {"SELECT COUNT(*) FROM OPracow WHERE DataZak IS NULL",
                            "SELECT COUNT(*) FROM OStanZatr WHERE DataZwol IS NULL"})
        EXPECT_EQ(t.scalar(QString::fromLatin1(sql)).toInt(), 1) << c.opis << ": " << sql;
    // Checks the 2020 row and period in particular, so the test knows which one is open.
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OPracow WHERE DataZatr = ? AND DataZak IS NULL"), {od}).toInt(),
              c.przywrocony ? 1 : 0);
    EXPECT_EQ(t.scalar(QStringLiteral("SELECT COUNT(*) FROM OStanZatr WHERE DataZatr = ? AND DataZwol IS NULL"), {od}).toInt(),
              c.przywrocony ? 1 : 0);
}

// The name generator gives each case a readable suffix instead of its index.
INSTANTIATE_TEST_SUITE_P(ZapisZatrudnienia, Przywrocenie, ::testing::Values(
    PrzypadekPrzywrocenia{"nothing open: reopened", false, true},
    PrzypadekPrzywrocenia{"open since: left closed", true, false}),
    [](const auto &info) { return info.index == 0 ? std::string("BezOtwartego") : std::string("ZOtwartym"); });

} // namespace
