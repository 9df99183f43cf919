#pragma once
// Conversions between Firebird's stored forms and Qt values.

#include <ibase.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

namespace brym::fb {

QDate dateFromIsc(ISC_DATE d);
ISC_DATE iscFromDate(const QDate &d);
QTime timeFromIsc(ISC_TIME t);
ISC_TIME iscFromTime(const QTime &t);
QDateTime dateTimeFromIsc(const ISC_TIMESTAMP &ts);
ISC_TIMESTAMP iscFromDateTime(const QDateTime &dt);

// An exact decimal text of a scaled integer: (1234567, -2) gives "12345.67".
QString decimalText(qint64 value, int scale);

// Parses a plain decimal ("-12345.67", "+3", "0.5") into an integer scaled by 10^-scale.
// Empty when the text is no plain decimal, has more fraction digits than the scale
// allows, or does not fit into 64 bits.
std::optional<qint64> parseScaled(QStringView text, int scale);

// value * 10^-scale rounded half away from zero; empty on overflow.
std::optional<qint64> scaleDouble(double value, int scale);
std::optional<qint64> scaleInteger(qint64 value, int scale);

// A FLOAT column read back as the double its shortest decimal text means (0.1f -> 0.1).
double widenFloat(float f);

} // namespace brym::fb
