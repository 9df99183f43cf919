/*
 * Tracks the largest structure key ever given in the GenIdStrukt generator as well as in
 * MAX(OStrukt.Id). Each reader checks first that the generator exists, so databases without it
 * still work.
 */
#include "core/structure/KluczeStruktury.h"

#include "platform/SqlRun.h"

#include <algorithm>

namespace brym::KluczeStruktury {

namespace {

bool jestZnacznik(const QSqlDatabase &db)
{
    return sqlScalar(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'GENIDSTRUKT'")).isValid();
}

int znacznik(const QSqlDatabase &db)
{
    // GEN_ID with an increment of 0 reads the generator without changing it.
    return sqlScalar(db, QStringLiteral("SELECT GEN_ID(GenIdStrukt, 0) FROM RDB$DATABASE")).toInt();
}

} // namespace

int OstatniKlucz(const QSqlDatabase &db)
{
    // An empty OStrukt gives MAX NULL, which toInt turns into 0.
    const int maks = sqlScalar(db, QStringLiteral(" SELECT MAX(Id) FROM OStrukt ")).toInt();
    return jestZnacznik(db) ? std::max(maks, znacznik(db)) : maks;
}

bool ZapewnijZnacznik(const QSqlDatabase &db)
{
    if (jestZnacznik(db))
        return true;
    try {
        sqlRun(db, QStringLiteral("CREATE SEQUENCE GenIdStrukt"));
    } catch (const SqlFailure &) {
        return false; // the user may not create it: MAX(Id) alone, as before
    }
    // The check runs again rather than assuming the CREATE succeeded.
    return jestZnacznik(db);
}

void ZapamietajKlucz(const QSqlDatabase &db, int id)
{
    if (!jestZnacznik(db))
        return;
    const int teraz = znacznik(db);
    if (id > teraz)
        sqlScalar(db, QStringLiteral("SELECT GEN_ID(GenIdStrukt, %1) FROM RDB$DATABASE").arg(id - teraz));
}

} // namespace brym::KluczeStruktury
