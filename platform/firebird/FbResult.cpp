/*
 * Runs SQL statements for the Firebird driver and turns their output into Qt values. A statement
 * is prepared into a handle, its input and output variables are described and given buffers, and
 * execOnce() binds the values and runs it in a transaction: the connection's explicit one when
 * open, else one the result starts and owns. A select keeps an open cursor that is either read
 * whole into rows_ or, for a forward-only query, fetched one row at a time. When the link is lost,
 * prepare and exec heal the connection through the driver and may try once more. Driver::heal()
 * calls dropHandles() on every result, and exec() later prepares again from preparedSql_.
 */
#include "FbResult.h"

#include "FbDriver.h"
#include "FbFields.h"
#include "FbSqlText.h"
#include "FbStatus.h"
#include "FbValues.h"

#include <QElapsedTimer>
#include <QSqlField>
#include <QThread>

#include <algorithm>

#include <cstring>
#include <limits>

namespace brym::fb {

// Binds the type number isBlobField() tests to the client library's BLOB type, so a change on
// either side stops the build.
static_assert(kBlobSqlType == SQL_BLOB);

namespace {
// Dialect 3 is passed to every prepare, describe, execute and fetch, so all of them read the SQL
// the same way.
constexpr unsigned short kDialect = SQL_DIALECT_V6;
// The charset number of binary text, as it appears in the low byte of a text column's sqlsubtype.
constexpr int kCharsetOctets = 1;
// The status isc_dsql_fetch returns when the cursor has no more rows; fetchRow() counts it as the
// end, not as a failure.
constexpr ISC_STATUS kEndOfCursor = 100;
// Blobs are read and written in pieces of 32 KiB, and the segment size must fit the unsigned short
// length the segment calls take.
constexpr int kBlobSegment = 32 * 1024;
// The SQL code of a lock conflict; execute() also searches the status vector for
// isc_lock_conflict.
constexpr int kLockConflictSqlCode = -913;
// The pause between two tries of a statement that ran into a lock.
constexpr unsigned long kLockRetryMs = 50;

// Only the low byte of sqlsubtype holds the charset, so the higher bits are masked off before the
// comparison.
bool isOctets(const XSQLVAR &v) { return (v.sqlsubtype & 0xff) == kCharsetOctets; }

// Only these two statement kinds open a cursor; everything else runs in one call, with at most one
// row of output.
bool isSelectType(int statementType)
{
    return statementType == isc_info_sql_stmt_select
        || statementType == isc_info_sql_stmt_select_for_upd;
}

// In Qt 6 a QVariant holding a null string or date is not null itself; a bound value of
// that kind still means SQL NULL.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString().isNull();
    case QMetaType::QByteArray: return v.toByteArray().isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

// Text sent to the server when a value cannot be stored in the parameter's own type. Dates and
// times use fixed ISO-like formats the server parses, and doubles use the shortest form that reads
// back exactly.
QByteArray textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QByteArray: return v.toByteArray();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate).toUtf8();
    case QMetaType::QTime: return v.toTime().toString(u"HH:mm:ss.zzz").toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss.zzz").toUtf8();
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
        return QByteArray::number(widenFloat(v.toFloat()), 'g', QLocale::FloatingPointShortest);
    default: return v.toString().toUtf8();
    }
}

// Values that scaledValue() converts as whole numbers, without a round trip through text or
// double.
bool isIntegral(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// Empty when the value does not fit the scale (for example unreadable text), and the caller then
// binds it as text so the server can report the error.
std::optional<qint64> scaledValue(const QVariant &v, int scale)
{
    if (isIntegral(v))
        return scaleInteger(v.toLongLong(), scale);
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return scaleDouble(v.toDouble(), scale);
    return parseScaled(v.toString(), scale);
}

// Only dates, date-times and ISO text convert; any other type gives an invalid date, which makes
// the caller bind the value as text.
QDate dateOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QString: return QDate::fromString(v.toString(), Qt::ISODate);
    default: return {};
    }
}

QTime timeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QTime: return v.toTime();
    case QMetaType::QDateTime: return v.toDateTime().time();
    case QMetaType::QString: return QTime::fromString(v.toString(), Qt::ISODateWithMs);
    default: return {};
    }
}

// Text is tried in this order: ISO with milliseconds, "yyyy-MM-dd HH:mm:ss.zzz", the same without
// milliseconds, and finally a plain ISO date taken at midnight.
QDateTime dateTimeOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QString: {
        const QString s = v.toString();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss.zzz");
        if (!dt.isValid())
            dt = QDateTime::fromString(s, u"yyyy-MM-dd HH:mm:ss");
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt;
    }
    default: return {};
    }
}

// Columns without a scale are plain integers, with SHORT and LONG both mapped to Int. Scaled
// columns follow the precision policy, which must match what scaledVariant() returns for the same
// policy.
QMetaType scaledType(short sqltype, int scale, QSql::NumericalPrecisionPolicy policy)
{
    if (scale == 0)
        return QMetaType((sqltype & ~1) == SQL_INT64 ? QMetaType::LongLong : QMetaType::Int);
    switch (policy) {
    case QSql::LowPrecisionInt32: return QMetaType(QMetaType::Int);
    case QSql::LowPrecisionInt64: return QMetaType(QMetaType::LongLong);
    case QSql::HighPrecision: return QMetaType(QMetaType::QString);
    default: return QMetaType(QMetaType::Double);
    }
}

// The Qt type of a column as record() reports it. The low bit of sqltype only marks that the
// column can be NULL, so it is masked off before the switch.
QMetaType typeOf(const XSQLVAR &v, QSql::NumericalPrecisionPolicy policy)
{
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: return scaledType(v.sqltype, v.sqlscale, policy);
    case SQL_FLOAT:
    case SQL_DOUBLE: return QMetaType(QMetaType::Double);
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType(isOctets(v) ? QMetaType::QByteArray : QMetaType::QString);
    case SQL_BLOB:
        return QMetaType(v.sqlsubtype == isc_blob_text ? QMetaType::QString : QMetaType::QByteArray);
    case SQL_TYPE_DATE: return QMetaType(QMetaType::QDate);
    case SQL_TYPE_TIME: return QMetaType(QMetaType::QTime);
    case SQL_TIMESTAMP: return QMetaType(QMetaType::QDateTime);
    case SQL_BOOLEAN: return QMetaType(QMetaType::Bool);
    default: return QMetaType(QMetaType::QString);
    }
}

// Takes the stored integer and its negative decimal scale. For example, x = 12345 with sqlscale -2
// gives divisor 100: 123.45 as a double, 123 under LowPrecisionInt32 or LowPrecisionInt64, and
// decimalText(12345, -2) under HighPrecision.
QVariant scaledVariant(qint64 x, const XSQLVAR &v, QSql::NumericalPrecisionPolicy policy)
{
    const int scale = v.sqlscale;
    if (scale == 0)
        return (v.sqltype & ~1) == SQL_INT64 ? QVariant(qlonglong(x)) : QVariant(int(x));
    qint64 divisor = 1;
    for (int k = 0; k < -scale; ++k)
        divisor *= 10;
    switch (policy) {
    case QSql::LowPrecisionInt32: return QVariant(int(x / divisor));
    case QSql::LowPrecisionInt64: return QVariant(qlonglong(x / divisor));
    case QSql::HighPrecision: return QVariant(decimalText(x, scale));
    default: return QVariant(double(x) / double(divisor));
    }
}

// CHAR(n) values arrive padded with blanks to n bytes, so the trailing spaces are cut: "ab   "
// becomes "ab". Leading spaces are kept.
QString trimmedRight(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    s.truncate(n);
    return s;
}
} // namespace

// Registering with the driver lets Driver::close() release this result and Driver::heal() drop its
// handles.
Result::Result(Driver *driver) : QSqlResult(driver), driver_(driver)
{
    driver->attach(this);
}

Result::~Result()
{
    release();
    if (driver_)
        driver_->detach(this);
}

// Closes the cursor before the statement is freed, and commits any transaction this result owns.
// The cached rows are dropped and the result becomes inactive.
void Result::release()
{
    closeCursor();
    endOwnTransaction(true);
    freeStatement();
    rows_.clear();
    cached_ = false;
    setActive(false);
}

// Called by Driver::heal() while the attachment is dead, so statement_ becomes 0 and exec()
// prepares the statement again from preparedSql_. Rows already cached stay readable, which is why
// the result stays active when cached_ is set.
void Result::dropHandles()
{
    ISC_STATUS_ARRAY status; // failures ignored: the attachment is gone
    if (statement_)
        isc_dsql_free_statement(status, &statement_, DSQL_drop);
    statement_ = 0;
    if (ownsTransaction_ && transaction_)
        isc_rollback_transaction(status, &transaction_);
    transaction_ = 0;
    ownsTransaction_ = false;
    cursorOpen_ = false;
    if (!cached_)
        setActive(false);
}

// Does nothing unless the driver is marked broken. A failed heal puts the driver's error (link
// still gone, or lost work) on this result.
bool Result::healConnection()
{
    if (!driver_ || !driver_->isBroken())
        return true;
    QSqlError error;
    if (driver_->heal(&error))
        return true;
    setLastError(error);
    return false;
}

// Allows exactly one retry, on attempt 0, and only when the driver is broken and the explicit
// transaction wrote nothing. When no retry is made, the error is kept but the connection is healed
// anyway: if heal() succeeds the original error is set again, and if it fails its own error
// remains.
bool Result::retryAfterLoss(int attempt)
{
    if (!driver_ || !driver_->isBroken())
        return false;
    // A commit cut off may have reached the server: the write is not made twice.
    if (attempt == 0 && driver_->mayRetry() && !committing_)
        return true;
    // Not tried again: the connection is attached anew at once all the same, so the user
    // is told what was lost and the next action works.
    const QSqlError lost = lastError();
    if (healConnection())
        setLastError(lost);
    return false;
}

// Every result error goes through the driver as well, so an error that shows a lost link marks the
// whole connection broken.
void Result::setLastError(const QSqlError &error)
{
    QSqlResult::setLastError(error);
    if (driver_)
        driver_->noteError(error);
}

// Always returns false, so callers can write "return fail(...)".
bool Result::fail(const ISC_STATUS *status, QSqlError::ErrorType type)
{
    setLastError(errorFromStatus(status, type));
    return false;
}

// DSQL_drop frees the statement handle on the server. The cached record is invalidated because the
// columns belong to the statement.
void Result::freeStatement()
{
    if (statement_) {
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &statement_, DSQL_drop);
        statement_ = 0;
    }
    statementType_ = 0;
    recordValid_ = false;
    record_.clear();
}

// Called by Driver::endTransaction() when the explicit transaction ends. The cursor is closed
// without ending any transaction, and the handle is forgotten, since the driver ends that
// transaction itself.
void Result::detachTransaction()
{
    if (cursorOpen_) {
        cursorOpen_ = false;
        ISC_STATUS_ARRAY status;
        isc_dsql_free_statement(status, &statement_, DSQL_close);
    }
    transaction_ = 0;
}

// DSQL_close only closes the cursor, so the statement can be executed again. A transaction the
// result started for this select ends here as well, with a commit.
void Result::closeCursor()
{
    if (!cursorOpen_)
        return;
    cursorOpen_ = false;
    ISC_STATUS_ARRAY status;
    isc_dsql_free_statement(status, &statement_, DSQL_close);
    endOwnTransaction(true);
}

// A handle this result does not own is the driver's explicit transaction, so it is only forgotten
// here, never ended. When a commit fails, a rollback follows so the handle is not left open, and
// the error stays set.
bool Result::endOwnTransaction(bool commit)
{
    if (!ownsTransaction_) {
        transaction_ = 0;
        return true;
    }
    ownsTransaction_ = false;
    if (!transaction_)
        return true;
    ISC_STATUS_ARRAY status;
    if (commit)
        isc_commit_transaction(status, &transaction_);
    else
        isc_rollback_transaction(status, &transaction_);
    if (failed(status)) {
        setLastError(errorFromStatus(status, QSqlError::TransactionError));
        if (commit) {
            ISC_STATUS_ARRAY ignored;
            isc_rollback_transaction(ignored, &transaction_);
        }
        transaction_ = 0;
        return false;
    }
    transaction_ = 0;
    return true;
}

// Picks the transaction for the next piece of work: the connection's explicit one when
// open, else one of this result's own.
bool Result::useTransaction()
{
    // An own transaction that is still open is kept unless an explicit one has been started since,
    // in which case it is committed and the explicit one is used.
    const isc_tr_handle explicitTr = driver_->explicitTransaction();
    if (ownsTransaction_ && transaction_) {
        if (!explicitTr)
            return true;
        endOwnTransaction(true);
    }
    if (explicitTr) {
        transaction_ = explicitTr;
        ownsTransaction_ = false;
        return true;
    }
    ISC_STATUS_ARRAY status;
    if (!driver_->startTransaction(&transaction_, status))
        return fail(status, QSqlError::TransactionError);
    ownsTransaction_ = true;
    return true;
}

// The output descriptor is described again with more room when the prepare found more columns than
// it had space for, and the input descriptor is handled the same way. Every input variable is then
// marked as able to take NULL, so bindParameter() can send NULL for any parameter.
bool Result::describe(ISC_STATUS *status)
{
    if (out_.needsMoreRoom()) {
        out_.grow();
        if (isc_dsql_describe(status, &statement_, kDialect, out_.get()))
            return false;
    }
    out_.allocateBuffers();
    if (isc_dsql_describe_bind(status, &statement_, kDialect, in_.get()))
        return false;
    if (in_.needsMoreRoom()) {
        in_.grow();
        if (isc_dsql_describe_bind(status, &statement_, kDialect, in_.get()))
            return false;
    }
    for (int i = 0; i < in_.count(); ++i)
        in_.var(i).sqltype |= 1;
    in_.allocateBuffers();
    parameterText_.resize(in_.count());

    // The reply is a tag, a two-byte length, then a value of that length; every number in it is
    // read with isc_vax_integer, in the engine's byte order.
    static const char items[] = {isc_info_sql_stmt_type};
    char buffer[16];
    if (isc_dsql_sql_info(status, &statement_, sizeof items, items, sizeof buffer, buffer))
        return false;
    if (buffer[0] == isc_info_sql_stmt_type) {
        const short len = short(isc_vax_integer(buffer + 1, 2));
        statementType_ = int(isc_vax_integer(buffer + 3, len));
    }
    return true;
}

// A statement that meets a lost link before it has done anything is prepared (and run)
// again on a new attachment, once.
bool Result::prepareStatement(const QString &query, bool keepTransaction)
{
    // Cleared first, so a prepare that fails does not leave exec() to prepare the earlier text
    // again.
    preparedSql_.clear();
    for (int attempt = 0;; ++attempt) {
        if (!healConnection())
            return false;
        if (prepareOnce(query, keepTransaction)) {
            preparedSql_ = query;
            return true;
        }
        if (!retryAfterLoss(attempt))
            return false;
    }
}

// The step order matters: the cursor is closed before its transaction ends, and that transaction
// ends before the statement is freed. A prepare needs a transaction handle, so one is picked or
// started here. keepTransaction is true only for reset(), so the exec() that follows runs in the
// same own transaction.
bool Result::prepareOnce(const QString &query, bool keepTransaction)
{
    closeCursor();
    endOwnTransaction(true);
    freeStatement();
    rows_.clear();
    cached_ = false;
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    if (!driver_ || !driver_->isOpen()) {
        setLastError(driverError(QStringLiteral("Brak połączenia z bazą danych"),
                                 QSqlError::ConnectionError));
        return false;
    }
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, driver_->database(), &statement_))
        return fail(status, QSqlError::StatementError);
    if (!useTransaction())
        return false;
    const QByteArray sql = query.toUtf8();
    if (statementCalls().prepare(status, &transaction_, &statement_, 0, sql.constData(), kDialect,
                                 out_.get())
        || !describe(status)) {
        // A failed prepare or describe rolls back the own transaction and frees the half-made
        // handle, so statement_ is 0 afterwards.
        fail(status, QSqlError::StatementError);
        endOwnTransaction(false);
        freeStatement();
        return false;
    }
    if (!keepTransaction)
        endOwnTransaction(true);
    return true;
}

bool Result::prepare(const QString &query) { return prepareStatement(query, false); }

// SQL comments are blanked before Qt looks for placeholders, so a "?" inside a comment is not
// counted as a parameter.
bool Result::savePrepare(const QString &query) { return QSqlResult::savePrepare(blankSqlComments(query)); }

// Keeps the transaction the prepare used, so the statement does not start a second one when it
// runs.
bool Result::reset(const QString &query)
{
    return prepareStatement(query, true) && exec();
}

bool Result::exec()
{
    for (int attempt = 0;; ++attempt) {
        if (!healConnection())
            return false;
        // Prepared on an attachment since lost: prepared again from its text.
        if (!statement_ && !preparedSql_.isEmpty() && !prepareStatement(QString(preparedSql_), false))
            return false;
        if (execOnce())
            return true;
        if (!retryAfterLoss(attempt))
            return false;
    }
}

bool Result::execOnce()
{
    // Cleared at the start so that only a failure inside the final commit keeps it set, and
    // retryAfterLoss() then refuses to run the statement again.
    committing_ = false;
    if (!statement_) {
        setLastError(driverError(QStringLiteral("Brak przygotowanego polecenia"),
                                 QSqlError::StatementError));
        return false;
    }
    closeCursor();
    rows_.clear();
    rowBlobs_.clear();
    cached_ = false;
    setActive(false);
    setAt(QSql::BeforeFirstRow);

    // COMMIT and ROLLBACK written as SQL end the driver's explicit transaction through the driver,
    // so its handle and its noted writes stay consistent. Without an explicit transaction they do
    // nothing and still succeed.
    switch (statementType_) {
    case isc_info_sql_stmt_commit:
    case isc_info_sql_stmt_rollback: {
        endOwnTransaction(true);
        if (driver_->explicitTransaction()) {
            const bool ok = statementType_ == isc_info_sql_stmt_commit
                ? driver_->commitTransaction() : driver_->rollbackTransaction();
            if (!ok) {
                setLastError(driver_->lastError());
                return false;
            }
        }
        setSelect(false);
        setActive(true);
        return true;
    }
    // SET TRANSACTION is refused, since a transaction started that way would be unknown to the
    // driver.
    case isc_info_sql_stmt_start_trans:
        endOwnTransaction(true);
        setLastError(driverError(
            QStringLiteral("Transakcję rozpoczyna QSqlDatabase::transaction()"),
            QSqlError::StatementError));
        return false;
    default: break;
    }

    if (!useTransaction())
        return false;
    if (!bindParameters()) {
        endOwnTransaction(false);
        return false;
    }
    // A select leaves its cursor and any own transaction open. A scrollable query reads every row
    // at once, while a forward-only one fetches each row as fetchNext() asks for it.
    if (isSelectType(statementType_)) {
        if (!execute(nullptr))
            return false;
        cursorOpen_ = true;
        setSelect(true);
        setActive(true);
        if (!isForwardOnly())
            return fetchAll();
        return true;
    }
    // Non-select statements with output columns get their single row back from the execute call
    // itself, into the out_ buffers.
    XSQLDA *out = out_.count() > 0 ? out_.get() : nullptr;
    if (!execute(out))
        return false;
    if (out) { // EXECUTE PROCEDURE or ... RETURNING: one row of output
        QVariantList row;
        if (!readRow(&row)) {
            endOwnTransaction(false);
            return false;
        }
        rows_ << row;
        cached_ = true;
    }
    setSelect(out != nullptr);
    // The own transaction is committed as part of the statement, and a write in the explicit
    // transaction is noted so heal() can tell that work was lost. SAVEPOINT statements write
    // nothing and are not noted.
    committing_ = true;
    if (!endOwnTransaction(true))
        return false;
    committing_ = false;
    if (statementType_ != isc_info_sql_stmt_savepoint)
        driver_->noteWrite();
    setActive(true);
    return true;
}

// Runs the bound statement. A statement that meets a lock of another transaction is tried
// again, while the connection's lock timeout lasts; the engine undoes a failed statement,
// so the transaction is as before each try.
bool Result::execute(XSQLDA *out)
{
    // Example: with LOCK_TIMEOUT=2 the limit is 2000 ms, so with a pause of 50 ms between tries
    // the statement runs roughly 40 times before its conflict is reported.
    QElapsedTimer waited;
    waited.start();
    ISC_STATUS_ARRAY status;
    for (;;) {
        if (!statementCalls().execute(status, &transaction_, &statement_, kDialect, in_.get(), out))
            return true;
        const bool conflict = isc_sqlcode(status) == kLockConflictSqlCode
            || std::find(status, status + ISC_STATUS_LENGTH, isc_lock_conflict) != status + ISC_STATUS_LENGTH;
        if (!conflict || waited.elapsed() >= driver_->lockTimeoutMs())
            break;
        QThread::msleep(kLockRetryMs);
        // Values are bound again before each new try because blob ids from the earlier try are not
        // reused.
        if (!bindParameters()) { // BLOB parameters are written anew
            endOwnTransaction(false);
            return false;
        }
    }
    fail(status, QSqlError::StatementError);
    endOwnTransaction(false);
    return false;
}

// Sets *end and commits the own transaction, through closeCursor(), when the cursor runs out. A
// failed fetch gives up the cursor and rolls back.
bool Result::fetchRow(bool *end)
{
    *end = false;
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &statement_, kDialect, out_.get());
    if (rc == kEndOfCursor) {
        *end = true;
        closeCursor();
        return true;
    }
    if (rc) {
        fail(status, QSqlError::StatementError);
        abandonCursor();
        return false;
    }
    return true;
}

// After a failed fetch: the cursor and the transaction it owns are given up.
void Result::abandonCursor()
{
    cursorOpen_ = false;
    ISC_STATUS_ARRAY ignored;
    isc_dsql_free_statement(ignored, &statement_, DSQL_close);
    endOwnTransaction(false);
}

// Reads every column of the current fetch into row in column order. It stops at the first blob
// that cannot be read whole, leaving row partly filled.
bool Result::readRow(QVariantList *row)
{
    const int n = out_.count();
    row->clear();
    row->reserve(n);
    for (int i = 0; i < n; ++i) {
        QVariant value;
        if (!readValue(i, &value))
            return false;
        *row << std::move(value);
    }
    return true;
}

// The BLOBs of the row a forward-only cursor stands on, read at its fetch: a BLOB that
// cannot be read whole fails the fetch instead of reading as a shorter value later.
bool Result::readRowBlobs()
{
    // rowBlobs_ is sized only when the row has a blob column, so data() finds it empty for rows
    // without blobs and reads the out_ buffers directly.
    rowBlobs_.clear();
    for (int i = 0; i < out_.count(); ++i) {
        if ((out_.var(i).sqltype & ~1) != SQL_BLOB)
            continue;
        if (rowBlobs_.isEmpty())
            rowBlobs_.resize(out_.count());
        if (!readValue(i, &rowBlobs_[i])) {
            rowBlobs_.clear();
            abandonCursor();
            return false;
        }
    }
    return true;
}

// A failure anywhere drops the rows read so far, so a partial result never passes for a complete
// one. The cursor closes itself through fetchRow() when the last row has been read.
bool Result::fetchAll()
{
    for (;;) {
        bool end = false;
        if (!fetchRow(&end)) {
            rows_.clear();
            setActive(false);
            return false;
        }
        if (end)
            break;
        QVariantList row;
        if (!readRow(&row)) {
            abandonCursor();
            rows_.clear();
            setActive(false);
            return false;
        }
        rows_ << std::move(row);
    }
    cached_ = true;
    return true;
}

// Cached rows allow any index. A forward-only cursor can only stay on its current row or move to
// the next one, so any other request gives false.
bool Result::fetch(int i)
{
    if (cached_) {
        if (i < 0 || i >= rows_.size())
            return false;
        setAt(i);
        return true;
    }
    if (i == at())
        return i >= 0;
    if (i == at() + 1 || (at() == QSql::BeforeFirstRow && i == 0))
        return fetchNext();
    return false;
}

// A forward-only cursor can reach the first row only from before it, or by already standing on it.
bool Result::fetchFirst() { return cached_ || at() == QSql::BeforeFirstRow ? fetch(0) : at() == 0; }

bool Result::fetchLast()
{
    // Only cached rows can jump to the end; a forward-only cursor would have to fetch its way
    // there.
    return cached_ ? fetch(int(rows_.size()) - 1) : false;
}

bool Result::fetchNext()
{
    if (at() == QSql::AfterLastRow)
        return false;
    const int next = at() == QSql::BeforeFirstRow ? 0 : at() + 1;
    if (cached_)
        return fetch(next);
    if (!cursorOpen_)
        return false;
    bool end = false;
    if (!fetchRow(&end) || end || !readRowBlobs())
        return false;
    setAt(next);
    return true;
}

// Non-cached values are read from the out_ buffers of the last fetch. Blobs come from rowBlobs_,
// because reading them again at this point could fail without any way to report it.
QVariant Result::data(int i)
{
    if (cached_)
        return at() >= 0 && at() < rows_.size() && i >= 0 && i < rows_[at()].size()
            ? rows_[at()][i] : QVariant();
    if (i < 0 || i >= out_.count())
        return {};
    if (i < rowBlobs_.size() && (out_.var(i).sqltype & ~1) == SQL_BLOB)
        return rowBlobs_[i];
    QVariant value;
    readValue(i, &value);
    return value;
}

bool Result::isNull(int i)
{
    if (cached_)
        return data(i).isNull();
    if (i < 0 || i >= out_.count())
        return true;
    const XSQLVAR &v = out_.var(i);
    // Only a column that can be NULL has an indicator; -1 there means NULL.
    return (v.sqltype & 1) && *v.sqlind == -1;
}

int Result::size()
{
    // -1 for a forward-only select, since its row count is not known until the cursor ends.
    return cached_ && isSelect() ? int(rows_.size()) : -1;
}

int Result::numRowsAffected()
{
    if (!statement_ || isSelect())
        return -1;
    static const char items[] = {isc_info_sql_records};
    char buffer[64];
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &statement_, sizeof items, items, sizeof buffer, buffer)
        || buffer[0] != isc_info_sql_records)
        return -1;
    int count = 0;
    // buffer + 3 skips the isc_info_sql_records tag and its two-byte length. Each item that
    // follows is a tag, a two-byte length and a value. Only inserts, updates and deletes are added
    // up, so selected rows are not counted.
    const char *p = buffer + 3;
    const char *end = buffer + sizeof buffer;
    while (p < end && *p != isc_info_end) {
        const char item = *p++;
        const short len = short(isc_vax_integer(p, 2));
        p += 2;
        const int value = int(isc_vax_integer(p, len));
        p += len;
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count
            || item == isc_info_req_delete_count)
            count += value;
    }
    return count;
}

QSqlRecord Result::record() const
{
    if (!statement_)
        return {};
    // The record is cached per precision policy, because the Qt type of a scaled column depends on
    // the policy.
    const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
    if (recordValid_ && recordPolicy_ == policy)
        return record_;
    record_.clear();
    for (int i = 0; i < out_.count(); ++i) {
        const XSQLVAR &v = out_.var(i);
        QSqlField field(QString::fromUtf8(v.aliasname, v.aliasname_length), typeOf(v, policy),
                        QString::fromUtf8(v.relname, v.relname_length));
        field.setSqlType(v.sqltype & ~1);
        field.setLength(v.sqllen);
        // Firebird stores the scale as a negative number, so precision holds the count of decimal
        // places: 2 for a scale of -2.
        field.setPrecision(-v.sqlscale);
        field.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
        record_.append(field);
    }
    recordPolicy_ = policy;
    recordValid_ = true;
    return record_;
}

QVariant Result::handle() const { return QVariant::fromValue(statement_); }

void Result::detachFromResultSet()
{
    closeCursor();
    if (!cached_)
        return;
    rows_.clear();
    cached_ = false;
}

bool Result::readValue(int i, QVariant *value)
{
    const XSQLVAR &v = out_.var(i);
    // A NULL blob has no id to open, so it reads as a typed null through scalarValue().
    if ((v.sqltype & ~1) == SQL_BLOB && !((v.sqltype & 1) && *v.sqlind == -1)) {
        QByteArray bytes;
        if (!readBlob(*reinterpret_cast<const ISC_QUAD *>(v.sqldata), &bytes))
            return false;
        if (v.sqlsubtype == isc_blob_text)
            *value = QString::fromUtf8(bytes);
        else
            *value = bytes;
        return true;
    }
    *value = scalarValue(v);
    return true;
}

QVariant Result::scalarValue(const XSQLVAR &v) const
{
    const QSql::NumericalPrecisionPolicy policy = numericalPrecisionPolicy();
    // A NULL value still carries its column's type, so callers can tell a null integer from a null
    // string.
    if ((v.sqltype & 1) && *v.sqlind == -1)
        return QVariant(typeOf(v, policy));
    const char *p = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_SHORT: return scaledVariant(*reinterpret_cast<const short *>(p), v, policy);
    case SQL_LONG: return scaledVariant(*reinterpret_cast<const ISC_LONG *>(p), v, policy);
    case SQL_INT64: return scaledVariant(*reinterpret_cast<const ISC_INT64 *>(p), v, policy);
    case SQL_FLOAT: return widenFloat(*reinterpret_cast<const float *>(p));
    case SQL_DOUBLE: return *reinterpret_cast<const double *>(p);
    case SQL_TEXT:
        if (isOctets(v))
            return QByteArray(p, v.sqllen);
        return trimmedRight(QString::fromUtf8(p, v.sqllen));
    case SQL_VARYING: {
        // VARYING data is a two-byte length followed by the bytes themselves.
        const short len = *reinterpret_cast<const short *>(p);
        if (isOctets(v))
            return QByteArray(p + 2, len);
        return QString::fromUtf8(p + 2, len);
    }
    case SQL_TYPE_DATE: return dateFromIsc(*reinterpret_cast<const ISC_DATE *>(p));
    case SQL_TYPE_TIME: return timeFromIsc(*reinterpret_cast<const ISC_TIME *>(p));
    case SQL_TIMESTAMP: return dateTimeFromIsc(*reinterpret_cast<const ISC_TIMESTAMP *>(p));
    case SQL_BOOLEAN: return *reinterpret_cast<const FB_BOOLEAN *>(p) != 0;
    default: return {};
    }
}

// The whole BLOB, or false with the error set (and the connection marked broken when the
// link is gone): a read cut short must never pass for a shorter value.
bool Result::readBlob(const ISC_QUAD &id, QByteArray *out)
{
    const BlobReadCalls &calls = blobReadCalls();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD blobId = id;
    QByteArray bytes;
    // The blob is opened in this result's transaction, so the cursor's transaction must still be
    // open, which holds while fetching and for the single row of a non-select output.
    if (calls.open(status, driver_->database(), &transaction_, &blob, &blobId, 0, nullptr))
        return fail(status, QSqlError::StatementError);
    static const char items[] = {isc_info_blob_total_length};
    char info[32];
    // The total length is used only to reserve memory; when the info call fails, reading continues
    // without it.
    if (!isc_blob_info(status, &blob, sizeof items, items, sizeof info, info)
        && info[0] == isc_info_blob_total_length) {
        const short len = short(isc_vax_integer(info + 1, 2));
        bytes.reserve(isc_vax_integer(info + 3, len));
    }
    char segment[kBlobSegment];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = calls.getSegment(status, &blob, &got, sizeof segment, segment);
        if (rc == isc_segstr_eof)
            break;
        // Any other status is a real failure. The blob is cancelled and nothing is written to
        // *out, so the caller keeps its old value.
        if (rc != 0 && rc != isc_segment) { // isc_segment: part of a longer segment, more follows
            fail(status, QSqlError::StatementError);
            ISC_STATUS_ARRAY ignored;
            isc_cancel_blob(ignored, &blob);
            return false;
        }
        bytes.append(segment, got);
    }
    isc_close_blob(status, &blob);
    *out = std::move(bytes);
    return true;
}

bool Result::writeBlob(const QByteArray &bytes, ISC_QUAD *id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    if (isc_create_blob2(status, driver_->database(), &transaction_, &blob, id, 0, nullptr))
        return fail(status, QSqlError::StatementError);
    // Example: 70000 bytes are written as segments of 32768, 32768 and 4464 bytes. Empty data
    // writes no segment and still creates an empty blob.
    for (qsizetype at = 0; at < bytes.size(); at += kBlobSegment) {
        const auto len = static_cast<unsigned short>(std::min<qsizetype>(kBlobSegment, bytes.size() - at));
        if (isc_put_segment(status, &blob, len, bytes.constData() + at)) {
            ISC_STATUS_ARRAY ignored;
            isc_cancel_blob(ignored, &blob);
            return fail(status, QSqlError::StatementError);
        }
    }
    if (isc_close_blob(status, &blob))
        return fail(status, QSqlError::StatementError);
    return true;
}

// Binding a position again only replaces its value: the bookkeeping Qt does for a new
// position (a placeholder name made up for it, a hash look-up) costs more than an insert.
void Result::bindValue(int pos, const QVariant &value, QSql::ParamType type)
{
    // The fast path only replaces a positional input that has already been bound; everything else
    // goes through Qt's own bookkeeping.
    QVariantList &values = boundValues();
    if (pos >= 0 && pos < values.size() && type == QSql::In && bindValueType(pos) == QSql::In
        && bindingSyntax() == PositionalBinding) {
        values[pos] = value;
        return;
    }
    QSqlResult::bindValue(pos, value, type);
}

bool Result::bindParameters()
{
    // A copy, because binding must not see the list change while it is read.
    const QVariantList values = boundValues();
    if (values.size() != in_.count()) {
        setLastError(driverError(QStringLiteral("Liczba parametrów (%1) nie zgadza się z poleceniem (%2)")
                                     .arg(values.size()).arg(in_.count()),
                                 QSqlError::StatementError));
        return false;
    }
    for (int i = 0; i < in_.count(); ++i) {
        // A bind can repoint a variable's type, length and data at parameterText_, so restore is
        // called on each variable before it is bound again.
        in_.restore(i);
        if (!bindParameter(i, values[i]))
            return false;
    }
    return true;
}

// Points the variable at text of our own; the server converts it to the parameter's type
// (and reports a value that does not fit).
void Result::bindAsText(int i, const QByteArray &text)
{
    XSQLVAR &v = in_.var(i);
    parameterText_[i] = text;
    v.sqltype = SQL_TEXT | 1;
    // The length field is a short, so text longer than 32767 bytes is cut to that length. The
    // subtype is cleared for non-text parameters, so the text is read with the connection charset.
    v.sqllen = short(std::min<qsizetype>(text.size(), std::numeric_limits<short>::max()));
    if ((in_.described(i).type & ~1) != SQL_TEXT && (in_.described(i).type & ~1) != SQL_VARYING)
        v.sqlsubtype = 0;
    // parameterText_ keeps the bytes alive until the execute, since the variable only points at
    // them.
    v.sqldata = parameterText_[i].data();
}

bool Result::bindParameter(int i, const QVariant &value)
{
    XSQLVAR &v = in_.var(i);
    // Every input variable has an indicator, which describe() ensures, so NULL is bound by the
    // indicator alone.
    if (isNullValue(value)) {
        *v.sqlind = -1;
        return true;
    }
    *v.sqlind = 0;
    char *p = v.sqldata;
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The value is scaled to the parameter's scale first. If it does not fit SHORT or LONG, it
        // is sent as INT64 from a buffer of our own.
        const auto x = scaledValue(value, v.sqlscale);
        if (!x) {
            bindAsText(i, textOf(value));
            return true;
        }
        if ((v.sqltype & ~1) == SQL_SHORT && *x >= SHRT_MIN && *x <= SHRT_MAX)
            *reinterpret_cast<short *>(p) = short(*x);
        else if ((v.sqltype & ~1) == SQL_LONG && *x >= INT_MIN && *x <= INT_MAX)
            *reinterpret_cast<ISC_LONG *>(p) = ISC_LONG(*x);
        else {
            // Too big for the parameter's own type: let the server report the overflow.
            parameterText_[i].resize(sizeof(ISC_INT64));
            std::memcpy(parameterText_[i].data(), &*x, sizeof(ISC_INT64));
            v.sqltype = SQL_INT64 | 1;
            v.sqllen = sizeof(ISC_INT64);
            v.sqldata = parameterText_[i].data();
        }
        return true;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            bindAsText(i, textOf(value));
        else if ((v.sqltype & ~1) == SQL_FLOAT)
            *reinterpret_cast<float *>(p) = float(d);
        else
            *reinterpret_cast<double *>(p) = d;
        return true;
    }
    case SQL_VARYING: {
        const QByteArray text = value.typeId() == QMetaType::QString ? value.toString().toUtf8()
                                                                      : textOf(value);
        // Text longer than the declared length is sent as text instead, and the server then
        // reports the truncation.
        if (text.size() > v.sqllen) {
            bindAsText(i, text);
            return true;
        }
        *reinterpret_cast<short *>(p) = short(text.size());
        std::memcpy(p + 2, text.constData(), text.size());
        return true;
    }
    case SQL_TEXT: {
        const QByteArray text = textOf(value);
        // Binary CHAR is not padded with blanks, so it always goes as text of its own length.
        if (isOctets(v) || text.size() > v.sqllen) {
            bindAsText(i, text);
            return true;
        }
        // CHAR(n) is padded with blanks, which the server drops again where they don't fit.
        std::memcpy(p, text.constData(), text.size());
        std::memset(p + text.size(), ' ', v.sqllen - text.size());
        return true;
    }
    case SQL_BLOB: {
        const QByteArray bytes = textOf(value);
        // The blob is created in this result's transaction, and its id is written into the
        // parameter's buffer.
        return writeBlob(bytes, reinterpret_cast<ISC_QUAD *>(p));
    }
    case SQL_TYPE_DATE: {
        const QDate d = dateOf(value);
        if (d.isValid())
            *reinterpret_cast<ISC_DATE *>(p) = iscFromDate(d);
        else
            bindAsText(i, textOf(value));
        return true;
    }
    case SQL_TYPE_TIME: {
        const QTime t = timeOf(value);
        if (t.isValid())
            *reinterpret_cast<ISC_TIME *>(p) = iscFromTime(t);
        else
            bindAsText(i, textOf(value));
        return true;
    }
    case SQL_TIMESTAMP: {
        const QDateTime dt = dateTimeOf(value);
        if (dt.isValid())
            *reinterpret_cast<ISC_TIMESTAMP *>(p) = iscFromDateTime(dt);
        else
            bindAsText(i, textOf(value));
        return true;
    }
    case SQL_BOOLEAN:
        // Text such as "true" is left for the server to convert, and any other type goes through
        // QVariant::toBool.
        if (value.typeId() == QMetaType::QString)
            bindAsText(i, textOf(value));
        else
            *reinterpret_cast<FB_BOOLEAN *>(p) = value.toBool() ? FB_TRUE : FB_FALSE;
        return true;
    case SQL_NULL: return true;
    default: bindAsText(i, textOf(value)); return true;
    }
}

} // namespace brym::fb
