#pragma once
// Writes of several statements: inside the caller's transaction when the connection has one
// open, otherwise in a transaction of their own (committed, or rolled back on a failure).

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
    if (maOtwartaTransakcje(db))
        body();
    else
        inTransaction(db, std::forward<Body>(body));
}

} // namespace brym
