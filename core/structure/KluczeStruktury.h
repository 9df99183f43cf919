#pragma once
// Keys of structure elements. The editor gives a new element the key after the largest in
// use; once the permanent purge has removed the station with the largest key, that key would
// be given again, and the new station would inherit the rows the sibling modules keep under
// it (risk-assessment sessions, accident records). The largest key ever given is therefore
// kept in the generator GenIdStrukt beside MAX(Id): new keys start above both. A database
// without the generator (made by an older program) keeps working on MAX(Id) alone.

#include <QSqlDatabase>

namespace brym::KluczeStruktury {

// The largest key given so far: MAX(OStrukt.Id), or the mark kept when it is higher.
int OstatniKlucz(const QSqlDatabase &db);
// Creates the generator when the database lacks it (outside any transaction); false when it
// is missing and cannot be made.
bool ZapewnijZnacznik(const QSqlDatabase &db);
// Raises the mark to the key (never lowers it). Nothing when the generator is missing.
void ZapamietajKlucz(const QSqlDatabase &db, int id);

} // namespace brym::KluczeStruktury
