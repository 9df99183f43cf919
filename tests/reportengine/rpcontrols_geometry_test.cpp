// Text breaking and placement, value texts, shape and image placement and the rotated
// caption's geometry of the report's printable controls, computed without a report.

#include "platform/ProgramFormats.h"
#include "reportengine/metafile/MeasuringDevice.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/controls/RpAngledGeometry.h"
#include "reportengine/controls/RpShapeGeometry.h"
#include "reportengine/controls/RpTextFormat.h"
#include "support/QtApplication.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace brym;

// Every character 10 units wide.
const RpTextMeasure kFixed = [](const QString &s) { return 10.0 * s.size(); };

// Joins lines with '|' inside brackets, so an empty list and a single empty line both show as
// "[]".
QString show(const QStringList &lines)
{
    return u'[' + lines.join(QStringLiteral("|")) + u']';
}

// A band that may grow by room more units on this page.
RpGrowRequest growWithin(int &room)
{
    // The callback grants a growth only while it fits the remaining room, then subtracts it. Room
    // is captured by reference, so it must outlive the callback, and the test can refill it
    // between runs.
    return [&room](int h) {
        if (h > room)
            return false;
        room -= h;
        return true;
    };
}

TEST(RpTextFormat, Formatter)
{
    struct Case {
        const char *name;
        QString text;
        double width;
        bool autoSize, wordWrap;
        const char *expected;
    } cases[] = {
        // "one two " is 80 wide and fits; "three" goes to the next line.
        {"wraps after the blank", "one two three", 80, false, true, "[one two |three]"},
        {"exact width fits", "ab cd", 50, false, true, "[ab cd]"},
        {"hyphen ends a word", "dobrze-zle", 70, false, true, "[dobrze-|zle]"},
        {"word wider than the control alone", "abcdefghij", 40, false, true, "[abcd]"},
        {"word wider after a line", "ab abcdefghij cd", 40, false, true, "[ab |abcd|cd]"},
        {"word wider than the control, no wrap", "abcdefghij klm", 40, false, false, "[abcd]"},
        {"no wrap keeps the first line only", "one two three four", 80, false, false,
         "[one two ]"},
        {"no wrap: each paragraph's first line",
         "one two three\rfour five six seven", 80, false, false, "[one two |four ]"},
        {"no wrap, a word fitting after an overflow is not printed", "aaaa bbbbbbb c", 60,
         false, false, "[aaaa ]"},
        {"carriage return starts a line", "one\rtwo", 100, false, true, "[one|two]"},
        {"line feed removed, words joined", "one\ntwo", 100, false, true, "[onetwo]"},
        {"CR LF is one line break", "one\r\ntwo", 100, false, true, "[one|two]"},
        {"empty paragraph kept", "a\r\rb", 100, false, true, "[a||b]"},
        {"empty text is one empty line", "", 100, false, true, "[]"},
        {"auto size does not wrap", "one two three\rfour", 30, true, true,
         "[one two three|four]"},
        {"zero width drops what does not fit", "ab cd", 0, false, true, "[]"},
    };
    // With kFixed each character is 10 wide. In "ab abcdefghij cd" at width 40, "ab " takes a
    // line, the long word gets a line of its own cut to "abcd" (4 × 10 = 40) with the rest
    // dropped, and "cd" follows. Without word wrap only each paragraph's first line survives.
    for (const Case &c : cases) {
        // Fields in order: width, autoSize, wordWrap.
        const RpLineBreaking breaking{c.width, c.autoSize, c.wordWrap};
        EXPECT_EQ(show(RpFormatText(c.text, breaking, kFixed)), QString::fromUtf8(c.expected))
            << c.name;
    }

    // A memo's lines: each broken on its own; auto size copies them unchanged.
    const QStringList memo{"one two three", "x\ry"};
    // Each memo line is broken on its own, so the carriage return inside "x\ry" splits it as well.
    EXPECT_EQ(show(RpFormatLines(memo, {80, false, true}, kFixed)), "[one two |three|x|y]");
    // With auto size the lines come back as given, the carriage return still inside.
    EXPECT_EQ(show(RpFormatLines(memo, {80, true, true}, kFixed)), "[one two three|x\ry]");
    // RpFormatText drops a lone line feed, but RpSplitMemoText breaks on CR LF, LF and CR alike. A
    // trailing break adds no empty last line, while two breaks in a row keep an empty line between
    // them.
    EXPECT_EQ(show(RpSplitMemoText("a\r\nb\nc\rd\r\n")), "[a|b|c|d]");
    EXPECT_EQ(show(RpSplitMemoText("a\n\nb")), "[a||b]");
}

TEST(RpTextFormat, AutoSizeAndAlignment)
{
    // The widest line measures 60, and 63 is expected with 3 as the third argument; 10.2 must give
    // 11, so a fractional width is rounded up.
    EXPECT_EQ(RpAutoSizeWidth({"abc", "abcdef", ""}, kFixed, 3, 0), 63);
    EXPECT_EQ(RpAutoSizeWidth({"abc"}, [](const QString &) { return 10.2; }, 0, 0), 11);
    // A height under one 40-unit line becomes 41, one unit more than the line; a taller height is
    // kept.
    EXPECT_EQ(RpMinimumTextHeight(10, 40), 41);
    EXPECT_EQ(RpMinimumTextHeight(100, 40), 100);

    struct Case {
        RpHorzAlign align;
        bool rtl;
        int expectedLeft;        // after the width went from 100 to 60 at left 200
        RpTextAnchor start;      // box at 200, width 100, frame pen 4, width change 40
    } cases[] = {
        {RpHorzAlign::Left, false, 200, {204, rpTextLeft}},
        {RpHorzAlign::Right, false, 240, {264, rpTextRight}},
        {RpHorzAlign::Center, false, 220, {234, rpTextCenter}},
        {RpHorzAlign::Left, true, 240, {264, rpTextRight | rpTextRtlReading}},
        {RpHorzAlign::Right, true, 200, {204, rpTextLeft | rpTextRtlReading}},
    };
    // Each start x is 200 plus the pen of 4, plus 0, half of 100 − 40, or all of it: 204, 234,
    // 264. Right to left swaps left and right and adds rpTextRtlReading. The auto-size left keeps
    // the left edge, centre or right edge of the 100-wide box at width 60: 200, 220, 240.
    for (const Case &c : cases) {
        EXPECT_EQ(RpAutoSizeLeft(c.align, c.rtl, 200, 100, 60), c.expectedLeft);
        const RpTextAnchor a = RpTextStart(c.align, c.rtl, 200, 100, 4, 40);
        EXPECT_EQ(a.x, c.start.x) << int(c.align) << c.rtl;
        EXPECT_EQ(a.flags, c.start.flags) << int(c.align) << c.rtl;
    }
}

TEST(RpTextFormat, LinesRunIntoTheControlAndStretch)
{
    // From 100 to 230 leaves 130, room for three lines of 40; from 100 to 130 leaves 30, less than
    // one line.
    EXPECT_EQ(RpLinesThatFit(100, 230, 40), 3);
    EXPECT_EQ(RpLinesThatFit(100, 130, 40), 0);
    EXPECT_EQ(RpTextHeight(5, 40), 200);

    // Five lines of 40 in a control 100 high from y 0.
    const auto ys = [](const RpLineRun &r) {
        QString out;
        for (const RpPrintedLine &l : r.lines)
            out += QStringLiteral("%1@%2 ").arg(l.line).arg(l.y);
        return out.trimmed();
    };
    // Lines at 0 and 40 end by 80; a third at 80 would end at 120, past the control's 100. Without
    // stretching the run ends finished, its bottom at the control's.
    const RpLineRun clipped = RpRunLines(0, 5, 0, 100, 40, false, {});
    EXPECT_EQ(ys(clipped), "0@0 1@40");
    EXPECT_TRUE(clipped.finished);   // no stretching: the rest is not printed, ever
    EXPECT_EQ(clipped.bottom, 100);

    int room = 40;  // the band may grow by one more line on this page
    const RpGrowRequest grow = growWithin(room);
    // The third line needs the box to reach 120, a request of 40 that the room grants, so the
    // bottom becomes 140. The fourth would need another 40 with no room left, so the run stops
    // with nextLine 3.
    const RpLineRun first = RpRunLines(0, 5, 0, 100, 40, true, grow);
    EXPECT_EQ(ys(first), "0@0 1@40 2@80");
    EXPECT_FALSE(first.finished);
    EXPECT_EQ(first.nextLine, 3);
    EXPECT_EQ(first.grown, 40);
    EXPECT_EQ(first.bottom, 140);

    // Next page: the rest from the top of the band.
    room = 1000;
    const RpLineRun rest = RpRunLines(first.nextLine, 5, 0, 100, 40, true, grow);
    // On the fresh page both remaining lines fit the unstretched 100, so nothing is requested and
    // grown stays 0.
    EXPECT_EQ(ys(rest), "3@0 4@40");
    EXPECT_TRUE(rest.finished);
    EXPECT_EQ(rest.grown, 0);

    // A control lower than one line on a fresh page still prints a line and moves on.
    const RpLineRun stuck = RpRunLines(0, 2, 0, 30, 40, true, [](int) { return false; });
    EXPECT_TRUE(stuck.lines.empty());
    const RpLineRun forced = RpRunLines(0, 2, 0, 30, 40, true, [](int) { return false; }, true);
    EXPECT_EQ(ys(forced), "0@0");
    EXPECT_EQ(forced.nextLine, 1);
}

TEST(RpTextFormat, PrintsLinesIntoThePage)
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas canvas(page);
    RpTextBox box;
    box.box = QRect(100, 1000, 300, 100);
    box.align = RpHorzAlign::Right;
    box.frameLeft = 5;
    box.frameTop = 5;
    box.lineHeight = 40;
    box.autoStretch = true;
    box.fill.color = Qt::yellow;
    int room = 40;
    const RpGrowRequest grow = growWithin(room);
    const QStringList lines{"one", "two", "three", "four"};
    // Text starts at the frame's top, 1005. Two lines end at 1085, within the 1100 bottom. The
    // third, from 1085, grows the box by 40 to 1140, and "four" would need 1165, so it waits.
    const RpLineRun run = RpPrintTextLines(canvas, box, lines, 0, grow);
    EXPECT_EQ(run.nextLine, 3);
    EXPECT_FALSE(run.finished);

    QString texts;
    for (const TRpMetaText &t : page.Texts())
        texts += QStringLiteral("%1@%2,%3 ").arg(t.text).arg(t.pos.x()).arg(t.pos.y());
    // Right alignment puts each x at the box's right edge, 400, plus the left frame of 5.
    EXPECT_EQ(texts.trimmed(), "one@405,1005 two@405,1045 three@405,1085");
    for (const TRpMetaText &t : page.Texts())
        EXPECT_EQ(t.flags & rpTextHorzMask, rpTextRight);
    std::vector<QRect> fills;
    for (const TRpMetaRecord &r : page.Records())
        if (r.op == TRpMetaOp::FillRect)
            fills.push_back(r.rect);
    // The box is filled first, then the 40-unit strip it grew by, from 1100 to 1140.
    const std::vector<QRect> expectedFills{QRect(100, 1000, 300, 100), QRect(100, 1100, 300, 40)};
    EXPECT_EQ(fills, expectedFills);

    // Transparent: nothing filled; forced onto a box too low for a line: clipped to the box.
    TRpMetafile low(2100, 2970);
    TRpMetafileCanvas lowCanvas(low);
    box.transparent = true;
    box.box = QRect(100, 1000, 300, 20);
    // No grow callback and a box 20 high: the forced line is flagged clipped, and, being
    // transparent, nothing is filled.
    const RpLineRun forced = RpPrintTextLines(lowCanvas, box, lines, 0, {}, true);
    EXPECT_EQ(forced.nextLine, 1);
    ASSERT_EQ(low.Texts().size(), 1u);
    EXPECT_TRUE(low.Texts()[0].flags & rpTextClipped);
    for (const TRpMetaRecord &r : low.Records())
        EXPECT_NE(r.op, TRpMetaOp::FillRect);
}

TEST(RpTextFormat, ValueTexts)
{
    struct Case {
        RpFieldKind kind;
        QVariant value;
        QString display, mask;
        const char *expected;
    } cases[] = {
        {RpFieldKind::Integer, 3, "3", "0.00", "3.00"},
        {RpFieldKind::Float, 1234.5, "1234.5", "#,##0.00", "1 234.50"},
        {RpFieldKind::Float, 2.5, "2.5", "", "2.5"},
        {RpFieldKind::String, "12", "12", "0.00", "12"},
        // A mask on a kind it does not apply to prints the field's display text.
        {RpFieldKind::Boolean, true, "Tak", "0.00", "Tak"},
        {RpFieldKind::Unknown, QVariant(qint64(1) << 40), "1099511627776", "0.00",
         "1099511627776"},
        {RpFieldKind::Integer, QVariant(), "", "0.00", ""},
        {RpFieldKind::Float, 2.0, "2", "'x", ""},   // a mask that fails
        {RpFieldKind::Date, QDate(2024, 3, 7), "2024-03-07", "dd/mm/yyyy", "07-03-2024"},
        {RpFieldKind::DateTime, QDateTime(QDate(2024, 3, 7), QTime(9, 5, 2)), "",
         "yy mmm d, h:nn:ss", "24 mar 7, 9:05:02"},
        {RpFieldKind::Time, QTime(14, 30), "14:30:00", "hh:mm", "14:30"},
    };
    // The expected texts show a numeric mask applied only to numeric kinds, and empty text for a
    // null value or a failing mask. In date masks '/' prints as '-', mm is the month in a date but
    // minutes after hh, and nn is minutes.
    for (const Case &c : cases)
        EXPECT_EQ(RpFieldText(c.kind, c.value, c.display, c.mask), QString::fromUtf8(c.expected))
            << c.mask.toStdString() << " " << c.display.toStdString();

    struct ExprCase {
        TRpEvResult value;
        QString mask;
        const char *expected;
    } exprCases[] = {
        {TRpEvResult::Integer(3), "0.00", "3.00"},
        {TRpEvResult::Integer(42), "", "42"},
        {TRpEvResult::Float(1.25), "0.0", "1.3"},
        {TRpEvResult::Float(1234.5), "Razem: %m", "Razem: 1 234,50 zł"},
        {TRpEvResult::Float(-2), "%m (100%%)", "-2,00 zł (100%)"},
        {TRpEvResult::String("abc"), "0.00", "abc"},
        {TRpEvResult::Error("Division by zero"), "", "Division by zero"},
        {TRpEvResult::Bool(true), "", "True"},
        {TRpEvResult::Bool(false), "", "False"},
    };
    // Numbers take the mask, so 1.25 with "0.0" gives 1.3, the half rounded up. In the expected
    // texts %m inserts a money amount and %% a single percent sign. Strings ignore the mask,
    // errors print their message and booleans print True or False.
    for (const ExprCase &c : exprCases)
        EXPECT_EQ(RpExprText(c.value, c.mask), QString::fromUtf8(c.expected))
            << c.mask.toStdString();
    // Only that NaN under a mask yields some text is checked, not which text.
    EXPECT_FALSE(RpExprText(TRpEvResult::Float(std::nan("")), "0").isEmpty());
}

TEST(RpTextFormat, SystemData)
{
    RpSysDataValues v;
    v.now = QDateTime(QDate(2024, 3, 7), QTime(14, 30, 15));
    v.pageNumber = 3;
    v.reportTitle = "Rejestr";
    v.recordCount = 17;
    v.detailNo = 3;
    // The expected date comes from ProgramFormats, so the check holds whatever date format the
    // program uses.
    const QString date = ProgramFormats::formatDate(v.now.date());
    EXPECT_EQ(RpSysDataText(rpsPageNumber, "Strona ", v), "Strona 3");
    EXPECT_EQ(RpSysDataText(rpsDetailNo, "Nr ", v), "Nr 3");
    EXPECT_EQ(RpSysDataText(rpsReportTitle, "", v), "Rejestr");
    // With the dataset inactive the detail count reads 1; once active it is the record count, 17.
    EXPECT_EQ(RpSysDataText(rpsDetailCount, "", v), "1");   // dataset not active
    v.dataSetActive = true;
    EXPECT_EQ(RpSysDataText(rpsDetailCount, "", v), "17");
    EXPECT_EQ(RpSysDataText(rpsTime, "", v), "14:30");
    EXPECT_EQ(RpSysDataText(rpsDate, "", v), date);
    EXPECT_EQ(RpSysDataText(rpsDateTime, "", v), date + " 14:30:15");
    v.now.setTime(QTime(0, 0));
    // At midnight the time part is left off the date-time text.
    EXPECT_EQ(RpSysDataText(rpsDateTime, "", v), date);
}

TEST(RpTextFormat, ReferenceDeviceMeasures)
{
    // Measuring with fonts needs the application object, made here if not yet present.
    brym::test::ensureApplication();
    TRpMetaFont font;
    const RpTextMeasure measure = RpDeviceMeasure(font);
    EXPECT_DOUBLE_EQ(measure("Kowalski"), MeasuringDevice::textWidth(font, "Kowalski"));
    EXPECT_GT(measure("WWW"), measure("W"));
    // 10 points is about 35 native units high.
    EXPECT_GT(RpLineHeight(font), 25);
    EXPECT_LT(RpLineHeight(font), 60);
    // Giving exactly the width of "Jan Kowalski " lets both words fit, as an exact width does with
    // kFixed, so only "Nowak" wraps.
    const QStringList lines = RpFormatText("Jan Kowalski Nowak", {measure("Jan Kowalski "), false, true},
                                           measure);
    EXPECT_EQ(show(lines), "[Jan Kowalski |Nowak]");
}

TEST(RpShapeGeometry, Figures)
{
    using F = RpShapeFigure;
    const QRect box(100, 200, 60, 10);
    const auto line = [](int x1, int y1, int x2, int y2) {
        return F{F::Line, {}, {x1, y1}, {x2, y2}, {}};
    };
    struct Case {
        TRpShapeType shape;
        double roundFactor;
        std::vector<F> expected;
    } cases[] = {
        {rpsRectangle, 0, {F{F::Rectangle, box, {}, {}, {}}}},
        {rpsCircle, 0, {F{F::Ellipse, box, {}, {}, {}}}},
        {rpsHorLine, 0, {line(100, 205, 160, 205)}},   // 10 high: 5 below the top
        {rpsVertLine, 0, {line(130, 200, 130, 210)}},
        {rpsTopAndBottom, 0, {line(100, 200, 160, 200), line(100, 210, 160, 210)}},
        {rpsRightAndLeft, 0, {line(100, 200, 100, 210), line(160, 200, 160, 210)}},
        {rpsRoundRect, 0, {F{F::RoundRect, box, {}, {}, {0, 0}}}},
        {rpsRoundRect, 0.25, {F{F::RoundRect, box, {}, {}, {15, 15}}}},
        {rpsRoundRect, 0.11, {F{F::RoundRect, box, {}, {}, {6, 6}}}},   // truncated
        {rpsRoundRect, -1, {F{F::RoundRect, box, {}, {}, {0, 0}}}},
    };
    // The lines sit mid-box in the 60 × 10 box: y 205 for the horizontal, x 130 for the vertical.
    // The round factor is taken of the width for both radii: 0.25 × 60 = 15, 0.11 × 60 = 6.6
    // truncated to 6, and a negative factor gives 0.
    for (const Case &c : cases)
        EXPECT_EQ(RpShapeFigures(c.shape, box, c.roundFactor), c.expected)
            << int(c.shape) << " " << c.roundFactor;

    // The first two arguments shift the box: x 50 + 50 = 100, and y −800 + 1000 = 200.
    EXPECT_EQ(RpPrintableBox(50, 1000, QRect(50, -800, 60, 10)), box);

    const TRpMetaPen hair = RpShapePen(Qt::red, Qt::SolidLine, 0);
    // A width of 0 gives a cosmetic hairline.
    EXPECT_TRUE(hair.cosmetic);
    const TRpMetaPen thick = RpShapePen(Qt::red, Qt::DashLine, 3);
    EXPECT_FALSE(thick.cosmetic);
    // Pixels convert at 254 native units per 96: 3 × 254 / 96 = 7.94, rounded to 8.
    EXPECT_EQ(thick.width, 8);   // 3 px at 96 dpi = 7.9 native units
    EXPECT_EQ(thick.style, Qt::DashLine);
}

TEST(RpShapeGeometry, ImagePlacement)
{
    const QRect box(1000, 2000, 400, 200);
    struct Case {
        const char *name;
        QSize natural;
        bool stretch, center;
        RpImagePlacement expected;
    } cases[] = {
        {"stretched over the box", {100, 50}, true, false, {box, false}},
        {"natural size at the top left", {100, 50}, false, false, {QRect(1000, 2000, 100, 50), true}},
        {"centred", {100, 50}, false, true, {QRect(1150, 2075, 100, 50), true}},
        {"larger than the box, clipped", {800, 500}, false, false, {QRect(1000, 2000, 800, 500), true}},
        {"larger and centred", {800, 500}, false, true, {QRect(800, 1850, 800, 500), true}},
    };
    // Centring puts the image's centre on the box's, negative offsets included: 1000 + (400 − 100)
    // / 2 = 1150, and 1000 + (400 − 800) / 2 = 800. In these cases the flag is false only for the
    // stretched image.
    for (const Case &c : cases)
        EXPECT_EQ(RpPlaceImage(box, c.natural, c.stretch, c.center), c.expected) << c.name;

    // 96 × 48 pixels at 254 units per 96 are 254 × 127.
    EXPECT_EQ(RpPictureNativeSize(QSize(96, 48)), QSize(254, 127));
    EXPECT_EQ(RpImageAutoSize(QSize(254, 127)), QSize(254, 127));
    // A zero or invalid size gives no auto size.
    EXPECT_FALSE(RpImageAutoSize(QSize(0, 127)).has_value());
    EXPECT_FALSE(RpImageAutoSize(QSize()).has_value());
    // With the flag set, 300 × 300 against 300 × 200 counts as opaque, while 300 × 100 does not;
    // without the flag not even 900 × 900 does.
    EXPECT_TRUE(RpImageOpaque(true, QSize(300, 300), QSize(300, 200)));
    EXPECT_FALSE(RpImageOpaque(true, QSize(300, 100), QSize(300, 200)));
    EXPECT_FALSE(RpImageOpaque(false, QSize(900, 900), QSize(300, 200)));
}

TEST(RpShapeGeometry, RecordsIntoThePage)
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas canvas(page);
    RpDrawShape(canvas, rpsTopAndBottom, QRect(100, 100, 500, 40), 0,
                RpShapePen(Qt::black, Qt::SolidLine, 1), TRpMetaBrush{});
    QImage picture(192, 96, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    RpDrawImage(canvas, QRect(100, 300, 200, 100), picture, false, false);

    std::vector<TRpMetaOp> ops;
    for (const TRpMetaRecord &r : page.Records())
        if (r.op != TRpMetaOp::Pen && r.op != TRpMetaOp::Brush)
            ops.push_back(r.op);
    // Pens and brushes aside, the two shape lines come first, then the image drawn between a save
    // and a restore with a clip to its box.
    const std::vector<TRpMetaOp> expected{TRpMetaOp::Line, TRpMetaOp::Line, TRpMetaOp::Save,
                                          TRpMetaOp::ClipRect, TRpMetaOp::Image,
                                          TRpMetaOp::Restore};
    EXPECT_EQ(ops, expected);
    for (const TRpMetaRecord &r : page.Records()) {
        if (r.op == TRpMetaOp::ClipRect) {
            EXPECT_EQ(r.rect, QRect(100, 300, 200, 100));
        }
        if (r.op == TRpMetaOp::Image) {
            // The 192 × 96 picture is drawn at its natural 508 × 254 units and cut to the 200 ×
            // 100 box by the clip.
            EXPECT_EQ(r.rect, QRect(100, 300, 508, 254));   // natural size, clipped
        }
    }
    // The page survives its binary form.
    TRpMetafile copy;
    // Deserialize must report success on what Serialize wrote.
    EXPECT_TRUE(copy.Deserialize(page.Serialize()));
}

TEST(RpAngledGeometry, NormalisedAngles)
{
    const std::pair<int, int> cases[] = {{0, 0},     {45, 45},   {359, 359}, {360, 0},
                                         {450, 90},  {-90, 270}, {-1, 359},  {-360, 0},
                                         {-450, 270}, {725, 5}};
    // Angles fold into 0 to 359: −450 gives 270, and 725 gives 5.
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RpNormalizeAngle(in), out) << in;
    // A negative angle lays out as its normalised one.
    const QRect control(0, 0, 200, 200);
    const RpAngledGeometry neg = RpAngledLayout({100, 20}, -30, asTextLeft, false, control);
    const RpAngledGeometry pos = RpAngledLayout({100, 20}, 330, asTextLeft, false, control);
    EXPECT_EQ(neg.angle, 330);
    EXPECT_EQ(neg.bounds, pos.bounds);
    EXPECT_EQ(neg.origin, pos.origin);
}

TEST(RpAngledGeometry, AnglesByAnchors)
{
    // Caption 100 × 20 in a control at (1000, 500) of 300 × 200.
    const QSize text(100, 20);
    const QRect control(1000, 500, 300, 200);
    struct Case {
        int angle;
        QSize bounds;
        // origin is relative to the control. autoTopLeft is absolute: the place of the box fitted
        // to the text, for example (1000, 680) at 0° when left anchored, that is 500 + 200 − 20.
        QPoint origin[4];       // fixed size, by anchor asNone, asTextLeft, asTextCenter, asTextRight
        QPoint autoPos[4];
    } cases[] = {
        {0, {100, 20},
         {{0, 0}, {0, 180}, {100, 90}, {200, 0}},
         {{1000, 500}, {1000, 680}, {1100, 590}, {1200, 500}}},
        {90, {20, 100},
         {{0, 100}, {280, 200}, {140, 150}, {0, 100}},
         {{1000, 500}, {1280, 600}, {1140, 550}, {1000, 500}}},
        {180, {100, 20},
         {{100, 20}, {300, 20}, {200, 110}, {100, 200}},
         {{1000, 500}, {1200, 500}, {1100, 590}, {1000, 680}}},
        {270, {20, 100},
         {{20, 0}, {20, 0}, {160, 50}, {300, 100}},
         {{1000, 500}, {1000, 500}, {1140, 550}, {1280, 600}}},
        // 30°: p1 = 87, p2 = 50, p3 = 10, p4 = 17.
        {30, {97, 67},
         {{0, 50}, {0, 183}, {102, 116}, {203, 50}},
         {{1000, 500}, {1000, 633}, {1102, 566}, {1203, 500}}},
        // 120°: p1 = 50, p2 = 87, p3 = 17, p4 = 10.
        {120, {67, 97},
         {{50, 97}, {283, 200}, {166, 149}, {50, 97}},
         {{1000, 500}, {1233, 603}, {1116, 552}, {1000, 500}}},
    };
    // At 0°, asTextLeft puts the text bottom left (180 = 200 − 20), asTextCenter in the middle
    // ((300 − 100) / 2 = 100, (200 − 20) / 2 = 90), and asTextRight top right (200 = 300 − 100).
    // At 30° the bounds are 87 + 10 by 50 + 17, from 100·cos 30° + 20·sin 30° by 100·sin 30° +
    // 20·cos 30°.
    const TAnchorStyle anchors[] = {asNone, asTextLeft, asTextCenter, asTextRight};
    for (const Case &c : cases) {
        for (int i = 0; i < 4; ++i) {
            const RpAngledGeometry fixed = RpAngledLayout(text, c.angle, anchors[i], false, control);
            EXPECT_EQ(fixed.bounds, c.bounds) << c.angle;
            EXPECT_EQ(fixed.origin, c.origin[i]) << c.angle << " anchor " << i;
            EXPECT_EQ(fixed.autoTopLeft, c.autoPos[i]) << c.angle << " anchor " << i;
            // Sized automatically, the origin is that of the box fitted to the text.
            const RpAngledGeometry sized = RpAngledLayout(text, c.angle, anchors[i], true, control);
            // Sized automatically, every anchor gives the fixed-size origin of asNone.
            EXPECT_EQ(sized.origin, RpAngledLayout(text, c.angle, asNone, false, control).origin);
            // And the rotated text then lies in that box.
            const QRect fitted(QPoint(0, 0), sized.bounds);
            // One unit of slack allows for rounding of the rotated corners.
            EXPECT_TRUE(fitted.adjusted(-1, -1, 1, 1)
                            .contains(RpRotatedTextBounds(sized.origin, text, c.angle)))
                << c.angle;
        }
    }
}

TEST(RpAngledGeometry, CentredTextStaysCentredAtEveryAngle)
{
    const QSize text(100, 20);
    const QRect control(0, 0, 300, 200);
    // Checked every 15° round the circle; the covered centre must stay within 2 units of (150,
    // 100).
    for (int angle = 0; angle < 360; angle += 15) {
        const RpAngledGeometry g = RpAngledLayout(text, angle, asTextCenter, false, control);
        const QRect covered = RpRotatedTextBounds(g.origin, text, angle);
        EXPECT_NEAR(covered.center().x(), control.center().x(), 2) << angle;
        EXPECT_NEAR(covered.center().y(), control.center().y(), 2) << angle;
    }
}

TEST(RpAngledGeometry, FontThatCannotBeRotated)
{
    struct Case {
        TTrueTypeAlert alert;
        bool outline, parentOutline;
        bool useParent;
        const char *family;
        const char *message;
    } cases[] = {
        {ttaNone, false, true, false, "Fixed", ""},
        {ttaAbort, true, true, false, "Fixed", ""},
        {ttaMessage, false, true, false, "Fixed",
         "Font selected is not a TrueType Font and can't be rotated"},
        {ttaAbort, false, true, true, "Serif", ""},
        {ttaAbort, false, false, false, "Arial", ""},
        {ttaAbortMessage, false, true, true, "Serif",
         "Font selected is not a TrueType Font. 'Serif' was assigned"},
        {ttaAbortMessage, false, false, false, "Arial",
         "Font selected is not a TrueType Font. 'Arial' was assigned"},
    };
    // ttaNone, and any alert with an outline font, keep the font silently, and ttaMessage keeps it
    // but reports. ttaAbort takes the parent's family when the parent font is an outline one,
    // otherwise a fixed fallback family. ttaAbortMessage does the same and names the family
    // assigned.
    for (const Case &c : cases) {
        const RpTrueTypeDecision d = RpCheckTrueType(c.alert, "Fixed", c.outline, c.parentOutline,
                                                     "Serif");
        EXPECT_EQ(d.useParentFont, c.useParent) << int(c.alert);
        EXPECT_EQ(d.family, c.family) << int(c.alert);
        EXPECT_EQ(d.message, c.message) << int(c.alert);
    }
}

TEST(RpAngledGeometry, RecordsRotatedCaption)
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas canvas(page);
    TRpMetaFont font;
    // −90 is laid out as 270.
    RpDrawAngledText(canvas, QRect(100, 100, 300, 200), "Nazwisko", font, -90, asNone, false,
                     QSize(100, 20), false, TRpMetaBrush{});
    const std::vector<TRpMetaText> texts = page.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Nazwisko");
    // Escapement is in tenths of a degree.
    EXPECT_EQ(texts[0].font.escapement, 2700);
    // The 20-unit text height H is added to the control's corner: (100 + 20, 100).
    EXPECT_EQ(texts[0].pos, QPoint(120, 100));   // 270°: origin (H, 0)
    bool filled = false;
    for (const TRpMetaRecord &r : page.Records())
        filled = filled || (r.op == TRpMetaOp::FillRect && r.rect == QRect(100, 100, 300, 200));
    EXPECT_TRUE(filled);
}

} // namespace
