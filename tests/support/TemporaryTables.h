#pragma once
// What the program's runs left of their temporary tables: tables "TEMP..." of the earlier
// form (made and dropped by each run, persistent in the database) and rows still in the
// global temporary tables as the given connection (the one that wrote them) sees them.

#include "core/connection/TabeleTymczasowe.h"
#include "support/TestDatabase.h"

#include <QSqlDatabase>
#include <QStringList>

namespace brym::test {

// Persistent tables whose name starts with "TEMP", upper case, sorted.
inline QStringList persistentTempTables(const QSqlDatabase &db)
{
    QStringList names;
    for (const QVariantList &r : TestDatabase::rows(
             db, "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME "
                 "STARTING WITH 'TEMP' AND COALESCE(RDB$RELATION_TYPE, 0) = 0 ORDER BY 1"))
        names << r.value(0).toString();
    return names;
}

// The persistent "TEMP..." tables, then the global temporary tables holding rows on db
// (upper case).
inline QStringList tablesLeft(const QSqlDatabase &db)
{
    QStringList names = persistentTempTables(db);
    for (KsztaltTabeli k : {KsztaltTabeli::IdPom, KsztaltTabeli::IdPoz})
        for (int n = 1; n <= kTabelJednegoKsztaltu; ++n) {
            const QString t = nazwaTabeliTymczasowej(k, n);
            if (TestDatabase::scalar(db, "SELECT COUNT(*) FROM " + t).toInt() > 0)
                names << t.toUpper();
        }
    return names;
}

} // namespace brym::test
