/*
 * Breaks texts into lines, places those lines on a page canvas and builds the texts that field,
 * expression and system-data controls print. Formatting goes from a text to its paragraphs and
 * then to words, measured through an injected RpTextMeasure. RpRunLines decides which lines fit
 * and asks the band to grow. RpPrintTextLines fills the box, wraps the growth request so that
 * grown strips are filled too, and records each line at the anchor from RpTextStart. Masks go
 * through RpFormatFloat for numbers and RpFormatDateTime for dates; a mask error becomes empty
 * text or its message.
 */
#include "reportengine/controls/RpTextFormat.h"

#include "platform/ProgramFormats.h"
#include "reportengine/metafile/MeasuringDevice.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpFormatFloat.h"

#include <QLocale>
#include <cmath>
#include <optional>

namespace brym {

RpTextMeasure RpDeviceMeasure(const TRpMetaFont &font)
{
    // The measurer holds the shared widths object, so it stays usable after this call returns.
    std::shared_ptr<TextWidths> widths = MeasuringDevice::widths(font);
    return [widths](const QString &text) { return (*widths)(text); };
}

int RpLineHeight(const TRpMetaFont &font)
{
    return qRound(MeasuringDevice::widths(font)->height());
}

QStringList RpParagraphs(const QString &text)
{
    QString joined = text;
    // Because line feeds are dropped, CR LF and a lone CR both cut a paragraph, while a lone LF
    // joins its two sides: "a\nb" becomes the one paragraph "ab".
    joined.remove(u'\n');
    // A trailing CR gives a final empty paragraph.
    return joined.split(u'\r');
}

QStringList RpSplitMemoText(const QString &text)
{
    QStringList lines;
    QString current;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            // CR followed by LF counts as one line end; LF followed by CR counts as two, which
            // leaves an empty line between them.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    // Only a final line end adds nothing; empty lines in the middle are kept, so "a\n\nb" gives a,
    // an empty line, then b.
    if (!current.isEmpty())
        lines << current;
    return lines;
}

namespace {

// Words of a paragraph, each up to and including a blank or a hyphen.
QStringList words(const QString &paragraph)
{
    QStringList out;
    QString word;
    for (QChar c : paragraph) {
        word += c;
        // The blank or hyphen stays at the end of its word, so "well-known text" gives "well-",
        // "known " and "text".
        if (c == u' ' || c == u'-') {
            out << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

// The longest start of word that fits in width.
QString leadingThatFits(const QString &word, double width, const RpTextMeasure &measure)
{
    QString out;
    for (QChar c : word) {
        // Each growing prefix is measured; the loop stops at the first one wider than the width,
        // so the result is empty when even the first character does not fit.
        if (measure(out + c) > width)
            break;
        out += c;
    }
    return out;
}

void formatParagraph(const QString &paragraph, const RpLineBreaking &breaking,
                     const RpTextMeasure &measure, QStringList &out)
{
    // A paragraph that fits whole is its own line: one measure instead of one a word.
    if (breaking.autoSize || measure(paragraph) <= breaking.width) {
        out << paragraph;
        return;
    }
    QString line;
    // Number of lines before this paragraph, so the end can tell whether the paragraph produced
    // any.
    const qsizetype before = out.size();
    for (const QString &word : words(paragraph)) {
        // A word's trailing blank is measured with the line. With characters 10 wide and width 60,
        // "aa bb cc" gives "aa bb " (60) and then "cc".
        if (measure(line + word) <= breaking.width) {
            line += word;
            continue;
        }
        // The word does not fit on this line.
        QString piece;
        if (line.isEmpty()) {
            // Alone wider than the control: what fits of it, the rest is dropped.
            piece = leadingThatFits(word, breaking.width, measure);
            if (!piece.isEmpty())
                out << piece;
        } else {
            out << line;
            line.clear();
            // With wrapping, the word opens the next line; a word too wide even alone emits only
            // the start that fits, drops the rest and leaves the line empty for the next word.
            if (breaking.wordWrap) {
                if (measure(word) <= breaking.width) {
                    line = word;
                } else {
                    piece = leadingThatFits(word, breaking.width, measure);
                    if (!piece.isEmpty())
                        out << piece;
                }
            }
        }
        if (!breaking.wordWrap)
            return;  // without wrapping a paragraph gives its first line only
    }
    // The open line; an empty one only when the paragraph gave nothing else.
    if (!line.isEmpty() || out.size() == before)
        out << line;
}

} // namespace

QStringList RpFormatText(const QString &text, const RpLineBreaking &breaking,
                         const RpTextMeasure &measure)
{
    QStringList out;
    // Most texts are one paragraph: taken as they are, without being split.
    if (!text.contains(u'\r') && !text.contains(u'\n')) {
        formatParagraph(text, breaking, measure, out);
        return out;
    }
    for (const QString &paragraph : RpParagraphs(text))
        formatParagraph(paragraph, breaking, measure, out);
    return out;
}

QStringList RpFormatLines(const QStringList &lines, const RpLineBreaking &breaking,
                          const RpTextMeasure &measure)
{
    // With autoSize the lines come back as given, so a CR or LF inside a line is not split, unlike
    // in RpFormatText.
    if (breaking.autoSize)
        return lines;
    QStringList out;
    for (const QString &line : lines)
        out << RpFormatText(line, breaking, measure);
    return out;
}

RpHorzAlign RpEffectiveAlign(RpHorzAlign align, bool rightToLeft)
{
    if (!rightToLeft)
        return align;
    switch (align) {
    case RpHorzAlign::Left: return RpHorzAlign::Right;
    case RpHorzAlign::Right: return RpHorzAlign::Left;
    case RpHorzAlign::Center: break;
    }
    return align;
}

int RpAutoSizeWidth(const QStringList &lines, const RpTextMeasure &measure, int leftPen,
                    int rightPen)
{
    double widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, measure(line));
    // A widest line of 120.3 with pens 2 and 3 gives 121 + 5 = 126.
    return int(std::ceil(widest)) + leftPen + rightPen;
}

int RpAutoSizeLeft(RpHorzAlign align, bool rightToLeft, int left, int oldWidth, int newWidth)
{
    switch (RpEffectiveAlign(align, rightToLeft)) {
    case RpHorzAlign::Left: return left;
    // Left 100 with width 80 shrinking to 50 gives 130 when right-aligned (right edge 180 kept)
    // and 115 when centred.
    case RpHorzAlign::Right: return left + oldWidth - newWidth;
    case RpHorzAlign::Center: return left + (oldWidth - newWidth) / 2;
    }
    return left;
}

int RpMinimumTextHeight(int height, int lineHeight)
{
    // A line height of 40 makes 41 the smallest height; taller heights are kept.
    return std::max(height, lineHeight + 1);
}

RpTextAnchor RpTextStart(RpHorzAlign align, bool rightToLeft, int left, int width,
                         int frameLeft, int widthChange)
{
    RpTextAnchor anchor;
    const int x = left + frameLeft;
    switch (RpEffectiveAlign(align, rightToLeft)) {
    case RpHorzAlign::Left:
        anchor = {x, rpTextLeft};
        break;
    case RpHorzAlign::Right:
        // Subtracting widthChange anchors the text at the right edge the control had before
        // automatic sizing: width 100 after growing by 20 anchors at x + 80.
        anchor = {x + width - widthChange, rpTextRight};
        break;
    case RpHorzAlign::Center:
        // Each term is halved separately, rounding down: width 101 and change 3 give x + 50 - 1.
        anchor = {x + width / 2 - widthChange / 2, rpTextCenter};
        break;
    }
    // Right-to-left reading is flagged on top of the swapped alignment.
    if (rightToLeft)
        anchor.flags |= rpTextRtlReading;
    return anchor;
}

int RpLinesThatFit(int top, int bottom, int lineHeight)
{
    // A non-positive line height or an inverted range fits nothing, and this also keeps the
    // division from dividing by zero.
    if (lineHeight <= 0 || bottom < top)
        return 0;
    // Top 100, bottom 350 and line height 60 fit 4 lines.
    return (bottom - top) / lineHeight;
}

RpLineRun RpRunLines(int firstLine, int lineCount, int y, int bottom, int lineHeight,
                     bool autoStretch, const RpGrowRequest &grow, bool forceProgress)
{
    RpLineRun run;
    run.bottom = bottom;
    // A negative first line starts from 0.
    int line = std::max(firstLine, 0);
    for (; line < lineCount; ++line) {
        if (y + lineHeight > run.bottom) {
            // grow is asked only while stretching, once for each line that overflows, and each
            // grant moves the bottom down by exactly one line height.
            const bool granted = autoStretch && grow && grow(lineHeight);
            if (granted) {
                run.bottom += lineHeight;
                run.grown += lineHeight;
            } else if (!(forceProgress && run.lines.empty())) {
                break;
            }
        }
        run.lines.push_back({line, y});
        y += lineHeight;
    }
    run.nextLine = line;
    // Without autoStretch the run reports finished even when lines remain. With y 0, bottom 100,
    // line height 40 and three lines, lines print at 0 and 40, then 80 + 40 > 100 stops, giving
    // nextLine 2 and finished true.
    run.finished = line >= lineCount || !autoStretch;
    return run;
}

RpLineRun RpPrintTextLines(TRpMetafileCanvas &canvas, const RpTextBox &box,
                           const QStringList &lines, int firstLine, const RpGrowRequest &grow,
                           bool forceProgress)
{
    const QRect &r = box.box;
    if (!box.transparent) {
        canvas.SetBrush(box.fill);
        // The box is filled first, so the lines recorded afterwards lie on top of the fill.
        canvas.FillRect(r);
    }
    const int bottom = r.top() + r.height();
    // Running total of granted growth, so each new strip is filled directly below the previous
    // one.
    int grownSoFar = 0;
    // A granted growth extends the filled area before the line is drawn on it.
    const RpGrowRequest growAndFill = [&](int height) {
        // A refused or absent growth fills nothing and returns false to RpRunLines.
        if (!grow || !grow(height))
            return false;
        if (!box.transparent) {
            const int grownTop = bottom + grownSoFar;
            canvas.FillRect(QRect(r.left(), grownTop, r.width(), height));
        }
        grownSoFar += height;
        return true;
    };
    // Lines start below the frame's top pen; the bottom passed in is the box's bottom before any
    // growth.
    RpLineRun run = RpRunLines(firstLine, int(lines.size()), r.top() + box.frameTop, bottom,
                               box.lineHeight, box.autoStretch, growAndFill, forceProgress);
    const RpTextAnchor anchor = RpTextStart(box.align, box.rightToLeft, r.left(), r.width(),
                                            box.frameLeft, box.widthChange);
    canvas.SetFont(box.font);
    for (const RpPrintedLine &line : run.lines) {
        // Only a forced line can reach past the bottom; it is clipped to the box's height,
        // including any growth.
        if (line.y + box.lineHeight > run.bottom) {
            // Forced onto a box too low for it: shown only inside the box.
            canvas.TextRect(QRect(r.left(), r.top(), r.width(), run.bottom - r.top()), anchor.x,
                            line.y, lines.at(line.line), anchor.flags | rpTextTop);
        } else {
            canvas.TextOut(anchor.x, line.y, lines.at(line.line), anchor.flags | rpTextTop);
        }
    }
    return run;
}

QString RpFieldText(RpFieldKind kind, const QVariant &value, const QString &displayText,
                    const QString &mask)
{
    // Without a mask, or for a null value, the display text is printed as it is.
    if (mask.isEmpty() || value.isNull())
        return displayText;
    try {
        switch (kind) {
        case RpFieldKind::Integer:
        case RpFieldKind::Float:
            return RpFormatFloat(mask, value.toDouble());
        case RpFieldKind::Date:
            // A date alone is formatted at midnight; a time alone is paired with 30 December 1899,
            // so a mask that asks for a date on a time field prints that day.
            return RpFormatDateTime(mask, QDateTime(value.toDate(), QTime(0, 0)));
        case RpFieldKind::Time:
            return RpFormatDateTime(mask, QDateTime(QDate(1899, 12, 30), value.toTime()));
        case RpFieldKind::DateTime:
            return RpFormatDateTime(mask, value.toDateTime());
        case RpFieldKind::String:
        case RpFieldKind::Boolean:
        case RpFieldKind::Memo:
        case RpFieldKind::Blob:
        case RpFieldKind::Unknown:
            break;
        }
    } catch (const ERpError &) {
        // Any ERpError raised by a mask gives the empty text.
        return QString();
    }
    return displayText;
}

QString RpFormatMoney(double value)
{
    // The absolute value is formatted and the sign added afterwards, so a negative value whose
    // digits come out as "0.00" prints with no minus.
    const QString digits = RpFormatFloat(QStringLiteral("#,##0.00"), std::fabs(value));
    QString out = digits;
    out.replace(u'.', u',');
    out += QStringLiteral(" zł");
    return value < 0 && digits != QStringLiteral("0.00") ? u'-' + out : out;
}

QString RpFormatMoneyMask(const QString &mask, double value)
{
    QString out;
    for (int i = 0; i < mask.size(); ++i) {
        // A % as the last character is copied as it is; %m or %M inserts the money text, %% gives
        // one %, and any other % pair is copied unchanged.
        if (mask.at(i) == u'%' && i + 1 < mask.size()) {
            const QChar next = mask.at(i + 1);
            if (next == u'm' || next == u'M') {
                out += RpFormatMoney(value);
                ++i;
                continue;
            }
            if (next == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += mask.at(i);
    }
    return out;
}

QString RpExprText(const TRpEvResult &value, const QString &mask)
{
    try {
        switch (value.kind) {
        case rpvInteger:
            return RpFormatFloat(mask, value.intValue);
        case rpvFloat:
            // Only a float whose mask holds %m in either case goes through money formatting; an
            // integer with %m goes to RpFormatFloat.
            if (mask.contains(QStringLiteral("%m"), Qt::CaseInsensitive))
                return RpFormatMoneyMask(mask, value.floatValue);
            return RpFormatFloat(mask, value.floatValue);
        case rpvString:
        case rpvError:
            return value.text;
        case rpvBool:
            return value.boolValue ? QStringLiteral("True") : QStringLiteral("False");
        }
    } catch (const ERpError &e) {
        // A mask error prints the error's message in place of the value.
        return e.message();
    }
    // Reached only for a kind outside the switch.
    return QString();
}

namespace {

QString shortDate(const QDate &date)
{
    return ProgramFormats::formatDate(date);
}

QString shortTime(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

// Counts the run of the same letter from i, ignoring case: "ddMM" at 0 gives 2.
int runLength(const QString &mask, int i)
{
    const QChar c = mask.at(i).toLower();
    int n = 1;
    while (i + n < mask.size() && mask.at(i + n).toLower() == c)
        ++n;
    return n;
}

} // namespace

QString RpFormatDateTime(const QString &mask, const QDateTime &value)
{
    const QLocale polish(QLocale::Polish);
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    bool afterHour = false;
    for (int i = 0; i < mask.size();) {
        const QChar raw = mask.at(i);
        if (raw == u'"' || raw == u'\'') {
            // Quoted text runs to the next quote of the same kind; an unclosed quote throws
            // ERpError.
            const int end = mask.indexOf(raw, i + 1);
            if (end < 0)
                throw ERpError(QStringLiteral("Niezamknięty cudzysłów w masce"));
            out += mask.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar c = raw.toLower();
        const int n = runLength(mask, i);
        // Each case sets used to how many letters of the run it consumes, and the rest of a long
        // run is handled on the next pass: "ddddddd" gives the short date, then "dd".
        int used = n;
        switch (c.unicode()) {
        case 'd':
            used = std::min(n, 5);
            if (used == 1) out += QString::number(date.day());
            else if (used == 2) out += QStringLiteral("%1").arg(date.day(), 2, 10, QChar(u'0'));
            else if (used == 3) out += polish.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (used == 4) out += polish.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else out += shortDate(date);
            break;
        case 'm':
            used = std::min(n, 4);
            // An m right after an hour means minutes. In "hh:mm" the flag survives the colon,
            // since only letters reset it; "mmm" after an hour still prints a month name.
            if (afterHour && used <= 2) {
                out += used == 1 ? QString::number(time.minute())
                                 : QStringLiteral("%1").arg(time.minute(), 2, 10, QChar(u'0'));
            } else if (used == 1) {
                out += QString::number(date.month());
            } else if (used == 2) {
                out += QStringLiteral("%1").arg(date.month(), 2, 10, QChar(u'0'));
            } else {
                out += polish.monthName(date.month(), used == 3 ? QLocale::ShortFormat
                                                                : QLocale::LongFormat);
            }
            break;
        case 'y':
            // Four or more y consume 4 letters, otherwise up to 2; a single y still prints two
            // digits, so 2024 gives "24", and "yyy" gives "2424".
            used = n >= 4 ? 4 : 2;
            used = std::min(used, n);
            out += used >= 4 ? QStringLiteral("%1").arg(date.year(), 4, 10, QChar(u'0'))
                             : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0'));
            break;
        case 'h':
        case 'n':
        case 's': {
            used = std::min(n, 2);
            const int v = c == u'h' ? time.hour() : c == u'n' ? time.minute() : time.second();
            out += used == 1 ? QString::number(v) : QStringLiteral("%1").arg(v, 2, 10, QChar(u'0'));
            break;
        }
        case 'z':
            // Three or more z consume 3 letters, otherwise only 1, so "zz" prints the unpadded
            // milliseconds twice.
            used = n >= 3 ? 3 : 1;
            out += used == 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QChar(u'0'))
                             : QString::number(time.msec());
            break;
        case 't':
            used = std::min(n, 2);
            out += used == 1 ? shortTime(time) : ProgramFormats::formatTime(time);
            break;
        case 'c':
            used = 1;
            out += shortDate(date);
            // c adds the time only when it is not exactly midnight.
            if (time != QTime(0, 0))
                out += u' ' + ProgramFormats::formatTime(time);
            break;
        case '/':
            used = 1;
            out += ProgramFormats::dateSeparator();
            break;
        default:
            used = 1;
            out += raw;
            break;
        }
        // Only letters update afterHour; separators and quoted text leave it as it was.
        if (c.isLetter())
            afterHour = c == u'h';
        i += used;
    }
    return out;
}

QString RpSysDataText(TRpSysDataType kind, const QString &prefix, const RpSysDataValues &values)
{
    switch (kind) {
    case rpsTime:
        // The date kind drops the time, so "c" prints the date alone, while date-time keeps it
        // unless it is midnight.
        return prefix + RpFormatDateTime(QStringLiteral("t"), values.now);
    case rpsDate:
        return prefix + RpFormatDateTime(QStringLiteral("c"), QDateTime(values.now.date(), QTime(0, 0)));
    case rpsDateTime:
        return prefix + RpFormatDateTime(QStringLiteral("c"), values.now);
    case rpsPageNumber:
        return prefix + QString::number(values.pageNumber);
    case rpsReportTitle:
        return prefix + values.reportTitle;
    case rpsDetailCount:
        // Without an active dataset the detail count prints 1.
        return prefix + QString::number(values.dataSetActive ? values.recordCount : 1);
    case rpsDetailNo:
        return prefix + QString::number(values.detailNo);
    }
    return prefix;
}

} // namespace brym
