/*
 * Holds the program-wide date formats in file-level variables read and set through ProgramFormats'
 * static functions, along with the start time.
 */
#include "platform/ProgramFormats.h"

namespace brym {

namespace {

QString g_format = QStringLiteral("yyyy-MM-dd");
QChar g_separator = QLatin1Char('-');
const QDateTime g_start = QDateTime::currentDateTime();

} // namespace

QString ProgramFormats::shortDateFormat() { return g_format; }

void ProgramFormats::setShortDateFormat(const QString &format)
{
    // An empty format is ignored and the previous one kept.
    if (!format.isEmpty())
        g_format = format;
}

QChar ProgramFormats::dateSeparator() { return g_separator; }

void ProgramFormats::setDateSeparator(QChar separator) { g_separator = separator; }

QString ProgramFormats::formatDate(const QDate &date)
{
    // An invalid date, a default QDate included, gives an empty string.
    return date.isValid() ? date.toString(g_format) : QString();
}

QString ProgramFormats::formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(longTimeFormat()) : QString();
}

QDateTime ProgramFormats::startTime() { return g_start; }

} // namespace brym
