// A connection through a server that stops and starts again while the program idles: the
// next statement on any copy of the connection works, statements prepared before the loss
// run again, a transaction kept open goes on when it had written nothing and is reported
// undone (in Polish, as a lost link) when it had; a write is never made twice.

#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDriver.h"
#include "platform/firebird/FbStatus.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <functional>
#include <stdexcept>

using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

class FirebirdReconnect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
        ASSERT_TRUE(tdb.isValid());
        ASSERT_TRUE(tdb.exec("INSERT INTO PPrmJon (Id) VALUES (1)"));
        tdb.closeAll(); // from here on only the server opens the file
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        brym::fb::registerDriver();
        db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Reconnect");
        db.setDatabaseName(server.connectionString(tdb.path()));
        db.setUserName(TestDatabase::kUser);
        db.setPassword(TestDatabase::kPassword);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    void TearDown() override
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("Reconnect");
    }
    void restart()
    {
        server.stop();
        ASSERT_TRUE(server.start()) << server.output.toStdString();
    }
    int count()
    {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec("SELECT COUNT(*) FROM PPrmJon") && q.next()) << q.lastError().text().toStdString();
        return q.value(0).toInt();
    }

    TestDatabase tdb;
    FirebirdServer server;
    QSqlDatabase db;
};

TEST_F(FirebirdReconnect, TheNextStatementOfEveryCopyWorksAndPreparedOnesRunAgain)
{
    QSqlDatabase kopia = QSqlDatabase::database("Reconnect", false); // as a window keeps it
    QSqlQuery wstaw(kopia);
    ASSERT_TRUE(wstaw.prepare("INSERT INTO PPrmJon (Id) VALUES (?)"));
    QSqlQuery czytaj(kopia);
    czytaj.setForwardOnly(true);
    ASSERT_TRUE(czytaj.prepare("SELECT COUNT(*) FROM PPrmJon WHERE Id >= ?"));

    restart();
    wstaw.addBindValue(2);
    EXPECT_TRUE(wstaw.exec()) << wstaw.lastError().text().toStdString();
    czytaj.addBindValue(0);
    ASSERT_TRUE(czytaj.exec() && czytaj.next()) << czytaj.lastError().text().toStdString();
    EXPECT_EQ(czytaj.value(0).toInt(), 2); // the insert was made once
    EXPECT_FALSE(brym::fb::isConnectionBroken(db));

    restart(); // a plain statement first after the loss
    EXPECT_EQ(count(), 2);
}

TEST_F(FirebirdReconnect, WhileTheServerIsDownTheErrorIsALostLinkShownInPolish)
{
    server.stop();
    QSqlQuery q(db);
    ASSERT_FALSE(q.exec("SELECT COUNT(*) FROM PPrmJon"));
    EXPECT_TRUE(brym::fb::isConnectionLost(q.lastError())) << q.lastError().text().toStdString();
    const QString tekst = brym::SqlFailure(q.lastError(), QString()).text();
    EXPECT_TRUE(tekst.startsWith(brym::connectionLostText() + "\n\r")) << tekst.toStdString();
    EXPECT_GT(tekst.size(), brym::connectionLostText().size() + 2); // the engine's text below
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    EXPECT_EQ(count(), 1);
}

TEST_F(FirebirdReconnect, AnOpenTransactionThatWroteNothingGoesOn)
{
    ASSERT_TRUE(db.transaction());
    EXPECT_EQ(count(), 1);
    restart();
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (5)")) << q.lastError().text().toStdString();
    EXPECT_TRUE(brym::hasOpenTransaction(db));
    ASSERT_TRUE(db.rollback()); // still the window's own transaction: its rollback undoes it
    EXPECT_EQ(count(), 1);
    ASSERT_TRUE(db.transaction());
    EXPECT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (6)"));
    restart();
    EXPECT_FALSE(db.commit()); // the write is gone with the link, and the commit says so
    EXPECT_TRUE(brym::fb::isConnectionLost(db.lastError()));
    EXPECT_TRUE(brym::SqlFailure(db.lastError(), QString()).text().startsWith(brym::connectionLostText()));
    EXPECT_FALSE(brym::hasOpenTransaction(db));
    EXPECT_EQ(count(), 1);
}

// A window ending its transaction while the server is away: the transaction is over, and
// nothing later runs inside a transaction nobody will end.
TEST_F(FirebirdReconnect, ATransactionEndedWhileTheServerIsDownIsOver)
{
    for (const bool zatwierdz : {false, true}) {
        SCOPED_TRACE(zatwierdz ? "commit" : "rollback");
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (3)"));
        server.stop();
        EXPECT_EQ(zatwierdz ? db.commit() : db.rollback(), !zatwierdz);
        EXPECT_FALSE(brym::hasOpenTransaction(db));
        ASSERT_TRUE(server.start()) << server.output.toStdString();
        EXPECT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (4)")) << q.lastError().text().toStdString();
        EXPECT_FALSE(brym::hasOpenTransaction(db));
        // Committed at once: another connection sees it.
        QSqlDatabase inny = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Inny");
        inny.setDatabaseName(server.connectionString(tdb.path()));
        inny.setUserName(TestDatabase::kUser);
        inny.setPassword(TestDatabase::kPassword);
        ASSERT_TRUE(inny.open());
        EXPECT_EQ(TestDatabase::scalar(inny, "SELECT LIST(Id) FROM PPrmJon").toString(), "1,4");
        inny.close();
        inny = QSqlDatabase();
        QSqlDatabase::removeDatabase("Inny");
        ASSERT_TRUE(q.exec("DELETE FROM PPrmJon WHERE Id = 4"));
    }
}

TEST_F(FirebirdReconnect, ATransactionThatWroteIsReportedUndoneAndTheWindowGoesOn)
{
    ASSERT_TRUE(db.transaction());
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    restart();
    // The next statement is not run on a transaction that lost a write before it.
    ASSERT_FALSE(q.exec("INSERT INTO PPrmJon (Id) VALUES (8)"));
    EXPECT_TRUE(brym::fb::isConnectionLost(q.lastError()));
    EXPECT_TRUE(brym::SqlFailure(q.lastError(), QString()).text().startsWith(brym::connectionLostText()));
    // A new transaction stands in for the lost one: the window's next try, and its commit.
    EXPECT_TRUE(brym::hasOpenTransaction(db));
    EXPECT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (9)")) << q.lastError().text().toStdString();
    ASSERT_TRUE(db.commit()) << db.lastError().text().toStdString();
    QSqlQuery r(db);
    ASSERT_TRUE(r.exec("SELECT LIST(Id) FROM PPrmJon"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toString(), "1,9");
}

// Rows of the connection's own temporary tables are not work a lost link undoes, but they
// leave the next write noted: however a scratch fill went, a write of the transaction that
// the restart undid is reported undone with the lost-work text, and the commit fails.
TEST_F(FirebirdReconnect, AWriteAfterAScratchFillIsStillReportedUndone)
{
    const auto wypelnij = [&] {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO TempIdPom1 (IdPom) VALUES (1)")) << q.lastError().text().toStdString();
    };
    const auto zapisz = [&] {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (2)")) << q.lastError().text().toStdString();
    };
    const struct {
        const char *opis;
        std::function<void()> przebieg;
        bool zapis;
    } przypadki[] = {
        {"a scratch fill alone is no lost work", [&] { brym::fb::ScratchWrites s(db); wypelnij(); }, false},
        {"a write after a scratch fill", [&] { { brym::fb::ScratchWrites s(db); wypelnij(); } zapisz(); }, true},
        {"a write before a scratch fill", [&] { zapisz(); brym::fb::ScratchWrites s(db); wypelnij(); }, true},
        {"a write after nested scratch fills",
         [&] {
             {
                 brym::fb::ScratchWrites s(db);
                 brym::fb::ScratchWrites w(db);
                 wypelnij();
             }
             zapisz();
         },
         true},
        {"a write after a scratch fill ended by a throw",
         [&] {
             try {
                 brym::fb::ScratchWrites s(db);
                 wypelnij();
                 throw std::runtime_error("przerwane");
             } catch (const std::runtime_error &) {
             }
             zapisz();
         },
         true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(db.transaction());
        p.przebieg();
        restart();
        EXPECT_EQ(db.commit(), !p.zapis);
        if (p.zapis) {
            EXPECT_TRUE(brym::fb::isLostWork(db.lastError()));
            EXPECT_EQ(db.lastError().databaseText(),
                      "Zmiany niezatwierdzone przed przerwaniem połączenia z bazą danych zostały wycofane przez serwer.");
        }
        EXPECT_FALSE(brym::hasOpenTransaction(db));
        EXPECT_EQ(count(), 1);
    }
}

// Stand-ins for the client library's transaction calls: each counts its calls; the commit is
// cut off by a lost link after the server committed or before, the start fails once with the
// error given.
namespace seam {
int commits = 0;
bool serverCommits = false;
int starts = 0;
ISC_STATUS startError = 0;

ISC_STATUS lostLink(ISC_STATUS *status, ISC_STATUS code)
{
    status[0] = isc_arg_gds;
    status[1] = code;
    status[2] = isc_arg_end;
    return code;
}

ISC_STATUS ISC_EXPORT commit(ISC_STATUS *status, isc_tr_handle *tr)
{
    ++commits;
    if (serverCommits)
        isc_commit_transaction(status, tr);
    return lostLink(status, isc_network_error);
}

ISC_STATUS ISC_EXPORT start(ISC_STATUS *status, isc_tr_handle *tr, short count, void *teb)
{
    if (++starts == 1 && startError)
        return lostLink(status, startError);
    return isc_start_multiple(status, tr, count, teb);
}

// The real calls again when the test ends.
struct Calls {
    Calls() { commits = starts = 0; }
    ~Calls() { brym::fb::transactionCalls() = {}; }
};
} // namespace seam

// A commit cut off by a lost link is made once and never again: the window is told its work
// may be gone, the write is stored at most once (once when the server got the commit before
// the link went), and the connection works on.
TEST_F(FirebirdReconnect, ACutOffCommitIsNeverRetried)
{
    for (const bool serwerZatwierdzil : {false, true}) {
        SCOPED_TRACE(serwerZatwierdzil ? "the server committed" : "the commit never arrived");
        seam::Calls wywolania;
        seam::serverCommits = serwerZatwierdzil;
        ASSERT_TRUE(db.transaction());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (2)"));
        brym::fb::transactionCalls().commit = seam::commit;
        EXPECT_FALSE(db.commit());
        EXPECT_EQ(seam::commits, 1);
        EXPECT_TRUE(brym::fb::isLostWork(db.lastError())) << db.lastError().text().toStdString();
        EXPECT_FALSE(brym::hasOpenTransaction(db));
        EXPECT_EQ(count(), serwerZatwierdzil ? 2 : 1);
        EXPECT_EQ(seam::commits, 1);
        ASSERT_TRUE(q.exec("DELETE FROM PPrmJon WHERE Id = 2"));
    }
}

// A transaction start that meets a lost link has written nothing: it is made again once on a
// new attachment. Any other failure of a start is the window's to tell, at once.
TEST_F(FirebirdReconnect, AStartCutOffByALostLinkIsMadeAgainOnce)
{
    const struct {
        ISC_STATUS blad;
        bool otwarta;
        int starty;
    } przypadki[] = {{isc_network_error, true, 2}, {isc_bad_tpb_form, false, 1}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.blad);
        seam::Calls wywolania;
        seam::startError = p.blad;
        brym::fb::transactionCalls().start = seam::start;
        EXPECT_EQ(db.transaction(), p.otwarta);
        EXPECT_EQ(seam::starts, p.starty);
        EXPECT_EQ(brym::hasOpenTransaction(db), p.otwarta);
        if (p.otwarta) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec("INSERT INTO PPrmJon (Id) VALUES (3)")) << q.lastError().text().toStdString();
            EXPECT_TRUE(db.rollback());
        }
        EXPECT_EQ(count(), 1);
    }
}

} // namespace
