#pragma once
// Work a Firebird server does on its own files through its services API: a backup of a
// database into a backup file and a restore of it into a database file, both run by the
// server, so the files belong to the server's user and lie in its folders.

#include <QSqlError>
#include <QString>

namespace brym::fb {

// Makes target (a path on the server; replaced when it exists) a copy of the database
// (a path on the server) by a backup into backupFile (a path on the server, replaced) and
// a restore of it. host is the server part of a connection string ("srv", "srv/3051").
// Returns an invalid error on success, else the engine's error.
QSqlError copyThroughServer(const QString &host, const QString &user, const QString &password,
                            const QString &database, const QString &backupFile,
                            const QString &target);

} // namespace brym::fb
