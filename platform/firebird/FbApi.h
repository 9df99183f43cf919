#pragma once
// Public face of our Firebird driver for Qt SQL: registration, database creation,
// scripts and the codes carried by its errors.
//
// Connection:  QSqlDatabase::addDatabase(brym::fb::kDriverName, name), setDatabaseName()
// with a bare path (embedded engine in this process; FIREBIRD_LOCK must name a writable
// folder) or "host:/path", "host/port:/path" (through a server); or setHostName()/setPort()
// with a bare path. User and password from the QSqlDatabase; the attachment speaks UTF8.
// Options (setConnectOptions, ';'-separated; an unknown option fails the open):
//   "LOCK_TIMEOUT=<s>"  a statement meeting a row (or object) locked by another
//                       transaction keeps trying for up to s seconds before it fails;
//                       without it, or with 0, it fails at once.
//   "ENGINE_WAIT=<s>"   the engine itself waits up to s seconds for a lock (wait mode of
//                       the transaction). Meant for a connection that drops tables: a DROP
//                       TABLE succeeds only when the engine may wait for other connections
//                       to release the table. Row conflicts then block for up to s seconds.
//
// Transactions: read committed, record version, no wait. QSqlDatabase::transaction(),
// commit(), rollback() give an explicit one (one at a time per connection); a statement run
// outside it has a transaction of its own, committed as soon as the statement is done:
// at once for writes and DDL, after the last row (or finish(), a new exec(), or destruction
// of the QSqlQuery) for a forward-only SELECT. A scrollable SELECT (the QSqlQuery default)
// reads all its rows at exec(): size() is known and its transaction is over at once.
// The SQL statements COMMIT and ROLLBACK act on the explicit transaction.
//
// Placeholders: '?' and ':name' (Qt turns names into positions; a name may repeat).
// Values: bound values are converted to the parameter's type as the server describes it;
// a text the driver cannot convert (say "12,5" for a NUMERIC) goes to the server as text,
// which converts it or reports the error. A null QString/QDate/QByteArray binds NULL.
// Read back: SMALLINT/INTEGER -> int, BIGINT -> qlonglong, NUMERIC/DECIMAL -> by the
// query's numerical precision policy (HighPrecision: exact QString "12345.67";
// LowPrecisionDouble, the default: double; LowPrecisionInt32/Int64: truncated integer),
// FLOAT/DOUBLE -> double, CHAR/VARCHAR -> QString (CHAR without its trailing blanks),
// CHARACTER SET OCTETS -> QByteArray, BLOB SUB_TYPE TEXT -> QString, other BLOB ->
// QByteArray, DATE -> QDate, TIME -> QTime, TIMESTAMP -> QDateTime (local, unshifted),
// BOOLEAN -> bool. A NULL is a null QVariant of the column's type.
//
// Errors: QSqlError::databaseText() is Firebird's full message (its lines joined with
// '\n'), driverText() is empty for engine errors (so text() is Firebird's message alone);
// nativeErrorCode() is the SQLCODE as text ("-913" for a lock conflict).

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <functional>

namespace brym::fb {

inline constexpr const char *kDriverName = "BRYMFB";

// Registers the driver with Qt SQL under kDriverName unless it is there; safe to call more
// than once, and again after the application ended (which empties the registry).
void registerDriver();

// Creates a new database file (dialect 3, default character set UTF8, collation UNICODE)
// owned by user. Returns an invalid QSqlError on success; an existing file is never
// overwritten. forcedWrites off (throw-away test databases only) trades safety after a
// power cut for speed.
QSqlError createDatabase(const QString &connectionString, const QString &user,
                         const QString &password, bool forcedWrites = true);

// Runs a script of statements ended by ';' (or the terminator set with SET TERM),
// comments allowed, COMMIT/ROLLBACK honoured, SET NAMES / SET SQL DIALECT ignored. The
// statements run in a transaction of the script's own (none may be open on db); each DDL
// statement is committed at once, so later statements see it. Stops at the first failing
// statement and rolls back what it did since the last commit; the error keeps Firebird's
// text and SQLCODE, and its driverText() names that statement (its line in the script and
// its first lines).
QSqlError runScript(QSqlDatabase &db, const QString &script);
QSqlError runScriptFile(QSqlDatabase &db, const QString &path);

// SQLCODE and the first GDS code (isc_* of iberror.h, e.g. isc_deadlock, isc_dsql_error)
// of an error of this driver; 0 when none. The GDS code is kept beside the error (a small
// table keyed by the error's code and text, holding the latest few hundred errors), so it
// is found for any copy of a recent QSqlError.
int sqlCode(const QSqlError &error);
long gdsCode(const QSqlError &error);
// Whether any GDS code of the error's status vector is code (the later ones say why the
// first happened).
bool hasGdsCode(const QSqlError &error, long code);

// Whether an attach failed because another process has the database file open with an
// engine of its own: an embedded database is open in another copy of the program on this
// computer (several copies need a server).
bool isOpenInAnotherEngine(const QSqlError &error);

// Whether a metadata change failed because the object is in use (loaded by an attachment).
bool isObjectInUse(const QSqlError &error);

// Whether the error says the link to the database is gone: the server stopped or cannot
// be reached, the network failed, the database or the attachment was shut down.
bool isConnectionLost(const QSqlError &error);
// Whether a statement of db met such an error since db was opened: its attachment is dead
// and db must be closed and opened again (a server started again accepts the new one).
bool isConnectionBroken(const QSqlDatabase &db);
// Attaches a broken connection anew in place (every copy of db works again; see
// Driver::heal). Returns an invalid error on success or when db was not broken; the
// engine's error when the database cannot be reached yet; the lost-work error when an
// explicit transaction that had written was undone with the link (db works again).
QSqlError healConnection(const QSqlDatabase &db);

// Which attachment db is on now: it changes each time a lost link is attached anew (0 when
// db is not one of our connections).
quint64 attachmentOf(const QSqlDatabase &db);

// Adds a hook run each time a lost link of any connection is attached anew (the database
// answers again), on that connection's thread, from inside the statement or call that
// attached it: a hook must not run statements itself (it may post work for later). Hooks
// stay for the life of the program.
void whenReattached(std::function<void()> hook);

// While it lives, what db writes goes to the connection's own global temporary tables
// (scratch rows of a run): a lost attachment takes such rows with it and their holder
// fills them again, so they are not work of an open transaction that the loss undid.
class ScratchWrites {
public:
    explicit ScratchWrites(const QSqlDatabase &db);
    ~ScratchWrites();
    ScratchWrites(const ScratchWrites &) = delete;
    ScratchWrites &operator=(const ScratchWrites &) = delete;

private:
    QSqlDatabase db_;
    bool before_ = false;
};

} // namespace brym::fb
