#pragma once
// PDF 1.4 writer whose pages each carry one full-page picture: an indexed-colour image
// deflated, or a JPEG image. The objects, the page contents and the cross-reference
// section are laid out in a fixed order (Info, the content streams with their lengths,
// Outlines, the 14 standard fonts, Pages, Resources, the images, the pages, Catalog).
// Images wait in spill files of a temporary folder until EndDoc, so one image at a time
// is held in memory; EndDoc writes the file in one piece (through QSaveFile: a failure
// leaves no truncated file) and removes the spill folder, as does every failure.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QIODevice;
class QTemporaryDir;

struct TPDFFont {
    int Name = 4;
    int Size = 10;
};

class TPrintPDF {
public:
    TPrintPDF();
    ~TPrintPDF();
    TPrintPDF(const TPrintPDF &) = delete;
    TPrintPDF &operator=(const TPrintPDF &) = delete;

    QString FileName;
    QString Title;
    QString Author;
    QString Creator;
    QString Keywords;
    QString Subject;
    QString Producer;
    // PDF points, for every page's media box and the image placement.
    int PageWidth = 596;
    int PageHeight = 842;
    int LineWidth = 1;
    TPDFFont Font;
    bool Compress = true;

    // The current page (1 after BeginDoc).
    int PageNumber() const { return m_pageNumber; }
    // A device that receives the finished file instead of FileName (null: FileName).
    void SetOutputStream(QIODevice *stream) { m_output = stream; }

    // Each raises std::runtime_error on an I/O error, ECompressionError on a zlib error
    // and std::logic_error when called outside a document.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    // Place bitmap over the whole page (x and y are not used): as an 8-bit indexed image
    // (256-entry palette, rows top-down without padding, deflated when Compress) or as a
    // JPEG image.
    void DrawImageFlate(int x, int y, const QImage &bitmap);
    void DrawImageJPEG(int x, int y, const QImage &bitmap);

    // An Info text as a PDF string: "(...)" with "\", "(" and ")" escaped when all its
    // characters are printable ASCII, otherwise UTF-16BE with a byte-order mark, in hex.
    static QByteArray PdfString(const QString &text);

private:
    void requireOpen(const char *what) const;
    // Appends object number's lines to the main buffer and records its offset.
    void appendObject(const QByteArray &body);
    void closePageContent();
    void spillImage(const QByteArray &dictionary, const QByteArray &data);
    void placeImageOnPage();
    void writeFile();

    QIODevice *m_output = nullptr;
    bool m_open = false;
    int m_pageNumber = 0;
    int m_lastObject = 0;
    int m_imageCount = 0;
    qint64 m_offset = 0;
    QByteArray m_main;              // header, Info and the content streams
    QByteArray m_content;           // drawing commands of the current page
    std::vector<qint64> m_offsets;  // offset of object k at index k - 1
    std::vector<int> m_contentObjects;
    std::unique_ptr<QTemporaryDir> m_spill;
};
