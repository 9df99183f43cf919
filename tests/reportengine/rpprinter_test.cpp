#include "platform/printer/PrinterBackend.h"
#include "reportengine/RpError.h"
#include "reportengine/RpPrinter.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include "support/QtApplication.h"
#include "support/Need.h"

using brym::test::need;

namespace {

void ensureApp() { brym::test::ensureApplication(); }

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
    if (!QFile::exists(path))
        return -1;
    int code = 0;
    const QString check = run("qpdf", {"--check", path}, &code);
    EXPECT_EQ(code, 0) << check.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {path}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString expectErrorText(const std::function<void()> &call)
{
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
        brym::PrinterBackend::setDefaultFactory(
            [this] { return brym::PrinterBackend::pdfFile(dir.filePath("default.pdf")); });
    }
    void TearDown() override { brym::PrinterBackend::setDefaultFactory(nullptr); }

    QString pdf(const QString &name)
    {
        return dir.filePath(name);
    }

    // A run of pages, each showing "Strona <n>".
    static void runPages(TRpPrinter &printer, int pages)
    {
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
    EXPECT_EQ(printer.GetPage(1), nullptr);
    runPages(printer, 4);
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
    struct Case {
        int first, last, pages; // -1: no print job, no file
    } cases[] = {{0, 0, 4}, {2, 3, 2}, {3, 2, -1}, {3, 0, 2}, {0, 9, 4}};
    for (const Case &c : cases) {
        const QString path = pdf(QStringLiteral("stored_%1_%2.pdf").arg(c.first).arg(c.last));
        printer.SetBackend(brym::PrinterBackend::pdfFile(path));
        printer.SetPageRange(c.first, c.last);
        int afterPrint = 0;
        printer.OnAfterPrint = [&](TRpPrinter *) { ++afterPrint; };
        printer.Print();
        EXPECT_EQ(pdfPages(path), c.pages) << c.first << "-" << c.last;
        EXPECT_EQ(afterPrint, 1);
    }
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
        printer.SetDestination(TRpPrinter::rpdPrinter);
        printer.SetPageRange(c.first, c.last);
        runPages(printer, 4);
        EXPECT_EQ(pdfPages(path), c.pages) << c.first << "-" << c.last;
        EXPECT_EQ(printer.Backend().jobsStarted(), c.pages > 0 ? 1 : 0);
    }
    const QString text = run("pdftotext", {pdf("direct_2_3.pdf"), "-"});
    EXPECT_TRUE(text.contains("Strona 2") && text.contains("Strona 3") && !text.contains("Strona 4"))
        << text.toStdString();
}

TEST_F(RpPrinterTest, StoredPagesFromAReportRunAgain)
{
    TRpPrinterSettings reportSettings;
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
        if (percent >= 50)
            printer.Cancel();
    });
    printer.Print();
    EXPECT_EQ(progress, (std::vector<int>{25, 50}));
    EXPECT_FALSE(QFile::exists(path)) << "an aborted job leaves no file";
}

TEST_F(RpPrinterTest, ProgressCountsThePagesOfTheRange)
{
    TRpPrinter printer;
    runPages(printer, 4);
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
        QObject::disconnect(connection);
        EXPECT_EQ(progress, c.progress) << c.first << "-" << c.last;
    }
}

TEST_F(RpPrinterTest, PrintJobThatCannotStartIsAnError)
{
    TRpPrinter printer;
    runPages(printer, 2);
    printer.SetBackend(brym::PrinterBackend::pdfFile(dir.filePath("no/such/folder/x.pdf")));
    int afterPrint = 0;
    std::vector<bool> progressForm;
    printer.OnAfterPrint = [&](TRpPrinter *) { ++afterPrint; };
    printer.OnProgressForm = [&](TRpPrinter *, bool show) { progressForm.push_back(show); };
    EXPECT_THROW(printer.Print(), ERpError);
    EXPECT_EQ(afterPrint, 0);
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
    printer.AbortDoc(); // what the run does when it fails
    EXPECT_EQ(printer.PageCount(), 1);
    runPages(printer, 2);
    EXPECT_EQ(printer.PageCount(), 2);
    EXPECT_EQ(need(printer.GetPage(1))->Texts().at(0).text, "Strona 1");
}

TEST_F(RpPrinterTest, RunFailingOnTheStoreLeavesThePrinterReady)
{
    TRpPrinter printer;
    printer.Settings().MemoryLimit = 10; // the first page spills to a temporary file
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    printer.BeginDoc();
    printer.NewPage();
    EXPECT_THROW(printer.NewPage(), ERpStreamError);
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

} // namespace
