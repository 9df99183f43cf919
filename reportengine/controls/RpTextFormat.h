#pragma once
// The text work of the report's text controls, kept apart from the controls so that it is
// computed and tested without a report: breaking a text into lines for a width, placing the
// lines in the control's box (alignment, clipping, growing with the band), and the texts the
// controls print (a field or expression value through its mask, the system data). Widths
// come from an injected measurer; RpDeviceMeasure measures on the one reference device.

#include "reportengine/data/RpDataSet.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/metafile/TRpMetafile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace brym {

// Width of a text in native units (1/254 inch).
using RpTextMeasure = std::function<double(const QString &)>;

// Measurer and line height of a font on the reference measuring device.
RpTextMeasure RpDeviceMeasure(const TRpMetaFont &font);
// Height of one printed line: the height of "W", rounded to native units.
int RpLineHeight(const TRpMetaFont &font);

struct RpLineBreaking {
    double width = 0;       // available width
    bool autoSize = false;  // every paragraph one line, unbroken
    bool wordWrap = true;   // off: only the first line of each paragraph is kept
};

// A text's paragraphs: line feeds removed, cut at every carriage return.
QStringList RpParagraphs(const QString &text);
// Lines of a memo field's text: split at CR LF, LF or CR; a final line end adds no line.
QStringList RpSplitMemoText(const QString &text);

// Formatted lines of one text (the caption, a field's or an expression's value). Words run up
// to and including a blank or a hyphen and are added while the line stays within the width;
// a word wider than the width keeps only its leading characters that fit.
QStringList RpFormatText(const QString &text, const RpLineBreaking &breaking,
                         const RpTextMeasure &measure);
// Formatted lines of a memo's lines: each formatted as a text; with autoSize copied unchanged.
QStringList RpFormatLines(const QStringList &lines, const RpLineBreaking &breaking,
                          const RpTextMeasure &measure);

enum class RpHorzAlign { Left, Right, Center };

// Alignment as printed: right-to-left reading swaps left and right.
RpHorzAlign RpEffectiveAlign(RpHorzAlign align, bool rightToLeft);

// Width an automatically sized control takes: its widest line, rounded up, plus the frame's
// pen width for each drawn side.
int RpAutoSizeWidth(const QStringList &lines, const RpTextMeasure &measure, int leftPen,
                    int rightPen);
// Left edge after the width changed from oldWidth to newWidth: a right-aligned control keeps
// its right edge, a centred one its centre.
int RpAutoSizeLeft(RpHorzAlign align, bool rightToLeft, int left, int oldWidth, int newWidth);
// Height of a text control: at least one line height plus 1.
int RpMinimumTextHeight(int height, int lineHeight);

// Where the lines of a text control are drawn from: the reference x and the text record's
// alignment flags (TRpTextFlag). box is the control's rectangle on the page; the text starts
// inside the frame's left pen; widthChange is how much automatic sizing changed the width at
// this print (the text keeps the right edge or the centre the control had).
struct RpTextAnchor {
    int x = 0;
    int flags = 0;
};
RpTextAnchor RpTextStart(RpHorzAlign align, bool rightToLeft, int left, int width,
                         int frameLeft, int widthChange);

// Height a text of lineCount lines needs in native units.
inline int RpTextHeight(int lineCount, int lineHeight) { return lineCount * lineHeight; }
// Number of lines, from the first, that fit between top and bottom.
int RpLinesThatFit(int top, int bottom, int lineHeight);

// Printing lines into a control: which lines go where, and whether the text is finished.
struct RpPrintedLine {
    int line = 0;           // index into the formatted lines
    int y = 0;              // top of the line
};
struct RpLineRun {
    std::vector<RpPrintedLine> lines;
    int nextLine = 0;       // first line not printed
    int bottom = 0;         // the control's bottom after the band grew
    int grown = 0;          // how much the band was asked to grow, granted
    bool finished = true;   // every line printed, or no stretching
};
// Asked to grow the band by height; true when granted.
using RpGrowRequest = std::function<bool(int height)>;
// Lines firstLine.. of lineCount printed from y down to bottom, one lineHeight each. A line
// that does not fit stops the run, unless autoStretch is on and grow grants one more line.
// With forceProgress set (a fresh page or column on which not even one line fitted) the
// first line is printed anyway, clipped by the control, so that a run always moves on.
RpLineRun RpRunLines(int firstLine, int lineCount, int y, int bottom, int lineHeight,
                     bool autoStretch, const RpGrowRequest &grow, bool forceProgress = false);

// A text control's box as it prints on a page.
struct RpTextBox {
    QRect box;                  // the control's rectangle on the page, native units
    RpHorzAlign align = RpHorzAlign::Left;
    bool rightToLeft = false;
    int frameLeft = 0;          // frame pen widths the text starts inside of
    int frameTop = 0;
    int widthChange = 0;        // automatic sizing's change of the width at this print
    int lineHeight = 0;
    bool autoStretch = false;
    bool transparent = false;
    TRpMetaBrush fill;          // the control's colour
    TRpMetaFont font;
};
// Records lines firstLine.. into the page: the box filled unless transparent, each line at
// its place, a grown part filled as the band grows. Returns the run (the next line, whether
// the text is finished, the box's new bottom).
RpLineRun RpPrintTextLines(TRpMetafileCanvas &canvas, const RpTextBox &box,
                           const QStringList &lines, int firstLine, const RpGrowRequest &grow,
                           bool forceProgress = false);

// Text a DB text prints for a field of the given kind: the display text without a mask, for a
// text field or for a kind a mask does not apply to (boolean, unknown) and for a null value;
// with a mask a number goes through RpFormatFloat and a date or time through
// RpFormatDateTime. A mask that fails gives the empty text.
QString RpFieldText(RpFieldKind kind, const QVariant &value, const QString &displayText,
                    const QString &mask);

// Text an expression control prints for a value: numbers through the mask (a float whose
// mask holds "%m" fills the mask with the value as money), a string or an error's message as
// it is, a boolean as "True" or "False". A number the mask cannot format prints the reason.
QString RpExprText(const TRpEvResult &value, const QString &mask);

// The value as money ("1 234,50 zł"), and a mask with every "%m" replaced by it ("%%" is %).
QString RpFormatMoney(double value);
QString RpFormatMoneyMask(const QString &mask, double value);

// Date and time by a mask of letters: d dd ddd dddd (day; ddddd the short date), m mm mmm
// mmmm (month, a minute right after an hour), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
// c (short date, then the time unless midnight), t (short time), tt (long time), "/" the date
// separator, ":" the time separator, quoted text as it stands.
QString RpFormatDateTime(const QString &mask, const QDateTime &value);

enum TRpSysDataType {
    rpsTime,
    rpsDate,
    rpsDateTime,
    rpsPageNumber,
    rpsReportTitle,
    rpsDetailCount,
    rpsDetailNo,
};

// What the system data is taken from at print time.
struct RpSysDataValues {
    QDateTime now;
    int pageNumber = 0;
    QString reportTitle;
    bool dataSetActive = false;  // the report's dataset
    int recordCount = 0;         // its records
    int detailNo = 0;            // the detail being printed, from 1
};

// The prefix followed by the value of the kind.
QString RpSysDataText(TRpSysDataType kind, const QString &prefix, const RpSysDataValues &values);

} // namespace brym
