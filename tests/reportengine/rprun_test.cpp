// Report runs over a real Firebird table, read back as page texts with their positions.

#include "printouts/dataset/RpSqlDataSet.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/controls/RpTextFormat.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/base/RpError.h"
#include "reportengine/store/RpStream.h"

#include <QFile>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include "support/PageDump.h"
#include "support/QtApplication.h"
#include "support/ReportRunFixture.h"
#include "support/TestDatabase.h"
#include "support/ToolOutput.h"
#include "support/QStringPrinting.h"

using brym::test::dumpPage;
using brym::test::findText;
using brym::test::pageTextList;
using brym::test::pageTexts;
using brym::test::toolOutput;

namespace {

// A printable that prints one text, given when it prints, at its place on the band.
class TTestText : public TRpPrintable {
public:
    // The text comes as a callable and is evaluated only when the band prints, so a lambda that
    // reads a field gives the value of the record current at that moment.
    TTestText(TRpBasePanel *band, std::function<QString()> text)
        : TRpPrintable(band), m_text(std::move(text))
    {
    }
    // Runs the base Print first, then draws the text at x and y moved by the printable's own left
    // and top values.
    void Print(int x, int y) override
    {
        TRpPrintable::Print(x, y);
        // Nothing is drawn when the printable has no printer or the printer has no canvas.
        if (TRpMetafileCanvas *canvas = Printer() ? Printer()->GetCanvas() : nullptr)
            canvas->TextOut(x + Size()->NativeValue(TRpPrintableSize::LeftIndex),
                            y + Size()->NativeValue(TRpPrintableSize::TopIndex), m_text());
    }

private:
    // Called on every Print, so each pass over the band reads the data afresh.
    std::function<QString()> m_text;
};

// Output that continues on following columns: one part per pass for `parts` passes, and
// nothing at all once `parts` is used up while still asking for more (`stuck`).
class TContinuingText : public TRpPrintable {
public:
    // `parts` is the number of passes that draw output; with `stuck` the printable never reports
    // itself finished.
    TContinuingText(TRpBasePanel *band, int parts, bool stuck)
        : TRpPrintable(band), m_parts(parts), m_stuck(stuck)
    {
    }
    // Resets the count so that a second Prepare of the same report starts again at "part 1"
    // instead of printing nothing.
    void Prepare(TRpPrinter *printer) override
    {
        TRpPrintable::Prepare(printer);
        m_printed = 0;
    }
    // Each pass draws the next part while any are left. Finished is set only once every part is
    // out and `stuck` is false. With parts 2 and stuck false, pass one draws "part 1" and stays
    // unfinished, and pass two draws "part 2" and finishes. With stuck true, later passes draw
    // nothing and still ask for more.
    void Print(int x, int y) override
    {
        if (m_printed < m_parts)
            Printer()->GetCanvas()->TextOut(x, y, QStringLiteral("part %1").arg(++m_printed));
        // Set on every pass, not only the last, so the engine always sees the current state.
        SetFinished(m_printed >= m_parts && !m_stuck);
    }

private:
    int m_parts;
    bool m_stuck;
    // Counts parts drawn in the current run and is reset by Prepare.
    int m_printed = 0;
};

// Fixture for report runs over the WIERSZE table, with helpers that add bands whose texts read the
// current record, and helpers that read prepared pages back as texts and positions.
class RpRunTest : public brym::test::ReportRunFixture {
protected:
    // Builds the table once for the whole suite. NR 1 to 5 carry GA A,A,A,B,B and GB x,x,y,y,y,
    // which gives mixed groups. NR 6 to 40 are all GA C and GB z, which gives one long group.
    // NAZWA is "r" followed by NR, and page texts are checked against it.
    static void SetUpTestSuite()
    {
        QList<QVariantList> rows;
        const char *ga[] = {"A", "A", "A", "B", "B"};
        const char *gb[] = {"x", "x", "y", "y", "y"};
        // The arrays are indexed from zero while NR counts from one, hence `i - 1`.
        for (int i = 1; i <= 5; ++i)
            rows.append({i, ga[i - 1], gb[i - 1], QStringLiteral("r%1").arg(i)});
        for (int i = 6; i <= 40; ++i)
            rows.append({i, "C", "z", QStringLiteral("r%1").arg(i)});
        createTable("CREATE TABLE WIERSZE (NR INTEGER, GA VARCHAR(10), GB VARCHAR(10), "
                    "NAZWA VARCHAR(20));",
                    "WIERSZE", {"NR", "GA", "GB", "NAZWA"}, rows);
    }

    // Gives every test a fresh report. Page positions below assume a page 1000 long with 100
    // margins, so the body runs from y 100 to 900. Tests that loop over cases call this again to
    // start each case clean.
    void SetUp() override { newReport(2100, 1000, 0); }

    // The records NR from..to of the table, in order.
    void useRows(int from, int to)
    {
        // The two `?` are bound in order to `from` and `to`. ORDER BY NR makes the detail texts
        // come in record order, so "r1" prints before "r2". A range with no rows (100 to 200)
        // gives an empty data set.
        openData("SELECT NR, GA, GB, NAZWA FROM WIERSZE WHERE NR BETWEEN ? AND ? ORDER BY NR", from, to);
    }
    // Reads the named field of the data set's current record, so callers must be inside a run or
    // after the data is opened.
    QString field(const char *name) const
    {
        return data->fieldText(data->fieldIndex(QString::fromLatin1(name)));
    }

    // A band of type and height holding one text.
    template<typename Band = TRpBand>
    Band *band(TRpBandType type, int height, std::function<QString()> text)
    {
        // A null function gives a band with no text. The continuing-output test uses this to hold
        // only its own printable.
        Band *b = ReportRunFixture::band<Band>(type, height);
        if (text)
            new TTestText(b, std::move(text));
        return b;
    }
    TRpBand *band(TRpBandType type, int height, const QString &text)
    {
        // Captures a copy of the text, so the band keeps it after the caller's string is gone.
        return band(type, height, [text] { return text; });
    }
    TRpBand *detail(int height = 100)
    {
        // Prints NAZWA of the current record, i.e. "r<NR>", at the band's top.
        return band(rbDetail, height, [this] { return field("NAZWA"); });
    }

    // Records from..to under a page header on every page and a group on GA, its header
    // printed again on a new page or not.
    void pageHeaderAndGroup(int from, int to, bool reprint)
    {
        useRows(from, to);
        // Without rpoFirstPageHeader the first page has no page header, as the options case with 0
        // shows.
        report->Options = rpoFirstPageHeader;
        band(rbPageHeader, 100, "Header");
        // The group breaks when GA changes. Its header reads GA, so rows 6 to 40 show "H C".
        auto *group = band<TRpGroup>(rbGroupHeader, 100, [this] { return "H " + field("GA"); });
        group->Expression = "DANE.GA";
        group->ReprintOnNewPage = reprint;
    }

    // The texts of every page of the last Prepare.
    QList<QStringList> pages()
    {
        // Pages are numbered from 1 up to PageCount.
        QList<QStringList> list;
        for (int n = 1; n <= report->RpPrinter->PageCount(); ++n)
            list.append(pageTextList(*report->RpPrinter->GetPage(n)));
        return list;
    }
    std::vector<brym::test::PageText> texts(int page)
    {
        return pageTexts(*report->RpPrinter->GetPage(page));
    }
};

// Rows 100 to 200 do not exist, so the data set is empty. Without PrintIfEmpty no page is made.
// With it, title, detail and summary each print once on one page. The same report is prepared
// again for each case.
TEST_F(RpRunTest, EmptyDataSetPrintsOnceOnlyWithPrintIfEmpty)
{
    useRows(100, 200);
    band(rbTitle, 100, "Title");
    band(rbDetail, 100, "Detail");
    band(rbSummary, 100, "Summary");
    for (const bool printIfEmpty : {false, true}) {
        SCOPED_TRACE(printIfEmpty);
        report->PrintIfEmpty = printIfEmpty;
        ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
        if (printIfEmpty)
            EXPECT_EQ(pages(), QList<QStringList>({{"Title", "Detail", "Summary"}}));
        else
            EXPECT_EQ(report->RpPrinter->PageCount(), 0);
    }
}

// A report printing for no rows prints its column header under the title, as it does with rows.
TEST_F(RpRunTest, EmptyDataSetPrintsTheColumnHeaderWithPrintIfEmpty)
{
    useRows(100, 200);
    report->PrintIfEmpty = true;
    band(rbTitle, 100, "Title");
    band(rbColumnHeader, 100, "Columns");
    band(rbDetail, 100, "Detail");
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    EXPECT_EQ(pages(), QList<QStringList>({{"Title", "Columns", "Detail"}}));
}

// The detail of NR 1 is left out by its handler and takes no height, yet its child still prints.
// The child therefore sits at the top, y 100. Next comes r2 at 100 + 50 = 150, and r2's child at
// 150 + 100 = 250.
TEST_F(RpRunTest, BandLeftOutByBeforePrintTakesNoRoomAndItsChildPrints)
{
    useRows(1, 2);
    TRpBand *d = detail();
    d->SetHasChild(true);
    TRpChildBand *child = d->ChildBand();
    // The child is 50 high, which puts r2 at 150.
    child->Size()->SetNativeValue(TRpBandSize::HeightIndex, 50);
    new TTestText(child, [] { return QStringLiteral("child"); });
    d->OnBeforePrint = [this](TRpCustomBand *, bool &print) { print = field("NR") != "1"; };
    ASSERT_TRUE(report->Prepare());
    const auto t = texts(1);
    EXPECT_EQ(pageTextList(*report->RpPrinter->GetPage(1)),
              QStringList({"child", "r2", "child"}));
    EXPECT_EQ(t[0].y, 100);
    EXPECT_EQ(t[1].y, 150);
    EXPECT_EQ(t[2].y, 250);
}

// What a run keeps of the bands and their printables follows a handler that places a
// printable (prepared for the run) or a child band during the run, or removes one.
TEST_F(RpRunTest, PrintablesAndChildBandsPlacedOrRemovedDuringTheRunPrintFromThenOn)
{
    useRows(1, 4);
    TRpBand *d = detail();
    TTestText *extra = nullptr;
    // At NR 2 the handler adds a printable to the detail and gives it a child band. Both are
    // prepared by hand because the run's own Prepare is over. At NR 4 both are removed again. So
    // r2 and r3 carry "extra" and "child", while r1 and r4 do not.
    d->OnBeforePrint = [&](TRpCustomBand *, bool &) {
        const QString nr = field("NR");
        if (nr == "2") {
            extra = new TTestText(d, [] { return QStringLiteral("extra"); });
            // Prepare gives the added printable the run's printer. Without a printer, Print draws
            // nothing.
            extra->Prepare(report->RpPrinter);
            d->SetHasChild(true);
            d->ChildBand()->Size()->SetNativeValue(TRpBandSize::HeightIndex, 50);
            (new TTestText(d->ChildBand(), [] { return QStringLiteral("child"); }))->Prepare(report->RpPrinter);
        } else if (nr == "4") {
            // Deleting `extra` takes it out of the band before the detail of NR 4 prints.
            delete extra;
            d->SetHasChild(false);
        }
    };
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "extra", "child", "r3", "extra", "child", "r4"}}));
}

// The page footer and its child reserve 200 at the page bottom. The body of 100 to 900 leaves
// details the space from 100 to 700, so six rows of 100 fit. r6 is at 600, Footer at 700 and Child
// at 800. The last page has no footer because rpoLastPageFooter is not set.
TEST_F(RpRunTest, PageFooterChildPrintsInsideTheFooterReserve)
{
    useRows(1, 10);
    detail();
    TRpBand *footer = band(rbPageFooter, 100, "Footer");
    footer->SetHasChild(true);
    TRpChildBand *child = footer->ChildBand();
    child->Size()->SetNativeValue(TRpBandSize::HeightIndex, 100);
    new TTestText(child, [] { return QStringLiteral("Child"); });
    ASSERT_TRUE(report->Prepare());
    // 1000 long, 100 margins, footer and child reserve 200: six details a page (no footer
    // on the last page without LastPageFooter).
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "r3", "r4", "r5", "r6", "Footer", "Child"},
                                            {"r7", "r8", "r9", "r10"}}));
    const auto t = texts(1);
    EXPECT_EQ(findText(t, "r6")->y, 600);
    EXPECT_EQ(findText(t, "Footer")->y, 700);
    EXPECT_EQ(findText(t, "Child")->y, 800);
    // The child band keeps its type after a run.
    EXPECT_EQ(child->BandType(), rbChild);
}

// The printer is deleted and cleared, so CountPages must make its own. Its page count matches
// Prepare's. No page is kept, as GetPage(1) returns null.
TEST_F(RpRunTest, CountingRunGivesThePageCountOfPrepareAndKeepsNoPage)
{
    useRows(1, 40);
    band(rbPageHeader, 100, "Header");
    detail();
    ASSERT_TRUE(report->Prepare());
    const int pages = report->RpPrinter->PageCount();
    // More than two pages make the count go through several page breaks.
    ASSERT_GT(pages, 2);
    delete report->RpPrinter;
    report->RpPrinter = nullptr;
    ASSERT_TRUE(report->CountPages()) << report->LastError().toStdString();
    EXPECT_EQ(report->RpPrinter->PageCount(), pages);
    EXPECT_FALSE(report->RpPrinter->GetPage(1));
}

// Forcing a new page before the first detail does not leave an empty first page. Each row gets its
// own page.
TEST_F(RpRunTest, ForceNewPageOnTheFirstBandGivesNoEmptyPage)
{
    useRows(1, 3);
    detail()->ForceNewPage = true;
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"r1"}, {"r2"}, {"r3"}}));

    // After a title the first forced page is absorbed too.
    band(rbTitle, 100, "Title");
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"Title", "r1"}, {"r2"}, {"r3"}}));
}

TEST_F(RpRunTest, BackImageLiesUnderEveryPage)
{
    useRows(1, 10);
    detail();
    // Both printables sit on the report itself rather than on a band. Naming one "Tlo" and setting
    // BackImageControl to that name makes it the back image.
    auto *image = new TTestText(report.get(), [] { return QStringLiteral("back"); });
    image->setObjectName("Tlo");
    new TTestText(report.get(), [] { return QStringLiteral("stamp"); });
    report->BackImageControl = "Tlo";
    ASSERT_TRUE(report->Prepare());
    const QList<QStringList> p = pages();
    ASSERT_EQ(p.size(), 2);
    // Ten rows make two pages. On each page the back image is drawn first and only once, and the
    // other report printable comes last.
    for (const QStringList &page : p) {
        EXPECT_EQ(page.first(), "back");
        EXPECT_EQ(page.count("back"), 1);
        EXPECT_EQ(page.last(), "stamp");
    }
}

// A detail 2000 high exceeds the 800 body. All three rows stay on one page rather than asking for
// new pages endlessly.
TEST_F(RpRunTest, BandTallerThanThePagePrintsWhereItStands)
{
    useRows(1, 3);
    detail(2000);
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "r3"}}));
}

// The page count for each case is as follows. Three parts, not stuck: one part per page, 3 pages.
// One part, stuck: the part on page 1, then page 2 gets nothing and the run stops, 2 pages. Two
// parts, stuck: 3 pages.
TEST_F(RpRunTest, OutputContinuesOverColumnsAndStopsWhenNothingFitsAFreshOne)
{
    struct Case {
        int parts;
        bool stuck;
        int pages;
    } cases[] = {{3, false, 3}, {1, true, 2}, {2, true, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parts);
        SetUp();
        useRows(1, 1);
        TRpBand *d = band(rbDetail, 100, nullptr);
        new TContinuingText(d, c.parts, c.stuck);
        ASSERT_TRUE(report->Prepare());
        EXPECT_EQ(report->RpPrinter->PageCount(), c.pages);
    }
}

// Two columns with 100 between them. The page header (100 to 200) and the title (200 to 400) put
// the first details at y 400 in both columns. Five rows fill 400 to 900, so r6 opens column two at
// x 1100, which is margin 100 plus a 900 column plus the 100 space. On page 2 the rows start under
// the header at 200. Seven rows fill a column, so r18 opens column two there.
TEST_F(RpRunTest, TwoColumnsStartBelowTheTitleAndBelowThePageHeader)
{
    useRows(1, 20);
    report->Page()->SetColumns(2);
    report->Page()->SetColumnSpace(100);
    report->Options = rpoFirstPageHeader;
    band(rbPageHeader, 100, "Header");
    band(rbTitle, 200, "Title");
    detail();
    ASSERT_TRUE(report->Prepare());
    ASSERT_EQ(report->RpPrinter->PageCount(), 2);
    const auto p1 = texts(1), p2 = texts(2);
    const QString d1 = dumpPage(*report->RpPrinter->GetPage(1));
    ASSERT_TRUE(findText(p1, "r6")) << d1.toStdString();
    EXPECT_EQ(findText(p1, "r1")->x, 100);
    EXPECT_EQ(findText(p1, "r1")->y, 400);
    EXPECT_EQ(findText(p1, "r6")->x, 1100);
    EXPECT_EQ(findText(p1, "r6")->y, 400);
    EXPECT_EQ(findText(p1, "r10")->x, 1100);
    ASSERT_TRUE(findText(p2, "r18"));
    EXPECT_EQ(findText(p2, "Header")->y, 100);
    EXPECT_EQ(findText(p2, "r11")->y, 200);
    EXPECT_EQ(findText(p2, "r18")->x, 1100);
    EXPECT_EQ(findText(p2, "r18")->y, 200);
}

// Option 0 leaves out the header on page 1 and the footer on the last page. The body is 100 to
// 800, so 7 rows fit on page 1. With both options, header and footer appear on every page and 6
// rows fit.
TEST_F(RpRunTest, FirstPageHeaderAndLastPageFooterOptions)
{
    useRows(1, 10);
    band(rbPageHeader, 100, "Header");
    band(rbPageFooter, 100, "Footer");
    detail();
    struct Case {
        int options;
        QList<QStringList> pages;
    } cases[] = {
        {0,
         {{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "Footer"}, {"Header", "r8", "r9", "r10"}}},
        {rpoFirstPageHeader | rpoLastPageFooter,
         {{"Header", "r1", "r2", "r3", "r4", "r5", "r6", "Footer"},
          {"Header", "r7", "r8", "r9", "r10", "Footer"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        report->Options = c.options;
        ASSERT_TRUE(report->Prepare());
        EXPECT_EQ(pages(), c.pages);
    }
    // The footer sits at the bottom margin less its reservation.
    EXPECT_EQ(findText(texts(1), "Footer")->y, 800);
}

// The page is long enough for one page. The outer group is on GA and the inner on GB. Each footer
// shows the record it ends on: FB with NAZWA, FA with GA. The inner footer comes before the outer
// one. A change of GA starts GB's header again ("HB y" after "HA B") even though GB stays y from
// r3 to r4.
TEST_F(RpRunTest, GroupFootersShowTheGroupJustEndedInnerFirst)
{
    useRows(1, 5);
    report->Page()->SetLength(5000);
    auto *outer = band<TRpGroup>(rbGroupHeader, 10, [this] { return "HA " + field("GA"); });
    outer->Expression = "DANE.GA";
    outer->SetFooterBand(band(rbGroupFooter, 10, [this] { return "FA " + field("GA"); }));
    auto *inner = band<TRpGroup>(rbGroupHeader, 10, [this] { return "HB " + field("GB"); });
    inner->Expression = "DANE.GB";
    inner->SetFooterBand(band(rbGroupFooter, 10, [this] { return "FB " + field("NAZWA"); }));
    detail(10);
    band(rbSummary, 10, "Summary");
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    EXPECT_EQ(pages(), QList<QStringList>({{"HA A", "HB x", "r1", "r2", "FB r2", "HB y", "r3",
                                            "FB r3", "FA A", "HA B", "HB y", "r4", "r5",
                                            "FB r5", "FA B", "Summary"}}));
}

// All rows 6 to 20 are in group C. Page 1 holds Header 100, H C 200 and rows from 300, which is
// six rows. So page 2 starts with r12, and its H C is again under the header at y 200.
TEST_F(RpRunTest, GroupHeaderPrintsAgainOnANewPage)
{
    pageHeaderAndGroup(6, 20, true);
    detail();
    ASSERT_TRUE(report->Prepare());
    const QList<QStringList> p = pages();
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].mid(0, 3), QStringList({"Header", "H C", "r6"}));
    EXPECT_EQ(p[1].mid(0, 3), QStringList({"Header", "H C", "r12"}));
    EXPECT_EQ(findText(texts(2), "H C")->y, 200);
}

// The first record of a group (a sub-detail's only record, say) whose lines run onto the
// next page: its header is printed again there, as for any later record.
TEST_F(RpRunTest, GroupHeaderPrintsAgainWhenItsFirstRecordGoesOnToTheNextPage)
{
    pageHeaderAndGroup(6, 6, true);
    TRpCustomBand *previous = detail();
    for (int i = 1; i <= 8; ++i) {
        // Each line becomes the child of the one before it, so they print as one chain after the
        // detail.
        auto *line = band<TRpChildBand>(rbChild, 100, [i] { return QStringLiteral("line %1").arg(i); });
        line->SetParentBand(previous);
        previous = line;
    }
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"Header", "H C", "r6", "line 1", "line 2", "line 3", "line 4", "line 5"},
                                           {"Header", "H C", "line 6", "line 7", "line 8"}}));
}

// A band linked to the next goes to the next page with it when its stretching caption and
// the linked band do not fit together, though its design height would.
TEST_F(RpRunTest, LinkedBandCountsItsStretchingCaption)
{
    useRows(1, 1);
    // Line height of the default font. The band and caption heights are in those units.
    const int lh = brym::RpLineHeight(TRpMetaFont{});
    TRpBand *title = band(rbTitle, 0, "Title");
    auto *heading = ReportRunFixture::band(rbDetail, lh);
    auto *caption = new TRpLabel(heading);
    caption->AutoSize = false;
    caption->AutoStretch = true;
    // AutoSize is off, so the caption keeps its width and design height. AutoStretch lets its
    // height grow with the three lines of text, which print as "a", "b" and "c".
    caption->Size()->SetNativeValue(TRpPrintableSize::WidthIndex, 1500);
    caption->Size()->SetNativeValue(TRpPrintableSize::HeightIndex, lh);
    caption->SetCaption(QStringLiteral("a\rb\rc"));
    auto *next = band<TRpChildBand>(rbChild, 100, [] { return QStringLiteral("next"); });
    next->SetParentBand(heading);
    // Linking makes the heading move to the next page with `next` when the two do not fit
    // together.
    heading->SetLinkBand(next);
    // The title leaves `room` of the 800 body. lh+100 fits the design heights but not the
    // stretched caption. 3lh+99 falls one short of 3lh+100, so the caption goes to page 2 with
    // `next`. 3lh+100 fits exactly and everything stays on page 1.
    for (const int room : {lh + 100, 3 * lh + 99, 3 * lh + 100}) {
        SCOPED_TRACE(room);
        title->Size()->SetNativeValue(TRpBandSize::HeightIndex, 800 - room);
        ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
        if (room < 3 * lh + 100)
            EXPECT_EQ(pages(), QList<QStringList>({{"Title"}, {"a", "b", "c", "next"}}));
        else
            EXPECT_EQ(pages(), QList<QStringList>({{"Title", "a", "b", "c", "next"}}));
    }
}

TEST_F(RpRunTest, GroupHeaderWithoutReprintStaysOnItsFirstPage)
{
    // Same rows and bands as the reprint case, but the header is not repeated on later pages.
    pageHeaderAndGroup(6, 20, false);
    detail();
    ASSERT_TRUE(report->Prepare());
    const QList<QStringList> p = pages();
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p[0].mid(0, 3), QStringList({"Header", "H C", "r6"}));
    // The next page goes on with the rows: the header of the open group is not repeated.
    EXPECT_EQ(p[1].mid(0, 2), QStringList({"Header", "r" + QString::number(6 + p[0].size() - 2)}));
    for (int n = 1; n < p.size(); ++n)
        EXPECT_EQ(p[n].count("H C"), 0) << n;
}

// The sub-detail reads its own data set of NR 3 and 4 and prints "sr3" and "sr4" for each master
// record. SetPrintBefore decides whether they come before or after that record's detail.
TEST_F(RpRunTest, SubDetailPrintsItsRecordsBeforeOrAfterTheDetail)
{
    useRows(1, 2);
    detail();
    QSqlQuery query(db->db());
    ASSERT_TRUE(query.prepare("SELECT NAZWA FROM WIERSZE WHERE NR IN (3, 4) ORDER BY NR"));
    // The query moves into the data set. It is opened once here, and the engine walks it again for
    // each master record.
    brym::RpSqlDataSet items("POZ", std::move(query));
    ASSERT_TRUE(items.open());
    auto *sub = band<TRpSubDetail>(rbSubDetail, 100, [&items] { return "s" + items.fieldText(0); });
    sub->SetDataSet(&items);
    struct Case {
        bool before;
        QStringList texts;
    } cases[] = {
        {true, {"sr3", "sr4", "r1", "sr3", "sr4", "r2"}},
        {false, {"r1", "sr3", "sr4", "r2", "sr3", "sr4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        sub->SetPrintBefore(c.before);
        ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
        EXPECT_EQ(pages(), QList<QStringList>({c.texts}));
    }
}

// With AlignToBottom and no footer on the last page, the summary takes the footer's room and sits
// at 900 − 100 = 800. With rpoLastPageFooter it sits above the footer at 700.
TEST_F(RpRunTest, SummaryAlignedToBottomTakesTheFooterRoomOnTheLastPageWithoutFooter)
{
    useRows(1, 3);
    band(rbPageFooter, 100, "Footer");
    detail();
    band(rbSummary, 100, "Summary")->AlignToBottom = true;
    struct Case {
        int options;
        QStringList texts;
        int summaryY;
    } cases[] = {
        {0, {"r1", "r2", "r3", "Summary"}, 800},
        {rpoLastPageFooter, {"r1", "r2", "r3", "Summary", "Footer"}, 700},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        report->Options = c.options;
        ASSERT_TRUE(report->Prepare());
        EXPECT_EQ(pages(), QList<QStringList>({c.texts}));
        EXPECT_EQ(findText(texts(1), "Summary")->y, c.summaryY);
    }
}

TEST_F(RpRunTest, PreviewModalShowsThePagesAndWaitsForThePreviewToClose)
{
    useRows(1, 20);
    detail();
    int shownPages = 0;
    bool finishedWhenClosed = false;
    // Runs when the preview starts. It records the last page count the printer announces and polls
    // the printer's status every 5 ms. Once the status is finished, it stops polling and closes
    // the preview, which lets PreviewModal return.
    report->OnPreview = [&](TRpPrinter *printer) {
        QObject::connect(printer, &TRpPrinter::pagesAvailable,
                         [&shownPages](int count) { shownPages = count; });
        // Parented to the printer, so Qt deletes the timer with it.
        auto *timer = new QTimer(printer);
        // The printer is the connection's context, so the slot is dropped when the printer goes.
        QObject::connect(timer, &QTimer::timeout, printer, [&, printer, timer] {
            if (printer->GetStatus() == TRpPrinter::rpsFinished) {
                timer->stop();
                finishedWhenClosed = true;
                printer->ClosePreview();
            }
        });
        timer->start(5);
    };
    bool afterPreview = false;
    report->OnAfterPreview = [&afterPreview](TCustomRpReport *) { afterPreview = true; };
    ASSERT_TRUE(report->PreviewModal()) << report->LastError().toStdString();
    EXPECT_TRUE(finishedWhenClosed);
    EXPECT_TRUE(afterPreview);
    // 20 rows at 8 a page give 3 pages.
    EXPECT_EQ(shownPages, 3);
    EXPECT_TRUE(report->Available);
    // The closed preview let the report's printer go.
    EXPECT_EQ(report->RpPrinter, nullptr);
}

TEST_F(RpRunTest, PreviewClosedDuringTheRunStopsIt)
{
    useRows(1, 40);
    detail();
    // Closes the preview as soon as the first page is announced, while rows remain. This stops the
    // run, and PreviewModal returns false with Cancelled set.
    report->OnPreview = [](TRpPrinter *printer) {
        QObject::connect(printer, &TRpPrinter::pagesAvailable, printer, [printer](int count) {
            if (count == 1)
                printer->ClosePreview();
        });
    };
    EXPECT_FALSE(report->PreviewModal()); // cancelled: no result
    EXPECT_TRUE(report->Cancelled);
    EXPECT_TRUE(report->Available);
    EXPECT_EQ(report->RpPrinter, nullptr);
}

// The page header (100) and a 750 column header do not fit the 800 body together, though the
// column header alone would fit. After a break the column header prints under the header rather
// than breaking again. Page 2 therefore opens with "Header" and "Columns".
TEST_F(RpRunTest, HeadersPrintedByABreakNeverBreakAgain)
{
    // The column header fits an empty page but not below the page header: it prints
    // where it stands instead of asking for new pages for ever.
    useRows(1, 12);
    report->Options = rpoFirstPageHeader;
    band(rbPageHeader, 100, "Header");
    band(rbColumnHeader, 750, "Columns");
    detail();
    ASSERT_TRUE(report->Prepare());
    const QList<QStringList> p = pages();
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p[1].mid(0, 2), QStringList({"Header", "Columns"}));
}

// Three rows fill 100 to 400, and a 500 summary ends exactly at the body bottom 900 and stays. At
// 501 it moves to a page of its own.
TEST_F(RpRunTest, SummaryExactlyAsTallAsTheRoomLeftStays)
{
    useRows(1, 3);
    detail();
    TRpBand *summary = band(rbSummary, 500, "Summary");
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "r3", "Summary"}}));
    summary->Size()->SetNativeValue(TRpBandSize::HeightIndex, 501);
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "r3"}, {"Summary"}}));
}

TEST_F(RpRunTest, CancelFromAHandlerKeepsThePagesSoFar)
{
    useRows(1, 40);
    int last = 0;
    // Keeps the last percentage reported. A full run ends at 100.
    QObject::connect(report.get(), &TCustomRpReport::progressChanged,
                     [&last](int percent) { last = percent; });
    TRpBand *d = detail();
    ASSERT_TRUE(report->Prepare());
    EXPECT_EQ(last, 100);
    EXPECT_EQ(report->RpPrinter->PageCount(), 5);

    // Cancel is called from the handler of NR 12. r12 still prints, the pages so far are kept, and
    // Prepare returns false with no error text.
    d->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        if (field("NR") == "12")
            report->Cancel();
    };
    // A cancelled run is no success, and no error either.
    EXPECT_FALSE(report->Prepare());
    EXPECT_TRUE(report->Cancelled);
    EXPECT_TRUE(report->LastError().isEmpty());
    EXPECT_TRUE(report->Available);
    EXPECT_EQ(pages(), QList<QStringList>({{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"},
                                            {"r9", "r10", "r11", "r12"}}));
}

// A run that no preview shows still lets the event loop in while it goes: a Cancel that
// arrives as an event stops it with the pages so far.
TEST_F(RpRunTest, ARunWithoutPreviewTakesACancelThatArrivesAsAnEvent)
{
    useRows(1, 40);
    TRpBand *d = detail();
    // Each row waits 5 ms, so 40 rows take at least 200 ms. A Cancel queued for 30 ms can only
    // arrive if the run lets events through, and it then leaves fewer than the full 5 pages.
    d->OnBeforePrint = [](TRpCustomBand *, bool &) { QThread::msleep(5); };
    QTimer::singleShot(30, report.get(), [this] { report->Cancel(); });
    EXPECT_FALSE(report->Prepare()); // cancelled: no success
    EXPECT_TRUE(report->Cancelled);
    EXPECT_TRUE(report->Available);
    EXPECT_LT(report->RpPrinter->PageCount(), 5);
}

TEST_F(RpRunTest, ExceptionInAHandlerLeavesTheReportUsable)
{
    // Millimetre units are set here to check that a failed run leaves them as they were.
    report->SetUnits(rpUnitMM);
    useRows(1, 10);
    band(rbPageFooter, 100, "Footer")->SetHasChild(true);
    TRpChildBand *child = report->Bands().PageFooter()->ChildBand();
    // A child of height 0 still gets its handler called, which is where the second case throws.
    child->Size()->SetNativeValue(TRpBandSize::HeightIndex, 0);
    TRpBand *d = detail();
    // The first printable of the detail is the TTestText from detail(). The check after each
    // failure is that it no longer reports itself printing.
    auto *text = qobject_cast<TRpPrintable *>(d->Printables().first());
    struct Case {
        const char *where;
        std::function<void()> arm;
    } cases[] = {
        {"detail", [&] {
             d->OnBeforePrint = [this](TRpCustomBand *, bool &) {
                 if (field("NR") == "9")
                     throw std::runtime_error("handler failed");
             };
         }},
        {"page-footer child", [&] {
             child->OnBeforePrint = [](TRpCustomBand *, bool &) {
                 throw std::runtime_error("handler failed");
             };
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        // Each case sets its handler; after the checks, both handlers are cleared. The same report
        // then prepares cleanly again with 2 pages, which shows a failure leaves nothing behind.
        c.arm();
        EXPECT_FALSE(report->Prepare());
        EXPECT_EQ(report->LastError(), "handler failed");
        EXPECT_TRUE(report->Available);
        EXPECT_EQ(report->Units(), rpUnitMM);
        EXPECT_FALSE(text->Printing());
        EXPECT_EQ(child->BandType(), rbChild);
        EXPECT_NE(report->RpPrinter->GetStatus(), TRpPrinter::rpsBusy);
        d->OnBeforePrint = nullptr;
        child->OnBeforePrint = nullptr;
        ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
        EXPECT_EQ(report->RpPrinter->PageCount(), 2);
    }
}

// Every failure of the engine a user can meet is told in Polish, as the user gets it: the
// run's error, or the text of the engine's error that the window shows. A system's reason
// may follow the engine's text (zPowodem).
TEST_F(RpRunTest, EveryFailureAUserMeetsIsPolish)
{
    QTemporaryDir dir;
    // A plain three-byte file. It serves both as a report file with an incomplete header and as a
    // TMPDIR that is no folder.
    const QString zwyklyPlik = dir.filePath("plik");
    {
        QFile f(zwyklyPlik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    // Returns the message of an ERpError, or "(no failure)" when nothing is thrown, so a missing
    // throw fails the comparison.
    const auto blad = [](const std::function<void()> &co) {
        try {
            co();
        } catch (const ERpError &e) {
            return e.message();
        }
        return QStringLiteral("(no failure)");
    };
    // Prepares a fresh two-row report whose detail handler throws the given thing, and returns the
    // run's error text.
    const auto przebieg = [this](std::function<void()> rzuc) {
        newReport(2100, 1000, 0);
        useRows(1, 2);
        detail()->OnBeforePrint = [rzuc](TRpCustomBand *, bool &) { rzuc(); };
        EXPECT_FALSE(report->Prepare());
        return report->LastError();
    };
    struct Przypadek {
        const char *co;
        std::function<QString()> komunikat;
        QString oczekiwany;
        bool zPowodem;
    } przypadki[] = {
        {"a failure that is no error of the engine", [&] { return przebieg([] { throw 42; }); },
         "Błąd w trakcie tworzenia raportu", false},
        {"no memory", [&] { return przebieg([] { throw std::bad_alloc(); }); },
         "Brak pamięci do utworzenia raportu", false},
        {"a report file whose header is incomplete", [&] { return blad([&] { report->RpPrinter->Load(zwyklyPlik); }); },
         "Plik raportu jest uszkodzony: niepełny nagłówek", false},
        {"no temporary file for the pages",
         [&] {
             // isNull tells an unset TMPDIR from an empty one, so the variable is restored or
             // removed as it was.
             const QByteArray przed = qgetenv("TMPDIR");
             qputenv("TMPDIR", zwyklyPlik.toUtf8()); // a file: no folder to make one in
             const QString tekst = blad([] {
                 // Writes 64 bytes into a stream made with 16. The case expects this write to need
                 // a temporary file, which cannot be made because TMPDIR points at a file.
                 TRpStream strumien(16);
                 strumien.Write(QByteArray(64, 'x').constData(), 64);
             });
             przed.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", przed);
             return tekst;
         },
         "Nie można utworzyć pliku tymczasowego w folderze " + zwyklyPlik, false},
        {"a report saved into a folder that is not there",
         [&] {
             newReport(2100, 1000, 0);
             useRows(1, 2);
             detail();
             EXPECT_TRUE(report->Prepare()) << report->LastError().toStdString();
             // The folder "brak" does not exist. The message starts with the engine's text and
             // must have a system reason after it.
             return blad([&] { report->RpPrinter->Save(dir.filePath("brak/raport.rpf")); });
         },
         "Nie można utworzyć pliku " + dir.filePath("brak/raport.rpf") + ": ", true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        const QString tekst = p.komunikat();
        if (p.zPowodem)
            EXPECT_TRUE(tekst.startsWith(p.oczekiwany) && tekst.size() > p.oczekiwany.size()) << tekst.toStdString();
        else
            EXPECT_EQ(tekst, p.oczekiwany);
    }
}

TEST_F(RpRunTest, ARunInProgressRefusesAnother)
{
    useRows(1, 2);
    // Starts true so that a nested Prepare returning false is seen as a change.
    bool nested = true;
    QString error;
    detail()->OnBeforePrint = [&](TRpCustomBand *, bool &) {
        // A Prepare started from inside a running Prepare is refused with its own error. The outer
        // run still completes with its one page.
        nested = report->Prepare();
        error = report->LastError();
    };
    ASSERT_TRUE(report->Prepare());
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, "Trwa tworzenie raportu");
    EXPECT_EQ(report->RpPrinter->PageCount(), 1);
}

TEST_F(RpRunTest, SearchInPageComparesWholeUnicodeText)
{
    // A page drawn directly on a metafile canvas, with no report run.
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas canvas(page);
    canvas.TextOut(10, 10, QString::fromUtf8("Miasto ŁÓDŹ"));
    struct Case {
        const char *search;
        bool matchCase;
        // Matching without case finds lower-case text in upper-case Unicode letters, and "miasto"
        // as part of the text. Matching with case needs the exact letters. Letters with marks are
        // not matched by plain ones, so "lodz" is not found.
        bool found;
    } cases[] = {
        {"łódź", false, true},  {"łódź", true, false}, {"ŁÓDŹ", true, true},
        {"lodz", false, false}, {"miasto", false, true}, {"Kraków", false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TCustomRpReport::SearchInPage(QString::fromUtf8(c.search), page, c.matchCase),
                  c.found)
            << c.search << " " << c.matchCase;
}

TEST_F(RpRunTest, PrintGoesToThePrinterWithThePagesOfPrepare)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("run.pdf");
    // Every printer the engine makes from now on writes a PDF file at `pdf`, so Print can be
    // checked with pdfinfo and pdftotext.
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    useRows(1, 10);
    band(rbPageHeader, 100, "Naglowek");
    detail();
    report->Options = rpoFirstPageHeader;
    ASSERT_TRUE(report->Prepare());
    const int prepared = report->RpPrinter->PageCount();
    ASSERT_TRUE(report->Print()) << report->LastError().toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(toolOutput("pdfinfo", {pdf}));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), prepared);
    // Page 2 is read alone. With the header on every page, 7 rows fit on page 1, so page 2 holds
    // the header and r10.
    const QString text = toolOutput("pdftotext", {"-f", "2", "-l", "2", pdf, "-"});
    EXPECT_TRUE(text.contains("Naglowek"));
    EXPECT_TRUE(text.contains("r10"));
}

TEST_F(RpRunTest, PrintWithoutAPrinterFails)
{
    // Runs only where no printer is installed. Print then fails with a Polish message and the
    // report stays available.
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    useRows(1, 2);
    detail();
    EXPECT_FALSE(report->Print());
    EXPECT_EQ(report->LastError(), "Nie zainstalowano żadnej drukarki");
    EXPECT_TRUE(report->Available);
}

} // namespace

// Names come in order of first appearance, and a name repeated in other case (":A" after ":a") is
// listed once. Text in quotes, double-quoted identifiers, line comments and block comments holds
// no names. ":1" is no name. An unclosed quote or comment hides everything after it.
TEST(RpSqlParameterNames, FindsNamesOutsideQuotesAndComments)
{
    struct Case {
        const char *sql;
        QStringList names;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B = :Beta_2 OR A = :A", {"a", "Beta_2"}},
        {"SELECT ':x', \"y:z\" FROM T WHERE A = 'it''s :no' AND B = :b", {"b"}},
        {"SELECT * FROM T -- :c\nWHERE /* :d\n:e */ A = :f", {"f"}},
        {"SELECT * FROM T WHERE A = ? AND B = :1 AND C = 'open :g", {}},
        {"SELECT * FROM T /* :h", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(brym::RpSqlParameterNames(QString::fromLatin1(c.sql)), c.names);
    }
}

TEST_F(RpRunTest, NestedSubDetailsTakeTheirParametersFromTheEnvironmentOnEveryMasterMove)
{
    // Departments, their work stations and the persons at each station; the persons are
    // matched by the station's name, which holds quotes, so the text must go in bound.
    ASSERT_TRUE(db->exec("CREATE TABLE DZIALY (ID INTEGER, NAZWA VARCHAR(20))"));
    ASSERT_TRUE(db->exec("CREATE TABLE STANOWISKA (ID INTEGER, IDDZIAL INTEGER, NAZWA VARCHAR(20))"));
    ASSERT_TRUE(db->exec("CREATE TABLE OSOBY (NAZWISKO VARCHAR(20), STANOWISKO VARCHAR(20), AKT INTEGER)"));
    ASSERT_TRUE(db->insertRows("DZIALY", {"ID", "NAZWA"},
                               {{1, "Produkcja"}, {2, "Biuro"}, {3, "Magazyny"}}));
    ASSERT_TRUE(db->insertRows("STANOWISKA", {"ID", "IDDZIAL", "NAZWA"},
                               {{10, 1, "Tokarz"}, {11, 1, "Spawacz 'B'"},
                                {20, 2, QStringLiteral("Księgowa")}, {21, 2, "Pusty"}}));
    ASSERT_TRUE(db->insertRows("OSOBY", {"NAZWISKO", "STANOWISKO", "AKT"},
                               {{"Nowak", "Tokarz", 1}, {"Kowal", "Tokarz", 1},
                                {"Dawny", "Tokarz", 0}, {"Lis", "Spawacz 'B'", 1},
                                {"Wrona", QStringLiteral("Księgowa"), 1}}));

    QSqlQuery deps(db->db());
    ASSERT_TRUE(deps.prepare("SELECT ID, NAZWA FROM DZIALY ORDER BY ID"));
    // Replaces the fixture's data set, so the report's detail walks the departments.
    data = std::make_unique<brym::RpSqlDataSet>("DZ", std::move(deps));
    ASSERT_TRUE(data->open());
    report->SetDataSet(data.get());
    band(rbDetail, 50, [this] { return "D " + field("NAZWA"); });

    QSqlQuery stQuery(db->db());
    ASSERT_TRUE(stQuery.prepare("SELECT ID, NAZWA FROM STANOWISKA WHERE IDDZIAL = :IdDzial "
                                "ORDER BY ID"));
    brym::RpSqlDataSet stations("ST", std::move(stQuery));
    // The query names :IdDzial while the parameter is given as IDDZIAL, so names are matched
    // without case. The value 0 only opens the set before the run sets the real one.
    ASSERT_TRUE(stations.reopen({{"IDDZIAL", 0}})) << stations.errorText().toStdString();
    auto *stBand = band<TRpSubDetail>(rbSubDetail, 50,
                                      [&stations] { return "S " + stations.fieldText(1); });
    stBand->SetDataSet(&stations);
    // A station set with no rows prints no band, which is why "D Magazyny" has no S line.
    stBand->SetPrintIfEmpty(false);

    QSqlQuery osQuery(db->db());
    ASSERT_TRUE(osQuery.prepare(
        "SELECT NAZWISKO FROM OSOBY WHERE STANOWISKO = :Stanowisko "
        "AND AKT = :akt AND NAZWISKO <> ':akt' ORDER BY NAZWISKO"));
    brym::RpSqlDataSet persons("OS", std::move(osQuery));
    ASSERT_TRUE(persons.reopen({{"STANOWISKO", ""}, {"AKT", 1}}))
        << persons.errorText().toStdString();
    auto *osBand = band<TRpSubDetail>(rbSubDetail, 50,
                                      [&persons] { return "O " + persons.fieldText(0); });
    osBand->SetDataSet(&persons);
    osBand->SetPrintIfEmpty(false);
    // Persons follow the station sub-detail. They are reopened for every station, and stations are
    // reopened for every department.
    osBand->SetMaster(stBand);

    // The parameters are filled from these functions. IDDZIAL takes the department's ID,
    // STANOWISKO the station's name and AKT the constant 1.
    report->Functions().AddFunction("IDDZIAL", "DZ.ID");
    report->Functions().AddFunction("STANOWISKO", "ST.NAZWA");
    report->Functions().AddFunction("AKT", "1");

    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    ASSERT_EQ(report->RpPrinter->PageCount(), 1);
    const std::vector<brym::test::PageText> page = texts(1);
    QStringList lines;
    for (const brym::test::PageText &t : page)
        lines.append(t.text);
    // Each list is in ORDER BY order: Kowal before Nowak. Lis is found under the quoted station
    // name, and Dawny is left out by AKT 1.
    EXPECT_EQ(lines, QStringList({"D Produkcja", "S Tokarz", "O Kowal", "O Nowak",
                                  "S Spawacz 'B'", "O Lis", "D Biuro",
                                  QStringLiteral("S Księgowa"), "O Wrona", "S Pusty",
                                  "D Magazyny"}))
        << dumpPage(*report->RpPrinter->GetPage(1)).toStdString();
    // Each child one band below its parent, in print order.
    for (size_t i = 1; i < page.size(); ++i)
        EXPECT_EQ(page[i].y, page[i - 1].y + 50) << page[i].text.toStdString();

    // An entry that fails to evaluate stops the run with its message.
    report->Functions().DeleteFunction("AKT");
    // "1/0" cannot be evaluated. The run stops, and its error starts with "akt: ".
    report->Functions().AddFunction("AKT", "1/0");
    EXPECT_FALSE(report->Prepare());
    EXPECT_TRUE(report->LastError().startsWith("akt: ")) << report->LastError().toStdString();
    report->Functions().DeleteFunction("AKT");
    // With AKT 0 only inactive persons match, so Dawny now prints.
    report->Functions().AddFunction("AKT", "0");
    ASSERT_TRUE(report->Prepare()) << report->LastError().toStdString();
    EXPECT_TRUE(pageTextList(*report->RpPrinter->GetPage(1)).contains("O Dawny"));
}
