#pragma once
// Running one statement with bound values, failures as exceptions.
//
// Writes of several statements run inside a transaction; an exception from any of them
// reaches the code that started the transaction, which rolls it back and reports it.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <stdexcept>

namespace brym {

// Shown first when the link to the database was lost.
QString connectionLostText();

class SqlFailure : public std::runtime_error {
public:
    SqlFailure(const QSqlError &error, const QString &statement);
    const QSqlError &error() const { return m_error; }
    const QString &statement() const { return m_statement; }
    // The error as the user is shown it: the engine's text; for a lost link to the
    // database our own text (connectionLostText) with the engine's on the next line.
    QString text() const;

private:
    QSqlError m_error;
    QString m_statement;
};

// Prepares sql, binds the values in the order of its '?' placeholders, executes it.
// The query comes back positioned before its first row (forward only).
QSqlQuery sqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// The same with named placeholders: keys are the names without the colon.
QSqlQuery sqlRunNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values);

// The steps of sqlRun, for a statement prepared once and executed many times: sql
// prepared forward only; the values bound (by position, or by name without the colon)
// and the query executed. Failures throw SqlFailure naming sql.
QSqlQuery sqlPrepare(const QSqlDatabase &db, const QString &sql);
void sqlExec(QSqlQuery &query, const QString &sql, const QVariantList &values);
void sqlExecNamed(QSqlQuery &query, const QString &sql, const QVariantMap &values);

// The next row of query: false after the last. A row that cannot be fetched (a BLOB whose
// read failed, the link to the database gone) throws SqlFailure instead of passing for the
// end of the rows, so that nothing shows or saves a part of the data for the whole.
bool sqlNext(QSqlQuery &query);

// First column of the first row, or an invalid QVariant when there is no row.
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// True when db has an explicit transaction open (QSqlDatabase::transaction()).
bool hasOpenTransaction(const QSqlDatabase &db);

namespace detail {
// The three steps of inTransaction: a new transaction, or, when db has one open, a savepoint
// of a name not used before in this program (returned; empty for a transaction); keeping
// the work (commit or release of the savepoint); undoing it (never throws).
QString beginWrite(QSqlDatabase &db);
void keepWrite(QSqlDatabase &db, const QString &savepoint);
void undoWrite(QSqlDatabase &db, const QString &savepoint) noexcept;
} // namespace detail

// Runs body inside a transaction of db: commits when it returns, rolls back and rethrows
// when it throws. Failing to start or to commit is a SqlFailure too. When db already has a
// transaction open, body runs in it under a savepoint of its own: a throw undoes body's
// statements and nothing else, a return leaves them to the caller's commit.
template <typename Body>
void inTransaction(QSqlDatabase db, Body &&body)
{
    const QString savepoint = detail::beginWrite(db);
    try {
        body();
    } catch (...) {
        detail::undoWrite(db, savepoint);
        throw;
    }
    detail::keepWrite(db, savepoint);
}

} // namespace brym
