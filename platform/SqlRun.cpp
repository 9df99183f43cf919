#include "platform/SqlRun.h"

namespace brym {

SqlFailure::SqlFailure(const QSqlError &error, const QString &statement)
    : std::runtime_error((error.text() + QStringLiteral("\n") + statement).toStdString()),
      m_error(error), m_statement(statement)
{
}

QString SqlFailure::text() const
{
    const QString db = m_error.databaseText();
    return db.isEmpty() ? m_error.text() : db;
}

namespace {

QSqlQuery prepared(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlFailure(query.lastError(), sql);
    return query;
}

void execute(QSqlQuery &query, const QString &sql)
{
    if (!query.exec())
        throw SqlFailure(query.lastError(), sql);
}

} // namespace

QSqlQuery sqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = prepared(db, sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    execute(query, sql);
    return query;
}

QSqlQuery sqlRunNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values)
{
    QSqlQuery query = prepared(db, sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    execute(query, sql);
    return query;
}

QVariant sqlScalar(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = sqlRun(db, sql, values);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace brym
