/*
 * Tests the PDF writer and its deflate stream. Documents of image pages are written into memory or
 * into files, then checked byte by byte and with external tools. writeDocument drives the writer
 * in its required order: BeginDoc, NewPage only between pages, one draw per page, then EndDoc.
 * parse cuts the output at the offsets in the xref table so that single objects can be inspected.
 * PdfWriterTest gives each test an application and a temporary folder for the files that qpdf and
 * the poppler tools read.
 */
#include "reportengine/export/TCompressionStream.h"
#include "reportengine/export/TPrintPDF.h"

#include "reportengine/ExportTools.h"
#include "support/QtApplication.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

using brym::test::expectQpdfClean;
using brym::test::runTool;

namespace {

// An image whose every pixel differs from its neighbours: column x and row y give the
// colour, so a shifted row shows at once.
QImage patternImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Example: pixel x=3, y=2 gets red 21, green 80 and blue 255, because 3+2 is odd; blue flips
    // between every pair of neighbours, so a one-pixel shift changes it.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 40) % 256, ((x + y) % 2) * 255));
    return image;
}

// A single colour makes the writer's palette predictable; the one-page test expects it to begin
// with FF 00 00.
QImage redImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    return image;
}

// The objects of a PDF by number, cut at their "k 0 obj" offsets from the xref table.
struct ParsedPdf {
    QByteArray bytes;
    QList<qint64> offsets;       // index k-1: offset of object k
    QList<QByteArray> xrefLines; // raw entry lines, with their CR LF
    // Holds the number written after "startxref", so it can be compared with where the table
    // really starts.
    qint64 startxref = -1;
    // Offset of the "xref" keyword itself, not of the CR LF before it.
    qint64 xrefPos = -1;
    QByteArray trailer;

    // k is 1-based; any k without an in-use entry yields an empty array.
    QByteArray object(int k) const
    {
        const qint64 start = offsets.value(k - 1, -1);
        if (start < 0)
            return {};
        const qint64 end = bytes.indexOf("endobj", start);
        return bytes.mid(start, end + 6 - start);
    }
};

// Expects the CR LF line ends the writer emits, and takes the last xref, startxref and trailer in
// the bytes.
ParsedPdf parse(const QByteArray &bytes)
{
    ParsedPdf pdf;
    pdf.bytes = bytes;
    // Adding 2 skips the CR LF in front of "xref".
    pdf.xrefPos = bytes.lastIndexOf("\r\nxref\r\n") + 2;
    const qint64 sx = bytes.lastIndexOf("startxref\r\n");
    // 11 is the length of "startxref\r\n"; the number runs up to the next CR LF.
    pdf.startxref = bytes.mid(sx + 11, bytes.indexOf("\r\n", sx + 11) - sx - 11).toLongLong();
    pdf.trailer = bytes.mid(bytes.lastIndexOf("trailer"));
    qint64 pos = bytes.indexOf("\r\n", pdf.xrefPos + 6) + 2; // behind "0 n" line
    const qint64 trailerPos = bytes.lastIndexOf("trailer");
    // The loop starts right after the "0 24" header, so the free entry is also collected in
    // xrefLines but gives no offset.
    while (pos < trailerPos) {
        const QByteArray line = bytes.mid(pos, bytes.indexOf("\r\n", pos) + 2 - pos);
        pdf.xrefLines << line;
        // Each entry's first 10 digits are a byte offset; offsets[k-1] is object k only because
        // objects are numbered consecutively from 1.
        if (line.endsWith(" n\r\n"))
            pdf.offsets << line.left(10).toLongLong();
        pos += line.size();
    }
    return pdf;
}

// The first image goes on the page that BeginDoc starts; the buffer stays alive until EndDoc has
// written everything.
QByteArray writeDocument(TPrintPDF &pdf, const QList<QImage> &pages, bool jpeg = false)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    pdf.SetOutputStream(&buffer);
    pdf.BeginDoc();
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            pdf.NewPage();
        if (jpeg)
            pdf.DrawImageJPEG(0, 0, pages[i]);
        else
            pdf.DrawImageFlate(0, 0, pages[i]);
    }
    pdf.EndDoc();
    return out;
}

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        ASSERT_TRUE(dir.isValid());
    }
    QString save(const QByteArray &bytes, const QString &name)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // Removed along with the fixture; every file handed to the tools is saved here.
    QTemporaryDir dir;
};

TEST_F(PdfWriterTest, OnePageDocumentPlacesItsObjectsAndCrossReferences)
{
    TPrintPDF pdf;
    pdf.Title = QStringLiteral("Raport");
    const ParsedPdf doc = parse(writeDocument(pdf, {redImage(20, 10)}));

    ASSERT_TRUE(doc.bytes.startsWith("%PDF-1.4\r\n"));
    // One page gives 23 objects: Info 1, content 2, its length 3, outlines 4, the 14 standard
    // fonts 5 to 18, pages 19, resources 20, image 21, page 22 and catalog 23.
    ASSERT_EQ(doc.offsets.size(), 23);
    // Every entry points at its own object and is 20 bytes long.
    for (int k = 1; k <= 23; ++k)
        EXPECT_TRUE(doc.bytes.mid(doc.offsets[k - 1]).startsWith(QByteArray::number(k) + " 0 obj\r\n"))
            << "object " << k;
    EXPECT_EQ(doc.xrefLines.size(), 24); // the free entry and 23 objects
    // The xref format fixes each entry at 20 bytes: a 10-digit offset, a space, a 5-digit
    // generation, a space, the type and CR LF.
    for (const QByteArray &line : doc.xrefLines)
        EXPECT_EQ(line.size(), 20) << line.toStdString();
    EXPECT_TRUE(doc.bytes.contains("xref\r\n0 24\r\n0000000000 65535 f\r\n"));
    EXPECT_EQ(doc.startxref, doc.xrefPos);
    EXPECT_TRUE(doc.trailer.contains("<< /Size 24\r\n/Root 23 0 R\r\n/Info 1 0 R\r\n>>"));
    EXPECT_TRUE(doc.bytes.endsWith("%%EOF\r\n"));

    EXPECT_TRUE(doc.object(1).contains("/Title (Raport)"));
    EXPECT_TRUE(QRegularExpression("/ModDate \\(D:\\d{14}\\)").match(doc.object(1)).hasMatch());
    EXPECT_TRUE(doc.object(2).contains("<< /Length 3 0 R\r\n/Filter [/FlateDecode]\r\n >>\r\nstream\r\n"));
    EXPECT_TRUE(doc.object(4).contains("/Type /Outlines"));
    const char *fonts[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique",
                           "Helvetica-BoldOblique", "Courier", "Courier-Bold", "Courier-Oblique",
                           "Courier-BoldOblique", "Times-Roman", "Times-Bold", "Times-Italic",
                           "Times-BoldItalic", "Symbol", "ZapfDingbats"};
    for (int k = 1; k <= 14; ++k)
        EXPECT_TRUE(doc.object(4 + k).contains("/Name /F" + QByteArray::number(k) + "\r\n/BaseFont /"
                                               + fonts[k - 1] + "\r\n"))
            << doc.object(4 + k).toStdString();
    EXPECT_TRUE(doc.object(19).contains("/Type /Pages\r\n/Kids [\r\n22 0 R\r\n]\r\n/Count 1"));
    EXPECT_TRUE(doc.object(20).contains("/XObject << \r\n/Im1 21 0 R\r\n>>"));
    EXPECT_TRUE(doc.object(20).contains("/F14 18 0 R \r\n>>"));
    EXPECT_TRUE(doc.object(21).contains("/Subtype /Image\r\n/Width 20\r\n/Height 10\r\n"));
    EXPECT_TRUE(doc.object(21).contains("/ColorSpace [/Indexed /DeviceRGB 255 <FF 00 00 "));
    // 596 x 842 is the writer's default size, since this test sets no page size.
    EXPECT_TRUE(doc.object(22).contains("/Parent 19 0 R\r\n/MediaBox [ 0 0 596 842]\r\n"
                                        "/Contents 2 0 R\r\n/Resources 20 0 R"));
    EXPECT_TRUE(doc.object(23).contains("/Pages 19 0 R\r\n/Outlines 4 0 R"));
    // An end of line stands before every endstream.
    EXPECT_EQ(doc.bytes.count("endstream"), doc.bytes.count("\r\nendstream"));
    // Exactly two streams exist here: the page content and the image.
    EXPECT_EQ(doc.bytes.count("endstream"), 2);

    expectQpdfClean(save(doc.bytes, "one.pdf"));
}

TEST_F(PdfWriterTest, UncompressedDocumentCarriesRawContentAndPixels)
{
    TPrintPDF pdf;
    pdf.Compress = false;
    pdf.PageWidth = 100;
    pdf.PageHeight = 50;
    QImage indexed = patternImage(5, 3).convertToFormat(QImage::Format_Indexed8);
    const ParsedPdf doc = parse(writeDocument(pdf, {indexed}));

    EXPECT_FALSE(doc.bytes.contains("/Filter"));
    // The cm operator scales the unit-square image to fill the whole 100 x 50 page.
    const QByteArray content = "q\r\n100 0 0 50 0 0 cm\r\n/Im1 Do\r\nQ\r\n";
    EXPECT_TRUE(doc.object(2).contains("stream\r\n" + content + "\r\nendstream"));
    // The content length is written as a separate indirect object, 3, rather than inline.
    EXPECT_EQ(doc.object(3), "3 0 obj\r\n" + QByteArray::number(content.size()) + "\r\nendobj");
    QByteArray pixels;
    // Indexed8 scanlines are padded to 4 bytes, so only the first 5 bytes of each row are taken;
    // the stream must carry them without the padding.
    for (int y = 0; y < 3; ++y)
        pixels.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), 5);
    // 5 x 3 pixels at one byte each give 15.
    EXPECT_TRUE(doc.object(21).contains("/Length 15\r\n"));
    EXPECT_TRUE(doc.object(21).contains(">>\r\nstream\r\n" + pixels + "\r\nendstream"));
    expectQpdfClean(save(doc.bytes, "raw.pdf"));
}

TEST_F(PdfWriterTest, ImagesOfOddWidthRenderPixelForPixel)
{
    // Both paths are run so that deflated and raw pixel rows are each shown to keep their
    // alignment.
    for (bool compress : {true, false}) {
        SCOPED_TRACE(compress ? "deflated" : "raw");
        TPrintPDF pdf;
        pdf.Compress = compress;
        // One point per pixel: rendered at 288 dpi every pixel is a block of 4 x 4.
        pdf.PageWidth = 33;
        pdf.PageHeight = 6;
        const QImage image = patternImage(33, 6);
        const QString file = save(writeDocument(pdf, {image}), "odd.pdf");
        expectQpdfClean(file);
        const brym::test::ToolRun render = runTool(
            "pdftoppm", {"-r", "288", "-png", "-singlefile", file, dir.filePath("odd")});
        ASSERT_EQ(render.exitCode, 0) << render.all().toStdString();
        const QImage shown(dir.filePath("odd.png"));
        // 288 dpi over 72 points per inch gives the factor of 4.
        ASSERT_EQ(shown.size(), image.size() * 4);
        int wrong = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 33; ++x) {
                // Sampling the centre of each 4 x 4 block avoids smoothed edges, and a tolerance
                // of 8 per channel allows for rendering rounding.
                const QRgb a = shown.pixel(4 * x + 2, 4 * y + 2), b = image.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8
                    || std::abs(qBlue(a) - qBlue(b)) > 8)
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(PdfWriterTest, InfoTextsAreEscapedAndReadBack)
{
    const QStringList titles = {QStringLiteral("a(b)\\c"), QStringLiteral("Zażółć")};
    for (const QString &title : titles) {
        SCOPED_TRACE(title.toStdString());
        TPrintPDF pdf;
        pdf.Title = title;
        pdf.Author = QStringLiteral("(");
        // An Author of a lone "(" would break the Info dictionary unless it is escaped, so qpdf
        // then checks the whole file.
        const QString file = save(writeDocument(pdf, {redImage(4, 4)}), "info.pdf");
        expectQpdfClean(file);
        const brym::test::ToolRun info = runTool("pdfinfo", {file});
        EXPECT_TRUE(info.out.contains(QRegularExpression(
            "Title:\\s+" + QRegularExpression::escape(title) + "\\n")))
            << info.all().toStdString();
        EXPECT_TRUE(info.out.contains(QRegularExpression("ModDate:\\s+\\S")))
            << info.all().toStdString();
    }
    // Parentheses and backslashes are escaped with a backslash inside a literal string.
    EXPECT_EQ(TPrintPDF::PdfString(QStringLiteral("a(b)\\c")), QByteArray("(a\\(b\\)\\\\c)"));
    // Text outside Latin-1 is written as UTF-16BE hex with the FEFF byte-order mark; ż is U+017C.
    EXPECT_EQ(TPrintPDF::PdfString(QStringLiteral("ż")), QByteArray("<FEFF017C>"));
}

TEST_F(PdfWriterTest, JpegPagesAreDctImages)
{
    TPrintPDF pdf;
    const QByteArray bytes = writeDocument(pdf, {redImage(40, 30), patternImage(33, 9)}, true);
    // Each of the two pages carries one DCT image in RGB.
    EXPECT_EQ(bytes.count("/Filter [/DCTDecode]"), 2);
    EXPECT_EQ(bytes.count("/ColorSpace /DeviceRGB"), 2);
    const QString file = save(bytes, "jpeg.pdf");
    expectQpdfClean(file);
    const brym::test::ToolRun list = runTool("pdfimages", {"-list", file});
    EXPECT_EQ(list.out.count(QRegularExpression("image\\s+\\d+\\s+\\d+\\s+rgb\\s+3\\s+8\\s+jpeg")), 2)
        << list.out.toStdString();
}

TEST_F(PdfWriterTest, FailedSaveLeavesNoFileAndNoSpillFiles)
{
    QTemporaryDir spill;
    ASSERT_TRUE(spill.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Points the writer's spill files at an empty folder so that they can be counted.
    qputenv("TMPDIR", spill.path().toLocal8Bit());
    TPrintPDF pdf;
    pdf.FileName = dir.filePath("missing/folder/out.pdf");
    pdf.BeginDoc();
    pdf.DrawImageFlate(0, 0, redImage(10, 10));
    // Drawing a single image leaves exactly one spill file behind.
    EXPECT_EQ(QDir(spill.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
    // The target folder does not exist, so EndDoc throws; the lines after it check that neither
    // the spill file nor a partial output is left.
    EXPECT_THROW(pdf.EndDoc(), std::runtime_error);
    EXPECT_TRUE(QDir(spill.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(pdf.FileName));
    // A document given up before its end removes its spill files too.
    {
        TPrintPDF abandoned;
        abandoned.BeginDoc();
        abandoned.DrawImageJPEG(0, 0, redImage(10, 10));
    }
    EXPECT_TRUE(QDir(spill.path()).isEmpty());
    // The document that failed in EndDoc is no longer open, so starting a page is a logic error.
    EXPECT_THROW(pdf.NewPage(), std::logic_error);
    // Restores the caller's TMPDIR, or unsets it when it was empty before.
    qputenv("TMPDIR", oldTmp);
    if (oldTmp.isEmpty())
        qunsetenv("TMPDIR");
}

TEST(CompressionStream, DeflatesWhatIsWrittenAndRefusesReadAndSeek)
{
    QByteArray out = "head";
    QBuffer buffer(&out);
    buffer.open(QIODevice::ReadWrite);
    // Writing starts behind "head", which checks that the stream appends at the device's position
    // instead of overwriting it.
    buffer.seek(4);
    QByteArray input;
    quint32 seed = 12345;
    for (int i = 0; i < 100000; ++i) {
        // This linear congruential step keeps only the high byte, giving data that barely
        // compresses, so the deflater has real output to produce.
        seed = seed * 1103515245u + 12345u;
        input += char(seed >> 24);
    }
    {
        TCompressionStream z(TCompressionStream::clDefault, &buffer);
        int progress = 0;
        z.OnProgress = [&] { ++progress; };
        z.Write(input.constData(), 60000);
        // Seek(0, soCurrent) is allowed and reports the uncompressed bytes written so far; every
        // other seek throws.
        EXPECT_EQ(z.Seek(0, TCompressionStream::soCurrent), 60000);
        z.Write(input.constData() + 60000, input.size() - 60000);
        try {
            char c;
            z.Read(&c, 1);
            ADD_FAILURE() << "Read did not raise";
        } catch (const ECompressionError &e) {
            EXPECT_STREQ(e.what(), "Invalid stream operation");
        }
        try {
            z.Seek(5, TCompressionStream::soCurrent);
            ADD_FAILURE() << "Seek did not raise";
        } catch (const ECompressionError &e) {
            EXPECT_STREQ(e.what(), "Invalid stream operation");
        }
        EXPECT_THROW(z.Seek(0, TCompressionStream::soBeginning), ECompressionError);
        // Finish flushes the remaining deflate output; progress must have been reported at least
        // once by then.
        z.Finish();
        EXPECT_GT(progress, 0);
    }
    ASSERT_TRUE(out.startsWith("head"));
    uLongf size = uLongf(input.size());
    QByteArray back(input.size(), '\0');
    // uncompress reads zlib-wrapped data, so this succeeding shows that the stream writes the zlib
    // format right after the 4 untouched bytes.
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef *>(back.data()), &size,
                         reinterpret_cast<const Bytef *>(out.constData() + 4), uLong(out.size() - 4)),
              Z_OK);
    EXPECT_EQ(back, input);
}

} // namespace
