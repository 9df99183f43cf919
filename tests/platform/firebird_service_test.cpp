// A copy of a database made by the server itself through its services, as the program's
// user: the copy is a database with the rows of the original; a target the server cannot
// write gives the engine's error.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbService.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

TEST(FirebirdService, TheServerCopiesADatabaseIntoAFileOfItsOwn)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(tdb.exec("INSERT INTO PPrmJon (Id) VALUES (41)"));
    tdb.closeAll();
    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    const QString host = QStringLiteral("127.0.0.1/%1").arg(server.port());
    const QString cel = tdb.folder() + QStringLiteral("/ryzarch.gdb");

    const QSqlError blad = brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword,
                                                       tdb.path(), cel + ".fbk", cel);
    ASSERT_FALSE(blad.isValid()) << blad.text().toStdString();
    ASSERT_TRUE(QFileInfo::exists(cel));
    {
        QSqlDatabase kopia = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Kopia");
        kopia.setDatabaseName(server.connectionString(cel));
        kopia.setUserName(TestDatabase::kUser);
        kopia.setPassword(TestDatabase::kPassword);
        ASSERT_TRUE(kopia.open()) << kopia.lastError().text().toStdString();
        EXPECT_EQ(TestDatabase::scalar(kopia, "SELECT LIST(Id) FROM PPrmJon").toString(), "41");
        kopia.close();
    }
    QSqlDatabase::removeDatabase("Kopia");

    // Again over the archive it made.
    EXPECT_FALSE(brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword, tdb.path(),
                                             cel + ".fbk", cel)
                     .isValid());
    const QSqlError zly = brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword,
                                                      tdb.path(), "/brak/folderu/a.fbk", "/brak/folderu/a.gdb");
    EXPECT_TRUE(zly.isValid());
    EXPECT_FALSE(zly.text().isEmpty());
}

} // namespace
