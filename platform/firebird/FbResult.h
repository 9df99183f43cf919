#pragma once
// One statement of our Firebird driver: prepare, bind, execute, fetch.
//
// Outside an explicit transaction every execution runs in a transaction of its own that
// is committed when the statement has done its work: at once for writes, at the end of
// the rows (or when the query is finished, re-run or destroyed) for a forward-only SELECT.
// A scrollable SELECT reads all its rows at execution, so its transaction ends at once.

#include "FbSqlda.h"

#include <QList>
#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

namespace brym::fb {

class Driver;

class Result : public QSqlResult {
public:
    explicit Result(Driver *driver);
    ~Result() override;

    // The statement type (isc_info_sql_stmt_*) of the prepared statement, 0 when none.
    int statementType() const { return statementType_; }

    // Frees every handle; called when the connection closes under this result.
    void release();
    // Lets go of the handles of an attachment that was lost, keeping the rows read and the
    // statement's text: the statement is prepared again on the new attachment when it next
    // runs.
    void dropHandles();

    // For the connection ending its explicit transaction: a cursor open in it is closed.
    bool usesTransaction(isc_tr_handle tr) const { return tr && !ownsTransaction_ && transaction_ == tr; }
    void detachTransaction();

protected:
    bool reset(const QString &query) override;
    bool prepare(const QString &query) override;
    // Comments are blanked before the toolkit turns named placeholders into positional
    // ones, so a ":name" inside a comment takes no position.
    bool savePrepare(const QString &query) override;
    bool exec() override;
    bool fetch(int i) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    bool fetchNext() override;
    QVariant data(int i) override;
    bool isNull(int i) override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant handle() const override;
    void detachFromResultSet() override;
    void bindValue(int pos, const QVariant &value, QSql::ParamType type) override;
    using QSqlResult::bindValue;
    void setLastError(const QSqlError &error) override;

private:
    bool prepareStatement(const QString &query, bool keepTransaction);
    bool prepareOnce(const QString &query, bool keepTransaction);
    bool execOnce();
    // Attaches the connection anew when its link was lost; false with the error set when
    // it cannot be (yet), or when the lost transaction had written.
    bool healConnection();
    // After a failure: whether it was the lost link and the work may be tried again on a
    // new attachment (otherwise a transaction that had written is reported lost).
    bool retryAfterLoss(int attempt);
    bool describe(ISC_STATUS *status);
    void freeStatement();
    bool useTransaction();
    bool endOwnTransaction(bool commit);
    void closeCursor();
    bool bindParameters();
    bool bindParameter(int i, const QVariant &value);
    void bindAsText(int i, const QByteArray &text);
    bool writeBlob(const QByteArray &bytes, ISC_QUAD *id);
    bool readBlob(const ISC_QUAD &id, QByteArray *out);
    // The value of column i of the current row; false when its BLOB cannot be read (the
    // error is set).
    bool readValue(int i, QVariant *value);
    QVariant scalarValue(const XSQLVAR &v) const;
    bool readRow(QVariantList *row);
    bool readRowBlobs();
    void abandonCursor();
    bool execute(XSQLDA *out);
    bool fetchRow(bool *end);
    bool fetchAll();
    bool fail(const ISC_STATUS *status, QSqlError::ErrorType type);

    QPointer<Driver> driver_;
    isc_stmt_handle statement_ = 0;
    isc_tr_handle transaction_ = 0;
    bool ownsTransaction_ = false;
    bool cursorOpen_ = false;
    bool cached_ = false;
    int statementType_ = 0;
    QString preparedSql_; // text of the statement prepared last, for preparing it again
    bool committing_ = false; // the failure came from the commit of a write: never retried
    Sqlda in_;
    Sqlda out_;
    QList<QByteArray> parameterText_;
    QList<QVariantList> rows_;
    QVariantList rowBlobs_; // forward-only: the BLOBs of the current row (empty: none)
    mutable QSqlRecord record_;
    mutable QSql::NumericalPrecisionPolicy recordPolicy_ = QSql::HighPrecision;
    mutable bool recordValid_ = false;
};

} // namespace brym::fb
