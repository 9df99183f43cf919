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

// A savepoint name not used before in this program: one counter for every kind of write
// (a counter in the template would be one per kind, and a nested write of another kind
// would take the same name, which replaces the outer savepoint).
inline QString nowyPunktZapisu()
{
    static int licznik = 0;
    return QStringLiteral("ZAPIS_%1").arg(++licznik);
}

template <typename Body>
void wTransakcji(const QSqlDatabase &db, Body &&body)
{
    if (!maOtwartaTransakcje(db)) {
        inTransaction(db, std::forward<Body>(body));
        return;
    }
    const QString punkt = nowyPunktZapisu(); // nested writes take savepoints of their own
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
