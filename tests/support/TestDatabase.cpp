/*
 * Creates a throwaway Firebird database file for each TestDatabase in its own temporary folder,
 * fills it with the schema and/or a script, and hands out named Qt SQL connections to it. The
 * constructor sets up the process-wide lock folder and the driver, then build creates the file and
 * runs the scripts through a separate setup connection, which is removed before it returns. open
 * records each connection name in connections_. closeAll closes and removes only those names still
 * pointing at this file. The exec, scalar, rows and insert helpers use the main connection or a
 * given one, and report SQL errors as non-fatal GoogleTest failures.
 */
#include "TestDatabase.h"

#include "platform/firebird/FbApi.h"

#include <gtest/gtest.h>

#include <clocale>

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace brym::test {

namespace {
constexpr const char *kComputerNameProperty = "brymComputerName";

QString schemaPath() { return QStringLiteral(BRYM_SOURCE_DIR "/db/schema.sql"); }

// Without parameters the statement is executed directly. With parameters it is prepared and its
// values are bound by position. A failure adds a non-fatal failure and returns false, so the test
// goes on.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    bool ok = params.isEmpty() ? q.exec(sql) : false;
    if (!params.isEmpty()) {
        ok = q.prepare(sql);
        for (qsizetype i = 0; ok && i < params.size(); ++i)
            q.bindValue(int(i), params[i]);
        ok = ok && q.exec();
    }
    if (!ok)
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << "\n"
                      << q.lastError().text().toStdString();
    return ok;
}

// A single counter for the process, starting at 1, shared by number_ and the setup connection
// names. For example, the first database gets number_ 1 and its setup connection is
// "brym_test_setup_2".
int nextConnectionNumber()
{
    static int n = 0;
    return ++n;
}
} // namespace

QString TestDatabase::demoScript()
{
    QFile f(QStringLiteral(BRYM_SOURCE_DIR "/db/demo.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

QString TestDatabase::lockFolder()
{
    // Computed once per process. A FIREBIRD_LOCK the caller already set is used as it is.
    static const QString folder = [] {
        // As the program's QCoreApplication does: the engine converts file names through the
        // locale's character set, which must be UTF-8 for paths with Polish letters.
        if (!QByteArray(std::setlocale(LC_CTYPE, nullptr)).toUpper().contains("UTF"))
            std::setlocale(LC_CTYPE, "C.UTF-8");
        const QByteArray existing = qgetenv("FIREBIRD_LOCK");
        if (!existing.isEmpty())
            return QString::fromLocal8Bit(existing);
        // Lives until the process ends: the engine keeps its lock files there.
        static QTemporaryDir lockDir(QDir::tempPath() + QStringLiteral("/brym-fblock-XXXXXX"));
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir.path()));
        return lockDir.path();
    }();
    return folder;
}

TestDatabase::TestDatabase(Content content, const QString &extraScript)
    : dir_(QDir::tempPath() + QStringLiteral("/brym-test-XXXXXX"))
    , number_(nextConnectionNumber())
{
    // The locale and FIREBIRD_LOCK are settled before the driver is registered and the file is
    // created.
    lockFolder();
    fb::registerDriver();
    // valid_ is false when the temporary folder could not be made or build failed.
    valid_ = dir_.isValid() && build(content, extraScript);
}

TestDatabase::~TestDatabase() { closeAll(); }

QString TestDatabase::path() const { return dir_.filePath(QStringLiteral("test.fdb")); }

bool TestDatabase::build(Content content, const QString &extraScript)
{
    const QSqlError created = fb::createDatabase(path(), QString::fromLatin1(kUser),
                                                 QString::fromLatin1(kPassword),
                                                 /*forcedWrites=*/false);
    // A valid QSqlError here means the create failed.
    if (created.isValid()) {
        ADD_FAILURE() << "Cannot create the test database: " << created.text().toStdString();
        return false;
    }
    const QString name = QStringLiteral("brym_test_setup_%1").arg(nextConnectionNumber());
    bool ok = true;
    {
        QSqlDatabase setup = open(name);
        // The setup connection is left out of connections_, so closeAll never handles it. It is
        // closed and removed below instead.
        connections_.removeAll(name);
        ok = setup.isOpen();
        if (ok && content == Schema) {
            const QSqlError e = fb::runScriptFile(setup, schemaPath());
            if (e.isValid()) {
                ADD_FAILURE() << "db/schema.sql failed: " << e.text().toStdString();
                ok = false;
            }
        }
        if (ok && !extraScript.isEmpty()) {
            const QSqlError e = fb::runScript(setup, extraScript);
            if (e.isValid()) {
                ADD_FAILURE() << "Test script failed: " << e.text().toStdString();
                ok = false;
            }
        }
        // The handle goes out of scope before removeDatabase, so no copy of the connection is
        // still alive when the name is removed.
        setup.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool TestDatabase::holds(const QSqlDatabase &db) const
{
    // A bare path (embedded) or a server's connection string ending in ":" and the path.
    const QString name = db.databaseName();
    return name == path() || name.endsWith(QLatin1Char(':') + path());
}

QSqlDatabase TestDatabase::open(const QString &connectionName, const QString &computerName,
                                const QString &options)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase existing = QSqlDatabase::database(connectionName, false);
        // The name taken by a connection to another database (the program's "Karty" moved
        // onto another file): this database gets a name of its own, so that it is never
        // read through the other's connection.
        if (existing.isOpen() && !holds(existing))
            return open(QStringLiteral("%1@%2").arg(connectionName).arg(number_), computerName, options);
        if (existing.isOpen())
            return existing;
    }
    // A known but closed connection is reused and pointed at this file again.
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
        ? QSqlDatabase::database(connectionName, false)
        : QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), connectionName);
    db.setDatabaseName(path());
    db.setUserName(QString::fromLatin1(kUser));
    db.setPassword(QString::fromLatin1(kPassword));
    db.setConnectOptions(options);
    if (!db.open())
        ADD_FAILURE() << "Cannot open the test database: " << db.lastError().text().toStdString();
    // The computer name is stored as a property of the driver object, and computerNameOf reads it
    // back. It is empty when none was given.
    if (db.driver())
        db.driver()->setProperty(kComputerNameProperty, computerName);
    if (!connections_.contains(connectionName))
        connections_ << connectionName;
    return db;
}

QSqlDatabase TestDatabase::db() { return open(QString::fromLatin1(kMainConnection)); }

void TestDatabase::closeAll()
{
    for (const QString &name : std::as_const(connections_)) {
        if (!QSqlDatabase::contains(name))
            continue;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            // Taken over since by the program on another database: not ours to close.
            if (!holds(db))
                continue;
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    connections_.clear();
}

QString TestDatabase::computerNameOf(const QSqlDatabase &db)
{
    return db.driver() ? db.driver()->property(kComputerNameProperty).toString() : QString();
}

bool TestDatabase::exec(const QString &sql, const QVariantList &params)
{
    return exec(db(), sql, params);
}

QVariant TestDatabase::scalar(const QString &sql, const QVariantList &params)
{
    return scalar(db(), sql, params);
}

QList<QVariantList> TestDatabase::rows(const QString &sql, const QVariantList &params)
{
    return rows(db(), sql, params);
}

bool TestDatabase::exec(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q(db);
    return run(q, sql, params);
}

QVariant TestDatabase::scalar(const QSqlDatabase &db, const QString &sql,
                              const QVariantList &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Gives an invalid QVariant both when the statement failed and when it returned no row.
    if (!run(q, sql, params) || !q.next())
        return {};
    return q.value(0);
}

QList<QVariantList> TestDatabase::rows(const QSqlDatabase &db, const QString &sql,
                                       const QVariantList &params)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QList<QVariantList> out;
    if (!run(q, sql, params))
        return out;
    // The column count is read once, after the statement has run.
    const int n = q.record().count();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

bool TestDatabase::insert(const QString &table, const QVariantMap &values)
{
    // A QVariantMap yields its keys and its values in the same key order, so column i matches
    // value i. For example, {"NR": 1, "A": "x"} inserts into columns A, NR.
    return insertRows(table, values.keys(), {values.values()});
}

bool TestDatabase::insertRows(const QString &table, const QStringList &columns,
                              const QList<QVariantList> &rows)
{
    QSqlDatabase conn = db();
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(u", "), marks.join(u", "));
    const bool ownTransaction = conn.transaction();
    bool ok = true;
    {
        QSqlQuery q(conn);
        ok = q.prepare(sql);
        // Stops at the first failing row. If the transaction is its own, the rows before it are
        // rolled back with it.
        for (const QVariantList &row : rows) {
            if (!ok)
                break;
            for (qsizetype i = 0; i < row.size(); ++i)
                q.bindValue(int(i), row[i]);
            ok = q.exec();
        }
        if (!ok)
            ADD_FAILURE() << "INSERT failed: " << sql.toStdString() << "\n"
                          << q.lastError().text().toStdString();
    }
    // Commits or rolls back only when transaction() succeeded here.
    if (ownTransaction)
        ok ? conn.commit() : conn.rollback();
    return ok;
}

} // namespace brym::test
