#pragma once
// The program's own number and date formats: dates are shown and read in the program's
// short date format (never the system locale) and the decimal separator is ".".
// The options window changes the format; everything else only reads it. The values are
// kept in ProgramFormats (platform), where the report engine reads them as well.

#include "platform/ProgramFormats.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace brym {

class FormatyProgramu {
public:
    static QChar decimalSeparator() { return QLatin1Char('.'); }
    static QChar dateSeparator();
    static void setDateSeparator(QChar separator);
    // Short date format in Qt notation ("yyyy-MM-dd" at start).
    static QString shortDateFormat();
    static void setShortDateFormat(const QString &format);
    static QString longTimeFormat() { return ProgramFormats::longTimeFormat(); }

    // Back to "yyyy-MM-dd" with "-" (the start-up state).
    static void reset();

    static QString formatDate(const QDate &date);
    // An invalid date for a text that does not match the format.
    static QDate parseDate(const QString &text);
    static QString formatTime(const QTime &time);
    // Date and time as "<short date> HH:mm:ss".
    static QString formatDateTime(const QDateTime &dateTime);
    // A number with "." as the decimal separator.
    static QString formatNumber(double value, int decimals);
};

} // namespace brym
