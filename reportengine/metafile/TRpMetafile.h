#pragma once
// Page display list of the report engine: one report page as drawing records in native
// units (1/254 inch) and paper coordinates. A recorder canvas writes it, a player draws
// it on any QPainter scaled to a target rectangle, it serialises into a versioned binary
// form (read with bounds checks), and its text records serve the text search.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;
class QIODevice;
class QRectF;

struct TRpMetaPen {
    QColor color = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    int width = 0;          // native units, or device pixels when cosmetic
    bool cosmetic = true;   // width counts pixels of the output device (0 = one pixel)
    bool operator==(const TRpMetaPen &) const = default;
};

struct TRpMetaBrush {
    QColor color = Qt::white;
    Qt::BrushStyle style = Qt::SolidPattern;
    bool operator==(const TRpMetaBrush &) const = default;
};

struct TRpMetaFont {
    QString family = QStringLiteral("Arial");
    double size = 10.0;     // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = Qt::black;
    int escapement = 0;     // tenths of a degree, counter-clockwise
    bool operator==(const TRpMetaFont &) const = default;
};

// Text alignment and options of a text record.
enum TRpTextFlag : int {
    rpTextLeft = 0,
    rpTextRight = 1,
    rpTextCenter = 2,
    rpTextHorzMask = 3,
    rpTextTop = 0,          // y is the top of the text cell
    rpTextBaseline = 4,
    rpTextBottom = 8,
    rpTextVertMask = 12,
    rpTextRtlReading = 16,
    rpTextClipped = 32,     // drawn only inside the record's clip rectangle
};

enum class TRpMetaOp : quint8 {
    Pen = 1,
    Brush = 2,
    Font = 3,
    Text = 4,
    Line = 5,
    Rectangle = 6,
    Ellipse = 7,
    RoundRect = 8,
    FillRect = 9,
    Image = 10,
    Save = 11,
    Restore = 12,
    ClipRect = 13,
};

struct TRpMetaRecord {
    TRpMetaOp op = TRpMetaOp::Save;
    QRect rect;             // shapes, images, clip, text clip rectangle
    QPoint p1, p2;          // line ends; text reference point in p1
    QSize corner;           // round rectangle: the corner ellipse's width and height
    int flags = 0;          // text flags
    QString text;
    TRpMetaPen pen;
    TRpMetaBrush brush;
    TRpMetaFont font;
    QImage image;
};

// One text record as the text search and tests see it.
struct TRpMetaText {
    QString text;
    QPoint pos;
    int flags = 0;
    TRpMetaFont font;
};

class TRpMetafile {
public:
    static constexpr quint16 kVersion = 1;
    static constexpr int kHeaderSize = 24;
    // Limits a serialised page must keep, so that a damaged or hostile page is refused
    // before it is drawn: each side of the paper from 1 mm to 5 m; every coordinate,
    // extent and corner within ten times that; pen widths within the longest side;
    // escapements within one turn; font sizes above 0 and up to 5000 points; the images
    // of one page together at most 32 megapixels once decoded.
    static constexpr int kMinPageSide = 10;
    static constexpr int kMaxPageSide = 50000;
    static constexpr int kMaxCoordinate = 10 * kMaxPageSide;
    static constexpr int kMaxEscapement = 3600;
    static constexpr double kMaxFontSize = 5000;
    static constexpr qint64 kMaxPagePixels = qint64(1) << 25;

    TRpMetafile(int width = 0, int height = 0) : m_width(width), m_height(height) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height) { m_width = width; m_height = height; }

    const std::vector<TRpMetaRecord> &Records() const { return m_records; }
    void Append(TRpMetaRecord record) { m_records.push_back(std::move(record)); }
    void Clear() { m_records.clear(); }

    // Binary form: "RPMF", version, flags, total size (u32), width, height, record count,
    // then per record its op, payload size (u32) and payload. Little-endian.
    QByteArray Serialize() const;
    // Replaces this page by the serialised one. False (and the reason) when the bytes are
    // not a page of a known version, any size in them runs past the data, or a value
    // breaks the limits above.
    bool Deserialize(const QByteArray &bytes, QString *error = nullptr);
    // Total size that a serialised page announces in its first kHeaderSize bytes; -1 when
    // they are not the start of a page.
    static qint64 SerializedSize(const QByteArray &header);
    // True when bytes begin with the signature of a serialised page.
    static bool HasSignature(const QByteArray &bytes);

    // Draws the page onto target from its top-left corner, scaled by one factor in both
    // directions: the largest that keeps the whole paper inside target.
    void Play(QPainter &painter, const QRectF &target) const;

    std::vector<TRpMetaText> Texts() const;
    // True when a text record holds search (case-insensitive unless matchCase).
    bool ContainsText(const QString &search, bool matchCase) const;

private:
    int m_width;
    int m_height;
    std::vector<TRpMetaRecord> m_records;
};

// Recorder canvas: draws on a metafile in native units, writing pen, brush and font
// records only when a drawing call needs a changed one.
class TRpMetafileCanvas {
public:
    explicit TRpMetafileCanvas(TRpMetafile &metafile) : m_metafile(metafile) {}

    TRpMetafile &Metafile() { return m_metafile; }

    // A canvas that does not record keeps of the drawing only the mark that a text or an
    // image was placed, without its content (a run that only counts pages needs no more).
    void SetRecording(bool on) { m_recording = on; }
    bool Recording() const { return m_recording; }

    void SetPen(const TRpMetaPen &pen) { m_pen = pen; }
    void SetBrush(const TRpMetaBrush &brush) { m_brush = brush; }
    void SetFont(const TRpMetaFont &font) { m_font = font; }
    const TRpMetaPen &Pen() const { return m_pen; }
    const TRpMetaBrush &Brush() const { return m_brush; }
    const TRpMetaFont &Font() const { return m_font; }

    void TextOut(int x, int y, const QString &text, int flags = rpTextLeft | rpTextTop);
    // Text at (x, y) shown only inside clip.
    void TextRect(const QRect &clip, int x, int y, const QString &text,
                  int flags = rpTextLeft | rpTextTop);
    void Line(int x1, int y1, int x2, int y2);
    void Rectangle(const QRect &rect);
    void Ellipse(const QRect &rect);
    void RoundRect(const QRect &rect, int cornerWidth, int cornerHeight);
    // Fills rect with the brush, no outline.
    void FillRect(const QRect &rect);
    // Draws image stretched over rect; an image with more pixels than rect shows at 600 dpi,
    // or than the page's pixel limit leaves, is recorded scaled down to that.
    void StretchDraw(const QRect &rect, const QImage &image);
    void Save();
    void Restore();
    // Narrows the clip region to rect until the matching Restore.
    void IntersectClipRect(const QRect &rect);

    // Measures on the reference device, in native units.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;

private:
    void usePen();
    void useBrush();
    void useFont();
    void append(TRpMetaRecord &&record);

    TRpMetafile &m_metafile;
    bool m_recording = true;
    TRpMetaPen m_pen;
    TRpMetaBrush m_brush;
    TRpMetaFont m_font;
    // What the recorded stream has selected; save/restore keep these in step.
    struct Selected {
        bool hasPen = false, hasBrush = false, hasFont = false;
        TRpMetaPen pen;
        TRpMetaBrush brush;
        TRpMetaFont font;
    };
    Selected m_selected;
    std::vector<Selected> m_saved;
};
