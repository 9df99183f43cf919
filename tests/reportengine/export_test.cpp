/*
 * Tests TExportRp's exports of printed page runs to PDF, JPG, BMP, EMF and WMF, checking the
 * results with external readers rather than with the exporter's own code. The ExportTest fixture
 * gives each test an output folder and a spill folder, and it points both the default printer
 * backend and TMPDIR into the spill folder. It also records messages and dialogs, so tests can
 * queue dialog answers and later check what was shown. Page runs are drawn on a TRpPrinter canvas
 * and exported through Eksportuj or EksportPDF. They are then inspected with pdfinfo, pdftoppm,
 * pdfimages, qpdf or the metafile converters, and colours are sampled at known points given in
 * native units.
 */
#include "reportengine/export/PageRaster.h"
#include "reportengine/export/TExportRp.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/ExportTools.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "support/QtApplication.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QtEndian>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using brym::test::expectQpdfClean;
using brym::test::runTool;

namespace {

// The one message text the failure tests expect; it is compared exactly with what the message
// recorder holds.
const QString kExportError = QStringLiteral("Błąd w trakcie eksportu raportu");

// The red box every page shows, in native units (tenths of a millimetre).
const QRect kRedBox(300, 400, 600, 500);

class ExportTest : public ::testing::Test {
protected:
    // TMPDIR is saved and then pointed at spill, so any temporary file an export makes lands where
    // spillEmpty can see it. The printer factory writes into spill as well, which is why
    // printer.pdf is the one entry allowed to remain there.
    void SetUp() override
    {
        brym::test::ensureApplication();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(spill.isValid());
        brym::PrinterBackend::setDefaultFactory(
            [this] { return brym::PrinterBackend::pdfFile(spill.filePath("printer.pdf")); });
        oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", spill.path().toLocal8Bit());
    }
    // Undoes SetUp. When TMPDIR was unset or empty before the test, qputenv would leave an empty
    // variable behind, so the variable is removed instead.
    void TearDown() override
    {
        brym::PrinterBackend::setDefaultFactory(nullptr);
        qputenv("TMPDIR", oldTmp);
        if (oldTmp.isEmpty())
            qunsetenv("TMPDIR");
    }

    // A run of A4 pages, each with a heading "Strona n", a line and the red box.
    std::unique_ptr<TRpPrinter> printerWithPages(int pages, bool landscape = false)
    {
        // BeginDoc, then one NewPage per page, then EndDoc; each drawing call goes to the canvas
        // of the page just opened.
        auto printer = std::make_unique<TRpPrinter>();
        printer->Settings().PaperSize = rpPaperA4;
        printer->Settings().Orientation = landscape ? rpOrientationLandscape
                                                    : rpOrientationPortrait;
        printer->BeginDoc();
        for (int n = 1; n <= pages; ++n) {
            printer->NewPage();
            TRpMetafileCanvas *c = printer->GetCanvas();
            TRpMetaFont font;
            font.size = 14;
            c->SetFont(font);
            c->TextOut(200, 150, QStringLiteral("Strona %1").arg(n));
            c->Line(200, 300, 1800, 300);
            TRpMetaBrush red;
            red.color = QColor(255, 0, 0);
            c->SetBrush(red);
            // The box sits in the same place on every page, so any page can be sampled at
            // kRedBox.center(). With QRect's inclusive right and bottom edges, that centre is
            // ((300+899)/2, (400+899)/2) = (599, 649).
            c->FillRect(kRedBox);
        }
        printer->EndDoc();
        return printer;
    }

    // The files of the folder, sorted.
    QStringList files() const
    {
        // Lists subfolders as well as files, by name only, so before-and-after comparisons also
        // catch folders that an export left behind.
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                          QDir::Name);
    }
    bool spillEmpty() const
    {
        const QStringList left = QDir(spill.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
        return left.isEmpty() || left == QStringList{"printer.pdf"};
    }

    QTemporaryDir dir;
    QTemporaryDir spill;
    QByteArray oldTmp;
    brym::MessageRecorder messages;
    brym::DialogRecorder dialogs;
};

QSize pdfPageSize(const QString &pdf, int *pages)
{
    const brym::test::ToolRun info = runTool("pdfinfo", {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info.out);
    const QRegularExpressionMatch count = QRegularExpression("Pages:\\s+(\\d+)").match(info.out);
    *pages = count.hasMatch() ? count.captured(1).toInt() : -1;
    return size.hasMatch() ? QSize(qRound(size.captured(1).toDouble()),
                                   qRound(size.captured(2).toDouble()))
                           : QSize();
}

// The colour pdftoppm shows at a point of the page given in native units.
QRgb renderedColour(const QString &pdf, const QString &prefix, QPoint at)
{
    // Renders only page 1 at 50 dpi into prefix.png (single-file mode adds no page number), which
    // is why the tests later find .png files beside their PDFs.
    const brym::test::ToolRun render =
        runTool("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", "-singlefile", pdf, prefix});
    EXPECT_EQ(render.exitCode, 0) << render.all().toStdString();
    const QImage page(prefix + ".png");
    EXPECT_FALSE(page.isNull());
    // A native unit is a tenth of a millimetre, so an inch is 254 units. The red box centre (599,
    // 649) therefore lands on pixel (qRound(117.9), qRound(127.8)) = (118, 128).
    const double scale = 50.0 / 254;
    return page.pixel(qRound(at.x() * scale), qRound(at.y() * scale));
}

// The thresholds are loose, so a colour still counts as red or white after JPEG compression or
// resampling.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isWhite(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; }

// Each case's text is padded on the left with the filler up to the width. Texts of that width or
// longer come back unchanged, and an empty text becomes the filler repeated width times.
TEST(ExportNames, UzupelnijZLewejPadsOnlyShorterTexts)
{
    struct Case {
        QString text;
        int width;
        QChar filler;
        QString expected;
    };
    const Case cases[] = {{"1", 5, '0', "00001"},
                          {"123456", 5, '0', "123456"},
                          {"12345", 5, '0', "12345"},
                          {"", 3, 'x', "xxx"}};
    for (const Case &c : cases)
        EXPECT_EQ(UzupelnijZLewej(c.text, c.width, c.filler), c.expected) << c.text.toStdString();
}

TEST(ExportPictures, ReductionTo8BitsKeepsFillsExactAndMapsTheRestToTheCube)
{
    // A shaded fill, red, and a band of 1000 distinct colours that no palette can hold.
    QImage picture(1000, 30, QImage::Format_RGB32);
    picture.fill(qRgb(220, 220, 240));
    for (int x = 0; x < 10; ++x)
        for (int y = 10; y < 20; ++y)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // Row 25 gets a different colour in each column; x = 300, for instance, gives (300 % 256, 300
    // / 4, 100) = (44, 75, 100).
    for (int x = 0; x < 1000; ++x)
        picture.setPixel(x, 25, qRgb(x % 256, (x / 4) % 256, 100));
    const QImage reduced = brym::reduceTo8Bits(picture);
    ASSERT_EQ(reduced.format(), QImage::Format_Indexed8);
    EXPECT_LE(reduced.colorCount(), 256);
    // The large fill and the small red square must come back exactly, not merely close.
    EXPECT_EQ(reduced.pixel(500, 0), qRgb(220, 220, 240));
    EXPECT_EQ(reduced.pixel(5, 15), qRgb(255, 0, 0));
    // Any other colour becomes a near one.
    for (int x = 0; x < 1000; x += 37) {
        const QRgb a = picture.pixel(x, 25), b = reduced.pixel(x, 25);
        // The summed difference over the three channels may be at most 78, that is 26 per channel
        // on average. Only every 37th column is checked.
        EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b))
                      + std::abs(qBlue(a) - qBlue(b)), 3 * 26) << x;
    }
    // A picture of few colours keeps every one.
    QImage few(33, 3, QImage::Format_RGB32);
    // These 33 x 3 = 99 distinct colours fit under 256, so every pixel must be reproduced exactly.
    for (int x = 0; x < 33; ++x)
        for (int y = 0; y < 3; ++y)
            few.setPixel(x, y, qRgb(x * 3, y * 7, 11));
    const QImage kept = brym::reduceTo8Bits(few);
    for (int x = 0; x < 33; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(kept.pixel(x, y), few.pixel(x, y));
}

TEST_F(ExportTest, PdfOfThreePagesInBothCompressionsOpensInTheReaders)
{
    auto printer = printerWithPages(3);
    TExportRp exporter;
    struct Case {
        bool high;
        const char *encoding;
        const char *colour;
    };
    // High compression must store each page as an 8-bit indexed picture, while low compression
    // must store it as an RGB JPEG.
    for (const Case &c : {Case{true, "image", "index"}, Case{false, "jpeg", "rgb"}}) {
        SCOPED_TRACE(c.encoding);
        // The base name has no extension; EksportPDF appends ".pdf", and the following checks
        // confirm this through WrittenFile.
        const QString base = dir.filePath(c.high ? "wysoka" : "niska");
        ASSERT_TRUE(exporter.EksportPDF(base, c.high, printer.get()))
            << exporter.LastError().toStdString();
        const QString pdf = base + ".pdf";
        EXPECT_EQ(exporter.WrittenFile(), pdf);
        expectQpdfClean(pdf);
        int pages = 0;
        const QSize size = pdfPageSize(pdf, &pages);
        EXPECT_EQ(pages, 3);
        EXPECT_EQ(size, QSize(595, 842));
        const brym::test::ToolRun list = runTool("pdfimages", {"-list", pdf});
        // Matches pdfimages list rows of type image with any page, number, width and height, then
        // the given colour space, one digit of components, 8 bits per component and the given
        // encoding. Three matches mean one picture per page.
        const QRegularExpression image(QStringLiteral("image\\s+\\d+\\s+\\d+\\s+%1\\s+\\d\\s+8\\s+%2")
                                           .arg(c.colour, c.high ? "image" : "jpeg"));
        EXPECT_EQ(list.out.count(image), 3) << list.out.toStdString();
        // The pages are pictures at 150 dpi: an A4 page is 1240 pixels wide.
        EXPECT_TRUE(list.out.contains(QRegularExpression("\\s1240\\s+1754\\s"))) << list.out.toStdString();
        EXPECT_TRUE(isRed(renderedColour(pdf, base, kRedBox.center())));
        // (1500, 2000) lies clear of the heading, the line and the box, so the page there must be
        // blank.
        EXPECT_TRUE(isWhite(renderedColour(pdf, base, QPoint(1500, 2000))));
    }
    // The .png files are the renders left by renderedColour; anything else here would be a stray
    // export file.
    EXPECT_EQ(files(), QStringList({"niska.pdf", "niska.png", "wysoka.pdf", "wysoka.png"}));
    EXPECT_TRUE(spillEmpty());
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ExportTest, LandscapeReportGivesLandscapePages)
{
    auto printer = printerWithPages(2, true);
    QString name = QStringLiteral("poziomo");
    QString folder = dir.path();
    TExportRp exporter;
    // The third argument false means no dialog is shown. On success, name is rewritten to carry
    // the file's extension.
    ASSERT_TRUE(exporter.Eksportuj(name, folder, false, true, printer.get()));
    EXPECT_EQ(name, "poziomo.pdf");
    int pages = 0;
    // Landscape A4 is reported with its sides swapped, 842 x 595 points.
    EXPECT_EQ(pdfPageSize(dir.filePath(name), &pages), QSize(842, 595));
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(isRed(renderedColour(dir.filePath(name), dir.filePath("p"), kRedBox.center())));
}

TEST_F(ExportTest, PreparedReportOfTheEngineExportsItsPagesOnItsPaper)
{
    TRpReport report(nullptr, rpUnitNative);
    report.Page()->SetPaperSize(rpPaperA4);
    report.Page()->SetOrientation(rpOrientationLandscape);
    report.PrintIfEmpty = true;
    report.RefitBands();
    // Each band is 1500 units (15 cm) tall, and landscape A4 is 2100 units high, so the three
    // bands cannot share one page.
    for (TRpBandType type : {rbTitle, rbDetail, rbSummary}) {
        TRpBand *band = report.CreateBand(type);
        band->Size()->SetNativeValue(TRpBandSize::HeightIndex, 1500);
        auto *label = new TRpLabel(band);
        label->Size()->SetNativeValue(TRpPrintableSize::WidthIndex, 1500);
        label->Size()->SetNativeValue(TRpPrintableSize::HeightIndex, 100);
        label->SetCaption(QStringLiteral("Pasmo"));
    }
    ASSERT_TRUE(report.Prepare()) << report.LastError().toStdString();
    // The prepared run is held in a unique_ptr that deletes it when the test ends.
    std::unique_ptr<TRpPrinter> printer(report.RpPrinter);
    ASSERT_GE(printer->PageCount(), 2);

    TExportRp exporter;
    ASSERT_TRUE(exporter.EksportPDF(dir.filePath("raport"), true, printer.get()))
        << exporter.LastError().toStdString();
    expectQpdfClean(dir.filePath("raport.pdf"));
    int pages = 0;
    EXPECT_EQ(pdfPageSize(dir.filePath("raport.pdf"), &pages), QSize(842, 595));
    EXPECT_EQ(pages, printer->PageCount());
}

TEST_F(ExportTest, SaveDialogChoosesTheFormatAndOnlyAKnownExtensionIsCut)
{
    auto printer = printerWithPages(1);
    TExportRp exporter;
    QString name = QStringLiteral("raport");
    QString folder = dir.filePath("nowy/podfolder");

    // The answer has a dot inside its name. Filter index 2 is the second entry of the filter list,
    // the low-compression PDF, which is confirmed below by the JPEG images.
    dialogs.queueAnswers({dir.filePath("nowy/raport.v2")});
    dialogs.queueFilterIndexes({2});
    ASSERT_TRUE(exporter.Eksportuj(name, folder, true, false, printer.get()));
    ASSERT_EQ(dialogs.calls().size(), 1);
    const brym::DialogRecorder::Call &call = dialogs.calls().first();
    EXPECT_EQ(call.kind, "save");
    EXPECT_EQ(call.caption, "Zapisz raport jako...");
    // The dialog proposes the given folder joined with the given name, even though that folder
    // does not exist yet.
    EXPECT_EQ(call.dir, dir.filePath("nowy/podfolder/raport"));
    EXPECT_EQ(call.filter, "PDF Plik (Wysoka kompresja) (*.PDF);;PDF Plik (Niska kompresja) (*.PDF);;"
                           "JPG Pliki (*.JPG);;BMP Pliki (*.BMP);;EMF Pliki (*.EMF);;WMF Pliki (*.WMF)");
    // The dialog is opened on the first filter, whatever index is chosen afterwards.
    EXPECT_EQ(dialogs.shownFilterIndexes(), QList<int>{1});
    // Only the folder the file went into was made, not the one proposed; the name keeps its
    // inner dot.
    EXPECT_FALSE(QDir(dir.filePath("nowy/podfolder")).exists());
    EXPECT_TRUE(QDir(dir.filePath("nowy")).exists());
    EXPECT_EQ(name, "raport.v2.pdf");
    // The folder comes back as the folder of the chosen file, ending with a slash.
    EXPECT_EQ(folder, dir.filePath("nowy") + "/");
    EXPECT_TRUE(runTool("pdfimages", {"-list", dir.filePath("nowy/raport.v2.pdf")})
                    .out.contains(" jpeg "));

    // A known extension typed in any case is not doubled.
    dialogs.queueAnswers({dir.filePath("nowy/raport.PDF")});
    // ".PDF" is recognised in any case and replaced by ".pdf", giving raport.pdf rather than
    // raport.PDF.pdf.
    ASSERT_TRUE(exporter.Eksportuj(name, folder, true, false, printer.get()));
    EXPECT_EQ(name, "raport.pdf");
    EXPECT_EQ(QDir(dir.filePath("nowy")).entryList(QDir::Files, QDir::Name),
              QStringList({"raport.pdf", "raport.v2.pdf"}));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(ExportTest, PictureExportsWriteOneReadableFilePerPage)
{
    auto printer = printerWithPages(3);
    struct Case {
        int filter;
        const char *ext;
    };
    // Filter indexes 3 to 6 follow the filter list order: JPG, BMP, EMF, WMF.
    for (const Case &c : {Case{3, "jpg"}, Case{4, "bmp"}, Case{5, "emf"}, Case{6, "wmf"}}) {
        SCOPED_TRACE(c.ext);
        TExportRp exporter;
        QString name = QStringLiteral("strony");
        QString folder = dir.filePath(c.ext);
        dialogs.queueAnswers({dir.filePath(QStringLiteral("%1/strony.%1").arg(c.ext))});
        dialogs.queueFilterIndexes({c.filter});
        ASSERT_TRUE(exporter.Eksportuj(name, folder, true, false, printer.get()))
            << exporter.LastError().toStdString();
        // The name returned is the first page's file.
        EXPECT_EQ(name, QStringLiteral("strony00001.%1").arg(c.ext));
        // Each page gets its own file, named with the page number padded to five digits.
        const QDir out(folder);
        EXPECT_TRUE(out.exists(name));
        EXPECT_EQ(out.entryList(QDir::Files, QDir::Name),
                  QStringList({QStringLiteral("strony00001.%1").arg(c.ext),
                               QStringLiteral("strony00002.%1").arg(c.ext),
                               QStringLiteral("strony00003.%1").arg(c.ext)}));
        const QString second = out.filePath(QStringLiteral("strony00002.%1").arg(c.ext));
        const QString ext = QString::fromLatin1(c.ext);
        if (ext == "jpg" || ext == "bmp") {
            QImageReader reader(second);
            const QImage picture = reader.read();
            ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
            EXPECT_EQ(picture.size(), QSize(1240, 1754));
            // The box centre (599, 649) scaled by 150/254 is pixel (354, 383) of the 150 dpi page.
            const QPoint centre(qRound(kRedBox.center().x() * 150.0 / 254),
                                qRound(kRedBox.center().y() * 150.0 / 254));
            EXPECT_TRUE(isRed(picture.pixel(centre)));
            if (ext == "bmp") {
                QFile f(second);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray header = f.read(30);
                EXPECT_EQ(header.left(2), "BM");
                // A BMP's 14-byte file header plus 14 bytes into its info header puts the
                // bits-per-pixel field at offset 28.
                EXPECT_EQ(quint8(header[28]), 8); // bits per pixel
            }
        } else {
            // Each metafile is converted to SVG by an external reader; the page text must survive
            // the conversion.
            const QString svg = out.filePath("page2.svg");
            const brym::test::ToolRun conv =
                ext == "emf" ? runTool("emf2svg-conv", {"-i", second, "-o", svg})
                             : runTool("wmf2svg", {"-o", svg, second});
            EXPECT_EQ(conv.exitCode, 0) << conv.all().toStdString();
            EXPECT_FALSE(conv.err.contains("ERROR", Qt::CaseInsensitive)) << conv.err.toStdString();
            QFile f(svg);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << conv.all().toStdString();
            const QByteArray text = f.readAll();
            EXPECT_TRUE(text.contains("Strona 2")) << text.left(3000).toStdString();
            f.close();
            // The SVG is deleted after the check, so only the exported page files remain in the
            // folder.
            QFile::remove(svg);
        }
    }
    EXPECT_TRUE(messages.messages().isEmpty());
    EXPECT_TRUE(spillEmpty());
}

TEST_F(ExportTest, CancelNoSourceAndNoPagesWriteNothing)
{
    auto printer = printerWithPages(2);
    TExportRp exporter;
    QString name = QStringLiteral("raport");
    QString folder = dir.path();

    // Cancelled dialog.
    EXPECT_FALSE(exporter.Eksportuj(name, folder, true, false, printer.get()));
    // With no answer queued, the recorded dialog is cancelled: one dialog call is made, no message
    // is shown and nothing is written.
    EXPECT_EQ(dialogs.calls().size(), 1);
    // No source.
    EXPECT_FALSE(exporter.Eksportuj(name, folder, false, false, nullptr));
    // A null printer fails without a dialog and, like the cancel, without any message.
    EXPECT_TRUE(messages.messages().isEmpty());
    // A report without pages is refused before the dialog.
    TRpPrinter empty;
    // An empty page run shows its message and fails before any dialog, so the dialog count stays
    // at 1.
    EXPECT_FALSE(exporter.Eksportuj(name, folder, true, false, &empty));
    EXPECT_EQ(messages.texts(), QStringList{"Raport nie zawiera żadnej strony."});
    EXPECT_EQ(dialogs.calls().size(), 1);
    EXPECT_FALSE(exporter.EksportPDF(dir.filePath("pusty"), true, &empty));

    // Failed calls leave name and folder exactly as they were passed in.
    EXPECT_EQ(name, "raport");
    EXPECT_EQ(folder, dir.path());
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(spillEmpty());
}

TEST_F(ExportTest, FailuresShowTheMessageOnceAndLeaveNothingBehind)
{
    auto printer = printerWithPages(3);
    // A plain file named "plik" means the folder "plik/pod" can never be created.
    QFile blocker(dir.filePath("plik"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    struct Case {
        const char *what;
        QString folder;
        QString name;
        int filter;
        const char *blockingFolder; // a folder standing where a file should go
    };
    // Each blocking folder takes the place of a file the export needs to write. In the JPG case
    // page 1 can still be written before page 2 fails, and in the WMF case pages 1 and 2 can be
    // written before page 3 fails.
    const Case cases[] = {
        {"folder cannot be made", dir.filePath("plik/pod"), "raport", 1, nullptr},
        {"pdf cannot be saved", dir.path(), "raport", 1, "raport.pdf"},
        {"second page cannot be saved", dir.path(), "raport", 3, "raport00002.jpg"},
        {"wmf page cannot be saved", dir.path(), "raport", 6, "raport00003.wmf"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        if (c.blockingFolder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(c.blockingFolder));
        }
        const QStringList before = files();
        QString name = c.name;
        QString folder = c.folder;
        // The folder that cannot be made fails before the dialog; the others choose there.
        const bool withDialog = c.blockingFolder != nullptr;
        // The folder that cannot be made fails without the dialog, so answers are queued only for
        // the other cases, and always into c.folder.
        if (withDialog) {
            dialogs.queueAnswers({QDir(c.folder).filePath(c.name)});
            dialogs.queueFilterIndexes({c.filter});
        }
        TExportRp exporter;
        EXPECT_FALSE(exporter.Eksportuj(name, folder, withDialog, false, printer.get()));
        EXPECT_EQ(messages.texts(), QStringList{kExportError});
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(folder, c.folder);
        // The listing must match the one taken before the call, so pages written before the
        // failing page must be gone again.
        EXPECT_EQ(files(), before);
        EXPECT_TRUE(spillEmpty());
        // Each blocking folder is removed, so the next case starts from the same contents.
        if (c.blockingFolder) {
            ASSERT_TRUE(QDir(dir.path()).rmdir(c.blockingFolder));
        }
    }
}

// A firm's logo: a blue picture with a yellow stripe, drawn at kLogo (native units).
const QRect kLogo(200, 600, 800, 400);

// An 80 x 40 blue picture whose top 8 rows are yellow. Drawn into kLogo (800 x 400 units), each
// pixel covers 10 units, so the rect's centre (599, 799) falls on pixel (39, 19), which is blue.
QImage logo()
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(255, 255, 0));
    return image;
}

bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

// Every export format carries the picture of a page: in the pixels of the pictures and the
// PDF, as a bitmap record in the metafiles that the independent readers turn into an image.
TEST_F(ExportTest, EveryFormatCarriesThePicturesOfThePage)
{
    // A single page carrying text and the logo, drawn with the same BeginDoc, NewPage, EndDoc
    // order as printerWithPages.
    auto printer = std::make_unique<TRpPrinter>();
    printer->Settings().PaperSize = rpPaperA4;
    printer->BeginDoc();
    printer->NewPage();
    TRpMetafileCanvas *c = printer->GetCanvas();
    c->SetFont(TRpMetaFont());
    c->TextOut(200, 150, QStringLiteral("Firma z logo"));
    c->StretchDraw(kLogo, logo());
    printer->EndDoc();

    struct Case {
        int filter;
        const char *ext;
    };
    for (const Case &k : {Case{1, "pdf"}, Case{2, "pdf"}, Case{3, "jpg"}, Case{4, "bmp"}, Case{5, "emf"},
                          Case{6, "wmf"}}) {
        SCOPED_TRACE(std::to_string(k.filter) + k.ext);
        const QString folder = dir.filePath(QStringLiteral("f%1").arg(k.filter));
        QString name = QStringLiteral("logo");
        QString where = folder;
        // The answer has no extension, so the exported file's name, taken from the rewritten name,
        // gets the extension of the chosen filter.
        dialogs.queueAnswers({QDir(folder).filePath("logo")});
        dialogs.queueFilterIndexes({k.filter});
        TExportRp exporter;
        ASSERT_TRUE(exporter.Eksportuj(name, where, true, false, printer.get()))
            << exporter.LastError().toStdString();
        const QString file = QDir(folder).filePath(name);
        const QString ext = QString::fromLatin1(k.ext);
        const QPoint centre = kLogo.center();
        if (ext == "pdf") {
            EXPECT_TRUE(isBlue(renderedColour(file, QDir(folder).filePath("r"), centre)));
        } else if (ext == "jpg" || ext == "bmp") {
            const QImage picture(file);
            ASSERT_FALSE(picture.isNull());
            // The centre (599, 799) scaled by 150/254 gives pixel (354, 472).
            EXPECT_TRUE(isBlue(picture.pixel(qRound(centre.x() * 150.0 / 254), qRound(centre.y() * 150.0 / 254))));
        } else {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            if (ext == "emf") {
                // Walk the records: one EMR_STRETCHDIBITS (81) with the picture's size.
                int found = 0;
                // Every EMF record starts with a little-endian 32-bit type and size, and the loop
                // advances by each size in turn. The size check stops a record of size 0 from
                // keeping the loop on the same record forever.
                for (qsizetype at = 0; at + 8 <= bytes.size();) {
                    const quint32 type = qFromLittleEndian<quint32>(bytes.constData() + at);
                    const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
                    ASSERT_GE(size, 8u);
                    if (type == 81) {
                        ++found;
                        // In EMR_STRETCHDIBITS, cxSrc is at offset 40 and must equal the picture's
                        // 80 pixels. cxDest, at offset 72, must be kLogo's 800 units wide.
                        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + at + 40), 80); // cxSrc
                        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + at + 72), kLogo.width());
                    }
                    at += size;
                }
                EXPECT_EQ(found, 1);
                // Offset 48 of the EMF header is nBytes, which must equal the whole file's length.
                EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 48), quint32(bytes.size())); // nBytes
            }
            const QString svg = QDir(folder).filePath("strona.svg");
            const brym::test::ToolRun conv = ext == "emf" ? runTool("emf2svg-conv", {"-i", file, "-o", svg})
                                                          : runTool("wmf2svg", {"-o", svg, file});
            EXPECT_EQ(conv.exitCode, 0) << conv.all().toStdString();
            QFile out(svg);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << conv.all().toStdString();
            const QByteArray text = out.readAll();
            // "<image" shows that the converter turned the bitmap record into a picture in the
            // SVG.
            EXPECT_TRUE(text.contains("<image")) << text.left(3000).toStdString();
            EXPECT_TRUE(text.contains("Firma z logo"));
        }
    }
    EXPECT_TRUE(messages.messages().isEmpty());
}

// A picture export that fails at its second page leaves the files of the previous export
// whole, and none of its own.
TEST_F(ExportTest, FailedPictureExportLeavesThePreviousSetWhole)
{
    auto old = printerWithPages(3);
    // The new run's second page has no size: no metafile can be made of it.
    auto fresh = std::make_unique<TRpPrinter>();
    // Pages 1 and 3 are normal. Page 2's metafile size is set to 0 x 0 after its text is drawn.
    fresh->Settings().PaperSize = rpPaperA4;
    fresh->BeginDoc();
    for (int n = 1; n <= 3; ++n) {
        fresh->NewPage();
        fresh->GetCanvas()->TextOut(200, 150, QStringLiteral("Nowa %1").arg(n));
        if (n == 2)
            fresh->GetCanvas()->Metafile().SetSize(0, 0);
    }
    fresh->EndDoc();

    // Both runs choose the same name and filter 5 (EMF), so the second run targets the same files
    // zestaw00001.emf to zestaw00003.emf.
    const auto exportTo = [this](TRpPrinter *source) {
        QString name = QStringLiteral("zestaw");
        QString folder = dir.path();
        dialogs.queueAnswers({dir.filePath("zestaw.emf")});
        dialogs.queueFilterIndexes({5});
        TExportRp exporter;
        return exporter.Eksportuj(name, folder, true, false, source);
    };
    ASSERT_TRUE(exportTo(old.get()));
    // Snapshots the bytes of every file the first run wrote, keyed by file name.
    QMap<QString, QByteArray> before;
    for (const QString &f : files()) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        before.insert(f, file.readAll());
    }
    ASSERT_EQ(before.size(), 3);
    messages.clear();
    EXPECT_FALSE(exportTo(fresh.get()));
    EXPECT_EQ(messages.texts(), QStringList{kExportError});
    // Same names and same bytes: although the failing run's page 1 was valid, it must not have
    // replaced the old page 1.
    EXPECT_EQ(files(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        QFile file(dir.filePath(it.key()));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), it.value()) << it.key().toStdString();
    }
}

} // namespace
