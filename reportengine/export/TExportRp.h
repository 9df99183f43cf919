#pragma once
// Export of a prepared report's pages: one PDF holding every page as a full-page picture
// (high compression: 8-bit indexed pages deflated; low: JPEG pages), or one picture file
// per page (JPEG, bitmap, enhanced metafile, Windows metafile). The pages come from a
// report printer's page store (the preview's printer); the PDF page size from that
// printer's oriented paper.

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class TRpMetafile;
class TRpPrinter;

// text preceded by (width - length) copies of filler; unchanged when it is not shorter.
QString UzupelnijZLewej(const QString &text, int width, QChar filler);

class TExportRp : public QObject {
    Q_OBJECT
public:
    // The formats in the order of the save dialog's filter (its 1-based index).
    enum Format { PdfHigh = 1, PdfLow = 2, Jpg = 3, Bmp = 4, Emf = 5, Wmf = 6 };

    explicit TExportRp(QObject *owner = nullptr);
    ~TExportRp() override;

    // Asks (when showDialog) for the file and its format with the save dialog, starting in
    // directory at fileName, creates the chosen file's folder when missing (no folder is
    // made for a cancelled dialog or a file saved elsewhere) and writes the pages of source
    // in the chosen format (without the dialog: a high-compression PDF named after
    // fileName). True when the file or files were written; then fileName is the written
    // file's name (a picture export: the first page's file) and directory its folder with a
    // trailing "/". False, with both left as they were, when there is no source, the dialog
    // was cancelled, the report has no pages (a message says so) or the export failed
    // ("Błąd w trakcie eksportu raportu" shown once, nothing half-written left behind).
    // landscape: the page orientation the caller shows; the PDF page size itself comes from
    // source's oriented paper size.
    bool Eksportuj(QString &fileName, QString &directory, bool showDialog, bool landscape,
                   TRpPrinter *source);

    // The exporters: path is the folder and base name without extension. Each returns false
    // on failure (no message: Eksportuj shows it) with the reason in LastError(), and leaves
    // no file of its own behind then.
    bool EksportPDF(const QString &path, bool highCompression, TRpPrinter *source);
    bool EksportJPG(const QString &path, TRpPrinter *source);
    bool EksportBMP(const QString &path, TRpPrinter *source);
    bool EksportEMF(const QString &path, TRpPrinter *source);
    bool EksportWMF(const QString &path, TRpPrinter *source);

    // The file the last successful exporter wrote (a picture export: the first page's).
    QString WrittenFile() const { return m_writtenFile; }
    QString LastError() const { return m_lastError; }
    bool Landscape() const { return m_landscape; }

    // Pixel format of the bitmap export (8 bits per pixel by default).
    QImage::Format PixelFormat = QImage::Format_Indexed8;

private:
    // The page loop of the picture exporters: page p as path + p in 5 digits + extension.
    bool exportPictures(const QString &path, const QString &extension, TRpPrinter *source,
                        const std::function<QByteArray(const TRpMetafile &)> &encode);

    bool m_landscape = false;
    QString m_writtenFile;
    QString m_lastError;
};
