#pragma once
// Public face of our Firebird driver for Qt SQL: registration, database creation,
// scripts and the codes carried by its errors.
//
// Connection:  QSqlDatabase::addDatabase(brym::fb::kDriverName, name), setDatabaseName()
// with a bare path (embedded engine in this process) or "host:/path", "host/port:/path"
// (through a server). Options (setConnectOptions, ';'-separated): "LOCK_TIMEOUT=<s>"
// makes a conflicting write wait up to s seconds instead of failing at once.
// Errors: QSqlError::nativeErrorCode() is the SQLCODE as text ("-913").

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace brym::fb {

inline constexpr const char *kDriverName = "BRYMFB";

// Registers the driver with Qt SQL under kDriverName; safe to call more than once.
void registerDriver();

// Creates a new database file (dialect 3, default character set UTF8, collation UNICODE)
// owned by user. Returns an invalid QSqlError on success. forcedWrites off (throw-away
// test databases only) trades safety after a power cut for speed.
QSqlError createDatabase(const QString &connectionString, const QString &user,
                         const QString &password, bool forcedWrites = true);

// Runs a script of statements ended by ';' (or the terminator set with SET TERM),
// comments allowed, COMMIT/ROLLBACK honoured. Stops at the first failing statement; the
// error's text names that statement.
QSqlError runScript(QSqlDatabase &db, const QString &script);
QSqlError runScriptFile(QSqlDatabase &db, const QString &path);

// SQLCODE and the first GDS code of an error of this driver (0 when none).
int sqlCode(const QSqlError &error);
long gdsCode(const QSqlError &error);

} // namespace brym::fb
