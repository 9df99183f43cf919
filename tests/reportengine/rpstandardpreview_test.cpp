// The engine's standard preview window offscreen on the pages of real report runs: paging
// by keys, the status bar, thumbnails, the text search, report files, printing and closing
// while the report runs; and where hyperlinks go.

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/preview/RpHyperlinks.h"
#include "reportengine/print/RpPrintDialog.h"
#include "reportengine/preview/RpPreviewInterface.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/preview/TRpStandardPreview.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include "PreviewReport.h"
#include "support/PageDump.h"
#include "support/QStringPrinting.h"

using brym::test::PreviewReport;

namespace {

QStringList listed(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Delivers the key press straight to the widget with sendEvent, so its handler has run before the
// next assertion; no key release is sent.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// Every page of printer as "x,y text" lines.
QStringList pageContents(TRpPrinter &printer)
{
    // Pages are numbered 1 through PageCount inclusive here, and each one is dumped in order, so
    // two printers compare equal only if every page matches position by position.
    QStringList out;
    for (int n = 1; n <= printer.PageCount(); ++n)
        out << brym::test::dumpPage(*printer.GetPage(n));
    return out;
}

// Each test gets a freshly prepared report, and SetUp asserts it has exactly three pages; the "of
// 3" status texts and the thumbnail counts below rest on that count.
class RpStandardPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 60 records; if preparing fails the report's LastError is printed and the test stops.
        r = std::make_unique<PreviewReport>(60);
        ASSERT_TRUE(r->report->Prepare()) << r->report->LastError().toStdString();
        ASSERT_EQ(r->report->RpPrinter->PageCount(), 3);
    }
    void TearDown() override
    {
        // preview is a QPointer, so after a window has deleted itself, as on Escape, it is null
        // and the delete does nothing; resetting the factory undoes the tests that install a PDF
        // backend.
        delete preview;
        brym::PrinterBackend::setDefaultFactory(nullptr);
    }
    TRpStandardPreview *open()
    {
        // Tests call open before touching any widget of preview, since preview is only set here.
        preview = TRpStandardPreview::CreatePreview(nullptr, r->report->RpPrinter);
        preview->show();
        return preview;
    }

    std::unique_ptr<PreviewReport> r;
    QPointer<TRpStandardPreview> preview;
};

TEST_F(RpStandardPreviewTest, KeysTurnThePagesAndTheStatusBarFollows)
{
    open();
    EXPECT_EQ(preview->StatusPage->text(), "Page 1 of 3");
    EXPECT_EQ(preview->StatusTitle->text(), "Lista wierszy");
    EXPECT_EQ(preview->windowTitle(), "Report Preview : Lista wierszy");
    press(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->StatusPage->text(), "Page 2 of 3");
    // Thumbnail rows count from 0, so row 1 is page 2.
    EXPECT_EQ(preview->ThumbGrid->currentIndex().row(), 1);
    // Keys that reach the page control itself work the same.
    press(preview->RpPreview, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(preview->RpPreview->PageNumber(), 3);
    EXPECT_EQ(preview->StatusPage->text(), "Page 3 of 3");
    // PageDown on the last page leaves it on page 3: paging stops at the end instead of wrapping.
    press(preview, Qt::Key_PageDown);
    EXPECT_EQ(preview->RpPreview->PageNumber(), 3);
    press(preview, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(preview->RpPreview->PageNumber(), 1);
    // End then Home: Home returns to page 1 from wherever End went.
    press(preview, Qt::Key_End);
    press(preview, Qt::Key_Home);
    EXPECT_EQ(preview->RpPreview->PageNumber(), 1);
    // Choosing a thumbnail shows its page.
    preview->ThumbGrid->selectRow(2);
    EXPECT_EQ(preview->RpPreview->PageNumber(), 3);
    EXPECT_EQ(preview->ThumbGrid->model()->rowCount(), 3);
}

TEST_F(RpStandardPreviewTest, ArrowKeysScrollOnAcrossThePageBreak)
{
    open();
    // A small window at 100% zoom makes the page taller than the view, so the vertical bar has a
    // range; the ASSERT stops the test if it has none.
    preview->resize(700, 400);
    preview->Zoom100Click();
    QScrollBar *bar = preview->RpPreview->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The cap of 1000 presses ends the loop if Down never reaches page 2.
    int presses = 0;
    while (preview->RpPreview->PageNumber() == 1 && presses < 1000) {
        press(preview, Qt::Key_Down);
        ++presses;
    }
    EXPECT_EQ(preview->RpPreview->PageNumber(), 2);
    // Crossing the break lands at the top of page 2, after at least enough single steps to cover
    // page 1's whole scroll range.
    EXPECT_EQ(bar->value(), 0);
    EXPECT_GE(presses * bar->singleStep(), bar->maximum());
    press(preview, Qt::Key_Down);
    // Scrolling inside the new page moves one singleStep per press.
    EXPECT_EQ(bar->value(), bar->singleStep());
    press(preview, Qt::Key_Up); // reaching the top: the bottom of the page before
    EXPECT_EQ(preview->RpPreview->PageNumber(), 1);
    EXPECT_EQ(bar->value(), bar->maximum() - bar->singleStep());
    EXPECT_EQ(preview->StatusPage->text(), "Page 1 of 3");
}

TEST_F(RpStandardPreviewTest, FindListsThePagesWithTheTextOrSaysThereIsNone)
{
    open();
    EXPECT_TRUE(preview->FindButton->isEnabled());
    // The expected result is taken from the page texts, not hard-coded, so it follows the layout;
    // exactly one page may hold "Wiersz 30".
    QStringList expected;
    for (int n = 1; n <= 3; ++n)
        if (brym::test::pageTextList(*r->report->RpPrinter->GetPage(n)).contains("Wiersz 30"))
            expected << QStringLiteral("Page %1").arg(n);
    ASSERT_EQ(expected.size(), 1);
    // Lowercase "wiersz 30" with false still finds "Wiersz 30", while at 151 and 153 "Strona" with
    // true matches all three pages and "strona" none, so false here is the case-insensitive search
    // and true the case-sensitive one.
    preview->Find("wiersz 30", false);
    EXPECT_EQ(listed(preview->SearchResultBox), expected);
    EXPECT_TRUE(preview->SearchResultBox->isEnabled());
    EXPECT_EQ(preview->SearchText->text(), "wiersz 30");
    EXPECT_TRUE(preview->FindButton->isEnabled());

    preview->SearchResultBoxClick(preview->SearchResultBox->item(0));
    // The status text is the result label plus " of 3", e.g. "Page 2" gives "Page 2 of 3".
    EXPECT_EQ(preview->StatusPage->text(), expected.front() + " of 3");

    preview->Find("Strona", true);
    EXPECT_EQ(listed(preview->SearchResultBox), QStringList({"Page 1", "Page 2", "Page 3"}));
    preview->Find("strona", true);
    EXPECT_EQ(listed(preview->SearchResultBox), QStringList{"No matching text"});
    // With no match the list holds one placeholder row and is disabled.
    EXPECT_FALSE(preview->SearchResultBox->isEnabled());
    const int shown = preview->RpPreview->PageNumber();
    // Clicking the placeholder row leaves the shown page where it was.
    preview->SearchResultBoxClick(preview->SearchResultBox->item(0));
    EXPECT_EQ(preview->RpPreview->PageNumber(), shown);
}

TEST(RpStandardPreviewSearch, ASecondFindOrACloseDuringASearchWaitsForIt)
{
    PreviewReport r(700); // 27 pages: the search lets events through on the way
    ASSERT_TRUE(r.report->Prepare());
    const int pages = r.report->RpPrinter->PageCount();
    ASSERT_GT(pages, 25);
    QPointer<TRpStandardPreview> window =
        TRpStandardPreview::CreatePreview(nullptr, r.report->RpPrinter);
    window->show();
    bool findOffDuringSearch = false;
    // The zero-delay timer can only fire while an event loop runs, which here is inside the long
    // search, so it sees the button state mid-search.
    QTimer::singleShot(0, window, [&] {
        findOffDuringSearch = !window->FindButton->isEnabled();
        window->Find("Strona 1", true); // refused: one search at a time
    });
    window->Find("Wiersz 700", true);
    EXPECT_TRUE(findOffDuringSearch);
    // After the search the button is enabled again, and the text and results are those of the
    // first search, so the refused second Find left no trace.
    EXPECT_TRUE(window->FindButton->isEnabled());
    EXPECT_EQ(window->SearchText->text(), "Wiersz 700");
    // The only result expected is the last page, number pages.
    EXPECT_EQ(listed(window->SearchResultBox), QStringList{QStringLiteral("Page %1").arg(pages)});

    // A close during the search ends it and closes the window once it has given control back.
    bool closed = false;
    // closedInside records whether closed had already fired when close() returned inside the
    // search.
    bool closedInside = false;
    QObject::connect(window, &TRpStandardPreview::closed, [&] { closed = true; });
    QTimer::singleShot(0, window, [&] {
        window->close();
        closedInside = closed;
    });
    window->Find("Wiersz", false);
    // closed fires only after Find has returned, not during the close call itself.
    EXPECT_FALSE(closedInside);
    EXPECT_TRUE(closed);
    // The window is deleted through a deferred delete, so flushing DeferredDelete events is what
    // nulls the QPointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(RpStandardPreviewTest, SaveDialogFilterText)
{
    TRpExportFilterLibrary &library = TRpExportFilterLibrary::Instance();
    // The filter string joins description and pattern pairs with "|".
    EXPECT_EQ(library.SaveDialogFilter(), "Report file(*.RPF)|*.RPF");
    library.Add({nullptr, "PDF file", "PDF"});
    EXPECT_EQ(library.SaveDialogFilter(), "Report file(*.RPF)|*.RPF|PDF file (*.PDF)|*.PDF");
    // RpQtFileFilter keeps only the descriptions and joins them with ";;": "Report
    // file(*.RPF)|*.RPF|PDF file (*.PDF)|*.PDF" becomes "Report file(*.RPF);;PDF file (*.PDF)".
    EXPECT_EQ(RpQtFileFilter(library.SaveDialogFilter()),
              "Report file(*.RPF);;PDF file (*.PDF)");
    // The library is one shared instance, so the added filter is cleared before the test ends.
    library.Clear();
}

TEST_F(RpStandardPreviewTest, ASavedReportFileLoadsWithTheSamePagesInThatWindowOnly)
{
    QTemporaryDir dir;
    brym::DialogRecorder dialogs;
    brym::MessageRecorder messages;
    open();
    const QString file = dir.filePath("lista.RPF");
    // The answer has no extension, yet lista.RPF is what the next check expects, so saving adds
    // ".RPF".
    dialogs.queueAnswers({dir.filePath("lista")});
    preview->SaveReportClick();
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(dialogs.calls().front().filter, "Report file(*.RPF)");

    // Loading into a separate empty printer shows that the pages come only from the file.
    TRpPrinter other;
    auto *loaded = TRpStandardPreview::CreatePreview(nullptr, &other);
    dialogs.queueAnswers({file});
    loaded->LoadReportClick();
    EXPECT_TRUE(loaded->LoadedFile());
    EXPECT_EQ(loaded->StatusPage->text(), "Page 1 of 3");
    // A loaded file's title is its file name, not the report title.
    EXPECT_EQ(loaded->StatusTitle->text(), "lista.RPF");
    EXPECT_EQ(loaded->ThumbGrid->model()->rowCount(), 3);
    EXPECT_EQ(pageContents(other), pageContents(*r->report->RpPrinter));
    ASSERT_TRUE(loaded->RpPreview->Image()->HasPage());
    EXPECT_EQ(brym::test::dumpPage(*loaded->RpPreview->Image()->Page()),
              brym::test::dumpPage(*r->report->RpPrinter->GetPage(1)));

    // The load belongs to that window: this one and a new one still print their report.
    EXPECT_FALSE(preview->LoadedFile());
    EXPECT_FALSE(r->report->RpPrinter->LoadedFromFile());
    PreviewReport second(5);
    ASSERT_TRUE(second.report->Prepare());
    auto *fresh = TRpStandardPreview::CreatePreview(nullptr, second.report->RpPrinter);
    EXPECT_FALSE(fresh->LoadedFile());
    // The second report's printer asks to print again when printed, which a loaded file's printer
    // is not expected to do in the next test.
    bool printAgain = false;
    QObject::connect(second.report->RpPrinter, &TRpPrinter::printAgainRequested,
                     [&] { printAgain = true; });
    second.report->RpPrinter->Print();
    EXPECT_TRUE(printAgain);

    // A missing file gives a message and keeps the pages already shown.
    loaded->LoadFrom(dir.filePath("brak.RPF"));
    EXPECT_EQ(messages.last(), "File does not exist");
    EXPECT_EQ(loaded->StatusPage->text(), "Page 1 of 3");
    // These windows are not the fixture's preview, so they are deleted here.
    delete fresh;
    delete loaded;
}

TEST_F(RpStandardPreviewTest, ALoadedFilePrintsItsStoredPagesInTheRangeChosen)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stored.pdf");
    // Every default backend made from now on writes to the PDF file, and the backend is attached
    // to the report's printer now.
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    r->report->RpPrinter->SetBackend(brym::PrinterBackend::createDefault());
    TCustomRpReport::SetPrintDialogHook(RpExecutePrintDialog);
    // The runner stands in for the dialog: it picks pages 2 to 3 and returns true as if the user
    // had accepted.
    TRpPrintDialog::SetRunner([](QAbstractPrintDialog &, QPrinter &printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    });
    open();
    const QString file = dir.filePath("zapis.RPF");
    // Saving and loading back makes the window print the stored pages rather than the live report.
    preview->SaveTo(file);
    preview->LoadFrom(file);
    EXPECT_TRUE(preview->LoadedFile());
    preview->PrintSetupClick();
    EXPECT_EQ(r->report->RpPrinter->FirstPage(), 2);
    EXPECT_EQ(r->report->RpPrinter->LastPage(), 3);
    bool printAgain = false;
    QObject::connect(r->report->RpPrinter, &TRpPrinter::printAgainRequested,
                     [&] { printAgain = true; });
    preview->PrintClick();
    // The hook and runner are static, so both are reset before any assertion can end the test.
    TRpPrintDialog::SetRunner(nullptr);
    TCustomRpReport::SetPrintDialogHook(nullptr);
    EXPECT_FALSE(printAgain);
    QProcess info;
    // pdfinfo reports the page count of the written file; 2 pages means only pages 2 and 3 were
    // printed.
    info.start("pdfinfo", {pdf});
    info.waitForFinished(30000);
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_EQ(m.captured(1).toInt(), 2);
}

TEST_F(RpStandardPreviewTest, ClosingEmitsClosedAndLetsThePrinterGo)
{
    open();
    // The QPointer shows whether the printer object itself has been deleted.
    QPointer<TRpPrinter> printer = r->report->RpPrinter;
    bool closed = false;
    QObject::connect(preview, &TRpStandardPreview::closed, [&] { closed = true; });
    press(preview, Qt::Key_Escape);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(preview->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
    // Closing also clears the report's printer pointer and deletes the printer.
    EXPECT_EQ(r->report->RpPrinter, nullptr);
    EXPECT_TRUE(printer.isNull());
}

// A report previewed in the standard window through the registered preview class.
class RpStandardPreviewRun : public ::testing::Test {
protected:
    // With this class registered, a report's preview opens a TRpStandardPreview; TearDown
    // unregisters it by passing nullptr.
    void SetUp() override { RegisterPreviewClass<TRpStandardPreviewInterface>(); }
    void TearDown() override
    {
        RegisterPreviewClass(nullptr);
        brym::PrinterBackend::setDefaultFactory(nullptr);
    }
    // The window the printer opened.
    static TRpStandardPreview *windowOf(TRpPrinter *printer)
    {
        // qobject_cast returns null when there is no form yet or it is of another class, and
        // callers then return early.
        return qobject_cast<TRpStandardPreview *>(printer->PreviewForm());
    }
};

TEST_F(RpStandardPreviewRun, ClosingDuringTheRunCancelsIt)
{
    PreviewReport r(300);
    bool closed = false;
    int pagesWhenClosed = 0;
    QMetaObject::Connection watch;
    // OnStartPage runs at each new page; the close is set up once, from page 2 on, and only once a
    // window exists.
    r.report->OnStartPage = [&](TCustomRpReport *report) {
        TRpStandardPreview *window = windowOf(report->RpPrinter);
        if (!window || closed || report->PageNumber < 2)
            return;
        QObject::connect(window, &TRpStandardPreview::closed, [&] { closed = true; });
        // The close comes in through the events the run lets through.
        QTimer::singleShot(0, window, [window, report, &pagesWhenClosed] {
            pagesWhenClosed = report->PageNumber;
            window->close();
        });
    };
    EXPECT_FALSE(r.report->PreviewModal()); // cancelled: no result
    EXPECT_TRUE(closed);
    // The run is marked cancelled, yet the report is still marked available afterwards.
    EXPECT_TRUE(r.report->Cancelled);
    EXPECT_TRUE(r.report->Available);
    EXPECT_GT(pagesWhenClosed, 0);
    EXPECT_LT(r.report->PageNumber, 12); // 300 records take 12 pages
    EXPECT_EQ(r.report->RpPrinter, nullptr);
}

TEST_F(RpStandardPreviewRun, PrintAskedDuringTheRunWaitsForIt)
{
    PreviewReport r(120);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    brym::PrinterBackend::setDefaultFactory([pdf] { return brym::PrinterBackend::pdfFile(pdf); });
    bool asked = false;
    bool availableWhenPrinting = false;
    int prints = 0;
    // Counts finished prints; the poll below closes the window once one has happened.
    r.report->OnAfterPrint = [&](TCustomRpReport *report) { ++prints; };
    r.report->OnStartPage = [&](TCustomRpReport *report) {
        TRpStandardPreview *window = windowOf(report->RpPrinter);
        if (!window || asked)
            return;
        asked = true;
        // The Print button is off while the report runs, so PrintClick is called directly.
        EXPECT_FALSE(window->Print->isEnabled());
        window->PrintClick(); // while the report runs
        // The timer is a child of the window and is deleted with it; every 10 ms it closes the
        // window once a print has finished, which lets PreviewModal return.
        auto *poll = new QTimer(window);
        QObject::connect(poll, &QTimer::timeout, window, [&, window] {
            if (prints > 0)
                window->close();
        });
        poll->start(10);
    };
    // Set only when a print run targets the printer destination, proving the print started, not
    // just the preview.
    r.report->OnBeforePrint = [&](TCustomRpReport *report, bool &) {
        if (report->RpPrinter && report->RpPrinter->GetDestination() == TRpPrinter::rpdPrinter)
            availableWhenPrinting = true;
    };
    ASSERT_TRUE(r.report->PreviewModal());
    EXPECT_TRUE(asked);
    EXPECT_EQ(prints, 1);
    EXPECT_TRUE(availableWhenPrinting);
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST(RpHyperlinks, LinksGoToTheOpenerOrTheHandlersByPrefix)
{
    brym::DialogRecorder dialogs;
    QStringList handled;
    // The handler list is static and shared, so it is emptied before and after the test.
    HyperlinkHandlerList::Clear();
    HyperlinkHandlerList::Add("a", [&](const QString &rest) { handled << "a:" + rest; });
    HyperlinkHandlerList::Add("ab", [&](const QString &rest) { handled << "ab:" + rest; });
    struct Case {
        const char *link;
        const char *opened;  // "" when nothing opens
        // Each case: "ext:" in any case opens the rest of the link; "int:" drops the prefix and
        // offers the rest to the handlers in the order they were added; a bare link goes to a
        // handler if one matches, else to the opener.
        const char *handler; // "" when no handler runs
    } cases[] = {
        {"ext:x", "x", ""},
        {"EXT:http://example.org", "http://example.org", ""},
        {"INT:a", "", "a:"},
        {"int:abc", "", "a:bc"},   // the first prefix added wins
        {"INT:zz", "", ""},        // an internal link no handler takes goes nowhere
        {"abx", "", "a:bx"},
        {"zzz", "zzz", ""},        // no handler: the opener
    };
    for (const Case &c : cases) {
        // Only dialog calls made after this count belong to the current link.
        const int openedBefore = dialogs.calls().size();
        handled.clear();
        HandleHyperlink(QString::fromLatin1(c.link));
        const QString opened = dialogs.calls().size() > openedBefore
                                   ? dialogs.calls().last().target
                                   : QString();
        EXPECT_EQ(opened, QString::fromLatin1(c.opened)) << c.link;
        EXPECT_EQ(handled.join(","), QString::fromLatin1(c.handler)) << c.link;
    }
    HyperlinkHandlerList::Clear();
}

TEST(RpHyperlinks, AClickOnALinkAreaOfThePageFollowsIt)
{
    PreviewReport r(5);
    ASSERT_TRUE(r.report->Prepare());
    brym::DialogRecorder dialogs;
    TRpPreview preview;
    preview.resize(400, 400);
    preview.SetRpPrinter(r.report->RpPrinter);
    preview.SetZoom(100);
    preview.show();
    TRpPreviewImage *image = preview.Image();
    // One hyperlink area is set directly on the image, so the hover and click checks do not depend
    // on the report's own links.
    image->SetHyperlinks({{QRect(0, 0, 1000, 1000), "EXT:/tmp/plik.pdf"}});
    QStringList events;
    preview.SetOnHyperlink([&](TRpHyperlinkEvent e, const QString &link, bool &) {
        events << QStringLiteral("%1 %2").arg(int(e)).arg(link);
    });
    // Each event is sent at a point in image coordinates; moves carry no pressed buttons, presses
    // carry the left button.
    auto send = [image](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, image->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(image, &event);
    };
    send(QEvent::MouseMove, QPoint(20, 20));
    EXPECT_EQ(image->HoveredLink(), "EXT:/tmp/plik.pdf");
    send(QEvent::MouseButtonPress, QPoint(20, 20));
    ASSERT_EQ(dialogs.calls().size(), 1);
    EXPECT_EQ(dialogs.calls().front().target, "/tmp/plik.pdf");
    send(QEvent::MouseMove, QPoint(image->width() - 10, image->height() - 10));
    EXPECT_EQ(image->HoveredLink(), "");
    // The handler logs each event's numeric kind and link, in the order of the move onto the area,
    // the press and the move off it.
    EXPECT_EQ(events, QStringList({"0 EXT:/tmp/plik.pdf", "2 EXT:/tmp/plik.pdf",
                                   "1 EXT:/tmp/plik.pdf"}));
}

} // namespace
