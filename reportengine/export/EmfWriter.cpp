// Enhanced metafile writer over libEMF: the page's records become GDI calls on a metafile
// device context in native units (anisotropic mapping onto the reference device).
//
// The library's StretchDIBits and SetDIBitsToDevice record nothing, so pictures are written
// here: each image leaves a marker in the library's record stream (a move of the current
// point to the image's corner, which no drawing of ours depends on), and once the library
// has finished the file every marker is replaced by an EMR_STRETCHDIBITS record of our own
// (record layout of the enhanced metafile format: type 81, bounds, destination and source
// rectangles, offsets and sizes of the BITMAPINFOHEADER and the bits, usage, raster
// operation, destination size, then the header and the bits).

#include "reportengine/export/GdiPageWalker.h"
#include "reportengine/export/PageWriters.h"

#include <QPainterPath>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <libEMF/emf.h>

namespace brym {

namespace {

std::vector<WCHAR> wide(const QString &text)
{
    std::vector<WCHAR> w;
    w.reserve(size_t(text.size()) + 1);
    for (QChar c : text)
        w.push_back(c.unicode());
    w.push_back(0);
    return w;
}

constexpr quint32 kEmrHeader = 1;
constexpr quint32 kEmrMoveToEx = 27;
constexpr quint32 kEmrStretchDIBits = 81;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr int kStretchDIBitsFixed = 80; // the record up to its bitmap header

// An EMR_STRETCHDIBITS record drawing a 24-bit DIB (dib24) into dest (logical units);
// bounds is dest on the device, inclusive.
QByteArray stretchDibRecord(const QRect &dest, const QRect &bounds, const QImage &image)
{
    const QByteArray dib = dib24(image);
    const qsizetype size = kStretchDIBitsFixed + dib.size(); // rows are padded to 4 bytes
    if (size > 0x7fffffff)
        throw std::runtime_error("a picture too large for an enhanced metafile");
    QByteArray r(size, '\0');
    char *p = r.data();
    const auto u32 = [&p](int offset, quint32 v) { qToLittleEndian<quint32>(v, p + offset); };
    const auto i32 = [&p](int offset, qint32 v) { qToLittleEndian<qint32>(v, p + offset); };
    u32(0, kEmrStretchDIBits);
    u32(4, quint32(size));
    i32(8, bounds.left());
    i32(12, bounds.top());
    i32(16, bounds.right());
    i32(20, bounds.bottom());
    i32(24, dest.x());                       // xDest
    i32(28, dest.y());                       // yDest
    i32(32, 0);                              // xSrc
    i32(36, 0);                              // ySrc
    i32(40, image.width());                  // cxSrc
    i32(44, image.height());                 // cySrc
    u32(48, kStretchDIBitsFixed);            // offBmiSrc
    u32(52, 40);                             // cbBmiSrc: the header, no colour table
    u32(56, kStretchDIBitsFixed + 40);       // offBitsSrc
    u32(60, quint32(dib.size() - 40));       // cbBitsSrc
    u32(64, 0);                              // UsageSrc: DIB_RGB_COLORS
    u32(68, kSrcCopy);                       // BitBltRasterOperation
    i32(72, dest.width());                   // cxDest
    i32(76, dest.height());                  // cyDest
    std::memcpy(p + kStretchDIBitsFixed, dib.constData(), size_t(dib.size()));
    return r;
}

// Replaces, in the finished file, the markers of the images by their bitmap records, in
// order; moves records that are not markers are kept. The header's byte count follows.
void insertImages(QByteArray &emf, const std::vector<int> &moves, const std::vector<QPoint> &corners,
                  const std::vector<QByteArray> &records)
{
    if (records.empty())
        return;
    const auto u32 = [&emf](qsizetype at) { return qFromLittleEndian<quint32>(emf.constData() + at); };
    if (emf.size() < 88 || u32(0) != kEmrHeader)
        throw std::runtime_error("the enhanced metafile has no header");
    QByteArray out;
    out.reserve(emf.size() + 64);
    size_t move = 0, placed = 0;
    qsizetype at = 0;
    while (at + 8 <= emf.size()) {
        const quint32 type = u32(at), size = u32(at + 4);
        if (size < 8 || size % 4 != 0 || at + qsizetype(size) > emf.size())
            throw std::runtime_error("a damaged record in the enhanced metafile");
        if (type == kEmrMoveToEx && size == 16) {
            if (move >= moves.size())
                throw std::runtime_error("more moves in the enhanced metafile than were drawn");
            const int image = moves[move++];
            if (image >= 0) {
                const QPoint to(qFromLittleEndian<qint32>(emf.constData() + at + 8),
                                qFromLittleEndian<qint32>(emf.constData() + at + 12));
                if (to != corners[size_t(image)])
                    throw std::runtime_error("a picture's marker out of place in the enhanced metafile");
                out += records[size_t(image)];
                ++placed;
                at += size;
                continue;
            }
        }
        out.append(emf.constData() + at, size);
        at += size;
    }
    if (placed != records.size())
        throw std::runtime_error("a picture could not be placed in the enhanced metafile");
    qToLittleEndian<quint32>(quint32(out.size()), out.data() + 48); // nBytes
    emf = std::move(out);
}

class EmfTarget : public GdiTarget {
public:
    explicit EmfTarget(HDC dc, const TRpMetafile &page) : m_dc(dc)
    {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, page.Width(), page.Height(), nullptr);
        // Native units are tenths of a millimetre: the viewport is the page on the device.
        const double perMm = double(GetDeviceCaps(dc, HORZRES)) / GetDeviceCaps(dc, HORZSIZE);
        const double perMmY = double(GetDeviceCaps(dc, VERTRES)) / GetDeviceCaps(dc, VERTSIZE);
        const int viewportWidth = int(std::lround(page.Width() / 10.0 * perMm));
        const int viewportHeight = int(std::lround(page.Height() / 10.0 * perMmY));
        SetViewportExtEx(dc, viewportWidth, viewportHeight, nullptr);
        m_toDeviceX = double(viewportWidth) / page.Width();
        m_toDeviceY = double(viewportHeight) / page.Height();
        SetBkMode(dc, TRANSPARENT);
    }

    ~EmfTarget() override { releaseObjects(); }

    void releaseObjects()
    {
        for (HGDIOBJ object : m_objects)
            DeleteObject(object);
        m_objects.clear();
    }

    void pen(const TRpMetaPen &p) override
    {
        int style = PS_SOLID;
        switch (p.style) {
        case Qt::NoPen: style = PS_NULL; break;
        case Qt::DashLine: style = PS_DASH; break;
        case Qt::DotLine: style = PS_DOT; break;
        case Qt::DashDotLine: style = PS_DASHDOT; break;
        case Qt::DashDotDotLine: style = PS_DASHDOTDOT; break;
        default: break;
        }
        select(CreatePen(style, p.cosmetic ? 0 : (p.width > 0 ? p.width : 1), colorRef(p.color)));
    }

    void brush(const TRpMetaBrush &b) override
    {
        LOGBRUSH lb{};
        lb.lbStyle = BS_SOLID;
        lb.lbColor = colorRef(b.color);
        switch (b.style) {
        case Qt::NoBrush: lb.lbStyle = BS_NULL; break;
        case Qt::HorPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_HORIZONTAL; break;
        case Qt::VerPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_VERTICAL; break;
        case Qt::FDiagPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_FDIAGONAL; break;
        case Qt::BDiagPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_BDIAGONAL; break;
        case Qt::CrossPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_CROSS; break;
        case Qt::DiagCrossPattern: lb.lbStyle = BS_HATCHED; lb.lbHatch = HS_DIAGCROSS; break;
        default: break;
        }
        select(CreateBrushIndirect(&lb));
    }

    void font(const TRpMetaFont &f) override
    {
        LOGFONTW lf{};
        lf.lfHeight = fontHeight(f);
        lf.lfEscapement = f.escapement;
        lf.lfOrientation = f.escapement;
        lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfStrikeOut = f.strikeOut;
        lf.lfCharSet = DEFAULT_CHARSET;
        const QString face = f.family.left(LF_FACESIZE - 1);
        for (int i = 0; i < face.size(); ++i)
            lf.lfFaceName[i] = face[i].unicode();
        select(CreateFontIndirectW(&lf));
        SetTextColor(m_dc, colorRef(f.color));
    }

    void text(const TRpMetaRecord &rec) override
    {
        UINT align = TA_LEFT;
        switch (rec.flags & rpTextHorzMask) {
        case rpTextRight: align = TA_RIGHT; break;
        case rpTextCenter: align = TA_CENTER; break;
        default: break;
        }
        switch (rec.flags & rpTextVertMask) {
        case rpTextBaseline: align |= TA_BASELINE; break;
        case rpTextBottom: align |= TA_BOTTOM; break;
        default: align |= TA_TOP; break;
        }
        UINT options = 0;
        if (rec.flags & rpTextRtlReading) {
            align |= TA_RTLREADING;
            options |= ETO_RTLREADING;
        }
        SetTextAlign(m_dc, align);
        const std::vector<WCHAR> text = wide(rec.text);
        RECT clip{};
        if (rec.flags & rpTextClipped) {
            const QRect r = rec.rect.normalized();
            clip = RECT{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
            options |= ETO_CLIPPED;
        }
        ExtTextOutW(m_dc, rec.p1.x(), rec.p1.y(), options,
                    (options & ETO_CLIPPED) ? &clip : nullptr, text.data(),
                    UINT(text.size() - 1), nullptr);
    }

    void line(const QPoint &from, const QPoint &to) override
    {
        m_moves.push_back(-1);
        MoveToEx(m_dc, from.x(), from.y(), nullptr);
        LineTo(m_dc, to.x(), to.y());
    }

    void rectangle(const QRect &rect) override
    {
        const QRect r = rect.normalized();
        Rectangle(m_dc, r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }

    void ellipse(const QRect &rect) override
    {
        const QRect r = rect.normalized();
        Ellipse(m_dc, r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }

    void roundRect(const QRect &rect, const QSize &corner) override
    {
        // The library has no rounded rectangle: its outline as a polygon.
        QPainterPath path;
        path.addRoundedRect(QRectF(rect.normalized()), corner.width() / 2.0,
                            corner.height() / 2.0);
        const QPolygon polygon = path.toFillPolygon().toPolygon();
        std::vector<POINT> points;
        for (const QPoint &p : polygon)
            points.push_back(POINT{p.x(), p.y()});
        if (points.size() > 2)
            Polygon(m_dc, points.data(), int(points.size()));
    }

    void fillRect(const QRect &rect) override
    {
        HGDIOBJ previous = SelectObject(m_dc, GetStockObject(NULL_PEN));
        const QRect r = rect.normalized();
        Rectangle(m_dc, r.x(), r.y(), r.x() + r.width() + 1, r.y() + r.height() + 1);
        SelectObject(m_dc, previous);
    }

    void image(const QRect &rect, const QImage &image) override
    {
        const QRect r = rect.normalized();
        if (image.isNull() || r.isEmpty())
            return;
        const QRect bounds(QPoint(int(std::floor(r.left() * m_toDeviceX)), int(std::floor(r.top() * m_toDeviceY))),
                           QPoint(int(std::ceil((r.right() + 1) * m_toDeviceX)) - 1,
                                  int(std::ceil((r.bottom() + 1) * m_toDeviceY)) - 1));
        m_moves.push_back(int(m_records.size()));
        m_corners.push_back(r.topLeft());
        m_records.push_back(stretchDibRecord(r, bounds, image));
        MoveToEx(m_dc, r.x(), r.y(), nullptr);
    }

    // The bitmap records in place of their markers in the finished file.
    void placeImages(QByteArray &emf) const { insertImages(emf, m_moves, m_corners, m_records); }

    void save() override { SaveDC(m_dc); }
    void restore() override { RestoreDC(m_dc, -1); }
    // The library cannot narrow the clip region; clipped texts carry their own rectangle.
    void clip(const QRect &) override {}

private:
    void select(HGDIOBJ object)
    {
        if (!object)
            throw std::runtime_error("the metafile library could not make a drawing object");
        SelectObject(m_dc, object);
        m_objects.push_back(object);
    }

    HDC m_dc;
    std::vector<HGDIOBJ> m_objects;
    double m_toDeviceX = 1, m_toDeviceY = 1;
    // Per move recorded: the image whose marker it is, or -1 for the start of a line.
    std::vector<int> m_moves;
    std::vector<QPoint> m_corners;
    std::vector<QByteArray> m_records;
};

} // namespace

QByteArray writeEmf(const TRpMetafile &page)
{
    if (page.Width() <= 0 || page.Height() <= 0)
        throw std::runtime_error("a page without a size cannot be an enhanced metafile");
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::tmpfile(), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot make a temporary file for the enhanced metafile");
    // The frame in hundredths of a millimetre.
    const RECT frame{0, 0, page.Width() * 10, page.Height() * 10};
    HDC dc = CreateEnhMetaFileWithFILEW(0, file.get(), &frame, nullptr);
    if (!dc)
        throw std::runtime_error("the metafile library could not start a metafile");
    EmfTarget target(dc, page);
    walkPage(page, target);
    // The drawing objects go before the metafile closes; the pictures stay for the end.
    target.releaseObjects();
    HENHMETAFILE emf = CloseEnhMetaFileWithFILE(dc);
    if (!emf)
        throw std::runtime_error("the metafile library could not finish the metafile");
    DeleteEnhMetaFile(emf);
    if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_END) != 0)
        throw std::runtime_error("cannot read back the enhanced metafile");
    const long size = std::ftell(file.get());
    if (size <= 0)
        throw std::runtime_error("the enhanced metafile is empty");
    std::rewind(file.get());
    QByteArray bytes(size, '\0');
    if (std::fread(bytes.data(), 1, size_t(size), file.get()) != size_t(size))
        throw std::runtime_error("cannot read back the enhanced metafile");
    target.placeImages(bytes);
    return bytes;
}

} // namespace brym
