// The preview control over the pages of real report runs: zoom limits and states, the
// image size, paging, and pages that arrive while the report runs.

#include "reportengine/preview/RpPreview.h"
#include "reportengine/print/RpPrinter.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>
#include "PreviewReport.h"
#include "support/PageDump.h"

using brym::test::PreviewReport;

namespace {

// Lets the printer's posted reports reach the preview.
void deliverPosted()
{
    // Handles the events already queued in one pass, without waiting for more.
    QCoreApplication::processEvents();
}

TEST(RpPreview, ZoomTakesTwoToTwoThousandAndIgnoresTheRest)
{
    brym::test::ensureApplication();
    TRpPreview preview;
    // Starts in the width state so the last check shows that SetZoom moves it to rpZoomOther.
    preview.ZoomToWidth();
    // Each case runs on the zoom the one before left: 1 rises to 2, 2001 falls to 2000, and 0 and
    // -5 are dropped, so 0 keeps 2000 and -5 keeps 150.
    struct Case {
        int zoom;
        int expected;
    } cases[] = {{2, 2}, {1, 2}, {2000, 2000}, {2001, 2000}, {0, 2000}, {150, 150}, {-5, 150}};
    for (const Case &c : cases) {
        preview.SetZoom(c.zoom);
        EXPECT_EQ(preview.Zoom(), c.expected) << c.zoom;
        EXPECT_EQ(preview.Image()->Zoom(), c.expected) << c.zoom;
    }
    EXPECT_EQ(preview.ZoomState(), TRpZoomState::rpZoomOther);
}

TEST(RpPreview, ZoomToFitOfALandscapePageUsesTheSwappedPaper)
{
    PreviewReport r(10, rpOrientationLandscape);
    ASSERT_TRUE(r.report->Prepare()) << r.report->LastError().toStdString();
    TRpPreview preview;
    preview.resize(600, 500);
    preview.show(); // a hidden control hears of its new size only when shown
    preview.SetRpPrinter(r.report->RpPrinter);
    preview.ZoomToFit();
    // A4 landscape: 297 mm across, 210 mm down, in screen pixels at 100 %.
    const double w = 2970 * preview.logicalDpiX() / 254.0;
    // Paper sizes are in tenths of a millimetre, 254 to the inch; at 96 dpi 2970 gives about
    // 1122.5 pixels and 2100 about 793.7.
    const double h = 2100 * preview.logicalDpiY() / 254.0;
    const QSize client = preview.viewport()->size();
    // Zoom to fit takes the smaller fit at 95 %: with a viewport near 600 by 500 at 96 dpi, width
    // gives about 51 and height about 60, so 51 is expected.
    const long expected =
        std::min(std::lround(client.width() / w * 95), std::lround(client.height() / h * 95));
    EXPECT_EQ(preview.Zoom(), expected);
    EXPECT_EQ(preview.ZoomState(), TRpZoomState::rpZoomToFit);
    // The image is the scaled paper plus 4 pixels, so at 51 % its width is about 572 + 4.
    EXPECT_EQ(preview.Image()->width(), std::lround(w * expected / 100) + 4);
    EXPECT_EQ(preview.Image()->height(), std::lround(h * expected / 100) + 4);
    EXPECT_GT(preview.Image()->width(), preview.Image()->height());

    // Zoom to width follows the client area when the preview is resized; 100 % stays.
    preview.ZoomToWidth();
    const int before = preview.Zoom();
    // Widening recomputes the width zoom, which is 90 % of the viewport width over the paper width
    // rather than the 95 % of zoom to fit.
    preview.resize(900, 500);
    EXPECT_EQ(preview.Zoom(),
              std::lround(preview.viewport()->width() / w * 90));
    EXPECT_GT(preview.Zoom(), before);
    // A fixed zoom leaves the width state, so the resize after it changes neither the zoom nor the
    // image.
    preview.SetZoom(100);
    preview.resize(400, 400);
    EXPECT_EQ(preview.Zoom(), 100);
    EXPECT_EQ(preview.Image()->width(), std::lround(w) + 4);
}

TEST(RpPreview, NoPaperOrNoRoomKeepsTheZoom)
{
    brym::test::ensureApplication();
    TRpPrinter printer;
    // Paper of zero by zero gives no size to fit, so both zoom commands must keep the 80 set
    // before.
    printer.Settings().PaperSize = rpPaperCustom;
    printer.Settings().PaperWidth = 0;
    printer.Settings().PaperLength = 0;
    TRpPreview preview;
    preview.resize(400, 400);
    preview.show();
    preview.SetRpPrinter(&printer);
    preview.SetZoom(80);
    preview.ZoomToFit();
    EXPECT_EQ(preview.Zoom(), 80);
    preview.ZoomToWidth();
    EXPECT_EQ(preview.Zoom(), 80);

    printer.Settings().PaperSize = rpPaperA4;
    preview.resize(0, 0);
    // Guards the premise: a viewport with width left would make the check below test nothing.
    ASSERT_LE(preview.viewport()->width(), 0);
    preview.ZoomToFit();
    EXPECT_EQ(preview.Zoom(), 80);
}

TEST(RpPreview, PagingIgnoresPagesOutsideTheReportAndThePageShown)
{
    PreviewReport r(60);
    ASSERT_TRUE(r.report->Prepare());
    TRpPrinter *printer = r.report->RpPrinter;
    ASSERT_EQ(printer->PageCount(), 3);
    TRpPreview preview;
    preview.resize(300, 300);
    preview.SetRpPrinter(printer);
    preview.SetZoom(100);
    ASSERT_TRUE(preview.Image()->HasPage());
    EXPECT_TRUE(brym::test::pageTextList(*preview.Image()->Page()).contains("Lista wierszy"));

    // Pointer identity shows whether a page was read again: the page shown, or one outside 1 to 3,
    // must leave the same metafile in place.
    const TRpMetafile *first = preview.Image()->Page();
    for (int n : {1, 0, 4, -1}) {
        preview.SetPageNumber(n);
        EXPECT_EQ(preview.Image()->Page(), first) << "page " << n << " was read again";
        EXPECT_EQ(preview.PageNumber(), 1);
    }
    // Scrolling down first lets the check below prove that a page change returns to the top.
    preview.verticalScrollBar()->setValue(200);
    preview.NextPage();
    EXPECT_EQ(preview.PageNumber(), 2);
    EXPECT_EQ(preview.Image()->PageNumber(), 2);
    EXPECT_EQ(preview.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(brym::test::pageTextList(*preview.Image()->Page()).contains("Strona 2"));
    preview.LastPage();
    EXPECT_EQ(preview.PageNumber(), 3);
    preview.NextPage();
    EXPECT_EQ(preview.PageNumber(), 3);
    preview.FirstPage();
    preview.PriorPage();
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST(RpPreview, APageArrivingForThePageShownIsFetchedAtTheWidth)
{
    PreviewReport r(60);
    TRpPreview preview;
    preview.resize(500, 400);
    bool emptyBeforeFirstPage = false;
    // Recorded inside the handler, so each entry holds the preview's state at that signal, not
    // after the run.
    struct Seen {
        int count;
        bool hasPage;
        TRpZoomState state;
        int zoom;
    };
    std::vector<Seen> seen;
    QObject::connect(&preview, &TRpPreview::pageAvailable, [&](int count) {
        seen.push_back({count, preview.Image()->HasPage(), preview.ZoomState(), preview.Zoom()});
    });
    r.report->OnPreview = [&](TRpPrinter *printer) {
        preview.SetRpPrinter(printer);
        preview.SetZoom(100);
        emptyBeforeFirstPage = !preview.Image()->HasPage();
        // The preview closes once the run is over.
        QObject::connect(&preview, &TRpPreview::pageAvailable, printer, [printer] {
            if (printer->GetStatus() == TRpPrinter::rpsFinished)
                printer->ClosePreview();
        });
    };
    ASSERT_TRUE(r.report->PreviewModal()) << r.report->LastError().toStdString();
    EXPECT_TRUE(emptyBeforeFirstPage);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().count, 1);
    EXPECT_TRUE(seen.front().hasPage);
    // Although 100 % was set before any page existed, the first page is expected to bring zoom to
    // width, measured on A4 portrait at 90 % of the viewport.
    EXPECT_EQ(seen.front().state, TRpZoomState::rpZoomToWidth);
    const double w = 2100 * preview.logicalDpiX() / 254.0;
    EXPECT_EQ(seen.front().zoom, std::lround(preview.viewport()->width() / w * 90));
    EXPECT_EQ(seen.back().count, 3);
    EXPECT_EQ(preview.PageNumber(), 1);
}

TEST(RpPreview, DetachingTheRunningPrinterStopsTheRun)
{
    PreviewReport r(200);
    auto preview = std::make_unique<TRpPreview>();
    r.report->OnPreview = [&](TRpPrinter *printer) {
        preview->SetRpPrinter(printer);
        // Detaching on the first page is what stops the run.
        QObject::connect(preview.get(), &TRpPreview::pageAvailable, printer,
                         [&](int) { preview->SetRpPrinter(nullptr); });
    };
    EXPECT_FALSE(r.report->PreviewModal()); // cancelled: no result
    EXPECT_TRUE(r.report->Cancelled);
    EXPECT_EQ(preview->RpPrinter(), nullptr);
    EXPECT_FALSE(preview->Image()->HasPage());
    // Handles what is still queued while the preview and the report exist.
    deliverPosted();
}

} // namespace
