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

// The client library's BLOB read calls, as the driver makes them. Tests put in calls of
// their own (a read failing half-way); the real ones otherwise.
struct BlobReadCalls {
    decltype(&isc_open_blob2) open = isc_open_blob2;
    decltype(&isc_get_segment) getSegment = isc_get_segment;
};
BlobReadCalls &blobReadCalls();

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
    // (server stopped, network down, database shut down); cleared by open() and close().
    // The attachment is of no further use: the owner closes and opens the connection.
    bool isBroken() const { return broken_; }
    // Notes an error of this attachment (marks it broken when the error says so).
    void noteError(const QSqlError &error);

protected:
    void setLastError(const QSqlError &error) override;

private:
    bool endTransaction(bool commit);

    isc_db_handle db_ = 0;
    isc_tr_handle transaction_ = 0;
    int lockTimeout_ = 0; // seconds; 0 = no wait
    int engineWait_ = 0;  // seconds the engine waits for a lock (ENGINE_WAIT); 0 = no wait
    QSet<Result *> results_;
    bool broken_ = false;
};

} // namespace brym::fb
