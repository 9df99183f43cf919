/*
 * Converts between Firebird's stored forms and Qt values. Dates are counted in days from a fixed
 * Julian day. Times are counted in units of 1/10000 s. Exact numbers are 64-bit integers with a
 * decimal scale, and these are converted to and from text, doubles and integers with overflow
 * reported as an empty optional.
 */
#include "FbValues.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace brym::fb {

namespace {
// Day 0 of Firebird dates is 1858-11-17.
constexpr qint64 kJulianDayOfDateZero = 2400001;
constexpr int kTimeUnitsPerMsec = 10; // ISC_TIME counts 1/10000 s

qint64 power10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}
} // namespace

QDate dateFromIsc(ISC_DATE d) { return QDate::fromJulianDay(kJulianDayOfDateZero + d); }

ISC_DATE iscFromDate(const QDate &d) { return ISC_DATE(d.toJulianDay() - kJulianDayOfDateZero); }

// Integer division drops the sub-millisecond part: 123456789 units give 12345678 ms.
QTime timeFromIsc(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / kTimeUnitsPerMsec)); }

ISC_TIME iscFromTime(const QTime &t) { return ISC_TIME(t.msecsSinceStartOfDay()) * kTimeUnitsPerMsec; }

QDateTime dateTimeFromIsc(const ISC_TIMESTAMP &ts)
{
    return QDateTime(dateFromIsc(ts.timestamp_date), timeFromIsc(ts.timestamp_time));
}

ISC_TIMESTAMP iscFromDateTime(const QDateTime &dt)
{
    return {iscFromDate(dt.date()), iscFromTime(dt.time())};
}

QString decimalText(qint64 value, int scale)
{
    // A non-negative scale adds zeros: (12, 2) gives "1200".
    if (scale >= 0)
        return QString::number(value) + QString(scale, u'0');
    const int places = -scale;
    const bool negative = value < 0;
    // Work on the magnitude as unsigned so that the smallest int64 survives.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    // With (5, -3) the digits "5" are padded to "0005", and the point is inserted to give "0.005".
    if (digits.size() <= places)
        digits.prepend(QString(places - digits.size() + 1, u'0'));
    digits.insert(digits.size() - places, u'.');
    if (negative)
        digits.prepend(u'-');
    return digits;
}

std::optional<qint64> parseScaled(QStringView text, int scale)
{
    text = text.trimmed();
    const int places = scale < 0 ? -scale : 0;
    bool negative = false;
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    quint64 magnitude = 0;
    int fraction = -1; // digits seen after the point; -1 before it
    bool anyDigit = false;
    // One past INT64_MAX, so a negative magnitude can reach it.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        // isDigit also accepts non-ASCII digits; the second test admits only '0' to '9'.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
        if (fraction >= 0 && ++fraction > places)
            return std::nullopt;
        anyDigit = true;
        // Checked before each multiply so that the unsigned magnitude cannot wrap.
        if (magnitude > (limit - 9) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + (c.unicode() - '0');
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads missing fraction digits: "0.5" with scale -2 reads 5 and becomes 50.
    for (int f = std::max(fraction, 0); f < places; ++f) {
        if (magnitude > limit / 10)
            return std::nullopt;
        magnitude *= 10;
    }
    if (magnitude > limit || (!negative && magnitude == limit))
        return std::nullopt;
    return negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
}

std::optional<qint64> scaleDouble(double value, int scale)
{
    // power10 of a negative count is 1, so a positive scale leaves the value unscaled. std::round
    // rounds 2.5 to 3 and -2.5 to -3.
    const double scaled = std::round(value * double(power10(-scale)));
    // Stays under INT64_MAX so the cast below is defined.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        return std::nullopt;
    return qint64(scaled);
}

std::optional<qint64> scaleInteger(qint64 value, int scale)
{
    qint64 result = value;
    // A positive scale runs no steps and returns the value unchanged.
    for (int i = 0; i < -scale; ++i)
        if (__builtin_mul_overflow(result, qint64(10), &result))
            return std::nullopt;
    return result;
}

double widenFloat(float f)
{
    char buf[32];
    // to_chars writes the shortest text that reads back as the same float. The last byte is kept
    // free for the terminator.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    return std::strtod(buf, nullptr);
}

} // namespace brym::fb
