/*
 * Holds the program's short date format and date separator in file-level state and formats or
 * parses dates, times, date-times and numbers with it. The setters change that state, reset puts
 * back the defaults, and every later format or parse call uses whatever was set last.
 */
#include "core/FormatyProgramu.h"

namespace brym {

namespace {

QString g_format = QStringLiteral("yyyy-MM-dd");
QChar g_separator = QLatin1Char('-');

} // namespace

QChar FormatyProgramu::dateSeparator() { return g_separator; }

// The separator is only stored; the date format picks it up only when reset rebuilds it.
void FormatyProgramu::setDateSeparator(QChar separator) { g_separator = separator; }

QString FormatyProgramu::shortDateFormat() { return g_format; }

// An empty format is ignored, so the previous one stays in use.
void FormatyProgramu::setShortDateFormat(const QString &format)
{
    if (!format.isEmpty())
        g_format = format;
}

// Builds the format from the separator just set, giving "yyyy-MM-dd".
void FormatyProgramu::reset()
{
    g_separator = QLatin1Char('-');
    g_format = QStringLiteral("yyyy") + g_separator + QStringLiteral("MM") + g_separator
        + QStringLiteral("dd");
}

QString FormatyProgramu::formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(g_format) : QString();
}

// Returns an invalid date when neither the exact nor the lenient format matches.
QDate FormatyProgramu::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, g_format);
    if (!d.isValid()) {
        // Accept single-digit day and month as typed by hand ("2024-3-5").
        QString lenient = g_format;
        lenient.replace(QLatin1String("dd"), QLatin1String("d"));
        lenient.replace(QLatin1String("MM"), QLatin1String("M"));
        d = QDate::fromString(t, lenient);
    }
    return d;
}

QString FormatyProgramu::formatTime(const QTime &time)
{
    return time.isValid() ? time.toString(longTimeFormat()) : QString();
}

QString FormatyProgramu::formatDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

QString FormatyProgramu::formatNumber(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace brym
