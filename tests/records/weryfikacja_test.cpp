// The verification of the staffing data from the administrative operations: the clean-up
// of the employment rows, the recount and the alignment of the enterprise periods, in one
// transaction under the function lock.

#include "OsobyFixture.h"
#include "core/connection/Blokady.h"
#include "core/admin/TfrmAdministracja.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/employment/PorzadkowanieZatrudn.h"

namespace brym::test {
namespace {

class WeryfikacjaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureRecordsApplication();
        ASSERT_TRUE(t.isValid());
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        TfrmAdministracja::ustawPorzadkowanie(PorzadkujZatrudn, UzgodnijOStanZatr);
        dodajElement(t, 10, 0, 0, 1);
        dodajOsobe(t, 1, 1);
        // Two open rows on one station, and two open periods in the enterprise.
        przypisz(t, 1, 10, QDate(2020, 1, 1));
        przypisz(t, 1, 10, QDate(2021, 1, 1));
        for (const QDate &od : {QDate(2020, 1, 1), QDate(2021, 1, 1)})
            ASSERT_TRUE(t.insert("OStanZatr", {{"IdPrac", 1}, {"DataZatr", od}}));
        ASSERT_TRUE(t.exec("INSERT INTO OZatrudn (IDStan, Rok) VALUES (10, 2022)"));
    }
    void TearDown() override
    {
        TfrmAdministracja::ustawPorzadkowanie({}, {});
        ProgramState::reset();
    }

    TestDatabase t;
    PolaczenieProgramu polaczenie{t};
    MessageRecorder messages;
};

TEST_F(WeryfikacjaTest, CleansUpRecountsAndReleasesTheLock)
{
    TfrmAdministracja okno;
    okno.bWeryfikujClick();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OPracow").toInt(), 1);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OStanZatr").toInt(), 1);
    EXPECT_EQ(t.scalar("SELECT Mezczyzni FROM OZatrudn").toInt(), 1);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 0);
}

TEST_F(WeryfikacjaTest, AFailureLeavesTheEmploymentDataAsTheyWere)
{
    TfrmAdministracja::ustawPorzadkowanie(PorzadkujZatrudn, [](const QSqlDatabase &db) {
        sqlRun(db, QStringLiteral("UPDATE NieMaTakiejTabeli SET A = 1"));
    });
    TfrmAdministracja okno;
    EXPECT_FALSE(runGuarded([&] { okno.bWeryfikujClick(); }));
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OPracow").toInt(), 2);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM OStanZatr").toInt(), 2);
    EXPECT_EQ(t.scalar("SELECT Mezczyzni FROM OZatrudn").toInt(), 0);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 0);
}

} // namespace
} // namespace brym::test
