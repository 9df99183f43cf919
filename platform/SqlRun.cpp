/*
 * Turns Qt SQL failures into SqlFailure exceptions that carry both the QSqlError and the statement
 * text. sqlRun and sqlRunNamed chain sqlPrepare, which prepares the query forward only, with
 * sqlExec or sqlExecNamed, which bind the values and call execute. sqlNext and sqlScalar read rows
 * under the same rule. The detail functions are the steps of inTransaction: beginWrite opens a
 * transaction, or a numbered savepoint when the Firebird driver reports one already open.
 * keepWrite and undoWrite must be given the name that beginWrite returned.
 */
#include "platform/SqlRun.h"

#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbDriver.h"

namespace brym {

// The what() message is the error text, a newline, then the statement, so a log of what() shows
// both.
SqlFailure::SqlFailure(const QSqlError &error, const QString &statement)
    : std::runtime_error((error.text() + QStringLiteral("\n") + statement).toStdString()),
      m_error(error), m_statement(statement)
{
}

QString connectionLostText()
{
    return QStringLiteral("Połączenie z serwerem bazy danych zostało przerwane. "
                          "Gdy serwer będzie znów dostępny, powtórz operację.");
}

QString SqlFailure::text() const
{
    const QString db = m_error.databaseText();
    // The engine's own text is preferred; the general text is used only when the engine gave none.
    const QString engine = db.isEmpty() ? m_error.text() : db;
    // Never the bare driver text: ours first, the engine's as the detail.
    if (fb::isConnectionLost(m_error))
        return connectionLostText() + QStringLiteral("\n\r") + engine;
    return engine;
}

QSqlQuery sqlPrepare(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlFailure(query.lastError(), sql);
    return query;
}

namespace {

void execute(QSqlQuery &query, const QString &sql)
{
    if (!query.exec())
        throw SqlFailure(query.lastError(), sql);
}

} // namespace

void sqlExec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    execute(query, sql);
}

void sqlExecNamed(QSqlQuery &query, const QString &sql, const QVariantMap &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    execute(query, sql);
}

QSqlQuery sqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = sqlPrepare(db, sql);
    sqlExec(query, sql, values);
    return query;
}

QSqlQuery sqlRunNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values)
{
    QSqlQuery query = sqlPrepare(db, sql);
    sqlExecNamed(query, sql, values);
    return query;
}

bool sqlNext(QSqlQuery &query)
{
    if (query.next())
        return true;
    // next() returns false both at the end and on a failed fetch; only lastError tells them apart.
    // lastQuery names the statement because the sql is not passed in here.
    if (query.lastError().isValid())
        throw SqlFailure(query.lastError(), query.lastQuery());
    return false;
}

QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = sqlRun(db, sql, values);
    // Only the first column of the first row is read; with no row the result is an invalid
    // QVariant.
    return sqlNext(query) ? query.value(0) : QVariant();
}

bool hasOpenTransaction(const QSqlDatabase &db)
{
    const auto *driver = qobject_cast<const fb::Driver *>(db.driver());
    // A connection whose driver is not fb::Driver counts as having none open, so beginWrite always
    // begins a new transaction there.
    return driver && driver->explicitTransaction() != 0;
}

namespace detail {

QString beginWrite(QSqlDatabase &db)
{
    if (hasOpenTransaction(db)) {
        // One counter for every write: a nested write never takes the name of an outer
        // one, which would replace the outer savepoint.
        static int counter = 0;
        // The counter is static, so successive nested writes get WRITE_1, WRITE_2 and so on, and
        // no name repeats while the program runs.
        const QString savepoint = QStringLiteral("WRITE_%1").arg(++counter);
        sqlRun(db, QStringLiteral("SAVEPOINT ") + savepoint);
        return savepoint;
    }
    if (!db.transaction())
        throw SqlFailure(db.lastError(), QStringLiteral("BEGIN TRANSACTION"));
    // The empty name tells keepWrite and undoWrite that a transaction, not a savepoint, was begun.
    return {};
}

void keepWrite(QSqlDatabase &db, const QString &savepoint)
{
    if (!savepoint.isEmpty()) {
        sqlRun(db, QStringLiteral("RELEASE SAVEPOINT ") + savepoint + QStringLiteral(" ONLY"));
        return;
    }
    if (!db.commit()) {
        // The error is copied first because the rollback could replace db.lastError().
        const QSqlError error = db.lastError();
        db.rollback();
        throw SqlFailure(error, QStringLiteral("COMMIT"));
    }
}

void undoWrite(QSqlDatabase &db, const QString &savepoint) noexcept
{
    if (savepoint.isEmpty()) {
        db.rollback();
        return;
    }
    try {
        // The function is noexcept, so an exception escaping here would call std::terminate; every
        // failure is caught below.
        sqlRun(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
    } catch (...) {
        // the caller's rollback undoes it all the same
    }
}

} // namespace detail

} // namespace brym
