#pragma once
// The statements of one long run of many similar steps (an import file line by line),
// each prepared on its first use and then only bound and executed. Preparing costs more
// than a simple statement's execution, and through a server it is a round trip of its own.

#include "platform/SqlRun.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace brym {

class PreparedStatements {
public:
    explicit PreparedStatements(QSqlDatabase db) : m_db(std::move(db)) {}

    const QSqlDatabase &db() const { return m_db; }

    // Binds values in the order of sql's '?' placeholders and executes it; failures throw
    // SqlFailure as sqlRun does. The query returned is positioned before its first row and
    // stays valid until the same sql runs again: read its rows before that.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});
    // The same with named placeholders: keys are the names without the colon.
    QSqlQuery &runNamed(const QString &sql, const QVariantMap &values);
    // First column of the first row, or an invalid QVariant when there is no row; a row
    // that cannot be fetched throws (sqlNext).
    QVariant scalar(const QString &sql, const QVariantList &values = {});

    int prepared() const { return int(m_queries.size()); }

private:
    QSqlQuery &statement(const QString &sql);

    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_queries;
};

} // namespace brym
