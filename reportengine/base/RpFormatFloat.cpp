/*
 * Formats numbers by mask. RpFormatFloat picks the mask section for the value's sign.
 * formatSection parses that section into digit counts and literal text and renders the absolute
 * value, and the caller adds the minus sign for the first section. Sections keep their quote
 * characters so formatSection can tell literal text from placeholders.
 */
#include "reportengine/base/RpFormatFloat.h"

#include "reportengine/base/RpError.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace brym {

namespace {

constexpr QChar kDecimalPoint = u'.';
constexpr QChar kThousands = u' ';

// Splits the mask at ";" outside quotes.
QStringList sections(const QString &mask)
{
    // Quote characters are kept in each section, e.g. "0.00;(0.00);'nil'" yields three sections.
    QStringList out;
    QString current;
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            out << current;
            current.clear();
            continue;
        }
        current += c;
    }
    if (!quote.isNull())
        throw ERpError(QStringLiteral("Niezamknięty cudzysłów w masce"));
    out << current;
    return out;
}

QString group(const QString &digits)
{
    // Inserts a space before every third digit counted from the right, e.g. "1234567" becomes "1
    // 234 567".
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousands;
        out += digits.at(i);
    }
    return out;
}

QString formatSection(const QString &section, double value)
{
    // Placeholders and where the number sits among the literal text.
    int firstPlaceholder = -1;
    int intZeros = 0, fracZeros = 0, fracHashes = 0, expDigits = 0;
    bool thousands = false, point = false, scientific = false, expPlus = false;
    QString prefix, suffix;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (firstPlaceholder < 0 ? prefix : suffix) += c;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            continue;
        }
        if (scientific) {
            if (c == u'0') {
                ++expDigits;
                continue;
            }
        }
        // E+ or E- counts as scientific only after a digit placeholder; the zeros after it set the
        // exponent's minimum width.
        if (!scientific && (c == u'E' || c == u'e') && i + 1 < section.size()
            && (section.at(i + 1) == u'+' || section.at(i + 1) == u'-') && firstPlaceholder >= 0) {
            scientific = true;
            expPlus = section.at(i + 1) == u'+';
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            if (!point)
                intZeros += c == u'0' ? 1 : 0;
            else if (c == u'0')
                fracZeros += 1 + fracHashes, fracHashes = 0;
            else
                ++fracHashes;
            continue;
        }
        if (c == kDecimalPoint && !point && !scientific) {
            point = true;
            if (firstPlaceholder < 0)
                firstPlaceholder = i;
            continue;
        }
        if (c == u',') {
            thousands = true;
            continue;
        }
        (firstPlaceholder < 0 ? prefix : suffix) += c;
    }
    if (firstPlaceholder < 0)
        return prefix; // no digits at all: the literal text
    const int maxDecimals = fracZeros + fracHashes;

    // The sign is left to the caller, so the negative section prints the magnitude with its own
    // literals: -3 with "0.00;(0.00)" gives "(3.00)".
    double v = std::fabs(value);
    int exponent = 0;
    if (scientific && v != 0) {
        // Keeps intZeros digits before the point, e.g. 12345 with "0.00E+00": exponent 4, v
        // 1.2345, shown as "1.23E+04".
        exponent = int(std::floor(std::log10(v))) - (std::max(intZeros, 1) - 1);
        v /= std::pow(10.0, exponent);
        // Rounding may carry into a new digit.
        const double scale = std::pow(10.0, maxDecimals);
        // E.g. 9.999 with "0.00E+00" rounds to 10.00, so v becomes 0.9999 and the exponent 1,
        // giving "1.00E+01".
        if (std::round(v * scale) / scale >= std::pow(10.0, std::max(intZeros, 1))) {
            v /= 10;
            ++exponent;
        }
    }
    QString number = QString::number(v, 'f', maxDecimals);
    QString intPart = number.section(u'.', 0, 0);
    QString fracPart = maxDecimals > 0 ? number.section(u'.', 1, 1) : QString();
    // Optional decimals drop trailing zeros: 2.5 with "0.0#" gives "2.5", not "2.50".
    while (fracPart.size() > fracZeros && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    // With no required integer digit a lone zero is dropped, so 0.5 with "#.##" gives ".5"; when
    // nothing remains at all, "0" is printed.
    if (intPart == QStringLiteral("0") && intZeros == 0)
        intPart.clear();
    while (intPart.size() < intZeros)
        intPart.prepend(u'0');
    if (thousands)
        intPart = group(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += kDecimalPoint + fracPart;
    if (out.isEmpty())
        out = QStringLiteral("0");
    if (scientific) {
        QString e = QString::number(std::abs(exponent)).rightJustified(expDigits, u'0');
        out += u'E' + QString(exponent < 0 ? QStringLiteral("-") : expPlus ? QStringLiteral("+") : QString()) + e;
    }
    return prefix + out + suffix;
}

} // namespace

QString RpFormatFloat(const QString &mask, double value)
{
    // Infinite and NaN values throw before the mask is read.
    if (!std::isfinite(value))
        throw ERpError(QStringLiteral("Nie można sformatować wartości"));
    if (mask.isEmpty())
        return RpFloatToText(value);
    const QStringList parts = sections(mask);
    // Alternate sections are used only when present and non-empty; otherwise the first section
    // handles zero and negative values too.
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return formatSection(parts[2], 0);
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return formatSection(parts[1], value);
    QString text = formatSection(parts[0], value);
    // A negative value that rounds to zero shows no sign.
    if (value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        text.prepend(u'-');
    return text;
}

} // namespace brym

QString RpFloatToText(double v)
{
    QString s = QString::number(v, 'g', 15);
    // E.g. "1.5e+20" becomes "1.5E20" and "1e-05" becomes "1E-5".
    const int e = s.indexOf(u'e');
    if (e < 0)
        return s;
    // Exponent as "E" followed by its sign only when negative and no leading zeros.
    QString mantissa = s.left(e);
    QString exponent = s.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    if (exponent.startsWith(u'+') || negative)
        exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0'))
        exponent.remove(0, 1);
    return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}
