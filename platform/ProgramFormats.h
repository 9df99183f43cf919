#pragma once
// The date and time formats the whole program shows, kept below every subsystem so that
// the report engine reads the same formats as the windows: the application core sets the
// short date format at start-up and when the options change it (FormatyProgramu), and the
// report engine's date functions read it here. Also the moment the program started.

#include <QChar>
#include <QDateTime>
#include <QString>

namespace brym {

class ProgramFormats {
public:
    // Short date format in Qt notation ("yyyy-MM-dd" until set).
    static QString shortDateFormat();
    static void setShortDateFormat(const QString &format);
    static QChar dateSeparator();
    static void setDateSeparator(QChar separator);
    // Time format in Qt notation ("HH:mm:ss").
    static QString longTimeFormat() { return QStringLiteral("HH:mm:ss"); }

    static QString formatDate(const QDate &date);
    static QString formatTime(const QTime &time);

    // The local date and time at which the program started (taken when the program's code
    // is loaded, before main runs).
    static QDateTime startTime();
};

} // namespace brym
