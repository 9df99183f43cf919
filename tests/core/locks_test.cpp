/*
 * Tests the Blokady station, person and function locks against one test database. Two connections
 * opened under the names PC-A and PC-B play two computers. The fixture seeds two free stations and
 * one person, and pcA()/pcB() build a fresh Blokady for every call, so all shared state lives in
 * the OStanow, ODanOs and AdminBlock rows. A take returns false when the lock is obtained and true
 * when it is refused; a refusal records a message naming the holder's computer and start time.
 * Tests move the fixture clock to tell stored times apart, and one test uses the
 * poSprawdzeniuFunkcji hook to slip a rival take between the check and the write.
 */
#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "locks_fixture.h"
#include "platform/SqlRun.h"

#include <QSqlQuery>

using namespace brym;
using brym::test::ProgramDatabaseTest;
using brym::test::TestDatabase;

namespace {

// Refusal prefixes kept exactly as the program words them, double space included; the holder's
// start time, computer name and a retry line follow.
const QString kStanowiskoZablokowane =
    QStringLiteral("Dostęp do danych o stanowisku został zablokowany  o godzinie ");
const QString kOsobaZablokowana =
    QStringLiteral("Dostęp do rekordu danych osobowych został zablokowany  o godzinie ");
const QString kFunkcjaZablokowana =
    QStringLiteral("Dostęp do wybranej funkcji został zablokowany  o godzinie ");

// Each test starts with stations 10 and 11 free, person 7 present, and two open connections a and
// b, one per computer name.
class LocksTest : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        // Station 10 is inserted with explicit NULLs and station 11 with column defaults, so a
        // take is checked from both starting shapes.
        ASSERT_TRUE(exec("INSERT INTO OStanow (Id, CompName, CzasRozp, CzasZak) VALUES (10, NULL, NULL, NULL)"));
        ASSERT_TRUE(exec("INSERT INTO OStanow (Id) VALUES (11)"));
        ASSERT_TRUE(exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie) VALUES (7, 'Nowak', 'Jan')"));
        // Separate connections let a write by one side be seen, or not yet seen, by the other, as
        // between two real computers.
        a = tdb.open("PC-A");
        b = tdb.open("PC-B");
        ASSERT_TRUE(a.isOpen() && b.isOpen());
    }
    // The false flag leaves the OStanow trigger alone;
    // TriggerIsSwitchedOffAroundSessionsAndAlwaysBackOn shows what true changes.
    Blokady pcA() { return Blokady(a, "PC-A", false); }
    Blokady pcB() { return Blokady(b, "PC-B", false); }

    QSqlDatabase a, b;
};

TEST_F(LocksTest, StationSessionRefusedWithTheHoldersTimeAndComputer)
{
    // The refusal text formats the holder's time with the program's short date format; it is reset
    // at the end so later tests see the default.
    FormatyProgramu::setShortDateFormat("dd.MM.yyyy");
    EXPECT_FALSE(pcA().zablokujStanowisko(10));
    EXPECT_TRUE(messages.texts().isEmpty());
    // Moving the clock 60 s shows that the message carries PC-A's start time (10:20:30), not the
    // moment PC-B asked.
    clock = clock.addSecs(60);
    EXPECT_TRUE(pcB().zablokujStanowisko(10));
    ASSERT_EQ(messages.texts(),
              QStringList({kStanowiskoZablokowane + "06.05.2024 10:20:30\n\r"
                           "przez użytkownika pracującego na komputerze PC-A.\n\r"
                           "Ponów próbę później."}));
    EXPECT_EQ(messages.messages().first().kind, MessageKind::Information);
    EXPECT_EQ(scalar("SELECT CompName FROM OStanow WHERE Id = 10").toString(), "PC-A");

    // A release stamps CzasZak with the current clock but keeps CompName, and a row with CzasZak
    // set counts as free for the next take.
    pcA().odblokujStanowisko(10);
    EXPECT_EQ(scalar("SELECT CzasZak FROM OStanow WHERE Id = 10").toDateTime(), clock);
    EXPECT_FALSE(pcB().zablokujStanowisko(10));
    // The new holder's take rewrites the row: its own name, a fresh CzasRozp and a cleared
    // CzasZak.
    const QVariantList row = rows("SELECT CompName, CzasRozp, CzasZak FROM OStanow WHERE Id = 10").value(0);
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].toString(), "PC-B");
    EXPECT_EQ(row[1].toDateTime(), clock);
    EXPECT_TRUE(row[2].isNull());
    // Restores the global date format that was changed at the start of this test.
    FormatyProgramu::reset();
}

// A computer finding its own session still open takes it over silently and restarts CzasRozp; the
// other station's lock belongs to whoever took it.
TEST_F(LocksTest, OwnSessionIsTakenOverAndOtherStationsAreUntouched)
{
    EXPECT_FALSE(pcA().zablokujStanowisko(10));
    clock = clock.addSecs(3600);
    EXPECT_FALSE(pcA().zablokujStanowisko(10)); // e.g. left open by a crash of this computer
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(scalar("SELECT CzasRozp FROM OStanow WHERE Id = 10").toDateTime(), clock);
    // PC-B takes station 11 while A holds 10; each station is locked on its own row, so the two
    // takes do not interfere.
    EXPECT_FALSE(pcB().zablokujStanowisko(11));
    EXPECT_TRUE(pcB().zablokujStanowisko(10));
    EXPECT_TRUE(pcA().zablokujStanowisko(11));
}

TEST_F(LocksTest, PersonSessionAndDeletedRecords)
{
    EXPECT_FALSE(pcA().zablokujOsobe(7));
    EXPECT_TRUE(pcB().zablokujOsobe(7));
    EXPECT_TRUE(messages.last().startsWith(kOsobaZablokowana));
    EXPECT_TRUE(messages.last().endsWith("komputerze PC-A.\n\rPonów próbę później."));
    pcA().odblokujOsobe(7);
    EXPECT_FALSE(pcB().zablokujOsobe(7));

    messages.clear();
    // An id with no row returns false like a successful take, but records a message that the
    // record was deleted by another user.
    EXPECT_FALSE(pcA().zablokujStanowisko(999));
    EXPECT_FALSE(pcA().zablokujOsobe(999));
    EXPECT_EQ(messages.texts(),
              QStringList({"Stanowisko zostało usunięte przez innego uzytkownika ...",
                           "Rekord danych osobowych został usunięty przez innego uzytkownika ..."}));
}

// The lock is taken through PolaczenieBlokad(), not through the main connection, so rolling back
// the main connection's open transaction does not undo the session.
TEST_F(LocksTest, SessionsSurviveTheRollbackOfAWindowsTransaction)
{
    QSqlDatabase karty = GlownaBazaDanych();
    ASSERT_TRUE(karty.transaction());
    EXPECT_FALSE(Blokady(PolaczenieBlokad(), "PC-A", false).zablokujStanowisko(10));
    ASSERT_TRUE(karty.rollback());
    EXPECT_TRUE(pcB().zablokujStanowisko(10)); // seen at once by the other computer
}

// Table of function-lock modes, derived from the cases: masks overlap by shared bits. In mode 0 a
// clash is refused with a message, and a free mask writes a row. Mode 1 refuses with a message but
// never writes a row. Mode 2 refuses silently and writes a free mask. Mode 3 writes a row even
// over PC-B's bits. Another kind (1) does not clash.
TEST_F(LocksTest, FunctionLockModes)
{
    // The other computer holds bit 2 of kind 5 (FunkBlok 3 covers bits 1 and 2).
    ASSERT_TRUE(exec("INSERT INTO AdminBlock (CompName, CzasRozp, RodzBlok, FunkBlok) VALUES ('PC-B', ?, 5, 3)",
                     {QDateTime(QDate(2024, 5, 6), QTime(8, 0))}));
    const QString refusal = kFunkcjaZablokowana + "2024-05-06 08:00:00\n\r"
                                                  "przez użytkownika pracującego na komputerze PC-B.\n\r"
                                                  "Ponów próbę później.";
    struct Case {
        int kind, mask, mode;
        bool blocked;
        bool message;
        int ownRowsAfter; // this computer's rows of that kind and mask afterwards
    } cases[] = {
        {5, 1, 0, true, true, 0},   {5, 2, 0, true, true, 0},  {5, 4, 0, false, false, 1},
        {5, 2, 1, true, true, 0},   {5, 8, 1, false, false, 0}, {5, 2, 2, true, false, 0},
        {5, 16, 2, false, false, 1}, {5, 2, 3, false, false, 1}, {1, 1, 0, false, false, 1},
    };
    // Every case ends with a release of this computer's row, so each case starts against PC-B's
    // row alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("kind %1 mask %2 mode %3").arg(c.kind).arg(c.mask).arg(c.mode).toStdString());
        messages.clear();
        EXPECT_EQ(pcA().zablokujFunkcje(c.kind, c.mask, c.mode), c.blocked);
        EXPECT_EQ(messages.texts(), c.message ? QStringList{refusal} : QStringList{});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock WHERE CompName = 'PC-A' AND RodzBlok = ? AND FunkBlok = ?",
                         {c.kind, c.mask}).toInt(),
                  c.ownRowsAfter);
        // Releasing a mask this computer does not hold must leave other computers' rows intact, as
        // the final count checks.
        pcA().odblokujFunkcje(c.kind, c.mask);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 1); // PC-B's row stays
}

// Mode 0 does not refuse this computer's own row, but mode 2 counts it as a block, still without a
// message. Mode 3 lets both computers hold mask 16, and PC-B's release removes only its own row.
TEST_F(LocksTest, ModeTwoSeesThisComputersOwnRowAndModeThreeStacksRows)
{
    EXPECT_FALSE(pcA().zablokujFunkcje(5, 2, 0));
    EXPECT_FALSE(pcA().zablokujFunkcje(5, 2, 0)); // own row: no refusal in mode 0
    EXPECT_TRUE(pcA().zablokujFunkcje(5, 2, 2));
    EXPECT_TRUE(messages.texts().isEmpty());

    EXPECT_FALSE(pcA().zablokujFunkcje(5, 16, 3));
    EXPECT_FALSE(pcB().zablokujFunkcje(5, 16, 3));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock WHERE FunkBlok = 16").toInt(), 2);
    pcB().odblokujFunkcje(5, 16);
    EXPECT_EQ(rows("SELECT CompName FROM AdminBlock WHERE FunkBlok = 16"),
              QList<QVariantList>({{"PC-A"}}));
}

// An empty computer name is stored like any other: two empty names treat each other's rows as
// their own, but a named computer is still refused.
TEST_F(LocksTest, EmptyComputerNamesStillKeepEachOtherOut)
{
    Blokady x(a, "", false), y(b, "", false);
    EXPECT_FALSE(x.zablokujFunkcje(5, 1, 0));
    EXPECT_FALSE(y.zablokujFunkcje(5, 1, 0)); // the same (empty) name: its own row
    EXPECT_FALSE(x.zablokujStanowisko(10));
    EXPECT_TRUE(Blokady(b, "PC-B", false).zablokujStanowisko(10));
}

// Three connections try the same free station in turn in each round; the conditional update lets
// only the first succeed, so exactly one take returns false and the other two record refusals.
TEST_F(LocksTest, InterleavedTakesOfOneFreeStationHaveExactlyOneWinner)
{
    // Both computers have read the station as free; only one conditional update can win.
    QSqlDatabase c = tdb.open("PC-C");
    int winners = 0;
    for (int round = 0; round < 5; ++round) {
        // Frees station 10 again before each round, so every round starts with the station free
        // for all three.
        ASSERT_TRUE(exec("UPDATE OStanow SET CompName = NULL, CzasZak = NULL WHERE Id = 10"));
        messages.clear();
        winners = 0;
        for (auto [db, name] : {std::pair{a, "PC-A"}, std::pair{b, "PC-B"}, std::pair{c, "PC-C"}})
            winners += Blokady(db, name, false).zablokujStanowisko(10) ? 0 : 1;
        EXPECT_EQ(winners, 1);
        EXPECT_EQ(messages.texts().size(), 2);
    }
    // A take while another computer's write of the row is still uncommitted cannot win:
    // it keeps trying for a while and then reports the busy server; once the other
    // computer commits, its session refuses the take.
    ASSERT_TRUE(exec("UPDATE OStanow SET CompName = NULL, CzasZak = NULL WHERE Id = 11"));
    // PC-B's update stays uncommitted, so PC-A's take cannot go through. After retrying, it throws
    // an SqlFailure that jestZajetoscSerwera classifies as a busy server, rather than succeeding
    // or reporting a refusal.
    ASSERT_TRUE(b.transaction());
    QSqlQuery held(b);
    ASSERT_TRUE(held.exec("UPDATE OStanow SET CompName = 'PC-B', CzasRozp = CURRENT_TIMESTAMP, "
                          "CzasZak = NULL WHERE Id = 11"));
    try {
        pcA().zablokujStanowisko(11);
        ADD_FAILURE() << "took a row another computer is writing";
    } catch (const SqlFailure &f) {
        EXPECT_TRUE(jestZajetoscSerwera(f.error()));
    }
    ASSERT_TRUE(b.commit());
    // Once PC-B commits, PC-A sees the committed holder and is refused normally.
    EXPECT_TRUE(pcA().zablokujStanowisko(11));
}

TEST_F(LocksTest, FunctionTakenByAnotherComputerInTheMiddleOfATakeHasOneWinner)
{
    // PC-B asks for the function while PC-A has found it free but not yet written its row.
    bool bBlocked = false;
    bool bFailedBusy = false;
    // The hook runs after PC-A has found the function free but before it writes its row; PC-B's
    // take inside it either sees a conflict or hits the server-busy error.
    Blokady::poSprawdzeniuFunkcji = [&] {
        // Cleared first, so PC-B's own take inside the hook does not call the hook again.
        Blokady::poSprawdzeniuFunkcji = nullptr;
        try {
            bBlocked = pcB().zablokujFunkcje(5, 1, 0);
        } catch (const SqlFailure &f) {
            bFailedBusy = jestZajetoscSerwera(f.error());
        }
    };
    const bool aBlocked = pcA().zablokujFunkcje(5, 1, 0);
    // Cleared again in case the hook never ran, so it cannot leak into later tests.
    Blokady::poSprawdzeniuFunkcji = nullptr;
    EXPECT_FALSE(aBlocked);
    EXPECT_TRUE(bBlocked || bFailedBusy); // refused, or the server reported busy
    EXPECT_EQ(rows("SELECT CompName FROM AdminBlock"), QList<QVariantList>({{"PC-A"}}));
    EXPECT_TRUE(pcB().zablokujFunkcje(5, 1, 0));
    EXPECT_EQ(scalar("SELECT Blokada FROM ADostep").toInt(), 0);
}

// The OStanow trigger is replaced with one that sets Blokada to 99, so any update it sees is
// visible in the row.
TEST_F(LocksTest, TriggerIsSwitchedOffAroundSessionsAndAlwaysBackOn)
{
    // A trigger that marks every row it sees.
    ASSERT_TRUE(exec("ALTER TRIGGER Trig_OStanow_Up AS BEGIN NEW.Blokada = 99; END"));
    // Other connections have fired the trigger (and so keep it cached) before the switch.
    ASSERT_TRUE(exec("UPDATE OStanow SET Lokalizacja = 'x' WHERE Id = 11"));
    // Both other connections fire the trigger first, so switching it off must also hold for
    // connections that already used it.
    ASSERT_TRUE(TestDatabase::exec(b, "UPDATE OStanow SET Lokalizacja = 'y' WHERE Id = 11"));
    // With the flag set, the session's updates leave Blokada at 0, and both triggers are reported
    // active again afterwards.
    Blokady withFlag(a, "PC-A", true);
    EXPECT_FALSE(withFlag.zablokujStanowisko(10));
    withFlag.odblokujStanowisko(10);
    EXPECT_EQ(scalar("SELECT Blokada FROM OStanow WHERE Id = 10").toInt(), 0);
    EXPECT_TRUE(triggerActive("Trig_OStanow_Up"));
    EXPECT_TRUE(triggerActive("Trig_ODanOs_Up"));

    // A failing statement between the switches still leaves the trigger active.
    ASSERT_TRUE(exec("ALTER TABLE OStanow ADD CHECK (CompName <> 'ZLY')"));
    Blokady failing(a, "ZLY", true);
    EXPECT_THROW(failing.zablokujStanowisko(11), SqlFailure);
    EXPECT_TRUE(triggerActive("Trig_OStanow_Up"));

    // Without the flag the trigger fires on the session update and marks station 11 with 99.
    Blokady withoutFlag(a, "PC-A", false);
    EXPECT_FALSE(withoutFlag.zablokujStanowisko(11));
    EXPECT_EQ(scalar("SELECT Blokada FROM OStanow WHERE Id = 11").toInt(), 99);
}

} // namespace
