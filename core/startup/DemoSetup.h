#pragma once
// Creation of the demo installation: a new database file holding the demo enterprise and the
// settings files that point the program at it.

#include <QString>

namespace brym {

// Creates folder/demo.fdb (owned by the program's database user) from schema.sql and demo.sql
// found in dbDir, then writes folder/otva.ini (alias BRYMDEMO, the saved database path =
// the absolute path of demo.fdb, so the archive works at once) and folder/aliases.ini (the
// alias's SERVER NAME = that path too). Refuses to touch an existing demo.fdb;
// a failed load removes the half-made file. Returns an error text, empty on success.
QString createDemo(const QString &folder, const QString &dbDir);

} // namespace brym
