/*
 * Checks the report printer: stored pages and their signals, printing stored pages or page by page
 * during a run, page ranges, progress, cancelled and failed jobs, saved files, settings carried
 * through a QPrinter, chosen printers, export and the outline view. Output goes to PDF files in a
 * temporary folder, read back with qpdf, pdfinfo and pdftotext started through QProcess. The
 * fixture points the default printer factory at default.pdf in that folder for each test and
 * clears it afterwards.
 */
#include "platform/printer/PrinterBackend.h"
#include "reportengine/base/RpError.h"
#include "reportengine/print/RpPrinter.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include "support/QtApplication.h"
#include "support/Need.h"

using brym::test::need;

namespace {

void ensureApp() { brym::test::ensureApplication(); }

// Starts a tool, waits up to 30 seconds and returns its output and error text together; the exit
// code is written only when a pointer is given.
QString run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Pages of a PDF by pdfinfo, after qpdf --check found it sound; -1 when there is no file.
int pdfPages(const QString &path)
{
    // A missing file gives -1, kept apart from 0, which means pdfinfo printed no page count.
    if (!QFile::exists(path))
        return -1;
    int code = 0;
    const QString check = run("qpdf", {"--check", path}, &code);
    // EXPECT rather than ASSERT, since a fatal assertion cannot return a value from a helper; a
    // failure still shows the tool's output.
    EXPECT_EQ(code, 0) << check.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString expectErrorText(const std::function<void()> &call)
{
    // Returns the message of an ERpError; any other exception leaves this helper, and a call that
    // throws nothing gives a marker text that shows up in the failed comparison.
    try {
        call();
    } catch (const ERpError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

class RpPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApp();
        ASSERT_TRUE(dir.isValid());
        // The factory captures this, so each test's default backend writes default.pdf into that
        // test's own folder.
        brym::PrinterBackend::setDefaultFactory(
            [this] { return brym::PrinterBackend::pdfFile(dir.filePath("default.pdf")); });
    }
    // Cleared before the fixture and its folder go, so no later printer reaches the captured this.
    void TearDown() override { brym::PrinterBackend::setDefaultFactory(nullptr); }

    QString pdf(const QString &name)
    {
        return dir.filePath(name);
    }

    // A run of pages, each showing "Strona <n>".
    static void runPages(TRpPrinter &printer, int pages)
    {
        // BeginDoc, then NewPage before each page's drawing, then EndDoc: the order the first test
        // shows the printer enforces.
        printer.BeginDoc();
        for (int n = 1; n <= pages; ++n) {
            printer.NewPage();
            TRpMetafileCanvas *c = printer.GetCanvas();
            c->TextOut(200, 200, QStringLiteral("Strona %1").arg(n));
            c->Rectangle(QRect(100, 100, 1900, 2700));
        }
        printer.EndDoc();
    }

    QTemporaryDir dir;
};

TEST_F(RpPrinterTest, CallsOutOfOrderRaiseTheEngineTexts)
{
    TRpPrinter printer;
    // NewPage before BeginDoc, a second BeginDoc, and NewPage after EndDoc are all refused with
    // the engine's texts.
    EXPECT_EQ(expectErrorText([&] { printer.NewPage(); }), "Illegal call to NewPage");
    printer.BeginDoc();
    EXPECT_EQ(expectErrorText([&] { printer.BeginDoc(); }), "Report printer not ready");
    printer.EndDoc();
    EXPECT_EQ(expectErrorText([&] { printer.NewPage(); }), "Illegal call to NewPage");
}

TEST_F(RpPrinterTest, StoredPagesAndTheirSignals)
{
    TRpPrinter printer;
    std::vector<int> available;
    QObject::connect(&printer, &TRpPrinter::pagesAvailable,
                     [&](int count) { available.push_back(count); });
    // Pages are counted from 1; before any run, and for 0 or a number past the count, GetPage
    // gives null.
    EXPECT_EQ(printer.GetPage(1), nullptr);
    runPages(printer, 4);
    // One pagesAvailable per page, each carrying the running count.
    EXPECT_EQ(available, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(printer.PageCount(), 4);
    EXPECT_EQ(printer.GetStatus(), TRpPrinter::rpsFinished);
    for (int n : {0, 5})
        EXPECT_EQ(printer.GetPage(n), nullptr) << n;
    auto page = printer.GetPage(3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Texts().at(0).text, "Strona 3");
    EXPECT_EQ(page->Width(), 2100);
    EXPECT_EQ(page->Height(), 2970);
}

TEST_F(RpPrinterTest, PrintingStoredPagesHonoursTheRange)
{
    TRpPrinter printer;
    runPages(printer, 4);
    // Zero as first means from page 1 and zero as last means to the end, a last past the count
    // stops at the end, and a first after the last prints nothing: 3-0 gives pages 3 and 4, 0-9
    // all four, 3-2 no file, yet OnAfterPrint still runs once.
    struct Case {
        int first, last, pages; // -1: no print job, no file
    } cases[] = {{0, 0, 4}, {2, 3, 2}, {3, 2, -1}, {3, 0, 2}, {0, 9, 4}};
    for (const Case &c : cases) {
        const QString path = pdf(QStringLiteral("stored_%1_%2.pdf").arg(c.first).arg(c.last));
        printer.SetBackend(brym::PrinterBackend::pdfFile(path));
        printer.SetPageRange(c.first, c.last);
        int afterPrint = 0;
        // Set again in each case so it counts into that case's fresh counter.
        printer.OnAfterPrint = [&](TRpPrinter *) { ++afterPrint; };
        printer.Print();
        EXPECT_EQ(pdfPages(path), c.pages) << c.first << "-" << c.last;
        EXPECT_EQ(afterPrint, 1);
    }
    // Page 2 of the 2-3 file must be report page 3, so the range picks pages rather than only
    // counting them.
    const QString text = run("pdftotext", {"-f", "2", "-l", "2", pdf("stored_2_3.pdf"), "-"});
    EXPECT_EQ(text.trimmed(), "Strona 3");
}

TEST_F(RpPrinterTest, PrintingWhileRunningHonoursTheRange)
{
    struct Case {
        int first, last, pages;
    } cases[] = {{0, 0, 4}, {2, 3, 2}, {4, 4, 1}, {3, 2, -1}};
    for (const Case &c : cases) {
        const QString path = pdf(QStringLiteral("direct_%1_%2.pdf").arg(c.first).arg(c.last));
        TRpPrinter printer;
        printer.SetBackend(brym::PrinterBackend::pdfFile(path));
        // Straight to the printer, so the range is applied while the run makes its pages.
        printer.SetDestination(TRpPrinter::rpdPrinter);
        printer.SetPageRange(c.first, c.last);
        runPages(printer, 4);
        EXPECT_EQ(pdfPages(path), c.pages) << c.first << "-" << c.last;
        // A range that selects nothing must not start a job at all.
        EXPECT_EQ(printer.Backend().jobsStarted(), c.pages > 0 ? 1 : 0);
    }
    const QString text = run("pdftotext", {pdf("direct_2_3.pdf"), "-"});
    EXPECT_TRUE(text.contains("Strona 2") && text.contains("Strona 3") && !text.contains("Strona 4"))
        << text.toStdString();
}

TEST_F(RpPrinterTest, StoredPagesFromAReportRunAgain)
{
    TRpPrinterSettings reportSettings;
    // Built over a report's settings, the printer asks for the report to run again instead of
    // printing its stored pages, so no file appears.
    TRpPrinter printer(nullptr, &reportSettings);
    runPages(printer, 2);
    int requests = 0;
    QObject::connect(&printer, &TRpPrinter::printAgainRequested, [&] { ++requests; });
    const QString path = pdf("again.pdf");
    printer.SetBackend(brym::PrinterBackend::pdfFile(path));
    printer.Print();
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RpPrinterTest, CancelledPrintStops)
{
    TRpPrinter printer;
    runPages(printer, 4);
    const QString path = pdf("cancelled.pdf");
    printer.SetBackend(brym::PrinterBackend::pdfFile(path));
    std::vector<int> progress;
    QObject::connect(&printer, &TRpPrinter::progressChanged, [&](int percent) {
        progress.push_back(percent);
        // Cancel is called inside the handler at 50 %, after page 2 of 4, so no further progress,
        // no file and no OnAfterPrint must follow.
        if (percent >= 50)
            printer.Cancel();
    });
    int afterPrint = 0;
    printer.OnAfterPrint = [&afterPrint](TRpPrinter *) { ++afterPrint; };
    printer.Print();
    EXPECT_EQ(progress, (std::vector<int>{25, 50}));
    EXPECT_FALSE(QFile::exists(path)) << "an aborted job leaves no file";
    EXPECT_EQ(afterPrint, 0);
}

TEST_F(RpPrinterTest, ProgressCountsThePagesOfTheRange)
{
    TRpPrinter printer;
    runPages(printer, 4);
    // Percent counts the pages of the range, not of the report: 2-3 has two pages, 50 then 100;
    // 4-0 one page, 100; 0-0 four, in steps of 25.
    struct Case {
        int first, last;
        std::vector<int> progress;
    } cases[] = {{2, 3, {50, 100}}, {4, 0, {100}}, {0, 0, {25, 50, 75, 100}}};
    for (const Case &c : cases) {
        printer.SetBackend(brym::PrinterBackend::pdfFile(pdf("progress.pdf")));
        printer.SetPageRange(c.first, c.last);
        std::vector<int> progress;
        const QMetaObject::Connection connection = QObject::connect(
            &printer, &TRpPrinter::progressChanged, [&](int percent) { progress.push_back(percent); });
        printer.Print();
        // The handler captures this turn's vector by reference, so it must not outlive the loop
        // turn.
        QObject::disconnect(connection);
        EXPECT_EQ(progress, c.progress) << c.first << "-" << c.last;
    }
}

TEST_F(RpPrinterTest, PrintJobThatCannotStartIsAnError)
{
    TRpPrinter printer;
    runPages(printer, 2);
    // A folder that does not exist keeps the job from starting.
    printer.SetBackend(brym::PrinterBackend::pdfFile(dir.filePath("no/such/folder/x.pdf")));
    int afterPrint = 0;
    std::vector<bool> progressForm;
    printer.OnAfterPrint = [&](TRpPrinter *) { ++afterPrint; };
    printer.OnProgressForm = [&](TRpPrinter *, bool show) { progressForm.push_back(show); };
    EXPECT_THROW(printer.Print(), ERpError);
    EXPECT_EQ(afterPrint, 0);
    // Even on the error the progress form is shown and then hidden and the backend is left not
    // printing, so a second Print to a good file works.
    EXPECT_EQ(progressForm, (std::vector<bool>{true, false})) << "the progress form is closed";
    EXPECT_FALSE(printer.Backend().printing());

    const QString path = pdf("after_failure.pdf");
    printer.SetBackend(brym::PrinterBackend::pdfFile(path));
    printer.Print();
    EXPECT_EQ(pdfPages(path), 2);
    EXPECT_EQ(afterPrint, 1);
}

TEST_F(RpPrinterTest, FailedRunLeavesThePrinterReady)
{
    TRpPrinter printer;
    printer.BeginDoc();
    printer.NewPage();
    printer.GetCanvas()->TextOut(0, 0, "przerwany");
    // The aborted page stays stored until the next run replaces all pages.
    printer.AbortDoc(); // what the run does when it fails
    EXPECT_EQ(printer.PageCount(), 1);
    runPages(printer, 2);
    EXPECT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(need(printer.GetPage(1))->Texts().at(0).text, "Strona 1");
}

TEST_F(RpPrinterTest, RunFailingOnTheStoreLeavesThePrinterReady)
{
    TRpPrinter printer;
    // A limit of 10 sends the page to a temporary file, and no file can be made under /proc, so
    // the second NewPage throws the stream error.
    printer.Settings().MemoryLimit = 10; // the first page spills to a temporary file
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    printer.BeginDoc();
    printer.NewPage();
    EXPECT_THROW(printer.NewPage(), ERpStreamError);
    // Restored right after the failing call, before the new run below needs a working temporary
    // folder; an unset TMPDIR becomes /tmp rather than staying unset.
    qputenv("TMPDIR", saved.isEmpty() ? QByteArray("/tmp") : saved);
    EXPECT_EQ(printer.GetStatus(), TRpPrinter::rpsFinished);
    runPages(printer, 3);
    EXPECT_EQ(printer.PageCount(), 3);
    EXPECT_EQ(need(printer.GetPage(3))->Texts().at(0).text, "Strona 3");
}

TEST_F(RpPrinterTest, LoadedFileSetsPaperAndOrientation)
{
    struct Case {
        int width, height;
        TRpOrientation orientation;
    } cases[] = {{2100, 2970, rpOrientationPortrait}, {2970, 2100, rpOrientationLandscape}};
    for (const Case &c : cases) {
        TRpPrinter source;
        source.Settings().Orientation = c.orientation;
        runPages(source, 3);
        const QString path = pdf("plik.rpf");
        source.Save(path);

        TRpPrinter printer;
        // Letter is set before loading so the A4 taken from the file is seen to replace it.
        printer.Settings().PaperSize = rpPaperLetter;
        printer.Load(path);
        EXPECT_EQ(printer.PageCount(), 3);
        EXPECT_TRUE(printer.LoadedFromFile());
        EXPECT_EQ(printer.Settings().PaperSize, rpPaperA4);
        EXPECT_EQ(printer.Settings().Orientation, c.orientation);
        EXPECT_EQ(need(printer.GetPage(1))->Width(), c.width);
        EXPECT_EQ(need(printer.GetPage(3))->Texts().at(0).text, "Strona 3");
    }
}

// What a PDF printer keeps of the settings applied to it, read back into fresh settings,
// and the paper the printed file gets. (Qt's PDF printer keeps no duplex mode: that one is
// checked as the mode asked of the printer, below.)
TEST_F(RpPrinterTest, SettingsApplyToThePrinterAndReadBack)
{
    struct Case {
        const char *what;
        std::function<void(TPrinterSettings &)> set;
        std::function<void(const QPrinter &, const TPrinterSettings &read)> check;
        const char *pdfPage; // pdfinfo's "Page size" line, or null
    } cases[] = {
        {"A5 landscape",
         [](TPrinterSettings &s) { s.PaperSize = 11; s.Orientation = rpOrientationLandscape; },
         [](const QPrinter &p, const TPrinterSettings &r) {
             EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
             EXPECT_EQ(r.Orientation, rpOrientationLandscape);
             EXPECT_EQ(r.PaperSize, 11);
         },
         "595 x 420 pts (A5)"},
        {"custom paper 100 x 150 mm",
         [](TPrinterSettings &s) { s.PaperSize = rpPaperCustom; s.PaperWidth = 1000; s.PaperLength = 1500; },
         [](const QPrinter &, const TPrinterSettings &r) {
             // 1000 by 1500 tenths of a millimetre is 100 by 150 mm, 283.5 by 425.2 points at 72
             // to the inch, which pdfinfo prints as 283 x 425.
             EXPECT_EQ(r.PaperSize, rpPaperCustom);
             EXPECT_EQ(std::pair(r.PaperWidth, r.PaperLength), std::pair(1000, 1500));
         },
         "283 x 425 pts"},
        {"custom paper code of a standard size",
         [](TPrinterSettings &s) { s.PaperSize = 11; s.UseCustomPaper = true; s.CustomPaperCode = 9; },
         [](const QPrinter &, const TPrinterSettings &r) { EXPECT_EQ(r.PaperSize, rpPaperA4); },
         "595 x 842 pts (A4)"},
        {"bin from the table",
         [](TPrinterSettings &s) { s.Bin = rpbManual; },
         [](const QPrinter &p, const TPrinterSettings &r) {
             EXPECT_EQ(p.paperSource(), QPrinter::Manual);
             EXPECT_EQ(r.Bin, rpbManual);
         },
         nullptr},
        {"custom bin code over the table",
         [](TPrinterSettings &s) { s.Bin = rpbManual; s.UseCustomBin = true; s.CustomBinCode = 14; },
         [](const QPrinter &p, const TPrinterSettings &r) {
             // A custom bin code set with UseCustomBin overrides the table's Manual.
             EXPECT_EQ(p.paperSource(), QPrinter::Cassette);
             EXPECT_EQ(r.Bin, rpbCassette);
         },
         nullptr},
        {"copies, collate, grey",
         [](TPrinterSettings &s) { s.Copies = 3; s.Collate = true; s.Color = false; },
         [](const QPrinter &p, const TPrinterSettings &r) {
             EXPECT_EQ(r.Copies, 3);
             EXPECT_TRUE(r.Collate);
             EXPECT_FALSE(r.Color);
         },
         nullptr},
        {"print quality in dots per inch",
         [](TPrinterSettings &s) { s.PrintQuality = 300; },
         [](const QPrinter &p, const TPrinterSettings &r) {
             EXPECT_EQ(p.resolution(), 300);
             EXPECT_EQ(r.PrintQuality, 300);
         },
         nullptr},
        {"a quality level leaves the resolution",
         [](TPrinterSettings &s) { s.PrintQuality = -4; },
         [](const QPrinter &p, const TPrinterSettings &) { EXPECT_EQ(p.resolution(), 1200); },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name serves every case, so it is removed first and an earlier case's file
        // cannot pass the pdfinfo check.
        const QString path = pdf(QStringLiteral("settings.pdf"));
        QFile::remove(path);
        TRpPrinter printer;
        printer.SetBackend(brym::PrinterBackend::pdfFile(path));
        c.set(printer.Settings());
        // Pushes the settings into the backend's QPrinter; read then takes them back from that
        // printer into settings that start fresh.
        printer.Settings().ApplyToPrinter();

        TPrinterSettings read;
        read.SetPrinter(&printer.Backend());
        c.check(printer.Backend().printer(), read);

        // Only the paper cases print a page, straight to the printer, so pdfinfo's size line shows
        // the paper the file got.
        if (c.pdfPage) {
            printer.SetDestination(TRpPrinter::rpdPrinter);
            runPages(printer, 1);
            EXPECT_TRUE(run("pdfinfo", {path}).contains(QString::fromLatin1(c.pdfPage)))
                << run("pdfinfo", {path}).toStdString();
        }
    }
}

TEST(RpPrinterSettings, DuplexModeFromTheSwitchAndTheExtendedCode)
{
    struct Case {
        bool duplex;
        int duplexEx;
        QPrinter::DuplexMode mode;
    } cases[] = {
        {false, 0, QPrinter::DuplexNone},     {true, 0, QPrinter::DuplexShortSide},
        {false, 2, QPrinter::DuplexLongSide}, {true, 1, QPrinter::DuplexNone},
        {false, 3, QPrinter::DuplexShortSide},
    };
    // A non-zero extended code decides alone, so true with 1 gives no duplex; only a zero code
    // falls back to the switch, where true gives short side.
    for (const Case &c : cases)
        EXPECT_EQ(RpDuplexMode(c.duplex, c.duplexEx), c.mode) << c.duplex << " " << c.duplexEx;
}

TEST_F(RpPrinterTest, ChosenPrinterTakesTheLaterPrints)
{
    // Two installed printers, each printing into its own file, the second in landscape.
    brym::PrinterBackend::setInstalledPrinters(
        {"Biuro", "Magazyn"}, [this](const QString &name) {
            auto backend = brym::PrinterBackend::pdfFile(pdf(name + ".pdf"));
            if (name == "Magazyn")
                backend->printer().setPageOrientation(QPageLayout::Landscape);
            return backend;
        });
    struct Restore {
        // Put back in a destructor so the installed list is cleared even when an ASSERT ends the
        // test early.
        ~Restore() { brym::PrinterBackend::setInstalledPrinters({}, nullptr); }
    } restore;
    EXPECT_EQ(brym::PrinterBackend::printerNames(), QStringList({"Biuro", "Magazyn"}));

    TRpPrinter printer;
    EXPECT_EQ(printer.PrinterIndex(), -1);
    printer.Settings().Copies = 4;
    // Choosing a printer reloads the settings from it, so the landscape set on that backend comes
    // in and the copies go back to 1.
    ASSERT_TRUE(printer.SetPrinterIndex(1));
    EXPECT_EQ(printer.PrinterIndex(), 1);
    EXPECT_EQ(printer.Settings().Orientation, rpOrientationLandscape) << "read from the chosen printer";
    EXPECT_EQ(printer.Settings().Copies, 1) << "the driver's defaults";
    for (int wrong : {2, -2}) {
        EXPECT_FALSE(printer.SetPrinterIndex(wrong)) << wrong;
        EXPECT_EQ(printer.PrinterIndex(), 1);
    }

    runPages(printer, 2);
    printer.Print();
    EXPECT_EQ(pdfPages(pdf("Magazyn.pdf")), 2);
    EXPECT_EQ(pdfPages(pdf("Biuro.pdf")), -1);

    // A run straight to the printer goes there too; -1 goes back to the default printer.
    ASSERT_TRUE(printer.SetPrinterIndex(0));
    printer.SetDestination(TRpPrinter::rpdPrinter);
    runPages(printer, 3);
    EXPECT_EQ(pdfPages(pdf("Biuro.pdf")), 3);
    ASSERT_TRUE(printer.SetPrinterIndex(-1));
    printer.BeginDoc();
    printer.NewPage();
    // Refused while a run is printing straight to the printer, so the page goes to the default
    // file chosen before BeginDoc.
    EXPECT_FALSE(printer.SetPrinterIndex(1)) << "not in the middle of a run on the printer";
    printer.EndDoc();
    EXPECT_EQ(pdfPages(pdf("default.pdf")), 1);
    EXPECT_EQ(pdfPages(pdf("Magazyn.pdf")), 2);
}

TEST_F(RpPrinterTest, ExportFilterGoesToTheExportCallback)
{
    TRpPrinter printer;
    TRpExportFilter filter;
    EXPECT_FALSE(printer.ExportToFilter(&filter)) << "no callback installed";
    std::vector<std::pair<TRpPrinter *, TRpExportFilter *>> handed;
    printer.OnExportToFilter = [&](TRpPrinter *p, TRpExportFilter *f) { handed.emplace_back(p, f); };
    EXPECT_TRUE(printer.ExportToFilter(&filter));
    ASSERT_EQ(handed.size(), 1u);
    // The callback gets this printer and the filter passed, once.
    EXPECT_EQ(handed[0], std::pair(&printer, &filter));
}

TEST_F(RpPrinterTest, OutlineViewShowsThePageListsOutline)
{
    auto printer = std::make_unique<TRpPrinter>();
    TRpOutline &outline = printer->PageList().Outline();
    // The entry added with 1 ends up as the only child of the single top-level item, and FindEntry
    // maps that tree item back to its page, 2.
    outline.Add("Wydział", 0, QRect(0, 0, 10, 10), 1);
    outline.Add("Stanowisko", 1, QRect(0, 20, 10, 10), 2);
    auto tree = std::make_unique<QTreeWidget>();
    printer->SetOutlineView(tree.get());
    EXPECT_EQ(printer->OutlineView(), tree.get());
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    QRect rect;
    int page = 0;
    EXPECT_TRUE(outline.FindEntry(tree->topLevelItem(0)->child(0), rect, page));
    EXPECT_EQ(page, 2);

    // A view destroyed first detaches itself; clearing the outline then touches no view.
    tree.reset();
    EXPECT_EQ(printer->OutlineView(), nullptr);
    outline.Clear();
    auto second = std::make_unique<QTreeWidget>();
    printer->SetOutlineView(second.get());
    // Destroying the printer first must leave the view alone, so clearing it afterwards is still
    // valid.
    printer.reset(); // the printer goes first: the view stays usable
    second->clear();
}

} // namespace
