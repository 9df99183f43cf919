// A second copy of the program on one computer with the embedded database: the engine of the
// first copy keeps the file, the second is told in Polish that the database is open in
// another copy (several copies need the server) and ends; once the first has ended, a copy
// opens the database again. The copies are two processes of the module's start-up code
// (tests/tools/locks_peer --settings) on one database file and one lock folder.

#include "core/connection/GlownaBazaDanych.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using brym::test::Peer;
using brym::test::TestDatabase;
using brym::test::writeFile;

namespace {

const QString kPeer = QStringLiteral(BRYM_BINARY_DIR "/tests/locks_peer");

TEST(EmbeddedSecondCopy, SecondCopyIsToldTheDatabaseIsOpenElsewhereAndEnds)
{
    ASSERT_TRUE(QFile::exists(kPeer)) << "build the locks_peer tool first";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    tdb.closeAll(); // this process lets go of the file: only the copies open it

    QTemporaryDir home;
    writeFile(home.filePath(QStringLiteral("otva.ini")), "[Database]\nAliasName=Karty\n");
    writeFile(home.filePath(QStringLiteral("aliases.ini")), "[Karty]\nSERVER NAME=" + tdb.path().toUtf8() + "\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRYM_HOME"), home.path());
    // One computer: one lock folder for both copies.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), tdb.folder());

    const QString settings = QStringLiteral("--settings");
    {
        env.insert(QStringLiteral("BRYM_COMPUTERNAME"), QStringLiteral("KADRY1"));
        Peer first({settings}, env);
        ASSERT_TRUE(first.ready) << first.greeting.toStdString();
        Peer second({settings}, env);
        EXPECT_FALSE(second.ready);
        EXPECT_TRUE(second.greeting.startsWith(QStringLiteral("error ") + QString(brym::kBazaOtwartaWInnejKopii).simplified()))
            << second.greeting.toStdString();
        // The engine's own words follow as the detail.
        EXPECT_TRUE(second.greeting.contains(QStringLiteral("Database already opened with engine instance")))
            << second.greeting.toStdString();
        EXPECT_EQ(first.send(QStringLiteral("function 5 1 0")), QStringList{QStringLiteral("taken")})
            << "the first copy works on";
        EXPECT_EQ(first.send(QStringLiteral("release-function 5 1")), QStringList{QStringLiteral("done")});
    }
    Peer again({settings}, env);
    EXPECT_TRUE(again.ready) << again.greeting.toStdString();
}

} // namespace
