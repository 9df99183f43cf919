// The report's printable controls printed on a band into a page of the report's printer,
// the page read back as records: texts with their positions, lines, rectangles, images.

#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/controls/RpAngledLabel.h"
#include "reportengine/report/RpController.h"
#include "reportengine/controls/RpDBText.h"
#include "reportengine/controls/RpExprControl.h"
#include "reportengine/controls/RpImage.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/controls/RpMemo.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpShape.h"
#include "reportengine/controls/RpSysData.h"
#include "reportengine/controls/RpTextFormat.h"
#include "support/QtApplication.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace brym;

// Rows held in memory, for the controls that read the current record.
class MemoryDataSet : public RpDataSet {
public:
    struct Field {
        QString name;
        RpFieldKind kind;
    };
    // Each row holds one value per field, in field order.
    MemoryDataSet(const QString &name, std::vector<Field> fields,
                  std::vector<QList<QVariant>> rows)
        : m_name(name), m_fields(std::move(fields)), m_rows(std::move(rows)) {}

    QString name() const override { return m_name; }
    bool active() const override { return true; }
    int fieldCount() const override { return int(m_fields.size()); }
    QString fieldName(int i) const override { return m_fields[size_t(i)].name; }
    RpFieldKind fieldKind(int i) const override { return m_fields[size_t(i)].kind; }
    // Past the last row every field reads as a null value.
    QVariant fieldValue(int i) const override
    {
        return eof() ? QVariant() : m_rows[size_t(m_row)][i];
    }
    // Text comes from QVariant::toString, so a boolean field shows "true" or "false".
    QString fieldText(int i) const override { return fieldValue(i).toString(); }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    // prior stops at the first row.
    void prior() override { m_row = std::max(0, m_row - 1); }
    bool eof() const override { return m_row >= int(m_rows.size()); }
    int recordCount() const override { return int(m_rows.size()); }

private:
    QString m_name;
    std::vector<Field> m_fields;
    std::vector<QList<QVariant>> m_rows;
    // Starts on the first row, so fields can be read before first() is called.
    int m_row = 0;
};

// A report in native units with one detail band, in the middle of a run on its printer.
class RpControls : public ::testing::Test {
protected:
    // Controls measure their text with fonts, which needs the application object.
    static void SetUpTestSuite() { test::ensureApplication(); }
    // The band is 300 units high and the printer has begun a document with a page. Available false
    // and PosY 0 set the report up as a run in progress.
    void SetUp() override
    {
        band = report.CreateBand(rbDetail);
        band->Size()->SetNativeValue(TRpBandSize::HeightIndex, 300);
        printer.BeginDoc();
        printer.NewPage();
        report.RpPrinter = &printer;
        report.Available = false;
        report.PosY = 0;
    }
    // Components are unprepared while the printer is still attached; the document is then aborted
    // so no pages are kept.
    void TearDown() override
    {
        band->UnprepareComponents();
        report.RpPrinter = nullptr;
        report.Available = true;
        printer.AbortDoc();
    }

    // Places a control of type T on the band, its box in native units. Tests that place one per
    // case delete it at the end of the case.
    template <class T>
    T *place(int left, int top, int width, int height)
    {
        auto *control = new T(band);
        TRpPrintableSize *s = control->Size();
        s->SetNativeValue(TRpPrintableSize::LeftIndex, left);
        s->SetNativeValue(TRpPrintableSize::TopIndex, top);
        s->SetNativeValue(TRpPrintableSize::WidthIndex, width);
        s->SetNativeValue(TRpPrintableSize::HeightIndex, height);
        return control;
    }
    // Must follow placing and setting properties, and come before Print.
    void prepare() { band->PrepareComponents(&printer); }

    const TRpMetafile &page() { return printer.GetCanvas()->Metafile(); }
    std::vector<TRpMetaText> texts() { return page().Texts(); }
    QStringList textList()
    {
        QStringList out;
        for (const TRpMetaText &t : texts())
            out << t.text;
        return out;
    }
    std::vector<TRpMetaRecord> records(TRpMetaOp op)
    {
        std::vector<TRpMetaRecord> out;
        for (const TRpMetaRecord &r : page().Records())
            if (r.op == op)
                out.push_back(r);
        return out;
    }
    // Rectangles filled in color (a frame's bars).
    std::vector<QRect> filled(const QColor &color)
    {
        std::vector<QRect> out;
        QColor current;
        for (const TRpMetaRecord &r : page().Records()) {
            if (r.op == TRpMetaOp::Brush)
                current = r.brush.color;
            else if (r.op == TRpMetaOp::FillRect && current == color)
                out.push_back(r.rect);
        }
        return out;
    }
    // Clearing Expansion starts the band over on the new page, as a control continued there would
    // find it.
    void newPage()
    {
        printer.NewPage();
        report.PosY = 0;
        band->Expansion = 0;
    }

    TRpReport report{nullptr, rpUnitNative};
    TRpPrinter printer;
    TRpBand *band = nullptr;
};

TEST_F(RpControls, LabelPrintsAtItsPlaceByAlignment)
{
    struct Case {
        const char *name;
        TRpAlignment align;
        bool autoSize;
        int x;       // reference x of the text: left edge, right edge or centre of the box
        int flags;
    } cases[] = {
        {"left", rpAlignLeft, false, 300, rpTextLeft},
        {"left, sized to the text", rpAlignLeft, true, 300, rpTextLeft},
        {"right", rpAlignRight, false, 1300, rpTextRight},
        {"right, sized to the text keeps the right edge", rpAlignRight, true, 1300, rpTextRight},
        {"centre", rpAlignCenter, false, 800, rpTextCenter},
        {"centre, sized to the text keeps the centre", rpAlignCenter, true, 800, rpTextCenter},
    };
    // A box at left 100 and top 50, printed at (200, 400), has its left edge at 300, right edge at
    // 1300 and centre at 800, with y 450. With AutoSize the box narrows, but the reference point
    // stays.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer.GetCanvas()->Metafile().Clear();
        auto *label = place<TRpLabel>(100, 50, 1000, 60);
        label->SetAlignment(c.align);
        label->AutoSize = c.autoSize;
        label->SetCaption(QStringLiteral("Wykaz szkoleń"));
        prepare();
        label->Print(200, 400);
        const auto t = texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, "Wykaz szkoleń");
        EXPECT_NEAR(t[0].pos.x(), c.x, 1);
        EXPECT_EQ(t[0].pos.y(), 450);
        EXPECT_EQ(t[0].flags & rpTextHorzMask, c.flags);
        if (c.autoSize) {
            EXPECT_LT(label->NativeRect().width(), 1000);
        }
        delete label;
    }
}

TEST_F(RpControls, OnPrintReplacesTheTextForOnePrint)
{
    auto *label = place<TRpLabel>(0, 0, 1000, 60);
    label->SetCaption(QStringLiteral("Imię"));
    // OnPrint edits the text of one print only; PrintText still returns the caption.
    label->OnPrint = [](TRpCustomLabel *, QString &text) { text += QStringLiteral(" i nazwisko"); };
    prepare();
    label->Print(0, 0);
    EXPECT_EQ(textList(), QStringList{"Imię i nazwisko"});
    EXPECT_EQ(label->PrintText(), "Imię");
}

TEST_F(RpControls, WithoutWordWrapEachParagraphPrintsItsFirstLine)
{
    const RpTextMeasure measure = RpDeviceMeasure(TRpMetaFont{});
    const int lh = RpLineHeight(TRpMetaFont{});
    // The box is one unit wider than "jeden dwa " and two lines plus one high, so each paragraph
    // gives its first line.
    auto *label =
        place<TRpLabel>(0, 0, int(measure(QStringLiteral("jeden dwa "))) + 1, 2 * lh + 1);
    label->AutoSize = false;
    label->WordWrap = false;
    label->SetCaption(QStringLiteral("jeden dwa trzy\rcztery pięć sześć"));
    prepare();
    label->Print(0, 0);
    EXPECT_EQ(textList(), (QStringList{"jeden dwa ", "cztery "}));
}

// A caption prints the records a memo of the same one line prints, whether it takes the
// short way of a line that fits its box or the way of breaking, clipping and growing.
TEST_F(RpControls, CaptionPrintsAsTheSameLinesOfAMemo)
{
    const int lh = RpLineHeight(TRpMetaFont{});
    struct Case {
        const char *name;
        QString text;
        TRpAlignment alignment = rpAlignLeft;
        bool rightToLeft = false;
        bool transparent = false;
        int framePen = 0;   // left and top sides drawn this wide
        bool autoStretch = false;
    } cases[] = {
        {"left", "Kowalski Jan"},
        {"right", "Kowalski Jan", rpAlignRight},
        {"centre", "Kowalski Jan", rpAlignCenter},
        {"right to left", "Kowalski Jan", rpAlignLeft, true},
        {"transparent", "Kowalski Jan", rpAlignLeft, false, true},
        {"framed", "Kowalski Jan", rpAlignLeft, false, false, 1},
        {"framed too thick for a line", "Kowalski Jan", rpAlignLeft, false, false, 5},
        {"empty", ""},
        {"wider than the box", "Kowalski Jan Maria Rokita-Zielińska operator obrabiarek"},
        {"two paragraphs", "Kowalski\rJan"},
        {"growing", "Kowalski Jan Maria Rokita-Zielińska operator obrabiarek", rpAlignLeft, false, false, 0, true},
    };
    // Label and memo share one box, a line plus one high; each case sets the height again before
    // printing.
    auto *label = place<TRpLabel>(100, 50, 600, lh + 1);
    auto *memo = place<TRpMemo>(100, 50, 600, lh + 1);
    label->AutoSize = memo->AutoSize = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray printed[2];
        for (int i = 0; i < 2; ++i) {
            TRpCustomLabel *control = i == 0 ? static_cast<TRpCustomLabel *>(label) : memo;
            control->AutoStretch = c.autoStretch;
            control->SetAlignment(c.alignment);
            control->RightToLeft = c.rightToLeft;
            control->Transparent = c.transparent;
            control->Frame()->DrawLeft = control->Frame()->DrawTop = c.framePen > 0;
            control->Frame()->Width = c.framePen;
            control->Size()->SetNativeValue(TRpPrintableSize::HeightIndex, lh + 1);
            if (i == 0)
                label->SetCaption(c.text);
            else
                memo->SetLines({c.text});
            // Each print goes on a fresh page, so the serialized page holds only that control's
            // records.
            newPage();
            prepare();
            control->Print(0, 0);
            printed[i] = page().Serialize();
        }
        // The two pages must be the same byte for byte.
        EXPECT_EQ(printed[0], printed[1]);
    }
}

TEST_F(RpControls, RenamingShowsTheNewNameWhileTheCaptionWasTheOldOne)
{
    auto *label = place<TRpLabel>(0, 0, 100, 60);
    auto *angled = place<TRpAngledLabel>(0, 0, 100, 60);
    // Both kinds of caption follow the object name until a caption is set.
    for (QObject *o : {static_cast<QObject *>(label), static_cast<QObject *>(angled)})
        o->setObjectName(QStringLiteral("RpLabel1"));
    EXPECT_EQ(label->Caption(), "RpLabel1");
    EXPECT_EQ(angled->Caption(), "RpLabel1");
    label->setObjectName(QStringLiteral("Tytul"));
    EXPECT_EQ(label->Caption(), "Tytul");
    label->SetCaption(QStringLiteral("Wykaz"));
    // After SetCaption, a rename leaves the caption alone.
    label->setObjectName(QStringLiteral("Naglowek"));
    EXPECT_EQ(label->Caption(), "Wykaz");
}

TEST_F(RpControls, MemoStretchesItsBandAndContinuesOnTheNextPage)
{
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QStringLiteral("Linia %1").arg(i);
    const int lh = RpLineHeight(TRpMetaFont{});
    auto *memo = place<TRpMemo>(100, 0, 1500, lh + 1);
    band->Size()->SetNativeValue(TRpBandSize::HeightIndex, lh + 1);
    memo->SetLines(lines);
    memo->AutoSize = false;
    memo->AutoStretch = true;
    memo->Frame()->DrawLeft = true;
    // Twelve lines of lh each; the band's measure takes the memo's.
    EXPECT_EQ(memo->StretchHeight(), 12 * lh);
    EXPECT_EQ(band->StretchMeasure(), 12 * lh);

    // Room for the band and three more lines on this page.
    report.PosY = report.AvailableSpace() - 5 * lh;
    // Five lines of room from PosY hold the box (lh + 1) grown by three lines to 4·lh + 1; a
    // fourth growth would need 5·lh + 1.
    prepare();
    memo->Print(0, report.PosY);
    auto first = texts();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[3].text, "Linia 4");
    EXPECT_EQ(first[3].pos.y(), report.PosY + 3 * lh);
    EXPECT_EQ(band->Expansion, 3 * lh);
    EXPECT_FALSE(memo->Finished());
    // The frame runs down the part printed on each page.
    EXPECT_EQ(filled(Qt::black), std::vector<QRect>{QRect(100, report.PosY, 1, 4 * lh + 1)});

    newPage();
    memo->Print(0, 200);
    auto second = texts();
    ASSERT_EQ(second.size(), 8u);
    EXPECT_EQ(second[0].text, "Linia 5");
    // x 101 is one unit inside the 1-wide left frame of the box at 100.
    EXPECT_EQ(second[0].pos, QPoint(101, 200));  // inside the frame
    EXPECT_EQ(second[7].text, "Linia 12");
    EXPECT_TRUE(memo->Finished());
    EXPECT_EQ(filled(Qt::black), std::vector<QRect>{QRect(100, 200, 1, 8 * lh + 1)});

    // Printed again after it finished, the memo starts from its first line.
    newPage();
    // Finished, the memo starts again at its first line.
    memo->Print(0, 0);
    EXPECT_EQ(texts().front().text, "Linia 1");
}

// A stretching caption measures the room its print takes: its box grows by whole lines, so
// the band's height and growth after the print equal the measure taken before it. A caption
// that does not stretch measures nothing beyond the band.
TEST_F(RpControls, StretchingLabelMeasuresTheRoomItsPrintTakes)
{
    const int lh = RpLineHeight(TRpMetaFont{});
    // Per case: the box's top and height, the band's height, the caption, whether it stretches,
    // and the whole lines it grows by. A box 2·lh − 5 high holds one line, so four paragraphs grow
    // it by three.
    const struct {
        int top, box, band;
        const char *caption;
        bool stretch;
        int grows; // lines
    } cases[] = {
        {0, lh + 1, lh + 1, "a", true, 0},
        {0, lh + 1, lh + 1, "a\rb\rc", true, 2},
        {10, 2 * lh - 5, 2 * lh + 5, "a\rb\rc\rd", true, 3}, // a box short of two lines holds one
        {10, lh, lh + 30, "a\rb\rc", true, 2},
        {0, lh + 1, lh + 1, "a\rb\rc", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.caption).arg(c.stretch).toStdString());
        auto *label = place<TRpLabel>(0, c.top, 1500, c.box);
        band->Size()->SetNativeValue(TRpBandSize::HeightIndex, c.band);
        label->AutoSize = false;
        label->AutoStretch = c.stretch;
        label->SetCaption(QString::fromLatin1(c.caption));
        prepare();
        const int measure = band->StretchMeasure();
        // Before printing, the measure is the band's height plus the growth in whole lines.
        EXPECT_EQ(measure, c.band + c.grows * lh);
        // Expansion is cleared so that only this print's growth is added.
        band->Expansion = 0;
        label->Print(0, 0);
        // After printing, height plus expansion equals the measure taken before.
        EXPECT_EQ(band->NativeHeight() + band->Expansion, measure);
        band->UnprepareComponents();
        delete label;
        newPage();
    }
}

TEST_F(RpControls, ContinuedMemoMovesOnWhereNoLineFits)
{
    // A memo lower than a line, on a band with no room to grow.
    auto *memo = place<TRpMemo>(0, 0, 1500, 10);
    band->Size()->SetNativeValue(TRpBandSize::HeightIndex, 10);
    memo->SetLines({"a", "b"});
    memo->AutoSize = false;
    memo->AutoStretch = true;
    // Room for only the 10-unit box, so the band cannot grow.
    report.PosY = report.AvailableSpace() - 10;
    prepare();
    // The first print fits no line and prints nothing, leaving the memo unfinished.
    memo->Print(0, report.PosY);
    EXPECT_TRUE(textList().isEmpty());
    ASSERT_FALSE(memo->Finished());
    for (const char *line : {"a", "b"}) {
        newPage();
        report.PosY = report.AvailableSpace() - 10;
        memo->Print(0, report.PosY);
        // After each page break one line is printed though it overflows the box, so the memo moves
        // on line by line.
        EXPECT_EQ(textList(), QStringList{line});
    }
    EXPECT_TRUE(memo->Finished());
}

TEST_F(RpControls, MemoWithoutStretchPrintsWhatFitsOnly)
{
    const int lh = RpLineHeight(TRpMetaFont{});
    auto *memo = place<TRpMemo>(0, 0, 1500, 2 * lh + 1);
    memo->SetLines({"a", "b", "c"});
    memo->AutoSize = false;
    prepare();
    // The box holds two lines; without stretching the third is dropped, the memo finishes and the
    // band does not grow.
    memo->Print(0, 0);
    EXPECT_EQ(textList(), (QStringList{"a", "b"}));
    EXPECT_TRUE(memo->Finished());
    EXPECT_EQ(band->Expansion, 0);
}

TEST_F(RpControls, DBTextPrintsTheCurrentRecordThroughItsMask)
{
    MemoryDataSet data("DANE",
                       {{"ILOSC", RpFieldKind::Integer},
                        {"AKTYWNY", RpFieldKind::Boolean},
                        {"NAZWA", RpFieldKind::String}},
                       {{3, true, "Kowalski"}, {7, false, "Nowak"}});
    struct Case {
        const char *field, *mask;
        QStringList expected;  // first record, second record
    } cases[] = {
        {"ILOSC", "0.00", {"3.00", "7.00"}},
        {"ilosc", "", {"3", "7"}},
        // A mask that does not apply to the field's kind: its display text.
        {"AKTYWNY", "0.00", {"true", "false"}},
        {"NAZWA", "0.00", {"Kowalski", "Nowak"}},
        {"BRAK", "0.00", {"", ""}},
    };
    // The field is found whatever its case ("ilosc"), and an unknown field prints empty text. The
    // numeric mask does not apply to the boolean, whose display text comes from
    // MemoryDataSet::fieldText.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        printer.GetCanvas()->Metafile().Clear();
        auto *text = place<TRpDBText>(0, 0, 1000, 60);
        text->DataSet = &data;
        text->SetDataField(QString::fromLatin1(c.field));
        text->Mask = QString::fromLatin1(c.mask);
        prepare();
        data.first();
        text->Print(0, 0);
        data.next();
        text->Print(0, 100);
        EXPECT_EQ(textList(), c.expected);
        text->Unprepare();
        // Unprepared, the control shows its field name.
        EXPECT_EQ(text->PrintText(), QString::fromLatin1(c.field));
        delete text;
    }
}

TEST_F(RpControls, SumStartsAgainAfterEachPrintWithResetAfterPrint)
{
    MemoryDataSet data("DANE", {{"KWOTA", RpFieldKind::Integer}}, {{10}, {20}, {5}, {1}, {1}});
    report.DataSets = {&data};
    for (bool reset : {true, false}) {
        SCOPED_TRACE(reset);
        printer.GetCanvas()->Metafile().Clear();
        auto *sum = place<TRpExpr>(0, 0, 1000, 60);
        sum->SetExpression(QStringLiteral("SUM(DANE.KWOTA)"));
        sum->SetMaster(&report);
        sum->ResetAfterPrint = reset;
        prepare();
        ASSERT_TRUE(report.Controller()->Clients.contains(sum));
        // Two groups of records, the footer printed after each.
        data.first();
        // Every controller client is notified of a record before the data moves on, so the sum
        // adds that record. The groups give 10 + 20 = 30, then 5 + 1 + 1 = 7; without the reset
        // the second print carries on to 37.
        for (int groupSize : {2, 3}) {
            for (int i = 0; i < groupSize; ++i, data.next())
                for (QObject *client : report.Controller()->Clients)
                    qobject_cast<TRpPrintable *>(client)->Notify(kRpNotifyRecord);
            sum->Print(0, 0);
        }
        EXPECT_EQ(textList(), reset ? QStringList({"30", "7"}) : QStringList({"30", "37"}));
        sum->Unprepare();
        // Unprepare takes the control out of the controller's clients.
        EXPECT_FALSE(report.Controller()->Clients.contains(sum));
        EXPECT_EQ(sum->PrintText(), "SUM(DANE.KWOTA)");
        delete sum;
    }
}

TEST_F(RpControls, ExpressionErrorsPrintTheirMessage)
{
    auto *expr = place<TRpExpr>(0, 0, 2000, 60);
    // With no expression the design text is "(none)".
    EXPECT_EQ(expr->PrintText(), "(none)");
    expr->SetExpression(QStringLiteral("1/0"));
    prepare();
    expr->Print(0, 0);
    ASSERT_EQ(textList().size(), 1);
    // Only that some message is printed is checked, not its wording.
    EXPECT_FALSE(textList().front().isEmpty());
}

TEST_F(RpControls, SystemDataFromTheReport)
{
    MemoryDataSet data("DANE", {{"X", RpFieldKind::Integer}}, {{1}, {2}, {3}, {4}, {5}});
    report.SetDataSet(&data);
    report.PageNumber = 3;
    report.ReportTitle = QStringLiteral("Rejestr wypadków");
    // DetailCount set on the controller gives detail number 3; the detail count of 5 is the
    // dataset's record count.
    report.Controller()->DetailCount = 3;
    struct Case {
        TRpSysDataType kind;
        const char *prefix, *expected, *design;
    } cases[] = {
        {rpsPageNumber, "Strona ", "Strona 3", "Strona (Page#)"},
        {rpsDetailNo, "Nr ", "Nr 3", "Nr (Detail no)"},
        {rpsDetailCount, "", "5", "(Detail count)"},
        {rpsReportTitle, "", "Rejestr wypadków", "(Report title)"},
    };
    for (const Case &c : cases) {
        printer.GetCanvas()->Metafile().Clear();
        auto *sys = place<TRpSysData>(0, 0, 1000, 60);
        sys->SetData(c.kind);
        sys->SetText(QString::fromUtf8(c.prefix));
        // Before preparing, PrintText shows the prefix with a placeholder.
        EXPECT_EQ(sys->PrintText(), QString::fromUtf8(c.design));
        prepare();
        sys->Print(0, 0);
        EXPECT_EQ(textList(), QStringList{QString::fromUtf8(c.expected)});
        delete sys;
    }
}

TEST_F(RpControls, ShapesDrawInTheirBoxOnThePage)
{
    auto *line = place<TRpShape>(100, 50, 400, 10);
    line->Shape = rpsHorLine;
    auto *box = place<TRpShape>(600, 20, 300, 200);
    box->Shape = rpsRectangle;
    prepare();
    line->Print(0, 1000);
    box->Print(0, 1000);
    const auto lines = records(TRpMetaOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The box at 100, 50 of 400 × 10, printed at y 1000, gets its line through its middle at 1055,
    // from x 100 to 500.
    EXPECT_EQ(lines[0].p1, QPoint(100, 1055));
    EXPECT_EQ(lines[0].p2, QPoint(500, 1055));
    const auto rects = records(TRpMetaOp::Rectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, QRect(600, 1020, 300, 200));
}

TEST_F(RpControls, ImagesArePlacedInTheirBox)
{
    // 96 × 48 screen pixels: 254 × 127 native units.
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        const char *name;
        bool stretch, center;
        QRect target;
        bool clipped;
    } cases[] = {
        {"natural size from the corner, clipped", false, false, QRect(100, 1050, 254, 127), true},
        {"centred", false, true, QRect(100 + (100 - 254) / 2, 1050 + (100 - 127) / 2, 254, 127),
         true},
        {"stretched over the box", true, false, QRect(100, 1050, 100, 100), false},
    };
    // Centred offsets are negative, since the image outgrows the 100 × 100 box: (100 − 254) / 2 =
    // −77 gives left 23. The 1-unit tolerance covers rounding, and a stretched image needs no
    // clip.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        printer.GetCanvas()->Metafile().Clear();
        auto *image = place<TRpImage>(100, 50, 100, 100);
        image->SetPicture(picture);
        image->SetStretch(c.stretch);
        image->SetCenter(c.center);
        prepare();
        image->Print(0, 1000);
        const auto images = records(TRpMetaOp::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NEAR(images[0].rect.left(), c.target.left(), 1);
        EXPECT_NEAR(images[0].rect.top(), c.target.top(), 1);
        EXPECT_EQ(images[0].rect.size(), c.target.size());
        const auto clips = records(TRpMetaOp::ClipRect);
        EXPECT_EQ(clips.size(), c.clipped ? 1u : 0u);
        if (c.clipped) {
            EXPECT_EQ(clips[0].rect, QRect(100, 1050, 100, 100));
        }
        delete image;
    }
}

TEST_F(RpControls, ImageAutoSizeTakesThePictureSize)
{
    auto *image = place<TRpImage>(100, 50, 100, 100);
    image->SetAutoSize(true);
    EXPECT_EQ(image->NativeRect(), QRect(100, 50, 100, 100));  // no picture: unchanged
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    image->SetPicture(picture);
    // The 96 × 48 picture gives 254 × 127 units, the box keeping its corner.
    EXPECT_EQ(image->NativeRect(), QRect(100, 50, 254, 127));
    // An RGB32 picture sized to its box makes the image opaque.
    EXPECT_TRUE(image->Opaque());
}

TEST_F(RpControls, RotatedLabelAtNegativeAngles)
{
    struct Case {
        int set, stored;
    } cases[] = {{-30, 330}, {-90, 270}, {-360, 0}, {450, 90}, {45, 45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.set);
        printer.GetCanvas()->Metafile().Clear();
        auto *label = place<TRpAngledLabel>(100, 50, 500, 500);
        label->SetCaption(QStringLiteral("Stanowisko"));
        label->SetAngle(c.set);
        // The angle is stored folded into 0 to 359.
        EXPECT_EQ(label->Angle(), c.stored);
        const RpAngledGeometry g = label->Geometry();
        // Sized to the rotated text, at its place.
        EXPECT_EQ(label->NativeRect(), QRect(QPoint(100, 50), g.bounds));
        prepare();
        label->Print(0, 1000);
        const auto t = texts();
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].text, "Stanowisko");
        // Escapement is the stored angle in tenths of a degree.
        EXPECT_EQ(t[0].font.escapement, c.stored * 10);
        // The text goes at the box's corner on the page, (100, 1050), plus the layout's origin.
        EXPECT_EQ(t[0].pos, QPoint(100, 1050) + g.origin);
        delete label;
    }
}

TEST_F(RpControls, RotatedLabelWithAFontThatCannotBeRotated)
{
    QString outline;
    // The report needs an installed outline font; the test is skipped when none is found.
    for (const QString &family : QFontDatabase::families())
        if (RpIsOutlineFont(family)) {
            outline = family;
            break;
        }
    if (outline.isEmpty())
        GTEST_SKIP() << "no outline font installed";
    report.Font.family = outline;
    TRpMetaFont bitmapFont;
    bitmapFont.family = QStringLiteral("No such font here");
    ASSERT_FALSE(RpIsOutlineFont(bitmapFont.family));

    auto *label = place<TRpAngledLabel>(0, 0, 100, 60);
    QStringList messages;
    QObject::connect(label, &TRpAngledLabel::fontMessage,
                     [&](const QString &m) { messages << m; });
    label->SetFont(bitmapFont);  // ttaAbort when created: the report's font, no message
    EXPECT_TRUE(label->ParentFont);
    // The print font takes the report's outline family.
    EXPECT_EQ(label->PrintFont().family, outline);
    EXPECT_TRUE(messages.isEmpty());

    label->ParentFont = false;
    // With ttaMessage the label keeps the font and emits fontMessage.
    label->SetTrueTypeAlert(ttaMessage);
    label->SetFont(bitmapFont);
    EXPECT_FALSE(label->ParentFont);
    EXPECT_EQ(label->PrintFont().family, bitmapFont.family);
    EXPECT_EQ(messages.value(0), "Font selected is not a TrueType Font and can't be rotated");
}

// A group on a plain field compares the field's value as the evaluator's results of it
// compare: texts on their first 255 characters, numbers, booleans; a date as its text. The
// group's value stays the expression's value.
TEST(RpGroupOnAField, ChangesAsTheFieldsExpressionDoes)
{
    test::ensureApplication();
    // The two long texts differ only at the 256th character, so they compare equal.
    const QString longA = QString(255, 'a') + "x";
    const QString longB = QString(255, 'a') + "y";
    MemoryDataSet data("DANE",
                       {{"S", RpFieldKind::String}, {"I", RpFieldKind::Integer}, {"F", RpFieldKind::Float},
                        {"B", RpFieldKind::Boolean}, {"D", RpFieldKind::Date}},
                       {{"a", 1, 1.5, true, QDate(2020, 1, 1)},
                        {"a", 1, 1.5, true, QDate(2020, 1, 1)},
                        {longA, 2, 2.5, false, QDate(2020, 1, 2)},
                        {longB, 2, 2.5, false, QDate(2020, 1, 2)},
                        {"A", QVariant(), 2.5, true, QDate(2020, 1, 2)}});
    const struct {
        const char *field;
        std::vector<bool> changes;
    } cases[] = {
        {"S", {true, false, true, false, true}}, {"I", {true, false, true, false, true}},
        {"F", {true, false, true, false, false}}, {"B", {true, false, true, false, true}},
        {"D", {true, false, true, false, false}},
    };
    const RpDataSetList sets{&data};
    TRpReport report;
    // The first row always changes, and row 2 repeats row 1. Row 4 repeats row 3 in every compared
    // value, S through the 255-character limit. Row 5 changes S ("A"), I (null after 2) and B,
    // while F and D stay the same.
    for (const auto &c : cases) {
        auto *group = new TRpGroup(&report);
        group->Evaluator().SetDataSets(&sets);
        group->Evaluator().Prepare(QStringLiteral("DANE.") + c.field);
        group->PrepareRun();
        std::vector<bool> changes;
        for (data.first(); !data.eof(); data.next())
            changes.push_back(group->CheckChanged());
        EXPECT_EQ(changes, c.changes) << c.field;
        // prior steps back from past the end to the last row, so the evaluator's value is that of
        // the current record.
        data.prior();
        EXPECT_EQ(group->Value, group->Evaluator().Value()) << c.field;
        delete group;
    }
}

} // namespace
