#include "platform/PreparedStatements.h"

namespace brym {

QSqlQuery &PreparedStatements::statement(const QString &sql)
{
    auto it = m_queries.find(sql);
    if (it != m_queries.end())
        return it.value();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw SqlFailure(query.lastError(), sql);
    return m_queries.insert(sql, query).value();
}

QSqlQuery &PreparedStatements::execute(QSqlQuery &query, const QString &sql)
{
    if (!query.exec())
        throw SqlFailure(query.lastError(), sql);
    return query;
}

QSqlQuery &PreparedStatements::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = statement(sql);
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return execute(query, sql);
}

QSqlQuery &PreparedStatements::runNamed(const QString &sql, const QVariantMap &values)
{
    QSqlQuery &query = statement(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    return execute(query, sql);
}

QVariant PreparedStatements::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = run(sql, values);
    return query.next() ? query.value(0) : QVariant();
}

} // namespace brym
