/*
 * Caches one QSqlQuery per SQL text: statement prepares it on first use, and run, runNamed and
 * scalar reuse it, binding and executing through the SqlRun helpers.
 */
#include "platform/PreparedStatements.h"

namespace brym {

QSqlQuery &PreparedStatements::statement(const QString &sql)
{
    // Keyed by exact text, so the same statement spelled with other spacing is prepared again.
    auto it = m_queries.find(sql);
    if (it != m_queries.end())
        return it.value();
    return m_queries.insert(sql, sqlPrepare(m_db, sql)).value();
}

QSqlQuery &PreparedStatements::run(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = statement(sql);
    sqlExec(query, sql, values);
    return query;
}

QSqlQuery &PreparedStatements::runNamed(const QString &sql, const QVariantMap &values)
{
    QSqlQuery &query = statement(sql);
    sqlExecNamed(query, sql, values);
    return query;
}

QVariant PreparedStatements::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = run(sql, values);
    return sqlNext(query) ? query.value(0) : QVariant();
}

} // namespace brym
