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

class SqlFailure : public std::runtime_error {
public:
    SqlFailure(const QSqlError &error, const QString &statement);
    const QSqlError &error() const { return m_error; }
    const QString &statement() const { return m_statement; }
    // The engine's text of the error, as the user is shown it.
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

// First column of the first row, or an invalid QVariant when there is no row.
QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Runs body inside a transaction of db: commits when it returns, rolls back and rethrows
// when it throws. Failing to start or to commit is a SqlFailure too.
template <typename Body>
void inTransaction(QSqlDatabase db, Body &&body)
{
    if (!db.transaction())
        throw SqlFailure(db.lastError(), QStringLiteral("BEGIN TRANSACTION"));
    try {
        body();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        throw SqlFailure(error, QStringLiteral("COMMIT"));
    }
}

} // namespace brym
