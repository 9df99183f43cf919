#pragma once
// Qt SQL driver over the Firebird client library (ISC API).

#include <ibase.h>

#include <QSet>
#include <QSqlError>
#include <QSqlDriver>

namespace brym::fb {

class Result;

// Items of the parameter blocks given to attach, create and start a transaction: a tag,
// the length of its value in one byte, the value (text as given; a number as 4 bytes, low
// byte first). A text longer than a length byte can say is not appended: false.
inline constexpr int kLongestParameter = 255;
bool appendParameter(QByteArray &block, char tag, const QByteArray &value);
void appendParameter(QByteArray &block, char tag, int value);
// The refusal of a parameter too long for its block (name: what the value is, as the user knows it).
QSqlError parameterTooLong(const char *name, QSqlError::ErrorType type);
// Starts the parameter block of an attach or a create: file names in UTF-8, then the user and
// the password, each when given. The refusal of one too long, else an invalid error.
QSqlError startUserParameters(QByteArray &dpb, const QString &user, const QString &password);

// The client library's BLOB read calls, as the driver makes them. Tests put in calls of
// their own (a read failing half-way); the real ones otherwise.
struct BlobReadCalls {
    decltype(&isc_open_blob2) open = isc_open_blob2;
    decltype(&isc_get_segment) getSegment = isc_get_segment;
};
BlobReadCalls &blobReadCalls();

// The client library's calls that start and commit a transaction, as the driver makes them.
// Tests put in calls of their own (a start or a commit cut off by a lost link); the real
// ones otherwise.
struct TransactionCalls {
    decltype(&isc_start_multiple) start = isc_start_multiple;
    decltype(&isc_commit_transaction) commit = isc_commit_transaction;
};
TransactionCalls &transactionCalls();

// The client library's calls that prepare and execute a statement, as the driver makes them.
// Tests put in calls of their own (a statement failing as a whole); the real ones otherwise.
struct StatementCalls {
    decltype(&isc_dsql_prepare) prepare = isc_dsql_prepare;
    decltype(&isc_dsql_execute2) execute = isc_dsql_execute2;
};
StatementCalls &statementCalls();

class Driver : public QSqlDriver {
    Q_OBJECT
public:
    explicit Driver(QObject *parent = nullptr);
    ~Driver() override;

    bool hasFeature(DriverFeature feature) const override;
    bool open(const QString &db, const QString &user, const QString &password,
              const QString &host, int port, const QString &options) override;
    void close() override;
    QSqlResult *createResult() const override;
    QVariant handle() const override;

    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;

    // For results: the attachment, the explicit transaction (0 when none is open) and a
    // new transaction with this connection's parameters.
    isc_db_handle *database() { return &db_; }
    isc_tr_handle explicitTransaction() const { return transaction_; }
    bool startTransaction(isc_tr_handle *tr, ISC_STATUS *status);
    // How long a statement meeting a row or object locked by another transaction keeps
    // trying (connect option LOCK_TIMEOUT, in seconds); 0 = it fails at once.
    int lockTimeoutMs() const { return lockTimeout_ * 1000; }

    void attach(Result *r) { results_.insert(r); }
    void detach(Result *r) { results_.remove(r); }

    // Set when a call on this attachment failed because the link to the database is gone
    // (server stopped, network down, database shut down); cleared by open(), close() and
    // heal(). The attachment is of no further use.
    bool isBroken() const { return broken_; }
    // Notes an error of this attachment (marks it broken when the error says so).
    void noteError(const QSqlError &error);

    // A broken attachment is replaced by a new one with the same parameters, in place, so
    // every copy of the QSqlDatabase (windows keep theirs) works again: statements
    // prepared on the old one are prepared again before they next run, and an explicit
    // transaction open at the loss is replaced by a new one. Nothing when not broken.
    // False with *error when the database cannot be reached yet (still broken: the next
    // call tries again), or when the lost transaction had written (the work is gone: the
    // caller's statement must fail, though the connection works again).
    bool heal(QSqlError *error);
    // Which attachment this is: it changes each time heal() attaches anew.
    quint64 attachment() const { return attachment_; }
    // Whether a statement failing on the lost link may be run again on a new attachment:
    // nothing it depends on was lost (no explicit transaction, or one that wrote nothing;
    // the engine undoes an uncommitted transaction of a dead attachment).
    bool mayRetry() const { return !transaction_ || !explicitWrites_; }
    // Notes that a statement wrote in the explicit transaction.
    void noteWrite()
    {
        if (transaction_ && !scratchWrites_)
            explicitWrites_ = true;
    }
    // Writes to the connection's own temporary tables are not noted (see ScratchWrites).
    bool scratchWrites() const { return scratchWrites_; }
    void setScratchWrites(bool on) { scratchWrites_ = on; }

protected:
    void setLastError(const QSqlError &error) override;

private:
    bool endTransaction(bool commit);
    bool attachDatabase(ISC_STATUS *status);

    QByteArray path_; // connection string and parameter block of the attachment
    QByteArray dpb_;
    quint64 attachment_ = 0;
    bool explicitWrites_ = false;
    bool scratchWrites_ = false;
    bool detached_ = false; // broken and let go; heal() has yet to attach anew

    isc_db_handle db_ = 0;
    isc_tr_handle transaction_ = 0;
    int lockTimeout_ = 0; // seconds; 0 = no wait
    int engineWait_ = 0;  // seconds the engine waits for a lock (ENGINE_WAIT); 0 = no wait
    QSet<Result *> results_;
    bool broken_ = false;
};

} // namespace brym::fb
