#pragma once
// Work a Firebird server does on its own files through its services API: a copy of a
// database made by the server (a backup restored into a new database), the files being the
// server's, in its folders.

#include <QSqlError>
#include <QString>

namespace brym::fb {

// Makes target (a path on the server) a copy of database (a path on the server). The server
// backs the database up to the backup service's standard output and restores it from the
// restore service's standard input; the two services run side by side and the backup passes
// through this process a piece at a time, so no backup file is written anywhere and the
// memory used stays small. An existing target is replaced only with replace; without it the
// restore refuses a target that exists (gdsCode isc_gbak_db_exists), and a target the failed
// restore had begun to make is removed again. host is the server part of a connection
// string ("srv", "srv/3051"). Returns an invalid error on success, else the engine's error.
QSqlError copyThroughServer(const QString &host, const QString &user, const QString &password,
                            const QString &database, const QString &target, bool replace);

// What lies at the path of the connection string (through a server, as user), found
// without opening it: a database that is opened is written to, if only its counters. A new
// database is made there instead, which fails on a file that is there, and is removed again
// at once (user needs the right to create databases).
enum class PathState {
    Free,         // nothing there
    Taken,        // a file
    OpenDatabase, // a database the server has open (some connection is on it)
};
// The state in *state and an invalid error, or the engine's error when it could not tell.
QSqlError probePath(const QString &connectionString, const QString &user, const QString &password,
                    PathState *state);

// Removes the database of the connection string (its owner or SYSDBA may); an invalid
// error on success.
QSqlError dropDatabase(const QString &connectionString, const QString &user, const QString &password);

} // namespace brym::fb
