// Opening and creating databases: what a new file looks like, and the errors of bad input.

#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using brym::test::TestDatabase;

namespace {

// The query below runs on tdb's own connection, so the character set, collation, dialect and owner
// checked are those of tdb's database; the new file on the Polish path is only checked to exist.
TEST(FirebirdConnection, newDatabaseIsDialect3Utf8WithUnicodeCollationOwnedByTheUser)
{
    TestDatabase tdb(TestDatabase::Empty);
    ASSERT_TRUE(tdb.isValid());
    // A path with Polish letters works as well.
    const QString polish = tdb.folder() + QStringLiteral("/Łódź.fdb");
    // The path holds non-ASCII letters, so it must reach the engine with those letters intact for
    // the file to appear under that name.
    const QSqlError created = brym::fb::createDatabase(polish, QStringLiteral("OTVA"), QString());
    EXPECT_FALSE(created.isValid()) << created.text().toStdString();
    EXPECT_TRUE(QFile::exists(polish));
    // value(0) takes the first row; with no rows it yields an empty list and the comparison below
    // fails instead of crashing.
    const QVariantList row = tdb.rows(QStringLiteral(
        "SELECT TRIM(D.RDB$CHARACTER_SET_NAME), TRIM(C.RDB$DEFAULT_COLLATE_NAME), M.MON$SQL_DIALECT, "
        "TRIM(M.MON$OWNER), CURRENT_USER FROM RDB$DATABASE D "
        "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_NAME = D.RDB$CHARACTER_SET_NAME "
        "CROSS JOIN MON$DATABASE M")).value(0);
    EXPECT_EQ(row, (QVariantList{QStringLiteral("UTF8"), QStringLiteral("UNICODE"), 3,
                                 QStringLiteral("OTVA"), QStringLiteral("OTVA")}));

    // A second creation on the same path, open or closed, fails and harms nothing.
    ASSERT_TRUE(tdb.exec(QStringLiteral("CREATE TABLE KEEP (X INTEGER)")));
    // The first pass runs with tdb's connection still attached to the file, the second after
    // closeAll() has detached it.
    for (bool open : {true, false}) {
        if (!open)
            tdb.closeAll();
        const QSqlError again = brym::fb::createDatabase(tdb.path(), QStringLiteral("OTVA"), QString());
        EXPECT_TRUE(again.isValid());
        EXPECT_FALSE(again.text().isEmpty());
    }
    // KEEP still exists and is empty, so neither failed creation overwrote or replaced the
    // existing file.
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM KEEP")), QVariant(0));
}

TEST(FirebirdConnection, badDatabasesGiveFirebirdsTextAndNoCrash)
{
    // No TestDatabase is made here, so the driver is registered directly before addDatabase()
    // looks it up by kDriverName.
    TestDatabase::lockFolder();
    brym::fb::registerDriver();
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.fdb"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file exists but holds only 'x' bytes, which is the case that must give "not a valid
        // database".
        f.write(QByteArray(32768, 'x'));
    }
    struct Case {
        QString database;
        QString options;
        const char *text;
        QString host = {}; // through setHostName()/setPort()
        int port = 0;
    };
    // A port nothing listens on: one just found free, never a fixed number another server may hold.
    const int closedPort = brym::test::freeLoopbackPort();
    // The remote form is host/port:path, so the port travels inside the database name here, while
    // a later case passes it through setPort().
    const QString closedRemote = QStringLiteral("localhost/%1:/tmp/x.fdb").arg(closedPort);
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.fdb")), {}, "No such file or directory"},
        {dir.filePath(QStringLiteral("no/such/folder/x.fdb")), {}, "I/O error"},
        {garbage, {}, "not a valid database"},
        {closedRemote, {}, "Unable to complete network request"},
        {QStringLiteral("/tmp/x.fdb"), {}, "Unable to complete network request", QStringLiteral("localhost"), closedPort},
        {dir.filePath(QStringLiteral("missing.fdb")), QStringLiteral("LOCK_TIMEOUT=abc"), "LOCK_TIMEOUT=abc"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        // Each case gets its own connection name, so removeDatabase() drops exactly the connection
        // that case added.
        const QString name = QStringLiteral("bad%1").arg(n++);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName), name);
            db.setDatabaseName(c.database);
            db.setHostName(c.host);
            // -1 leaves the port unset for the cases that give none.
            db.setPort(c.port > 0 ? c.port : -1);
            db.setUserName(QStringLiteral("OTVA"));
            db.setPassword(QStringLiteral("wqzd"));
            db.setConnectOptions(c.options);
            EXPECT_FALSE(db.open());
            EXPECT_FALSE(db.isOpen());
            EXPECT_EQ(db.lastError().type(), QSqlError::ConnectionError);
            EXPECT_TRUE(db.lastError().text().contains(QString::fromLatin1(c.text)))
                << db.lastError().text().toStdString();
            // After the failed open, a query and a transaction on the same handle must also fail
            // rather than reach a dead attachment.
            QSqlQuery q(db);
            EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
            EXPECT_FALSE(db.transaction());
        }
        // The handle was destroyed at the end of the block above, so no QSqlDatabase copy still
        // uses the name being removed.
        QSqlDatabase::removeDatabase(name);
    }
    // Neither of the two cases naming missing.fdb may create the file as a side effect of the
    // failed open.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.fdb"))));
}

} // namespace
