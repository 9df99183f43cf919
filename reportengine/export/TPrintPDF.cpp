/*
 * Writes the PDF by appending numbered objects to an in-memory buffer while tracking their
 * offsets, so the cross-reference section can close the file. BeginDoc resets the state and writes
 * the header and the Info object. NewPage and EndDoc turn the current page's drawing commands into
 * a content stream. Each DrawImage call adds placement commands to the page and spills the image's
 * dictionary and data to a temporary file. EndDoc's writeFile appends the remaining objects, then
 * sends the buffer, the spilled images and the trailer out in object order. BeginDoc must come
 * first and EndDoc last.
 */
#include "reportengine/export/TPrintPDF.h"

#include "reportengine/export/JpegWriter.h"
#include "reportengine/export/PageRaster.h"
#include "reportengine/export/TCompressionStream.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

// The 14 standard Type 1 fonts, in the order that makes entry k - 1 the font named /Fk in the
// shared resources.
const char *const kFontNames[14] = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Symbol",      "ZapfDingbats"};
constexpr int kFontCount = 14;

// Lines of the file end with CR LF.
class Lines {
public:
    Lines &operator<<(const QByteArray &line)
    {
        m_bytes += line;
        m_bytes += "\r\n";
        return *this;
    }
    // Adds bytes with no line end, for stream data that must not gain any bytes.
    Lines &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QByteArray num(qint64 n) { return QByteArray::number(n); }
// An indirect reference to generation 0 of an object, e.g. ref(7) gives "7 0 R".
QByteArray ref(int object) { return num(object) + " 0 R"; }

// Deflates into a memory buffer; Finish is called before the buffer is returned, so the compressed
// output in out is complete.
QByteArray deflate(const char *data, qint64 size)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TCompressionStream z(TCompressionStream::clDefault, &buffer);
    z.Write(data, size);
    z.Finish();
    return out;
}

void writeAll(QIODevice &device, const QByteArray &bytes)
{
    // A short write counts as a failure, so every byte counted in the offsets has reached the
    // device.
    if (device.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the PDF file: " + device.errorString().toStdString());
}

// Image k lives in file ~tmpimk of the spill folder; spillImage and writeFile both derive the name
// from the same image number.
QString spillName(int image) { return QStringLiteral("~tmpim") + QString::number(image); }

} // namespace

TPrintPDF::TPrintPDF() = default;

TPrintPDF::~TPrintPDF() = default;

QByteArray TPrintPDF::PdfString(const QString &text)
{
    // A first pass picks one form for the whole text. For example, "a(b" becomes "(a\(b)", while
    // "é" (U+00E9), a tab or a line break sends the text to the hex form, which gives "<FEFF00E9>"
    // for "é". An empty text gives "()".
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            plain = false;
    if (plain) {
        QByteArray s = "(";
        for (QChar c : text) {
            // The first pass let through only 0x20 to 0x7E, so each code fits one byte.
            const char ch = char(c.unicode());
            if (ch == '\\' || ch == '(' || ch == ')')
                s += '\\';
            s += ch;
        }
        return s + ")";
    }
    QByteArray utf16 = "\xFE\xFF";
    for (QChar c : text) {
        utf16 += char(c.unicode() >> 8);
        utf16 += char(c.unicode() & 0xff);
    }
    return "<" + utf16.toHex().toUpper() + ">";
}

void TPrintPDF::requireOpen(const char *what) const
{
    if (!m_open)
        throw std::logic_error(std::string(what) + " outside a PDF document");
}

void TPrintPDF::appendObject(const QByteArray &body)
{
    // Numbers objects 1, 2, 3 in call order and records the offset before counting the object's
    // bytes, which keeps object k's offset at index k - 1 as the cross-reference needs.
    const QByteArray object = num(++m_lastObject) + " 0 obj\r\n" + body + "endobj\r\n";
    m_offsets.push_back(m_offset);
    m_offset += object.size();
    m_main += object;
}

void TPrintPDF::BeginDoc()
{
    // The writer stays closed until the Info object is in place, so if anything below fails, every
    // later call is rejected.
    m_open = false;
    // Assigning a new folder drops any previous one together with its files.
    m_spill = std::make_unique<QTemporaryDir>();
    if (!m_spill->isValid())
        throw std::runtime_error("cannot make a temporary folder for the PDF images: "
                                 + m_spill->errorString().toStdString());
    m_pageNumber = 1;
    m_lastObject = 0;
    m_imageCount = 0;
    m_offsets.clear();
    m_contentObjects.clear();
    m_content.clear();
    // The 10-byte header makes the Info object start at offset 10; it is always object 1, as the
    // trailer's "/Info 1 0 R" expects.
    m_main = "%PDF-1.4\r\n";
    m_offset = m_main.size();

    // "D:" followed by 14 digits of local time, used as both the creation and the modification
    // date.
    const QByteArray date = "D:" + QDateTime::currentDateTime().toString(
                                       QStringLiteral("yyyyMMddhhmmss")).toLatin1();
    Lines info;
    info << "<<" << "/Producer " + PdfString(Producer) << "/Author " + PdfString(Author)
         << "/CreationDate (" + date + ")" << "/Creator " + PdfString(Creator)
         << "/Keywords " + PdfString(Keywords) << "/Subject " + PdfString(Subject)
         << "/Title " + PdfString(Title) << "/ModDate (" + date + ")" << ">>";
    appendObject(info.bytes());
    m_open = true;
}

void TPrintPDF::closePageContent()
{
    // Every page gets a stream, even one with no image placed on it.
    const QByteArray data = Compress ? deflate(m_content.constData(), m_content.size())
                                     : m_content;
    m_content.clear();
    // The stream's /Length refers to the next object, which holds the byte count. With only Info
    // written, the stream is object 2 and its length object 3.
    const int contentObject = m_lastObject + 1;
    Lines content;
    content << "<< /Length " + ref(contentObject + 1);
    if (Compress)
        content << "/Filter [/FlateDecode]";
    content << " >>" << "stream";
    // The empty line puts CR LF between the data and endstream; the length counts the data alone.
    content.raw(data) << "" << "endstream";
    appendObject(content.bytes());
    Lines length;
    length << num(data.size());
    appendObject(length.bytes());
    // Recorded in page order; writeFile makes page i point at entry i.
    m_contentObjects.push_back(contentObject);
}

void TPrintPDF::NewPage()
{
    requireOpen("NewPage");
    // The current page's commands become its content stream before the page number moves on.
    closePageContent();
    ++m_pageNumber;
}

void TPrintPDF::placeImageOnPage()
{
    // Must run before spillImage, which names the file from this count. Images are numbered from 1
    // across the whole document.
    ++m_imageCount;
    Lines content;
    // The cm matrix scales the unit square an image occupies to the full page size, so image k,
    // drawn as /Imk, covers the page.
    content << "q" << num(PageWidth) + " 0 0 " + num(PageHeight) + " 0 0 cm"
            << "/Im" + num(m_imageCount) + " Do" << "Q";
    m_content += content.bytes();
}

void TPrintPDF::spillImage(const QByteArray &dictionary, const QByteArray &data)
{
    QFile file(m_spill->filePath(spillName(m_imageCount)));
    // The file holds the dictionary, then the data and nothing else; writeFile adds the line end,
    // endstream and endobj when it copies it.
    if (!file.open(QIODevice::WriteOnly) || file.write(dictionary) != dictionary.size()
        || file.write(data) != data.size() || !file.flush())
        throw std::runtime_error("cannot write a PDF image to its spill file: "
                                 + file.errorString().toStdString());
}

void TPrintPDF::DrawImageFlate(int, int, const QImage &bitmap)
{
    requireOpen("DrawImageFlate");
    if (bitmap.isNull())
        throw std::runtime_error("no picture to place on the PDF page");
    // A picture in any other format is first reduced to 8 bits.
    const QImage indexed = bitmap.format() == QImage::Format_Indexed8
                               ? bitmap
                               : brym::reduceTo8Bits(bitmap);
    const int width = indexed.width();
    const int height = indexed.height();
    QByteArray pixels;
    // Rows stored without padding are used in place, with no copy. Otherwise each row's padding is
    // dropped: a 10-pixel row stored in 12 bytes contributes 10.
    if (indexed.bytesPerLine() == width) {
        pixels = QByteArray::fromRawData(reinterpret_cast<const char *>(indexed.constBits()),
                                         qsizetype(width) * height);
    } else {
        pixels.reserve(qsizetype(width) * height);
        for (int y = 0; y < height; ++y)
            pixels.append(reinterpret_cast<const char *>(indexed.constScanLine(y)), width);
    }
    const QByteArray data = Compress ? deflate(pixels.constData(), pixels.size()) : pixels;

    QByteArray palette;
    palette.reserve(256 * 9);
    const QList<QRgb> table = indexed.colorTable();
    // The palette always has 256 entries; indexes past the colour table are black.
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        const uchar rgb[3] = {uchar(qRed(c)), uchar(qGreen(c)), uchar(qBlue(c))};
        for (uchar v : rgb)
            palette += QByteArray::number(v | 0x100, 16).right(2).toUpper() + ' ';
    }
    // The placement goes on the page first because the dictionary's /Name and the spill file's
    // name use the new count.
    placeImageOnPage();
    Lines dict;
    dict << "<< /Type /XObject" << "/Subtype /Image" << "/Width " + num(width)
         << "/Height " + num(height)
         << "/ColorSpace [/Indexed /DeviceRGB 255 <" + palette + ">]"
         << "/BitsPerComponent 8" << "/Length " + num(data.size())
         << "/Name /Im" + num(m_imageCount);
    if (Compress)
        dict << "/Filter [/FlateDecode]";
    dict << ">>" << "stream";
    spillImage(dict.bytes(), data);
}

void TPrintPDF::DrawImageJPEG(int, int, const QImage &bitmap)
{
    requireOpen("DrawImageJPEG");
    if (bitmap.isNull())
        throw std::runtime_error("no picture to place on the PDF page");
    // The JPEG bytes are stored unchanged under /DCTDecode; only the width and height are taken
    // from bitmap.
    const QByteArray data = brym::encodeJpeg(bitmap);
    placeImageOnPage();
    Lines dict;
    dict << "<< /Type /XObject" << "/Subtype /Image" << "/Width " + num(bitmap.width())
         << "/Height " + num(bitmap.height()) << "/ColorSpace /DeviceRGB"
         << "/BitsPerComponent 8" << "/Length " + num(data.size())
         << "/Name /Im" + num(m_imageCount) << "/Filter [/DCTDecode]" << ">>" << "stream";
    spillImage(dict.bytes(), data);
}

void TPrintPDF::EndDoc()
{
    requireOpen("EndDoc");
    // However it ends, the document is closed and its spill folder removed.
    struct Close {
        TPrintPDF *pdf;
        ~Close()
        {
            pdf->m_open = false;
            pdf->m_spill.reset();
            pdf->m_main.clear();
        }
    } close{this};
    // The last page's commands are closed here, so a one-page document needs no NewPage.
    closePageContent();
    writeFile();
}

void TPrintPDF::writeFile()
{
    // Each closed content stream is one page.
    const int pages = int(m_contentObjects.size());
    const int images = m_imageCount;

    Lines outlines;
    outlines << "<< /Type /Outlines" << "/Count 0" << ">>";
    appendObject(outlines.bytes());
    const int outlinesObject = m_lastObject;

    std::vector<int> fontObjects;
    for (int k = 1; k <= kFontCount; ++k) {
        Lines font;
        font << "<< /Type /Font" << "/Subtype /Type1" << "/Name /F" + num(k)
             << QByteArray("/BaseFont /") + kFontNames[k - 1] << "/Encoding /WinAnsiEncoding"
             << ">>";
        appendObject(font.bytes());
        fontObjects.push_back(m_lastObject);
    }

    // Numbers from Pages on are fixed in advance because Pages lists the page objects and
    // Resources lists the images, all written later. With 2 pages and 1 image: Info 1, streams and
    // lengths 2 to 5, Outlines 6, fonts 7 to 20, Pages 21, Resources 22, the image 23, the pages
    // 24 and 25, Catalog 26.
    const int pagesObject = m_lastObject + 1;
    const int resourcesObject = pagesObject + 1;
    const int firstImage = resourcesObject + 1;
    const int firstPage = firstImage + images;
    const int catalogObject = firstPage + pages;

    Lines kids;
    kids << "<< /Type /Pages" << "/Kids [";
    for (int i = 0; i < pages; ++i)
        kids << ref(firstPage + i);
    kids << "]" << "/Count " + num(pages) << ">>";
    appendObject(kids.bytes());

    Lines resources;
    resources << "<< /ProcSet [ /PDF /Text /ImageC]" << "/XObject << ";
    for (int j = 1; j <= images; ++j)
        resources << "/Im" + num(j) + " " + ref(resourcesObject + j);
    resources << ">>" << "/Font << ";
    for (int k = 1; k <= kFontCount; ++k)
        resources << "/F" + num(k) + " " + ref(fontObjects[size_t(k - 1)]) + " ";
    resources << ">>" << ">>";
    appendObject(resources.bytes());

    // What is built so far goes out first; the images follow from their spill files.
    std::unique_ptr<QSaveFile> saveFile;
    // A device given by SetOutputStream is written to but neither committed nor closed here.
    // Otherwise a QSaveFile writes FileName and leaves any old file untouched until commit
    // succeeds.
    QIODevice *out = m_output;
    if (!out) {
        saveFile = std::make_unique<QSaveFile>(FileName);
        if (!saveFile->open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot create the PDF file " + FileName.toStdString()
                                     + ": " + saveFile->errorString().toStdString());
        out = saveFile.get();
    }
    // The buffer is sent and emptied, so its memory is freed before the images are copied.
    writeAll(*out, m_main);
    m_main.clear();

    for (int j = 1; j <= images; ++j) {
        QFile spill(m_spill->filePath(spillName(j)));
        if (!spill.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read a PDF image's spill file: "
                                     + spill.errorString().toStdString());
        // Image objects take the next numbers in order, matching firstImage + j - 1.
        const QByteArray head = num(++m_lastObject) + " 0 obj\r\n";
        m_offsets.push_back(m_offset);
        writeAll(*out, head);
        qint64 size = head.size();
        while (!spill.atEnd()) {
            // Copying in 1 MiB blocks keeps at most one block of an image in memory at a time.
            const QByteArray block = spill.read(1 << 20);
            if (block.isEmpty())
                throw std::runtime_error("cannot read a PDF image's spill file: "
                                         + spill.errorString().toStdString());
            writeAll(*out, block);
            size += block.size();
        }
        const QByteArray tail = "\r\nendstream\r\nendobj\r\n";
        writeAll(*out, tail);
        // These bytes never pass through m_main, so the offset is advanced by hand for all of
        // them.
        m_offset += size + tail.size();
        spill.close();
        // Each spill file is deleted as soon as it is copied.
        spill.remove();
    }

    for (int i = 0; i < pages; ++i) {
        Lines page;
        page << "<< /Type /Page" << "/Parent " + ref(pagesObject)
             << "/MediaBox [ 0 0 " + num(PageWidth) + " " + num(PageHeight) + "]"
             << "/Contents " + ref(m_contentObjects[size_t(i)])
             << "/Resources " + ref(resourcesObject) << ">>";
        appendObject(page.bytes());
    }
    Lines catalog;
    catalog << "<< /Type /Catalog" << "/Pages " + ref(pagesObject)
            << "/Outlines " + ref(outlinesObject) << ">>";
    appendObject(catalog.bytes());

    Lines xref;
    // One entry per object plus the free entry 0; with its CR LF each entry is the 20 bytes the
    // format fixes.
    xref << "xref" << "0 " + num(catalogObject + 1) << "0000000000 65535 f";
    for (qint64 offset : m_offsets)
        xref << QByteArray::number(offset).rightJustified(10, '0') + " 00000 n";
    xref << "trailer" << "<< /Size " + num(catalogObject + 1) << "/Root " + ref(catalogObject)
         << "/Info 1 0 R" << ">>" << "startxref" << num(m_offset) << "%%EOF";
    m_main += xref.bytes();
    writeAll(*out, m_main);
    m_main.clear();
    // Only a complete write commits; on a throw the QSaveFile is dropped uncommitted and FileName
    // stays as it was.
    if (saveFile && !saveFile->commit())
        throw std::runtime_error("cannot save the PDF file " + FileName.toStdString() + ": "
                                 + saveFile->errorString().toStdString());
}
