#pragma once
// Settings of an import as the tests run it: the reference date kDzis and, unless a test says
// otherwise, a supplement loaded by ADMIN.

#include "OsobyFixture.h"
#include "records/transfer/ImportZatrudn.h"

namespace brym::test {

inline UstawieniaImportu ustawieniaImportu(const QSqlDatabase &db, bool komplet = false,
                                           const QString &uzytkownik = QStringLiteral("ADMIN"))
{
    UstawieniaImportu u;
    u.db = db;
    u.komplet = komplet;
    u.dataOdniesienia = kDzis;
    u.uzytkownik = uzytkownik;
    return u;
}

} // namespace brym::test
