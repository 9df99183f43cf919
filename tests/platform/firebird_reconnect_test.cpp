// A connection through a server that stops and starts again while the program idles: the
// next statement on any copy of the connection works, statements prepared before the loss
// run again, a transaction kept open goes on when it had written nothing and is reported
// undone (in Polish, as a lost link) when it had; a write is never made twice.

#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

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

} // namespace
