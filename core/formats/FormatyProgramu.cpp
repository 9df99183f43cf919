/*
 * Forwards the program's date separator, short date format and time format to ProgramFormats, so
 * every reader sees the same values. reset brings back the start-up "yyyy-MM-dd" with "-". Parsing
 * tries the exact format first, then a lenient one.
 */
#include "core/formats/FormatyProgramu.h"

#include "platform/ProgramFormats.h"

namespace brym {

// The formats live in the platform layer, where the report engine reads them too.

QChar FormatyProgramu::dateSeparator() { return ProgramFormats::dateSeparator(); }

void FormatyProgramu::setDateSeparator(QChar separator)
{
    ProgramFormats::setDateSeparator(separator);
}

QString FormatyProgramu::shortDateFormat() { return ProgramFormats::shortDateFormat(); }

void FormatyProgramu::setShortDateFormat(const QString &format)
{
    ProgramFormats::setShortDateFormat(format);
}

void FormatyProgramu::reset()
{
    const QChar separator = QLatin1Char('-');
    ProgramFormats::setDateSeparator(separator);
    // The format is built from the same separator, so the two agree: "-" gives "yyyy-MM-dd".
    ProgramFormats::setShortDateFormat(QStringLiteral("yyyy") + separator + QStringLiteral("MM")
                                       + separator + QStringLiteral("dd"));
}

QString FormatyProgramu::formatDate(const QDate &date)
{
    return ProgramFormats::formatDate(date);
}

QDate FormatyProgramu::parseDate(const QString &text)
{
    const QString t = text.trimmed();
    const QString format = shortDateFormat();
    QDate d = QDate::fromString(t, format);
    if (!d.isValid()) {
        // Accept single-digit day and month as typed by hand ("2024-3-5").
        QString lenient = format;
        // Qt reads "d" and "M" as one or two digits, so both "2024-3-5" and "2024-03-05" match the
        // lenient format.
        lenient.replace(QLatin1String("dd"), QLatin1String("d"));
        lenient.replace(QLatin1String("MM"), QLatin1String("M"));
        d = QDate::fromString(t, lenient);
    }
    return d;
}

QString FormatyProgramu::formatTime(const QTime &time)
{
    return ProgramFormats::formatTime(time);
}

QString FormatyProgramu::formatDateTime(const QDateTime &dateTime)
{
    // An invalid date-time gives empty text, not two empty parts joined by a space.
    if (!dateTime.isValid())
        return QString();
    return formatDate(dateTime.date()) + QLatin1Char(' ') + formatTime(dateTime.time());
}

QString FormatyProgramu::formatNumber(double value, int decimals)
{
    // Fixed notation with exactly the decimals asked for and "." as separator: 2.5 with 2 decimals
    // gives "2.50".
    return QString::number(value, 'f', decimals);
}

} // namespace brym
