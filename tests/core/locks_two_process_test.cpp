// Two processes of the module's own code, playing two computers against one database on a
// Firebird server on the loopback interface, keep each other out of a station session and
// a function lock.

#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using brym::test::FirebirdServer;
using brym::test::Peer;
using brym::test::TestDatabase;

namespace {

const QString kPeer = QStringLiteral(BRYM_BINARY_DIR "/tests/locks_peer");

// Each test starts a server and two peers: both programs must be there.
class LocksTwoProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird")))
            << "no Firebird server installed (scripts/deps.sh installs it)";
        ASSERT_TRUE(QFile::exists(kPeer)) << "build the locks_peer tool first";
    }
};

TEST_F(LocksTwoProcesses, SecondComputerIsRefusedWhileTheFirstHoldsAndSucceedsAfterRelease)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.exec("INSERT INTO OStanow (Id) VALUES (10)"));
    tdb.closeAll(); // from here on only the server opens the file

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString connection = server.connectionString(tdb.path());

    {
        Peer a({connection, QStringLiteral("PC-A")});
        Peer b({connection, QStringLiteral("PC-B")});
        ASSERT_TRUE(a.ready && b.ready);

        EXPECT_EQ(a.send("station 10"), QStringList{"taken"});
        const QStringList refused = b.send("station 10");
        ASSERT_EQ(refused.size(), 2);
        EXPECT_TRUE(refused[0].startsWith("message Dostęp do danych o stanowisku został zablokowany  o godzinie "));
        EXPECT_TRUE(refused[0].endsWith("|przez użytkownika pracującego na komputerze PC-A.|Ponów próbę później."));
        EXPECT_EQ(refused[1], "blocked");

        EXPECT_EQ(a.send("function 5 1 0"), QStringList{"taken"});
        const QStringList refusedFunction = b.send("function 5 1 0");
        ASSERT_EQ(refusedFunction.size(), 2);
        EXPECT_TRUE(refusedFunction[0].startsWith("message Dostęp do wybranej funkcji został zablokowany  o godzinie "));
        EXPECT_EQ(refusedFunction[1], "blocked");

        EXPECT_EQ(a.send("release-station 10"), QStringList{"done"});
        EXPECT_EQ(a.send("release-function 5 1"), QStringList{"done"});
        EXPECT_EQ(b.send("station 10"), QStringList{"taken"});
        EXPECT_EQ(b.send("function 5 1 0"), QStringList{"taken"});
        EXPECT_EQ(a.send("function 5 1 0").value(1), "blocked");
        EXPECT_EQ(b.send("release-station 10"), QStringList{"done"});
        EXPECT_EQ(b.send("release-function 5 1"), QStringList{"done"});

        // Both computers ask for the free station, then for the free function, at the same
        // moment: exactly one of them wins each time.
        for (const QString &kind : {QStringLiteral("station"), QStringLiteral("function")}) {
            const QString take = kind == u"station" ? "station 10" : "function 5 1 0";
            const QString release = kind == u"station" ? "release-station 10" : "release-function 5 1";
            for (int round = 0; round < 25; ++round) {
                SCOPED_TRACE((kind + QString::number(round)).toStdString());
                a.post(take);
                b.post(take);
                const QString wonA = a.answer().last(), wonB = b.answer().last();
                ASSERT_EQ(QSet<QString>({wonA, wonB}), QSet<QString>({"taken", "blocked"}));
                EXPECT_EQ((wonA == u"taken" ? a : b).send(release), QStringList{"done"});
            }
        }
        EXPECT_EQ(b.send("station 10"), QStringList{"taken"});
        EXPECT_EQ(b.send("function 5 1 0"), QStringList{"taken"});
    }
    server.stop();

    // What the two computers left, read back through the embedded engine.
    EXPECT_EQ(tdb.rows("SELECT CompName FROM AdminBlock"), QList<QVariantList>({{"PC-B"}}));
    EXPECT_EQ(tdb.scalar("SELECT CompName FROM OStanow WHERE Id = 10").toString(), "PC-B");
}

TEST_F(LocksTwoProcesses, ReleasesMadeWhileTheServerIsDownAreDoneOnceItIsBack)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.exec("INSERT INTO OStanow (Id) VALUES (18)"));
    ASSERT_TRUE(tdb.exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie) VALUES (7, 'Nowak', 'Jan')"));
    tdb.closeAll();

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString connection = server.connectionString(tdb.path());
    Peer a({connection, QStringLiteral("PC-A")});
    Peer b({connection, QStringLiteral("PC-B")});
    ASSERT_TRUE(a.ready && b.ready);
    const QStringList takes = {"station 18", "person 7", "function 5 1 0"};
    for (const QString &take : takes)
        ASSERT_EQ(a.send(take), QStringList{"taken"}) << take.toStdString();

    // The windows close while the server is away: nothing to tell, the computer goes on.
    server.stop();
    for (const QString &release : {"release-station 18", "release-person 7", "release-function 5 1"})
        EXPECT_EQ(a.send(release), QStringList{"done"}) << release.toStdString();
    ASSERT_TRUE(server.start()) << server.output.toStdString();

    // The first computer's next statement reaches the database: the other may take all three.
    EXPECT_EQ(a.send("count OStanow"), QStringList{"1"});
    for (const QString &take : takes)
        EXPECT_EQ(b.send(take), QStringList{"taken"}) << take.toStdString();
}

} // namespace
