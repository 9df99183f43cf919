// A copy of a database made by the server itself through its services, as the program's
// user: the copy is a database with the rows of the original, no backup file is left, an
// existing target is replaced only when asked; a copy that fails gives the engine's error
// and leaves no target.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbService.h"

#include <ibase.h>
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

// The names in a folder.
QStringList names(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(FirebirdService, TheServerCopiesADatabaseIntoAFileOfItsOwnLeavingNoBackupBehind)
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
    const QStringList przed = names(tdb.folder()) + names(server.folder());
    const auto kopiuj = [&](bool zastap) {
        return brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword, tdb.path(), cel, zastap);
    };
    const auto wiersze = [&] {
        QString lista;
        {
            QSqlDatabase kopia = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Kopia");
            kopia.setDatabaseName(server.connectionString(cel));
            kopia.setUserName(TestDatabase::kUser);
            kopia.setPassword(TestDatabase::kPassword);
            EXPECT_TRUE(kopia.open()) << kopia.lastError().text().toStdString();
            lista = TestDatabase::scalar(kopia, "SELECT LIST(Id) FROM PPrmJon").toString();
            kopia.close();
        }
        QSqlDatabase::removeDatabase("Kopia");
        return lista;
    };

    const QSqlError blad = kopiuj(false);
    ASSERT_FALSE(blad.isValid()) << blad.text().toStdString();
    EXPECT_EQ(wiersze(), "41");
    // Only the archive is new: no backup file in the database's folder nor the server's.
    QStringList po = przed;
    po << QStringLiteral("ryzarch.gdb");
    po.sort();
    QStringList teraz = names(tdb.folder()) + names(server.folder());
    teraz.sort();
    EXPECT_EQ(teraz, po);
    po = names(tdb.folder());
    EXPECT_FALSE(QFileInfo(cel).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther));

    // What lies at a path is found without touching it, and nothing is left where none was.
    const QByteArray stare = bytes(cel);
    const auto stan = [&](const QString &plik) {
        brym::fb::PathState s = brym::fb::PathState::Free;
        const QSqlError e = brym::fb::probePath(server.connectionString(plik), TestDatabase::kUser,
                                                TestDatabase::kPassword, &s);
        EXPECT_FALSE(e.isValid()) << e.text().toStdString();
        return s;
    };
    EXPECT_EQ(stan(cel), brym::fb::PathState::Taken);
    EXPECT_EQ(stan(tdb.folder() + QStringLiteral("/brak.gdb")), brym::fb::PathState::Free);
    {
        QSqlDatabase otwarta = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), "Otwarta");
        otwarta.setDatabaseName(server.connectionString(tdb.path()));
        otwarta.setUserName(TestDatabase::kUser);
        otwarta.setPassword(TestDatabase::kPassword);
        ASSERT_TRUE(otwarta.open()) << otwarta.lastError().text().toStdString();
        EXPECT_EQ(stan(tdb.path()), brym::fb::PathState::OpenDatabase);
        otwarta.close();
    }
    QSqlDatabase::removeDatabase("Otwarta");
    EXPECT_EQ(bytes(cel), stare);
    EXPECT_EQ(names(tdb.folder()), po);

    // An existing database is refused without replace and keeps its rows; with replace it is
    // made anew.
    ASSERT_TRUE(TestDatabase::exec(tdb.db(), "INSERT INTO PPrmJon (Id) VALUES (42)"));
    tdb.closeAll();
    const QSqlError odmowa = kopiuj(false);
    EXPECT_TRUE(brym::fb::hasGdsCode(odmowa, isc_gbak_db_exists)) << odmowa.text().toStdString();
    EXPECT_EQ(wiersze(), "41");
    EXPECT_FALSE(kopiuj(true).isValid());
    EXPECT_EQ(wiersze(), "41,42");

    // A copy that fails leaves nothing: neither a target the server cannot write nor the
    // beginning of one from a source that is not there.
    EXPECT_TRUE(brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword, tdb.path(),
                                            "/brak/folderu/a.gdb", false)
                    .isValid());
    const QString nowy = tdb.folder() + QStringLiteral("/nowy.gdb");
    const QSqlError brakZrodla = brym::fb::copyThroughServer(host, TestDatabase::kUser, TestDatabase::kPassword,
                                                             tdb.folder() + "/brak.fdb", nowy, false);
    EXPECT_TRUE(brakZrodla.isValid());
    EXPECT_FALSE(QFile::exists(nowy));
}

} // namespace
