/*
 * Drives the export of a report's pages. Eksportuj settles the target file, optionally through the
 * save dialog, creates its folder and dispatches by the filter index to one exporter. Every
 * exporter walks the pages through forEachPage, which shows a progress window and fetches each
 * page from the TRpPrinter. The PDF exporter rasterises each page into one TPrintPDF document. The
 * picture exporters encode each page to bytes and hand them to StronyEksportu, which writes
 * temporary files and renames them into place only after every page succeeded. Failures travel as
 * std::runtime_error and end as m_lastError plus one message in Eksportuj.
 */
#include "reportengine/export/TExportRp.h"

#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/export/JpegWriter.h"
#include "reportengine/export/PageRaster.h"
#include "reportengine/export/PageWriters.h"
#include "reportengine/export/TFPrgrs.h"
#include "reportengine/export/TPrintPDF.h"
#include "reportengine/print/RpPrinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryFile>
#include <cstdio>
#include <vector>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

const QString kExportError = QStringLiteral("Błąd w trakcie eksportu raportu");
const QString kNoPages = QStringLiteral("Raport nie zawiera żadnej strony.");
const QString kCaption = QStringLiteral("Zapisz raport jako...");
// The pair order here, the order of kExtensions and the Format values must agree, because the
// dialog's index picks the exporter.
const QString kFilter = QStringLiteral(
    "PDF Plik (Wysoka kompresja)|*.PDF|PDF Plik (Niska kompresja)|*.PDF|JPG Pliki|*.JPG|"
    "BMP Pliki|*.BMP|EMF Pliki|*.EMF|WMF Pliki|*.WMF");
// Extensions of the formats, by filter index.
const char *const kExtensions[] = {".pdf", ".pdf", ".jpg", ".bmp", ".emf", ".wmf"};

// "Name|pattern|Name|pattern" as the toolkit's dialog takes it: "Name (pattern);;...".
QString dialogFilter(const QString &pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    // A trailing name without a pattern is dropped; "BMP Pliki|*.BMP" becomes "BMP Pliki (*.BMP)".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return filters.join(QStringLiteral(";;"));
}

// The name without its extension when that is one of the export formats' ("raport.pdf"
// gives "raport"; "raport.v2" stays whole).
QString baseName(const QString &fileName)
{
    // Matched case-insensitively and only when something is left before the extension, so ".pdf"
    // alone stays whole.
    for (const char *ext : kExtensions)
        if (fileName.size() > int(strlen(ext))
            && fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return fileName.left(fileName.size() - int(strlen(ext)));
    return fileName;
}

// The pages of a picture export, written under temporary names beside their files and put
// in place only when every page is written: a failure at any page leaves the files of an
// earlier export whole. The temporary files go with the object unless put in place.
class StronyEksportu {
public:
    StronyEksportu() = default;
    StronyEksportu(const StronyEksportu &) = delete;
    StronyEksportu &operator=(const StronyEksportu &) = delete;
    ~StronyEksportu()
    {
        for (const Strona &s : m_strony)
            if (!s.tymczasowy.isEmpty())
                QFile::remove(s.tymczasowy);
    }

    void dodaj(const QString &fileName, const QByteArray &bytes)
    {
        // The XXXXXX becomes a unique suffix; the file sits beside its target so the later rename
        // stays within one folder.
        QTemporaryFile tmp(fileName + QStringLiteral(".XXXXXX"));
        tmp.setAutoRemove(false);
        const bool ok = tmp.open() && tmp.write(bytes) == bytes.size() && tmp.flush();
        // Recorded even when writing failed, so the destructor still removes the partial temporary
        // file.
        if (!tmp.fileName().isEmpty())
            m_strony.push_back({tmp.fileName(), fileName});
        if (!ok)
            throw std::runtime_error("cannot write " + fileName.toStdString() + ": "
                                     + tmp.errorString().toStdString());
        // QTemporaryFile creates owner-only files; the page gets ordinary read rights for group
        // and others before it is put in place.
        tmp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                           | QFileDevice::ReadOther);
        tmp.close();
    }

    // Puts every page in its place (replacing a file of that name).
    void umiesc()
    {
        // What would stop a rename is found before the first one.
        for (const Strona &s : m_strony) {
            // Checking every target for a folder or other non-file first means such a clash stops
            // the export before any file is replaced.
            const QFileInfo cel(s.plik);
            if (cel.exists() && !cel.isFile())
                throw std::runtime_error("cannot write " + s.plik.toStdString() + ": not a file");
        }
        for (Strona &s : m_strony) {
            // After a successful rename the temporary name is cleared, so the destructor does not
            // delete a file now in place; pages not yet renamed are removed by it.
            if (std::rename(QFile::encodeName(s.tymczasowy).constData(), QFile::encodeName(s.plik).constData()) != 0)
                throw std::runtime_error("cannot put " + s.plik.toStdString() + " in place");
            s.tymczasowy.clear();
        }
    }

private:
    struct Strona {
        QString tymczasowy, plik;
    };
    std::vector<Strona> m_strony;
};

// The progress window and the walk over the pages common to every exporter.
void forEachPage(QObject *owner, TRpPrinter *source,
                 const std::function<void(int, const TRpMetafile &)> &write)
{
    if (!source)
        throw std::runtime_error("no report printer to take the pages from");
    const int count = source->PageCount();
    if (count <= 0)
        throw std::runtime_error("the report has no pages");
    QWidget *parent = nullptr;
    if (auto *widget = qobject_cast<QWidget *>(owner))
        parent = widget->window();
    TFPrgrs progress(parent);
    progress.setWindowTitle(QStringLiteral("Ekportuj..."));
    // The bar runs from 0 to count - 1 and is set to p - 1 after page p, so it reaches its end
    // after the last page.
    progress.ProgressBar->setRange(0, count - 1);
    progress.ProgressBar->setValue(0);
    progress.Label->setText(QStringLiteral("Strona... 1 z") + QString::number(count));
    progress.show();
    // Once, so that the window is on the screen; later it is repainted explicitly.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    for (int p = 1; p <= count; ++p) {
        progress.Label->setText(QStringLiteral("Strona... %1 z %2").arg(p).arg(count));
        progress.Label->repaint();
        // Pages are numbered from 1; GetPage hands back an owning pointer, and a null one means
        // the page cannot be read.
        const std::unique_ptr<TRpMetafile> page = source->GetPage(p);
        if (!page)
            throw std::runtime_error("page " + std::to_string(p) + " cannot be read");
        // An exception from write ends the walk at this page and reaches the exporter's catch.
        write(p, *page);
        progress.ProgressBar->setValue(p - 1);
    }
}

} // namespace

QString UzupelnijZLewej(const QString &text, int width, QChar filler)
{
    if (text.size() >= width)
        return text;
    // Example: "7" with width 5 and '0' gives "00007".
    return QString(width - text.size(), filler) + text;
}

TExportRp::TExportRp(QObject *owner) : QObject(owner) {}

TExportRp::~TExportRp() = default;

bool TExportRp::Eksportuj(QString &fileName, QString &directory, bool showDialog, bool landscape,
                          TRpPrinter *source)
{
    if (!source)
        return false;
    m_landscape = landscape;
    if (source->PageCount() <= 0) {
        brym::Messages::warning(kNoPages);
        return false;
    }
    try {
        // Without a directory the file name is used as given.
        QString chosen = directory.isEmpty() ? fileName : QDir(directory).filePath(fileName);
        // Without the dialog the format stays a high-compression PDF; with it, index goes to the
        // dialog call and its value then picks the exporter.
        int index = PdfHigh;
        if (showDialog) {
            QWidget *parent = nullptr;
            if (auto *widget = qobject_cast<QWidget *>(this->parent()))
                parent = widget->window();
            chosen = brym::Dialogs::saveFileNameWithFilter(parent, kCaption, chosen,
                                                           dialogFilter(kFilter), index);
            if (chosen.isEmpty())
                return false;
        }
        const QFileInfo info(chosen);
        // The extension is stripped so each exporter adds its own: "raport.jpg" chosen with a PDF
        // filter gives "raport.pdf".
        const QString name = baseName(info.fileName());
        if (name.isEmpty())
            throw std::runtime_error("no file name to export to");
        // The folder is made only now, when a file goes into it.
        if (!QDir().mkpath(info.absolutePath()))
            throw std::runtime_error("cannot create the folder " + info.absolutePath().toStdString());
        const QString folder = info.absolutePath() + QLatin1Char('/');
        const QString path = folder + name;
        bool ok = false;
        switch (index) {
        case PdfHigh:
        case PdfLow:
            ok = EksportPDF(path, index == PdfHigh, source);
            break;
        case Jpg:
            ok = EksportJPG(path, source);
            break;
        case Bmp:
            ok = EksportBMP(path, source);
            break;
        case Emf:
            ok = EksportEMF(path, source);
            break;
        case Wmf:
            ok = EksportWMF(path, source);
            break;
        default:
            throw std::runtime_error("unknown export format");
        }
        // Exporters report through m_lastError; rethrowing it joins the single error path below.
        if (!ok)
            throw std::runtime_error(m_lastError.toStdString());
        // m_writtenFile is the PDF file or the first page's file.
        fileName = QFileInfo(m_writtenFile).fileName();
        directory = folder;
        return true;
    } catch (const std::exception &e) {
        // The reason is kept for LastError(); the user sees only the general message.
        m_lastError = QString::fromStdString(e.what());
        brym::Messages::error(kExportError);
        return false;
    }
}

bool TExportRp::EksportPDF(const QString &path, bool highCompression, TRpPrinter *source)
{
    m_lastError.clear();
    try {
        TPrintPDF pdf;
        pdf.FileName = path + QStringLiteral(".pdf");
        forEachPage(parent(), source, [&](int p, const TRpMetafile &page) {
            const QImage picture = brym::rasterisePage(page);
            // The first page opens the document; every later page starts a new PDF page.
            if (p == 1) {
                pdf.BeginDoc();
                // Points from tenths of a millimetre, of the paper the report ran on.
                pdf.PageWidth = int(std::lround(source->OrientedPaperWidth() * 72.0 / 254));
                pdf.PageHeight = int(std::lround(source->OrientedPaperLength() * 72.0 / 254));
            } else {
                pdf.NewPage();
            }
            // High compression draws the 8-bit palette picture deflated; low compression draws the
            // full-colour picture as JPEG.
            if (highCompression)
                pdf.DrawImageFlate(0, 0, brym::reduceTo8Bits(picture));
            else
                pdf.DrawImageJPEG(0, 0, picture);
        });
        pdf.EndDoc();
        m_writtenFile = pdf.FileName;
        return true;
    } catch (const std::exception &e) {
        m_lastError = QString::fromStdString(e.what());
        return false;
    }
}

bool TExportRp::exportPictures(const QString &path, const QString &extension, TRpPrinter *source,
                               const std::function<QByteArray(const TRpMetafile &)> &encode)
{
    m_lastError.clear();
    try {
        StronyEksportu strony;
        QString first;
        forEachPage(parent(), source, [&](int p, const TRpMetafile &page) {
            // Example: path "out/raport" and page 3 give "out/raport00003.jpg".
            const QString fileName =
                path + UzupelnijZLewej(QString::number(p), 5, QLatin1Char('0')) + extension;
            strony.dodaj(fileName, encode(page));
            if (first.isEmpty())
                first = fileName;
        });
        // Reached only when every page was encoded and written, so a failure before it leaves
        // existing files untouched.
        strony.umiesc();
        m_writtenFile = first;
        return true;
    } catch (const std::exception &e) {
        // A failed export leaves none of its pages behind and the files it would have
        // replaced as they were.
        m_lastError = QString::fromStdString(e.what());
        return false;
    }
}

bool TExportRp::EksportJPG(const QString &path, TRpPrinter *source)
{
    return exportPictures(path, QStringLiteral(".jpg"), source, [](const TRpMetafile &page) {
        return brym::encodeJpeg(brym::rasterisePage(page));
    });
}

bool TExportRp::EksportBMP(const QString &path, TRpPrinter *source)
{
    // Read once, so every page of this export uses the same pixel format.
    const QImage::Format format = PixelFormat;
    return exportPictures(path, QStringLiteral(".bmp"), source, [format](const TRpMetafile &page) {
        const QImage page24 = brym::rasterisePage(page);
        QImage picture = format == QImage::Format_Indexed8 ? brym::reduceTo8Bits(page24)
                                                           : page24.convertToFormat(format);
        // A palette of fewer than 17 colours would be saved with 4 bits per pixel.
        if (picture.format() == QImage::Format_Indexed8 && picture.colorCount() < 256)
            picture.setColorCount(256);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // Coded into memory; the page reaches disk only through StronyEksportu.
        if (!picture.save(&buffer, "BMP"))
            throw std::runtime_error("cannot code a page as a bitmap");
        return bytes;
    });
}

bool TExportRp::EksportEMF(const QString &path, TRpPrinter *source)
{
    return exportPictures(path, QStringLiteral(".emf"), source,
                          [](const TRpMetafile &page) { return brym::writeEmf(page); });
}

bool TExportRp::EksportWMF(const QString &path, TRpPrinter *source)
{
    return exportPictures(path, QStringLiteral(".wmf"), source,
                          [](const TRpMetafile &page) { return brym::writeWmf(page); });
}
