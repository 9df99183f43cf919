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
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using brym::test::FirebirdServer;
using brym::test::Peer;

namespace {

// Taken from BRYM_SOURCE_DIR at build time, so the tests run the script of the source tree they
// were built from.
const QString kSetup = QStringLiteral(BRYM_SOURCE_DIR "/scripts/server-setup.sh");

// Runs the set-up script on the test's server; returns its exit code (-1: did not end).
int runSetup(const FirebirdServer &server, const QStringList &options, QString *output,
             QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    // SYSDBA's credentials go through ISC_USER and ISC_PASSWORD, which the Firebird tools read.
    // env is a copy, so the caller's environment is not changed.
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromLatin1(FirebirdServer::kSysdbaPassword));
    QProcess p;
    p.setProcessEnvironment(env);
    // Every run points the script at this server's address, port and data folder. The test's
    // options come after, so a test adds only --from, --out and the like.
    p.start(QStringLiteral("bash"), QStringList{kSetup, QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                                                QStringLiteral("--port"), QString::number(server.port()),
                                                QStringLiteral("--data"), server.folder() + QStringLiteral("/data")}
                                        + options);
    // Waits up to 100 seconds. A timeout or crash gives -1, which never equals the 0 or 1 the
    // tests expect.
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
        // Registered before addDatabase so the driver name resolves.
        brym::fb::registerDriver();
        // The inner scope ends db before removeDatabase, because Qt removes a connection only when
        // no QSqlDatabase still refers to it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName),
                                                    QStringLiteral("setup_check"));
        db.setDatabaseName(connectionString);
        // Connects as OTVA, the user the script creates, not as SYSDBA, so each check also proves
        // that user's rights.
        db.setUserName(QStringLiteral("OTVA"));
        db.setPassword(QStringLiteral("wqzd"));
        // A failure is recorded without stopping the test, and an invalid QVariant is returned, so
        // the caller's comparison fails as well.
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
    // Each computer holds its own copies of both settings files, so changing one computer's files
    // leaves the other's as they are.
    for (const QString &file : {QStringLiteral("otva.ini"), QStringLiteral("aliases.ini")})
        EXPECT_TRUE(QFile::copy(settings + u'/' + file, home + u'/' + file)) << file.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRYM_HOME"), home);
    env.insert(QStringLiteral("BRYM_COMPUTERNAME"), name);
    // The program started with this environment does not receive this process's FIREBIRD_LOCK.
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    return env;
}

// A server configured as a freshly installed Debian one (no remote access to its security
// database), its data folder made and the folder for the settings written named.
class FreshServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The ASSERT in SetUp stops the test before its body when the server does not start.
        ASSERT_TRUE(server.start(FirebirdServer::SysdbaOnly, FirebirdServer::NoRemoteSecurity))
            << server.output.toStdString();
        ASSERT_TRUE(QDir().mkpath(data));
    }
    QString folder(const QString &name) const { return server.folder() + u'/' + name; }

    // Declared before data and settings, so the server is constructed when folder() runs in their
    // initialisers. Moving it below them would call folder() on an unconstructed server.
    FirebirdServer server;
    const QString data = folder(QStringLiteral("data"));
    const QString settings = folder(QStringLiteral("settings"));
};

TEST_F(FreshServer, twoComputersWorkOnTheDatabaseTheScriptPrepared)
{
    QString output;
    // --demo loads the demo data and --out names the folder for otva.ini and aliases.ini.
    ASSERT_EQ(runSetup(server, {QStringLiteral("--demo"), QStringLiteral("--out"), settings}, &output), 0)
        << output.toStdString();

    // The settings point the alias at the database through the server.
    EXPECT_EQ(brym::IniFile(settings + QStringLiteral("/otva.ini")).value(QStringLiteral("Database"),
                                                                          QStringLiteral("AliasName")),
              QStringLiteral("BRYM"));
    // The database the script makes is brym.fdb in the data folder, reached through this server.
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
    // More than 250 rows and a station id above 0 show the demo data is loaded.
    EXPECT_GT(scalarThroughServer(connection, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toInt(), 250);
    const int station = scalarThroughServer(connection, QStringLiteral("SELECT MIN(Id) FROM OStanow")).toInt();
    ASSERT_GT(station, 0);

    // Two computers started as the program starts: settings of BRYM_HOME, name of
    // BRYM_COMPUTERNAME.
    {
        // Each Peer runs the program with its own home copy and its own computer name, against the
        // same database.
        Peer a({QStringLiteral("--settings")},
               computer(settings, server.folder() + QStringLiteral("/pc-a"), QStringLiteral("PC-A")));
        Peer b({QStringLiteral("--settings")},
               computer(settings, server.folder() + QStringLiteral("/pc-b"), QStringLiteral("PC-B")));
        ASSERT_TRUE(a.ready) << a.greeting.toStdString();
        ASSERT_TRUE(b.ready) << b.greeting.toStdString();

        const QString take = QStringLiteral("station %1").arg(station);
        // a takes the station. b is then refused with two lines, a message naming PC-A and
        // "blocked". Once a releases the station, b can take it.
        EXPECT_EQ(a.send(take), QStringList{"taken"});
        const QStringList refused = b.send(take);
        ASSERT_EQ(refused.size(), 2);
        EXPECT_TRUE(refused[0].contains(QStringLiteral("na komputerze PC-A."))) << refused[0].toStdString();
        EXPECT_EQ(refused[1], "blocked");
        EXPECT_EQ(a.send(QStringLiteral("release-station %1").arg(station)), QStringList{"done"});
        EXPECT_EQ(b.send(take), QStringList{"taken"});

        // One computer has the server archive the database, the other opens the archive
        // through the server and returns to the working database.
        EXPECT_EQ(a.send(QStringLiteral("archive ryzarch.gdb")),
                  (QStringList{"message Kopiowanie zakończone pomyślnie", "done"}));
        // Counted in the working database before b opens the archive, so the archive's count and
        // the working count after return are both compared with it.
        const QString persons = scalarThroughServer(connection, QStringLiteral("SELECT COUNT(*) FROM ODanOs")).toString();
        EXPECT_EQ(b.send(QStringLiteral("open-archive ryzarch.gdb")), QStringList{"done"});
        EXPECT_EQ(b.send(QStringLiteral("count ODanOs")), QStringList{persons});
        // The archive answers the count with one line, showing it is a database of the program's
        // layout.
        EXPECT_EQ(b.send(QStringLiteral("count PPrmJon")).size(), 1); // the archive's version probe
        EXPECT_EQ(b.send(QStringLiteral("working")), QStringList{"done"});
        EXPECT_EQ(b.send(QStringLiteral("count ODanOs")), QStringList{persons});
    }
    // The block has ended both peers. The station keeps the name of PC-B, the last computer to
    // take it.
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT CompName FROM OStanow WHERE Id = %1")
                                                  .arg(station)).toString(),
              QStringLiteral("PC-B"));

    // The program's user may have the server make an archive copy (a new database).
    const QString archiwum = data + QStringLiteral("/ryzarch.gdb");
    // Replace is true, so the copy succeeds whether or not a file is already at that path.
    const QSqlError kopia = brym::fb::copyThroughServer(QStringLiteral("127.0.0.1/%1").arg(server.port()),
                                                        brym::test::TestDatabase::kUser, brym::test::TestDatabase::kPassword,
                                                        data + QStringLiteral("/brym.fdb"), archiwum, true);
    EXPECT_FALSE(kopia.isValid()) << kopia.text().toStdString();
    // The archive is read back as the program's user through the server.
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
    // Closed so the script copies a file no connection holds open.
    made.closeAll();
    const QString source = made.path();

    QString output;
    ASSERT_EQ(runSetup(server, {QStringLiteral("--from"), source, QStringLiteral("--file"), QStringLiteral("kopia.fdb"),
                                QStringLiteral("--alias"), QStringLiteral("KOPIA")},
                       &output),
              0)
        << output.toStdString();
    const QString connection = server.connectionString(data + QStringLiteral("/kopia.fdb"));
    // The script prints the alias section to add, with SERVER NAME equal to the connection string
    // of the copied file.
    EXPECT_TRUE(output.contains(QStringLiteral("[KOPIA]\nSERVER NAME=") + connection)) << output.toStdString();
    EXPECT_EQ(scalarThroughServer(connection, QStringLiteral("SELECT Wersja FROM ADostep")).toString(),
              QStringLiteral("brym85"));

    // A second run onto the same file must fail and say the file exists.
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
    // Without ISC_USER and ISC_PASSWORD, the files-only run has no SYSDBA credentials. It must
    // still write both files for the existing database.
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
    // The new computer's alias and settings name KOPIA, and the database still answers as the
    // program's user.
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

// One statement as SYSDBA through the test's server, in a scratch database of its folder;
// the value of its first column.
QString asSysdba(const FirebirdServer &server, const QString &sql)
{
    // The scratch database is made on the first call and reused by later ones.
    const QString scratch = server.folder() + QStringLiteral("/scratch.fdb");
    const QString connection = server.connectionString(scratch);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ISC_PASSWORD"), QString::fromLatin1(FirebirdServer::kSysdbaPassword));
    // Feeds the statement to isql-fb on standard input in quiet mode (-q), with up to 30 seconds
    // per run.
    const auto isql = [&](const QStringList &args, const QString &input) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("isql-fb"), QStringList{QStringLiteral("-q")} + args);
        p.write(input.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    };
    if (!QFile::exists(scratch))
        isql({}, QStringLiteral("CREATE DATABASE '%1'; COMMIT;").arg(connection));
    // SET LIST ON prints each column as "NAME value". SET TERM ^ ends the statement at ^, so an
    // EXECUTE BLOCK with inner semicolons is sent whole.
    const QString out = isql({connection}, QStringLiteral("SET LIST ON; SET TERM ^; %1^").arg(sql));
    // Takes the second word of the output with blank lines and extra spaces removed. For example,
    // "\nCOUNT 1\n\n" gives "COUNT 1", and that gives "1".
    return out.section(QLatin1Char('\n'), 0, -1, QString::SectionSkipEmpty).simplified().section(QLatin1Char(' '), 1, 1);
}

// What the set-up leaves on the server: the program's user, his right to create databases,
// the files of the data folder and the settings written.
QString serverState(const FirebirdServer &server, const QString &data, const QString &settings)
{
    // One line, so a test compares the whole state before and after with one comparison. The
    // creators' count is read from the server's security.db through EXECUTE STATEMENT ON EXTERNAL.
    return QStringLiteral("user %1, may create %2, data [%3], settings [%4]")
        .arg(asSysdba(server, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'OTVA'")),
             asSysdba(server, QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN EXECUTE STATEMENT "
                                             "'SELECT COUNT(*) FROM RDB$DB_CREATORS WHERE RDB$USER = ''OTVA''' "
                                             "ON EXTERNAL 'security.db' INTO :N; SUSPEND; END")),
             QDir(data).entryList(QDir::Files | QDir::Hidden).join(u' '),
             QDir(settings).entryList(QDir::Files).join(u' '));
}

// A step that fails (forced through an isql-fb that fails on one statement) leaves the
// server as it was; the next run succeeds and the program's user can then archive.
TEST_F(FreshServer, aFailedStepLeavesTheServerAsItWasAndTheNextRunSucceeds)
{
    const QString tools = folder(QStringLiteral("tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    {
        QFile isql(tools + QStringLiteral("/isql-fb"));
        ASSERT_TRUE(isql.open(QIODevice::WriteOnly));
        // The wrapper reads all of standard input and fails with exit code 1 when the input
        // contains $FAIL_ON. Otherwise it runs the real isql with the same arguments and input.
        isql.write("#!/usr/bin/env bash\n"
                   "input=\"$(cat)\"\n"
                   "if grep -q -- \"$FAIL_ON\" <<<\"$input\"; then echo \"forced failure\" >&2; exit 1; fi\n"
                   "exec \"$REAL_ISQL\" \"$@\" <<<\"$input\"\n");
        isql.close();
        // Executable, so the PATH lookup in the script can run it.
        isql.setPermissions(isql.permissions() | QFileDevice::ExeOwner);
    }
    brym::test::TestDatabase made(brym::test::TestDatabase::Empty,
                                  QStringLiteral("CREATE TABLE ADostep (Dostep INTEGER, Wersja VARCHAR(10));\n"
                                                 "INSERT INTO ADostep VALUES (1, 'brym85');"));
    ASSERT_TRUE(made.isValid());
    made.closeAll();
    const QStringList options{QStringLiteral("--from"), made.path(), QStringLiteral("--out"), settings};
    const QString before = serverState(server, data, settings);
    // A fresh server: no OTVA user, no right to create databases, and empty data and settings
    // folders.
    EXPECT_EQ(before.toStdString(), "user 0, may create 0, data [], settings []");

    // The right to create databases, then the last check as the program's user.
    for (const char *step : {"GRANT CREATE DATABASE", "SELECT Wersja"}) {
        // The first step fails on the grant; the second fails on the last check, after the earlier
        // steps have run.
        SCOPED_TRACE(step);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // tools goes first in PATH, so the script finds the wrapper. findExecutable searches this
        // process's PATH, which lacks tools, so REAL_ISQL is the real isql-fb.
        env.insert(QStringLiteral("PATH"), tools + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("REAL_ISQL"), QStandardPaths::findExecutable(QStringLiteral("isql-fb")));
        env.insert(QStringLiteral("FAIL_ON"), QString::fromLatin1(step));
        QString output;
        // Each forced failure exits with 1, says "undone" and leaves the state string exactly as
        // before.
        EXPECT_EQ(runSetup(server, options, &output, env), 1) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("undone"))) << output.toStdString();
        EXPECT_EQ(serverState(server, data, settings).toStdString(), before.toStdString());
    }

    QString output;
    // Without the wrapper, the same options succeed.
    ASSERT_EQ(runSetup(server, options, &output), 0) << output.toStdString();
    EXPECT_EQ(serverState(server, data, settings).toStdString(),
              "user 1, may create 1, data [brym.fdb], settings [aliases.ini otva.ini]");
    const QString archiwum = data + QStringLiteral("/ryzarch.gdb");
    const QSqlError kopia = brym::fb::copyThroughServer(QStringLiteral("127.0.0.1/%1").arg(server.port()),
                                                        brym::test::TestDatabase::kUser,
                                                        brym::test::TestDatabase::kPassword,
                                                        data + QStringLiteral("/brym.fdb"), archiwum, false);
    // Replace is false because the data folder held only brym.fdb.
    EXPECT_FALSE(kopia.isValid()) << kopia.text().toStdString();
    EXPECT_EQ(scalarThroughServer(server.connectionString(archiwum), QStringLiteral("SELECT Wersja FROM ADostep"))
                  .toString(),
              QStringLiteral("brym85"));

    // One more computer, by an ordinary user who may not enter the server's data folder.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the run of an ordinary user needs root to start it";
    QTemporaryDir wspolny;
    // The temporary folder is opened to all users, so nobody can write the pc folder there. The
    // script is copied into it and made readable and executable by others, so nobody can run it.
    QFile::setPermissions(wspolny.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                              | QFileDevice::ReadOther | QFileDevice::WriteOther
                                              | QFileDevice::ExeOther);
    const QString script = wspolny.filePath(QStringLiteral("server-setup.sh"));
    ASSERT_TRUE(QFile::copy(kSetup, script));
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QProcess p;
    p.start(QStringLiteral("runuser"), {QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"),
                                        QStringLiteral("bash"), script, QStringLiteral("--files-only"),
                                        QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                        QString::number(server.port()), QStringLiteral("--data"), data,
                                        QStringLiteral("--out"), wspolny.filePath(QStringLiteral("pc"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << output.toStdString();
    // The ordinary user's run writes an alias for brym.fdb on this server without reading the data
    // folder itself.
    EXPECT_EQ(brym::AliasRegistry(wspolny.filePath(QStringLiteral("pc/aliases.ini"))).serverName(QStringLiteral("BRYM")),
              server.connectionString(data + QStringLiteral("/brym.fdb")));
}

// The README's backup and restore recipes, as written there (only the server's address,
// folders and SYSDBA's password file are the test's): the backup only its owner may read,
// the restored database one the program opens and archives.
TEST_F(FreshServer, theReadmesBackupAndRestoreGiveADatabaseTheProgramArchives)
{
    QFile readme(QStringLiteral(BRYM_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("### Backup of the server database"));
    ASSERT_GE(section, 0);
    QStringList recipes; // the fenced blocks of the section that run gbak
    // Walks the fenced blocks from the section's heading until two contain gbak. The ASSERTs stop
    // the test when the section has fewer.
    for (qsizetype at = section; recipes.size() < 2;) {
        const qsizetype open = text.indexOf(QStringLiteral("\n```\n"), at);
        ASSERT_GE(open, 0) << "two gbak blocks in the section";
        // The search starts after the 5 characters of the opening fence "\n```\n".
        const qsizetype close = text.indexOf(QStringLiteral("\n```\n"), open + 5);
        ASSERT_GE(close, 0);
        // The length reaches one past close. With open at 100 and close at 150, the block is
        // characters 105 to 150, so it keeps its last newline.
        const QString block = text.mid(open + 5, close - open - 4);
        if (block.contains(QStringLiteral("gbak")))
            recipes << block;
        // The search resumes at the newline ending the closing fence.
        at = close + 4;
    }
    ASSERT_TRUE(recipes[0].contains(QStringLiteral("gbak -b"))) << recipes[0].toStdString();
    ASSERT_TRUE(recipes[1].contains(QStringLiteral("gbak -c"))) << recipes[1].toStdString();

    const QString backups = folder(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(backups));
    brym::test::TestDatabase made;
    ASSERT_TRUE(made.isValid());
    ASSERT_TRUE(made.exec("INSERT INTO PPrmJon (Id) VALUES (7)"));
    made.closeAll();
    QString output;
    ASSERT_EQ(runSetup(server, {QStringLiteral("--from"), made.path(), QStringLiteral("--out"), settings}, &output), 0)
        << output.toStdString();
    const QString secret = server.folder() + QStringLiteral("/SYSDBA.password");
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file holds the two lines ISC_USER and ISC_PASSWORD, the form the recipes read.
        f.write("ISC_USER=SYSDBA\nISC_PASSWORD=" + QByteArray(FirebirdServer::kSysdbaPassword) + "\n");
    }
    const auto run = [&](QString recipe) {
        recipe.replace(QStringLiteral("sudo sh -c"), QStringLiteral("sh -c"))
            .replace(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"), secret)
            .replace(QStringLiteral("localhost:"), QStringLiteral("127.0.0.1/%1:").arg(server.port()))
            .replace(QStringLiteral("/var/lib/firebird/3.0/data"), data)
            .replace(QStringLiteral("/var/backups"), backups);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ISC_USER"));
        // With the ISC variables removed, the recipes get SYSDBA's credentials only from the
        // password file.
        env.remove(QStringLiteral("ISC_PASSWORD"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), recipe});
        const bool ended = p.waitForFinished(60000);
        output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return ended && p.exitCode() == 0;
    };

    ASSERT_TRUE(run(recipes[0])) << output.toStdString();
    // The backup recipe must leave exactly one file matching brym-*.fbk.
    const QStringList made_backups = QDir(backups).entryList({QStringLiteral("brym-*.fbk")}, QDir::Files);
    ASSERT_EQ(made_backups.size(), 1);
    const QFileInfo backup(backups + u'/' + made_backups[0]);
    EXPECT_EQ(backup.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                      | QFileDevice::WriteOther),
              QFileDevice::Permissions()) << "only its owner reads the backup";

    // The restore recipe names a fixed backup file; it is replaced by the name of the backup just
    // made.
    ASSERT_TRUE(run(QString(recipes[1]).replace(QStringLiteral("brym-2026-01-31.fbk"), backup.fileName())))
        << output.toStdString();
    const QString restored = data + QStringLiteral("/brym-restored.fdb");
    ASSERT_TRUE(QFile::exists(restored));

    // The program opens the restored database and archives it.
    const QString home = server.folder() + QStringLiteral("/pc-a");
    QProcessEnvironment env = computer(settings, home, QStringLiteral("PC-A"));
    {
        brym::AliasRegistry aliasy(home + QStringLiteral("/aliases.ini"));
        // Only pc-a's copy of aliases.ini is pointed at the restored database.
        aliasy.add(QStringLiteral("BRYM"), server.connectionString(restored));
        ASSERT_TRUE(aliasy.save());
    }
    Peer a({QStringLiteral("--settings")}, env);
    ASSERT_TRUE(a.ready) << a.greeting.toStdString();
    // The count of one matches the single row the test inserted before the backup.
    EXPECT_EQ(a.send(QStringLiteral("count PPrmJon")), QStringList{"1"});
    EXPECT_EQ(a.send(QStringLiteral("archive ryzarch.gdb")).join(u'/').toStdString(),
              "message Kopiowanie zakończone pomyślnie/done");
    // The archive the program made of the restored database has the same row count.
    EXPECT_EQ(scalarThroughServer(server.connectionString(data + QStringLiteral("/ryzarch.gdb")),
                                  QStringLiteral("SELECT COUNT(*) FROM PPrmJon"))
                  .toInt(),
              1);
}

} // namespace
