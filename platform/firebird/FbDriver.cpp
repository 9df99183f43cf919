#include "FbDriver.h"

#include "FbApi.h"
#include "FbResult.h"
#include "FbStatus.h"

#include <QStringList>
#include <cerrno>

namespace brym::fb {

namespace {
constexpr char kConnectionCharset[] = "UTF8";

QList<std::function<void()>> &reattachedHooks()
{
    static QList<std::function<void()>> hooks;
    return hooks;
}

QString connectionString(const QString &db, const QString &host, int port)
{
    if (host.isEmpty())
        return db;
    return port > 0 ? QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(db)
                    : QStringLiteral("%1:%2").arg(host, db);
}
} // namespace

bool appendParameter(QByteArray &block, char tag, const QByteArray &value)
{
    // A longer value would have its length cut to one byte and its rest read as items.
    if (value.size() > kLongestParameter)
        return false;
    block.append(tag);
    block.append(char(value.size()));
    block.append(value);
    return true;
}

QSqlError parameterTooLong(const char *name, QSqlError::ErrorType type)
{
    return driverError(QStringLiteral("Wartość parametru połączenia (%1) jest dłuższa niż %2 bajtów")
                           .arg(QString::fromUtf8(name)).arg(kLongestParameter),
                       type);
}

QSqlError startUserParameters(QByteArray &dpb, const QString &user, const QString &password)
{
    dpb.append(char(isc_dpb_version1));
    dpb.append(char(isc_dpb_utf8_filename));
    dpb.append(char(0));
    if (!user.isEmpty() && !appendParameter(dpb, isc_dpb_user_name, user.toUtf8()))
        return parameterTooLong("nazwa użytkownika", QSqlError::ConnectionError);
    if (!password.isEmpty() && !appendParameter(dpb, isc_dpb_password, password.toUtf8()))
        return parameterTooLong("hasło", QSqlError::ConnectionError);
    return QSqlError();
}

BlobReadCalls &blobReadCalls()
{
    static BlobReadCalls calls;
    return calls;
}

TransactionCalls &transactionCalls()
{
    static TransactionCalls calls;
    return calls;
}

StatementCalls &statementCalls()
{
    static StatementCalls calls;
    return calls;
}

void appendParameter(QByteArray &block, char tag, int value)
{
    block.append(tag);
    block.append(char(4));
    for (int shift = 0; shift < 32; shift += 8)
        block.append(char((value >> shift) & 0xff));
}

Driver::Driver(QObject *parent) : QSqlDriver(parent) {}

Driver::~Driver() { close(); }

bool Driver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case QuerySize:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LowPrecisionNumbers:
        return true;
    default:
        return false;
    }
}

bool Driver::open(const QString &db, const QString &user, const QString &password,
                  const QString &host, int port, const QString &options)
{
    if (isOpen())
        close();
    lockTimeout_ = 0;
    engineWait_ = 0;
    const QStringList opts = options.split(u';', Qt::SkipEmptyParts);
    for (const QString &opt : opts) {
        const QString name = opt.section(u'=', 0, 0).trimmed().toUpper();
        const QString value = opt.section(u'=', 1).trimmed();
        bool ok = false;
        const int seconds = value.toInt(&ok);
        if (name == u"LOCK_TIMEOUT" && ok && seconds >= 0) {
            lockTimeout_ = seconds;
        } else if (name == u"ENGINE_WAIT" && ok && seconds >= 0) {
            engineWait_ = seconds;
        } else {
            setLastError(driverError(QStringLiteral("Nieznana opcja połączenia: %1").arg(opt),
                                     QSqlError::ConnectionError));
            setOpenError(true);
            return false;
        }
    }

    QByteArray dpb;
    const QSqlError refused = startUserParameters(dpb, user, password);
    appendParameter(dpb, isc_dpb_lc_ctype, kConnectionCharset);
    if (refused.isValid()) {
        setLastError(refused);
        setOpenError(true);
        return false;
    }

    path_ = connectionString(db, host, port).toUtf8();
    dpb_ = dpb;
    ISC_STATUS_ARRAY status;
    if (!attachDatabase(status)) {
        setLastError(errorFromStatus(status, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    broken_ = false;
    explicitWrites_ = false;
    setOpen(true);
    setOpenError(false);
    return true;
}

bool Driver::attachDatabase(ISC_STATUS *status)
{
    db_ = 0;
    if (isc_attach_database(status, 0, path_.constData(), &db_, short(dpb_.size()), dpb_.constData())) {
        db_ = 0;
        return false;
    }
    ++attachment_;
    return true;
}

void whenReattached(std::function<void()> hook) { reattachedHooks().append(std::move(hook)); }

bool Driver::heal(QSqlError *error)
{
    if (!isOpen() || !broken_)
        return true;
    ISC_STATUS_ARRAY status;
    if (!detached_) {
        // Handles of the dead attachment go first, before any new handle is made.
        for (Result *r : std::as_const(results_))
            r->dropHandles();
        if (transaction_) {
            // Kept (not zeroed) until a new one replaces it: the connection's owner still
            // has a transaction open, and its statements must not run outside one.
            isc_tr_handle old = transaction_;
            isc_rollback_transaction(status, &old);
        }
        isc_detach_database(status, &db_);
        db_ = 0;
        detached_ = true;
    }
    if (!attachDatabase(status)) {
        *error = errorFromStatus(status, QSqlError::ConnectionError);
        QSqlDriver::setLastError(*error);
        return false; // still broken: the next call tries again
    }
    detached_ = false;
    broken_ = false;
    for (const auto &hook : std::as_const(reattachedHooks()))
        hook();
    if (transaction_) {
        isc_tr_handle fresh = 0;
        if (!startTransaction(&fresh, status)) {
            // The owner still has a transaction open, and its statements must not run
            // outside one: the dead handle stays and the link counts as lost, so the next
            // statement attaches and starts anew (and still tells lost work).
            broken_ = true;
            *error = errorFromStatus(status, QSqlError::TransactionError);
            setLastError(*error);
            return false;
        }
        transaction_ = fresh;
    }
    const bool lostWrites = transaction_ && explicitWrites_;
    explicitWrites_ = false;
    if (lostWrites) {
        *error = lostWorkError();
        QSqlDriver::setLastError(*error);
        return false;
    }
    return true;
}

void Driver::close()
{
    if (!isOpen())
        return;
    const QSet<Result *> results = results_;
    for (Result *r : results)
        r->release();
    ISC_STATUS_ARRAY status;
    // A signal (the program ending on SIGTERM, say) can leave EINTR in errno; the engine
    // takes a stale EINTR after a successful call for an interrupted one and retries its
    // detach for ever.
    errno = 0;
    if (transaction_ && !detached_)
        isc_rollback_transaction(status, &transaction_);
    transaction_ = 0;
    isc_detach_database(status, &db_);
    db_ = 0;
    broken_ = false;
    detached_ = false;
    explicitWrites_ = false;
    setOpen(false);
    setOpenError(false);
}

void Driver::noteError(const QSqlError &error)
{
    // The lost-work error is told after the new attachment is made: it breaks nothing.
    if (isOpen() && isConnectionLost(error) && !isLostWork(error))
        broken_ = true;
}

void Driver::setLastError(const QSqlError &error)
{
    QSqlDriver::setLastError(error);
    noteError(error);
}

QSqlResult *Driver::createResult() const
{
    return new Result(const_cast<Driver *>(this));
}

QVariant Driver::handle() const { return QVariant::fromValue(db_); }

bool Driver::startTransaction(isc_tr_handle *tr, ISC_STATUS *status)
{
    QByteArray tpb;
    tpb.append(char(isc_tpb_version3));
    tpb.append(char(isc_tpb_write));
    tpb.append(char(isc_tpb_read_committed));
    tpb.append(char(isc_tpb_rec_version));
    // No wait in the engine: a conflict fails at once, and with a lock timeout the result
    // tries again until the time is up (the engine counts its own timeout in coarse ticks,
    // so that one second could end after a few milliseconds).
    if (engineWait_ > 0) {
        // The engine itself waits: only then does it ask other connections to let go of a
        // table that DROP TABLE needs (they keep it cached until asked).
        tpb.append(char(isc_tpb_wait));
        appendParameter(tpb, isc_tpb_lock_timeout, engineWait_);
    } else {
        tpb.append(char(isc_tpb_nowait));
    }
    *tr = 0;
    // One database: the block the multiple start takes, of the layout the client library reads.
    struct {
        isc_db_handle *database;
        int tpbLength;
        const char *tpb;
    } teb{&db_, int(tpb.size()), tpb.constData()};
    return !transactionCalls().start(status, tr, 1, &teb);
}

bool Driver::beginTransaction()
{
    if (!isOpen()) {
        setLastError(driverError(QStringLiteral("Brak połączenia z bazą danych"),
                                 QSqlError::TransactionError));
        return false;
    }
    if (transaction_) {
        setLastError(driverError(QStringLiteral("Transakcja jest już otwarta"),
                                 QSqlError::TransactionError));
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        QSqlError error;
        if (!heal(&error))
            return false;
        ISC_STATUS_ARRAY status;
        if (startTransaction(&transaction_, status)) {
            explicitWrites_ = false;
            return true;
        }
        transaction_ = 0;
        setLastError(errorFromStatus(status, QSqlError::TransactionError));
        if (!broken_ || attempt > 0)
            return false;
    }
}

bool Driver::endTransaction(bool commit)
{
    if (!transaction_) {
        setLastError(driverError(QStringLiteral("Brak otwartej transakcji"),
                                 QSqlError::TransactionError));
        return false;
    }
    // Cursors of this transaction end with it.
    for (Result *r : std::as_const(results_))
        if (r->usesTransaction(transaction_))
            r->detachTransaction();
    // The link lost under the transaction: the engine has undone it, so the transaction is
    // over whatever comes next (even with the server still away: no later statement may run
    // in a transaction its owner has ended). A rollback is then done; a commit only when the
    // transaction had written nothing.
    const auto endLost = [&] {
        const bool wrote = explicitWrites_;
        QSqlError error;
        const bool healed = heal(&error) || isLostWork(error);
        if (healed && transaction_) { // the new one heal() opened in its place
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &transaction_);
        }
        transaction_ = 0;
        explicitWrites_ = false;
        if (!commit)
            return true;
        if (!healed) {
            setLastError(error);
            return false;
        }
        if (wrote) {
            setLastError(lostWorkError());
            return false;
        }
        return true;
    };
    if (broken_)
        return endLost();
    ISC_STATUS_ARRAY status;
    if (commit ? transactionCalls().commit(status, &transaction_)
               : isc_rollback_transaction(status, &transaction_)) {
        setLastError(errorFromStatus(status, QSqlError::TransactionError));
        if (broken_)
            return endLost();
        return false;
    }
    transaction_ = 0;
    explicitWrites_ = false;
    return true;
}

bool Driver::commitTransaction() { return endTransaction(true); }

bool Driver::rollbackTransaction() { return endTransaction(false); }

} // namespace brym::fb
