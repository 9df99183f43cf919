#include "reportengine/metafile/TRpMetafile.h"

#include "reportengine/metafile/MeasuringDevice.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A rectangle's extent from its first to its last coordinate, counted in 64 bits: at the int
// limits QRect's own width() and height() overflow.
qint64 extent(int first, int last) { return qint64(last) - first + 1; }

// The extent as a page holds it, in 32 bits: one beyond them is held at the limit (and the
// reader refuses the page, as it refuses any coordinate past the page limits).
qint32 heldExtent(int first, int last)
{
    return qint32(std::clamp<qint64>(extent(first, last), std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}


const char kMagic[4] = {'R', 'P', 'M', 'F'};

// Little-endian writer of one serialised page.
class Writer {
public:
    void u8(quint8 v) { m_bytes.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        m_bytes.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
    }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double v)
    {
        quint64 bits;
        memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_bytes.append(b, 8);
    }
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        m_bytes.append(b);
    }
    void text(const QString &s)
    {
        u32(quint32(s.size()));
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + 2 * s.size());
        char *out = m_bytes.data() + at;
        for (QChar c : s) {
            qToLittleEndian(c.unicode(), out);
            out += 2;
        }
    }
    // A length-prefixed block written in place: begin() leaves room for the length, end()
    // fills it in.
    qsizetype begin()
    {
        u32(0);
        return m_bytes.size();
    }
    void end(qsizetype start)
    {
        qToLittleEndian<quint32>(quint32(m_bytes.size() - start), m_bytes.data() + start - 4);
    }
    void rect(const QRect &r)
    {
        i32(r.x());
        i32(r.y());
        i32(heldExtent(r.left(), r.right()));
        i32(heldExtent(r.top(), r.bottom()));
    }
    void point(const QPoint &p)
    {
        i32(p.x());
        i32(p.y());
    }
    void color(const QColor &c) { u32(c.rgba()); }
    QByteArray &data() { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Bounds-checked reader: every read past the end sets the failed flag and yields zeros.
class Reader {
public:
    Reader(const char *data, qint64 size) : m_data(data), m_size(size) {}
    bool failed() const { return m_failed; }
    qint64 remaining() const { return m_size - m_pos; }
    bool take(qint64 n)
    {
        if (m_failed || n < 0 || n > remaining()) {
            m_failed = true;
            return false;
        }
        return true;
    }
    quint8 u8()
    {
        if (!take(1))
            return 0;
        return quint8(m_data[m_pos++]);
    }
    quint16 u16()
    {
        if (!take(2))
            return 0;
        const auto v = qFromLittleEndian<quint16>(m_data + m_pos);
        m_pos += 2;
        return v;
    }
    quint32 u32()
    {
        if (!take(4))
            return 0;
        const auto v = qFromLittleEndian<quint32>(m_data + m_pos);
        m_pos += 4;
        return v;
    }
    qint32 i32() { return qint32(u32()); }
    double f64()
    {
        if (!take(8))
            return 0;
        const auto bits = qFromLittleEndian<quint64>(m_data + m_pos);
        m_pos += 8;
        double v;
        memcpy(&v, &bits, 8);
        return v;
    }
    QByteArray bytes()
    {
        const quint32 n = u32();
        if (!take(n))
            return {};
        QByteArray b(m_data + m_pos, n);
        m_pos += n;
        return b;
    }
    QString text()
    {
        const quint32 n = u32();
        if (!take(qint64(n) * 2))
            return {};
        QString s(n, Qt::Uninitialized);
        for (quint32 i = 0; i < n; ++i)
            s[i] = QChar(u16());
        return s;
    }
    // A coordinate or extent: a value beyond the page limits fails the read, so that
    // no arithmetic on it can overflow.
    int coordinate()
    {
        const qint32 v = i32();
        if (v < -TRpMetafile::kMaxCoordinate || v > TRpMetafile::kMaxCoordinate) {
            m_failed = true;
            return 0;
        }
        return v;
    }
    QRect rect()
    {
        const int x = coordinate(), y = coordinate(), w = coordinate(), h = coordinate();
        return QRect(x, y, w, h);
    }
    QPoint point()
    {
        const int x = coordinate(), y = coordinate();
        return QPoint(x, y);
    }
    void fail() { m_failed = true; }
    QColor color() { return QColor::fromRgba(u32()); }
    qint64 pos() const { return m_pos; }
    void skipTo(qint64 p) { m_pos = p; }

private:
    const char *m_data;
    qint64 m_size;
    qint64 m_pos = 0;
    bool m_failed = false;
};

void writePen(Writer &w, const TRpMetaPen &p)
{
    w.color(p.color);
    w.u8(quint8(p.style));
    w.i32(p.width);
    w.u8(p.cosmetic ? 1 : 0);
}

TRpMetaPen readPen(Reader &r)
{
    TRpMetaPen p;
    p.color = r.color();
    const quint8 style = r.u8();
    p.style = style <= Qt::DashDotDotLine ? Qt::PenStyle(style) : Qt::SolidLine;
    p.width = r.i32();
    if (p.width < 0 || p.width > TRpMetafile::kMaxPageSide)
        r.fail();
    p.cosmetic = r.u8() != 0;
    return p;
}

void writeFont(Writer &w, const TRpMetaFont &f)
{
    w.text(f.family);
    w.f64(f.size);
    w.u8(quint8((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0)
                | (f.strikeOut ? 8 : 0)));
    w.color(f.color);
    w.i32(f.escapement);
}

TRpMetaFont readFont(Reader &r)
{
    TRpMetaFont f;
    f.family = r.text();
    f.size = r.f64();
    if (!(std::isfinite(f.size) && f.size > 0 && f.size <= TRpMetafile::kMaxFontSize))
        r.fail();
    const quint8 style = r.u8();
    f.bold = style & 1;
    f.italic = style & 2;
    f.underline = style & 4;
    f.strikeOut = style & 8;
    f.color = r.color();
    f.escapement = r.i32();
    if (f.escapement < -TRpMetafile::kMaxEscapement || f.escapement > TRpMetafile::kMaxEscapement)
        r.fail();
    return f;
}

void writePayload(Writer &w, const TRpMetaRecord &rec)
{
    switch (rec.op) {
    case TRpMetaOp::Pen:
        writePen(w, rec.pen);
        break;
    case TRpMetaOp::Brush:
        w.color(rec.brush.color);
        w.u8(quint8(rec.brush.style));
        break;
    case TRpMetaOp::Font:
        writeFont(w, rec.font);
        break;
    case TRpMetaOp::Text:
        w.point(rec.p1);
        w.i32(rec.flags);
        w.rect(rec.rect);
        w.text(rec.text);
        break;
    case TRpMetaOp::Line:
        w.point(rec.p1);
        w.point(rec.p2);
        break;
    case TRpMetaOp::RoundRect:
        w.rect(rec.rect);
        w.i32(rec.corner.width());
        w.i32(rec.corner.height());
        break;
    case TRpMetaOp::Rectangle:
    case TRpMetaOp::Ellipse:
    case TRpMetaOp::FillRect:
    case TRpMetaOp::ClipRect:
        w.rect(rec.rect);
        break;
    case TRpMetaOp::Image: {
        w.rect(rec.rect);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        rec.image.save(&buffer, "PNG");
        w.bytes(png);
        break;
    }
    case TRpMetaOp::Save:
    case TRpMetaOp::Restore:
        break;
    }
}

// Decodes a PNG unless its pixels overdraw the page's remaining budget (which then
// becomes -1); the size comes from the image header, before anything is decoded.
bool readImage(const QByteArray &png, QImage &image, qint64 &pixelBudget)
{
    QByteArray data = png;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return false;
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > pixelBudget) {
        pixelBudget = -1;
        return false;
    }
    pixelBudget -= pixels;
    return reader.read(&image) && image.size() == size;
}

bool readPayload(Reader &r, TRpMetaRecord &rec, qint64 &pixelBudget)
{
    switch (rec.op) {
    case TRpMetaOp::Pen:
        rec.pen = readPen(r);
        break;
    case TRpMetaOp::Brush: {
        rec.brush.color = r.color();
        const quint8 style = r.u8();
        rec.brush.style = style <= Qt::DiagCrossPattern ? Qt::BrushStyle(style) : Qt::SolidPattern;
        break;
    }
    case TRpMetaOp::Font:
        rec.font = readFont(r);
        break;
    case TRpMetaOp::Text:
        rec.p1 = r.point();
        rec.flags = r.i32();
        rec.rect = r.rect();
        rec.text = r.text();
        break;
    case TRpMetaOp::Line:
        rec.p1 = r.point();
        rec.p2 = r.point();
        break;
    case TRpMetaOp::RoundRect: {
        rec.rect = r.rect();
        const int w = r.coordinate();
        rec.corner = QSize(w, r.coordinate());
        break;
    }
    case TRpMetaOp::Rectangle:
    case TRpMetaOp::Ellipse:
    case TRpMetaOp::FillRect:
    case TRpMetaOp::ClipRect:
        rec.rect = r.rect();
        break;
    case TRpMetaOp::Image: {
        rec.rect = r.rect();
        const QByteArray png = r.bytes();
        if (!r.failed() && !readImage(png, rec.image, pixelBudget))
            return false;
        break;
    }
    case TRpMetaOp::Save:
    case TRpMetaOp::Restore:
        break;
    default:
        return false;
    }
    return !r.failed();
}

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

QByteArray TRpMetafile::Serialize() const
{
    Writer w;
    w.data().append(kMagic, 4);
    w.u16(kVersion);
    w.u16(0);
    w.u32(0); // total size, filled below
    w.i32(m_width);
    w.i32(m_height);
    w.u32(quint32(m_records.size()));
    w.data().reserve(qsizetype(64 + 48 * m_records.size()));
    for (const TRpMetaRecord &rec : m_records) {
        w.u8(quint8(rec.op));
        const qsizetype start = w.begin();
        writePayload(w, rec);
        w.end(start);
    }
    QByteArray &bytes = w.data();
    qToLittleEndian<quint32>(quint32(bytes.size()), bytes.data() + 8);
    return bytes;
}

qint64 TRpMetafile::SerializedSize(const QByteArray &header)
{
    if (header.size() < kHeaderSize || memcmp(header.constData(), kMagic, 4) != 0)
        return -1;
    const qint64 size = qFromLittleEndian<quint32>(header.constData() + 8);
    return size >= kHeaderSize ? size : -1;
}

bool TRpMetafile::HasSignature(const QByteArray &bytes)
{
    return bytes.size() >= 4 && memcmp(bytes.constData(), kMagic, 4) == 0;
}

bool TRpMetafile::Deserialize(const QByteArray &bytes, QString *error)
{
    Reader r(bytes.constData(), bytes.size());
    if (bytes.size() < kHeaderSize || memcmp(bytes.constData(), kMagic, 4) != 0)
        return fail(error, QStringLiteral("to nie jest strona raportu"));
    r.skipTo(4);
    const quint16 version = r.u16();
    r.u16();
    if (version != kVersion)
        return fail(error, QStringLiteral("nieznana wersja strony %1").arg(version));
    const quint32 total = r.u32();
    if (total != quint32(bytes.size()))
        return fail(error, QStringLiteral("rozmiar strony %1 nie zgadza się z jej danymi (bajtów: %2)")
                               .arg(total)
                               .arg(bytes.size()));
    const int width = r.i32();
    const int height = r.i32();
    if (width < kMinPageSide || width > kMaxPageSide || height < kMinPageSide
        || height > kMaxPageSide)
        return fail(error, QStringLiteral("rozmiar strony %1 x %2 nie jest rozmiarem papieru")
                               .arg(width)
                               .arg(height));
    const quint32 count = r.u32();
    // Every record takes at least 5 bytes: a count beyond that cannot be real.
    if (qint64(count) * 5 > r.remaining())
        return fail(error, QStringLiteral("liczba zapisów strony %1 wykracza poza dane").arg(count));
    std::vector<TRpMetaRecord> records;
    records.reserve(count);
    qint64 pixelBudget = kMaxPagePixels;
    for (quint32 i = 0; i < count; ++i) {
        TRpMetaRecord rec;
        rec.op = TRpMetaOp(r.u8());
        const quint32 size = r.u32();
        if (!r.take(size))
            return fail(error, QStringLiteral("zapis strony %1 wykracza poza dane").arg(i));
        Reader payload(bytes.constData() + r.pos(), size);
        if (!readPayload(payload, rec, pixelBudget)) {
            if (pixelBudget < 0)
                return fail(error, QStringLiteral("obrazy strony przekraczają %1 pikseli")
                                       .arg(kMaxPagePixels));
            return fail(error, QStringLiteral("zapis strony %1 jest uszkodzony").arg(i));
        }
        r.skipTo(r.pos() + size);
        records.push_back(std::move(rec));
    }
    if (r.remaining() != 0)
        return fail(error, QStringLiteral("strona ma nadmiarowe bajty na końcu"));
    m_width = width;
    m_height = height;
    m_records = std::move(records);
    return true;
}

namespace {

struct PlayState {
    TRpMetaPen pen;
    TRpMetaBrush brush;
    TRpMetaFont font;
};

QPen qpen(const TRpMetaPen &p)
{
    if (p.style == Qt::NoPen)
        return Qt::NoPen;
    QPen pen(p.color, p.width, p.style);
    pen.setCosmetic(p.cosmetic);
    return pen;
}

void drawText(QPainter &painter, const TRpMetaRecord &rec, const TRpMetaFont &font)
{
    const QFontMetricsF fm = brym::MeasuringDevice::metrics(font);
    const double width = brym::MeasuringDevice::textWidth(font, rec.text);
    double dx = 0;
    switch (rec.flags & rpTextHorzMask) {
    case rpTextRight:
        dx = -width;
        break;
    case rpTextCenter:
        dx = -width / 2;
        break;
    default:
        break;
    }
    double dy = fm.ascent();
    if ((rec.flags & rpTextVertMask) == rpTextBaseline)
        dy = 0;
    else if ((rec.flags & rpTextVertMask) == rpTextBottom)
        dy = -fm.descent();

    painter.save();
    if (rec.flags & rpTextClipped)
        painter.setClipRect(rec.rect, Qt::IntersectClip);
    painter.setFont(brym::MeasuringDevice::qfont(font, painter.device()->logicalDpiY()));
    painter.setPen(font.color);
    painter.translate(rec.p1);
    if (font.escapement != 0)
        painter.rotate(-font.escapement / 10.0);
    if (rec.flags & rpTextRtlReading)
        painter.setLayoutDirection(Qt::RightToLeft);
    painter.drawText(QPointF(dx, dy), rec.text);
    painter.restore();
}

} // namespace

void TRpMetafile::Play(QPainter &painter, const QRectF &target) const
{
    if (m_width <= 0 || m_height <= 0)
        return;
    // One factor for both directions: text and images keep their proportions, and no
    // glyph is ever stretched by the ratio of an odd page's sides.
    const double factor = std::min(target.width() / m_width, target.height() / m_height);
    if (!(factor > 0) || !std::isfinite(factor))
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(factor, factor);
    std::vector<PlayState> saved;
    PlayState state;
    painter.setPen(qpen(state.pen));
    painter.setBrush(QBrush(state.brush.color, state.brush.style));
    for (const TRpMetaRecord &rec : m_records) {
        switch (rec.op) {
        case TRpMetaOp::Pen:
            state.pen = rec.pen;
            painter.setPen(qpen(rec.pen));
            break;
        case TRpMetaOp::Brush:
            state.brush = rec.brush;
            painter.setBrush(QBrush(rec.brush.color, rec.brush.style));
            break;
        case TRpMetaOp::Font:
            state.font = rec.font;
            break;
        case TRpMetaOp::Text:
            drawText(painter, rec, state.font);
            break;
        case TRpMetaOp::Line:
            painter.drawLine(rec.p1, rec.p2);
            break;
        case TRpMetaOp::Rectangle:
            painter.drawRect(QRectF(rec.rect));
            break;
        case TRpMetaOp::Ellipse:
            painter.drawEllipse(QRectF(rec.rect));
            break;
        case TRpMetaOp::RoundRect:
            painter.drawRoundedRect(QRectF(rec.rect), rec.corner.width() / 2.0,
                                    rec.corner.height() / 2.0);
            break;
        case TRpMetaOp::FillRect:
            painter.fillRect(QRectF(rec.rect), QBrush(state.brush.color, state.brush.style));
            break;
        case TRpMetaOp::Image:
            painter.drawImage(QRectF(rec.rect), rec.image);
            break;
        case TRpMetaOp::Save:
            saved.push_back(state);
            painter.save();
            break;
        case TRpMetaOp::Restore:
            if (!saved.empty()) {
                state = saved.back();
                saved.pop_back();
                painter.restore();
            }
            break;
        case TRpMetaOp::ClipRect:
            painter.setClipRect(rec.rect, painter.hasClipping() ? Qt::IntersectClip
                                                                 : Qt::ReplaceClip);
            break;
        }
    }
    for (size_t i = 0; i < saved.size(); ++i)
        painter.restore();
    painter.restore();
}

std::vector<TRpMetaText> TRpMetafile::Texts() const
{
    std::vector<TRpMetaText> texts;
    TRpMetaFont font;
    std::vector<TRpMetaFont> saved;
    for (const TRpMetaRecord &rec : m_records) {
        if (rec.op == TRpMetaOp::Font) {
            font = rec.font;
        } else if (rec.op == TRpMetaOp::Save) {
            saved.push_back(font);
        } else if (rec.op == TRpMetaOp::Restore && !saved.empty()) {
            font = saved.back();
            saved.pop_back();
        } else if (rec.op == TRpMetaOp::Text) {
            texts.push_back({rec.text, rec.p1, rec.flags, font});
        }
    }
    return texts;
}

bool TRpMetafile::ContainsText(const QString &search, bool matchCase) const
{
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const TRpMetaRecord &rec : m_records)
        if (rec.op == TRpMetaOp::Text && rec.text.contains(search, cs))
            return true;
    return false;
}

// ---- recorder canvas

void TRpMetafileCanvas::usePen()
{
    if (m_selected.hasPen && m_selected.pen == m_pen)
        return;
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Pen;
    rec.pen = m_pen;
    append(std::move(rec));
    m_selected.pen = m_pen;
    m_selected.hasPen = true;
}

void TRpMetafileCanvas::useBrush()
{
    if (m_selected.hasBrush && m_selected.brush == m_brush)
        return;
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Brush;
    rec.brush = m_brush;
    append(std::move(rec));
    m_selected.brush = m_brush;
    m_selected.hasBrush = true;
}

void TRpMetafileCanvas::useFont()
{
    if (m_selected.hasFont && m_selected.font == m_font)
        return;
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Font;
    rec.font = m_font;
    append(std::move(rec));
    m_selected.font = m_font;
    m_selected.hasFont = true;
}

void TRpMetafileCanvas::append(TRpMetaRecord &&record)
{
    if (!m_recording) {
        if (record.op != TRpMetaOp::Text && record.op != TRpMetaOp::Image)
            return;
        record.text.clear();
        record.image = QImage();
    }
    m_metafile.Append(std::move(record));
}

void TRpMetafileCanvas::TextOut(int x, int y, const QString &text, int flags)
{
    useFont();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Text;
    rec.p1 = QPoint(x, y);
    rec.flags = flags & ~rpTextClipped;
    rec.text = text;
    append(std::move(rec));
}

void TRpMetafileCanvas::TextRect(const QRect &clip, int x, int y, const QString &text, int flags)
{
    useFont();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Text;
    rec.p1 = QPoint(x, y);
    rec.flags = flags | rpTextClipped;
    rec.rect = clip;
    rec.text = text;
    append(std::move(rec));
}

void TRpMetafileCanvas::Line(int x1, int y1, int x2, int y2)
{
    usePen();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Line;
    rec.p1 = QPoint(x1, y1);
    rec.p2 = QPoint(x2, y2);
    append(std::move(rec));
}

void TRpMetafileCanvas::Rectangle(const QRect &rect)
{
    usePen();
    useBrush();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Rectangle;
    rec.rect = rect;
    append(std::move(rec));
}

void TRpMetafileCanvas::Ellipse(const QRect &rect)
{
    usePen();
    useBrush();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Ellipse;
    rec.rect = rect;
    append(std::move(rec));
}

void TRpMetafileCanvas::RoundRect(const QRect &rect, int cornerWidth, int cornerHeight)
{
    usePen();
    useBrush();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::RoundRect;
    rec.rect = rect;
    rec.corner = QSize(cornerWidth, cornerHeight);
    append(std::move(rec));
}

void TRpMetafileCanvas::FillRect(const QRect &rect)
{
    useBrush();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::FillRect;
    rec.rect = rect;
    append(std::move(rec));
}

void TRpMetafileCanvas::StretchDraw(const QRect &rect, const QImage &image)
{
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Image;
    rec.rect = rect;
    if (!m_recording) {
        append(std::move(rec));
        return;
    }
    rec.image = image;
    // A page keeps within the pixels a reader accepts: an image holds no more pixels than
    // its rectangle shows at 600 dpi, nor more than the page has left.
    constexpr double kPixelsPerUnit = 600.0 / 254.0;
    QSize size = image.size().boundedTo(
        QSize(int(std::clamp(std::abs(double(extent(rect.left(), rect.right()))) * kPixelsPerUnit, 1.0, 1e9)),
              int(std::clamp(std::abs(double(extent(rect.top(), rect.bottom()))) * kPixelsPerUnit, 1.0, 1e9))));
    qint64 used = 0;
    for (const TRpMetaRecord &r : m_metafile.Records())
        if (r.op == TRpMetaOp::Image)
            used += qint64(r.image.width()) * r.image.height();
    const qint64 left = std::max<qint64>(TRpMetafile::kMaxPagePixels - used, 1);
    if (qint64(size.width()) * size.height() > left) {
        const double shrink = std::sqrt(double(left) / (double(size.width()) * size.height()));
        size = QSize(std::max(1, int(size.width() * shrink)), std::max(1, int(size.height() * shrink)));
    }
    if (!image.isNull() && size != image.size())
        rec.image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    append(std::move(rec));
}

void TRpMetafileCanvas::Save()
{
    m_saved.push_back(m_selected);
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Save;
    append(std::move(rec));
}

void TRpMetafileCanvas::Restore()
{
    if (m_saved.empty())
        return;
    m_selected = m_saved.back();
    m_saved.pop_back();
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::Restore;
    append(std::move(rec));
}

void TRpMetafileCanvas::IntersectClipRect(const QRect &rect)
{
    TRpMetaRecord rec;
    rec.op = TRpMetaOp::ClipRect;
    rec.rect = rect;
    append(std::move(rec));
}

double TRpMetafileCanvas::TextWidth(const QString &text) const
{
    return brym::MeasuringDevice::textWidth(m_font, text);
}

double TRpMetafileCanvas::TextHeight(const QString &text) const
{
    return brym::MeasuringDevice::textHeight(m_font, text);
}
