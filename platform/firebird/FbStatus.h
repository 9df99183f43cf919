#pragma once
// Turns a Firebird status vector into a QSqlError.

#include <ibase.h>

#include <QSqlError>
#include <QString>

namespace brym::fb {

inline bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] != 0; }

// Firebird's full message (every line of the status vector), SQLCODE as the native code;
// the first GDS code is remembered for gdsCode().
QSqlError errorFromStatus(const ISC_STATUS *status, QSqlError::ErrorType type,
                          const QString &driverText = {});

// An error of our own making (no Firebird status behind it).
QSqlError driverError(const QString &text, QSqlError::ErrorType type);

// The error of a transaction that had written and was undone by the engine when the link
// to the database was lost: a connection-lost error (isConnectionLost) that leaves the
// connection working.
QSqlError lostWorkError();
bool isLostWork(const QSqlError &error);

// Remembers the GDS code of an error so that gdsCode() finds it again.
void rememberGdsCode(const QSqlError &error, long gds);

} // namespace brym::fb
