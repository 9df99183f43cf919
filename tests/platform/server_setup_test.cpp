// The steps of the README for several computers, followed against a private server:
// scripts/server-setup.sh prepares the program's user, the database and the settings
// files; two computers, each with its own copy of the files and its own name, then work
// on that database through the server.

#include "platform/AliasRegistry.h"
#include "platform/IniFile.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbService.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using brym::test::FirebirdServer;
using brym::test::Peer;

namespace {

const QString kSetup = QStringLiteral(BRYM_SOURCE_DIR "/scripts/server-setup.sh");

// Runs the set-up script on the test's server; returns its exit code (-1: did not end).
int runSetup(const FirebirdServer &server, const QStringList &options, QString *output)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromLatin1(FirebirdServer::kSysdbaPassword));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), QStringList{kSetup, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                QStringLiteral("--port"), QString::number(server.port()),
                                                QStringLiteral("--data"), server.folder() + QStringLiteral("/data")}
                                        + options);
    const bool ended = p.waitForFinished(100000);
    *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// One query as the program's user through the server.
QVariant scalarThroughServer(const QString &connectionString, const QString &sql)
{
    QVariant value;
    brym::test::TestDatabase::lockFolder(); // the client library's lock folder, as for every test
    {
        brym::fb::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName),
                                                    QStringLiteral("setup_check"));
        db.setDatabaseName(connectionString);
        db.setUserName(QStringLiteral("OTVA"));
        db.setPassword(QStringLiteral("wqzd"));
        if (!db.open()) {
            ADD_FAILURE() << db.lastError().text().toStdString();
        } else {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0);
            else
                ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup_check"));
    return value;
}

// A computer's program folder holding copies of the files the script wrote, and the
// environment the program runs in there.
QProcessEnvironment computer(const QString &settings, const QString &home, const QString &name)
{
    EXPECT_TRUE(QDir().mkpath(home));
    for (const QString &file : {QStringLiteral("otva.ini"), QStringLiteral("aliases.ini")})
        EXPECT_TRUE(QFile::copy(settings + u'/' + file, home + u'/' + file)) << file.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRYM_HOME"), home);
    env.insert(QStringLiteral("BRYM_COMPUTERNAME"), name);
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    return env;
}

TEST(ServerSetup, twoComputersWorkOnTheDatabaseTheScriptPrepared)
{
    FirebirdServer server;
    ASSERT_TRUE(server.start(FirebirdServer::SysdbaOnly)) << server.output.toStdString();
    const QString data = server.folder() + QStringLiteral("/data");
    const QString settings = server.folder() + QStringLiteral("/settings");
    ASSERT_TRUE(QDir().mkpath(data));

    QString output;
    ASSERT_EQ(runSetup(server, {QStringLiteral("--demo"), QStringLiteral("--out"), settings}, &output), 0)
        << output.toStdString();

    // The settings point the alias at the database through the server.
    EXPECT_EQ(brym::IniFile(settings + QStringLiteral("/otva.ini")).value(QStringLiteral("Database"),
                                                                          QStringLiteral("AliasName")),
              QStringLiteral("BRYM"));
    const QString connection = server.connectionString(data + QStringLiteral("/brym.fdb"));
    EXPECT_EQ(brym::AliasRegistry(settings + QStringLiteral("/aliases.ini")).serverName(QStringLiteral("BRYM")),
              connection);

    // The database is the program's: UNICODE by default (no locale collation), the demo loaded.
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral(
                  "SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS "
                  "WHERE RDB$CHARACTER_SET_NAME = 'UTF8'")).toString(),
              QStringLiteral("UNICODE"));
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT TRIM(Wersja) FROM ADostep")).toString(),
              QStringLiteral("brym85"));
    EXPECT_GT(scalarThroughServer(connection, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 250);
    const int station = scalarThroughServer(connection, QStringLiteral("SELECT MIN(Id) FROM OStanow")).toInt();
    ASSERT_GT(station, 0);

    // Two computers started as the program starts: settings of BRYM_HOME, name of
    // BRYM_COMPUTERNAME.
    {
        Peer a({QStringLiteral("--settings")},
               computer(settings, server.folder() + QStringLiteral("/pc-a"), QStringLiteral("PC-A")));
        Peer b({QStringLiteral("--settings")},
               computer(settings, server.folder() + QStringLiteral("/pc-b"), QStringLiteral("PC-B")));
        ASSERT_TRUE(a.ready) << a.greeting.toStdString();
        ASSERT_TRUE(b.ready) << b.greeting.toStdString();

        const QString take = QStringLiteral("station %1").arg(station);
        EXPECT_EQ(a.send(take), QStringList{"taken"});
        const QStringList refused = b.send(take);
        ASSERT_EQ(refused.size(), 2);
        EXPECT_TRUE(refused[0].contains(QStringLiteral("na komputerze PC-A."))) << refused[0].toStdString();
        EXPECT_EQ(refused[1], "blocked");
        EXPECT_EQ(a.send(QStringLiteral("release-station %1").arg(station)), QStringList{"done"});
        EXPECT_EQ(b.send(take), QStringList{"taken"});

        // One computer has the server archive the database, the other opens the archive
        // through the server and returns to the working database.
        EXPECT_EQ(a.send(QStringLiteral("archive ryzarch.gdb")), QStringList{"done"});
        const QString persons = scalarThroughServer(connection, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toString();
        EXPECT_EQ(b.send(QStringLiteral("open-archive ryzarch.gdb")), QStringList{"done"});
        EXPECT_EQ(b.send(QStringLiteral("count ODanOs")), QStringList{persons});
        EXPECT_EQ(b.send(QStringLiteral("count PPrmJon")).size(), 1); // the archive's version probe
        EXPECT_EQ(b.send(QStringLiteral("working")), QStringList{"done"});
        EXPECT_EQ(b.send(QStringLiteral("count ODanOs")), QStringList{persons});
    }
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT CompName FROM OStanow WHERE Id = %1")
                                                  .arg(station)).toString(),
              QStringLiteral("PC-B"));

    // The program's user may have the server make an archive copy (a new database).
    const QString archiwum = data + QStringLiteral("/ryzarch.gdb");
    const QSqlError kopia = brym::fb::copyThroughServer(QStringLiteral("127.0.0.1/%1").arg(server.port()),
                                                        brym::test::TestDatabase::kUser, brym::test::TestDatabase::kPassword,
                                                        data + QStringLiteral("/brym.fdb"),
                                                        archiwum + QStringLiteral(".fbk"), archiwum);
    EXPECT_FALSE(kopia.isValid()) << kopia.text().toStdString();
    EXPECT_EQ(scalarThroughServer(server.connectionString(archiwum), QStringLiteral("SELECT TRIM(Wersja) FROM ADostep"))
                  .toString(),
              QStringLiteral("brym85"));
}

// A database file made by the program is copied in under another name and alias; an
// existing file is never overwritten.
TEST(ServerSetup, copiesAGivenDatabaseAndKeepsAnExistingOne)
{
    FirebirdServer server;
    ASSERT_TRUE(server.start(FirebirdServer::SysdbaOnly)) << server.output.toStdString();
    const QString data = server.folder() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(data));

    // A database the program made, closed.
    brym::test::TestDatabase made(brym::test::TestDatabase::Empty,
                                  QStringLiteral("CREATE TABLE ADostep (Dostep INTEGER, Wersja VARCHAR(10));\n"
                                                 "INSERT INTO ADostep VALUES (1, 'brym85');"));
    ASSERT_TRUE(made.isValid());
    made.closeAll();
    const QString source = made.path();

    QString output;
    ASSERT_EQ(runSetup(server, {QStringLiteral("--from"), source, QStringLiteral("--file"), QStringLiteral("kopia.fdb"),
                                QStringLiteral("--alias"), QStringLiteral("KOPIA")},
                       &output),
              0)
        << output.toStdString();
    const QString connection = server.connectionString(data + QStringLiteral("/kopia.fdb"));
    EXPECT_TRUE(output.contains(QStringLiteral("[KOPIA]\nSERVER NAME=") + connection)) << output.toStdString();
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT Wersja FROM ADostep")).toString(),
              QStringLiteral("brym85"));

    EXPECT_NE(runSetup(server, {QStringLiteral("--from"), source, QStringLiteral("--file"), QStringLiteral("kopia.fdb")},
                       &output),
              0);
    EXPECT_TRUE(output.contains(QStringLiteral("exists already"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("user OTVA"))) << "the refusal comes before any change on the server";

    // One more computer: the two files for the database that is there, nothing else changed,
    // without SYSDBA's password.
    const QString more = server.folder() + QStringLiteral("/more");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("bash"), {kSetup, QStringLiteral("--files-only"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                     QStringLiteral("--port"), QString::number(server.port()), QStringLiteral("--data"), data,
                                     QStringLiteral("--file"), QStringLiteral("kopia.fdb"), QStringLiteral("--alias"),
                                     QStringLiteral("KOPIA"), QStringLiteral("--out"), more});
    ASSERT_TRUE(p.waitForFinished(100000));
    output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("user OTVA"))) << output.toStdString();
    EXPECT_EQ(brym::AliasRegistry(more + QStringLiteral("/aliases.ini")).serverName(QStringLiteral("KOPIA")), connection);
    EXPECT_EQ(brym::IniFile(more + QStringLiteral("/otva.ini")).value(QStringLiteral("Database"), QStringLiteral("AliasName")),
              QStringLiteral("KOPIA"));
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT Wersja FROM ADostep")).toString(),
              QStringLiteral("brym85"));

    // A database that is not there gives no files.
    EXPECT_NE(runSetup(server, {QStringLiteral("--files-only"), QStringLiteral("--file"), QStringLiteral("brak.fdb"),
                                QStringLiteral("--out"), server.folder() + QStringLiteral("/none")},
                       &output),
              0);
    EXPECT_TRUE(output.contains(QStringLiteral("no database"))) << output.toStdString();
    EXPECT_FALSE(QFile::exists(server.folder() + QStringLiteral("/none/aliases.ini")));
}

} // namespace
