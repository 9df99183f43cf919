#pragma once
// Writes of several statements: in a transaction of their own (committed, or rolled back on
// a failure), or, when the connection already has one open, inside the caller's transaction
// under a savepoint, so that a failure undoes this write's statements and nothing else.

#include "platform/SqlRun.h"
#include "platform/firebird/FbDriver.h"

namespace brym {

inline bool maOtwartaTransakcje(const QSqlDatabase &db)
{
    const auto *driver = qobject_cast<const fb::Driver *>(db.driver());
    return driver && driver->explicitTransaction() != 0;
}

template <typename Body>
void wTransakcji(const QSqlDatabase &db, Body &&body)
{
    if (!maOtwartaTransakcje(db)) {
        inTransaction(db, std::forward<Body>(body));
        return;
    }
    static int licznik = 0;   // nested writes take savepoints of their own
    const QString punkt = QStringLiteral("ZAPIS_%1").arg(++licznik);
    sqlRun(db, QStringLiteral("SAVEPOINT ") + punkt);
    try {
        body();
    } catch (...) {
        try {
            sqlRun(db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punkt);
        } catch (const SqlFailure &) {
            // the caller's rollback undoes it all the same
        }
        throw;
    }
    sqlRun(db, QStringLiteral("RELEASE SAVEPOINT ") + punkt + QStringLiteral(" ONLY"));
}

} // namespace brym
