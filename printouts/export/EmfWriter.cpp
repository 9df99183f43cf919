// Enhanced metafile writer over libEMF: the page's records become GDI calls on a metafile
// device context in native units (anisotropic mapping onto the reference device).

#include "printouts/export/GdiPageWalker.h"
#include "printouts/export/PageWriters.h"

#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include <libEMF/emf.h>

namespace brym {

namespace {

// Returns the text's UTF-16 code units with a terminating zero; the zero is left out of the count
// when the text is drawn.
std::vector<WCHAR> wide(const QString &text)
{
    std::vector<WCHAR> w;
    w.reserve(size_t(text.size()) + 1);
    for (QChar c : text)
        w.push_back(c.unicode());
    w.push_back(0);
    return w;
}

// Replays a page's records onto a metafile device context. Every pen, brush and font it creates is
// kept and deleted together in the destructor.
class EmfTarget : public GdiTarget {
public:
    explicit EmfTarget(HDC dc, const TRpMetafile &page) : m_dc(dc)
    {
        // With anisotropic mapping the window is the page in native units and the viewport is its
        // size in device pixels, so each axis scales on its own. For example, a page 2100 units
        // wide on a device with 10 pixels per millimetre is 210 mm, which gives a viewport 2100
        // pixels wide.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExtEx(dc, page.Width(), page.Height(), nullptr);
        // Native units are tenths of a millimetre: the viewport is the page on the device.
        const double perMm = double(GetDeviceCaps(dc, HORZRES)) / GetDeviceCaps(dc, HORZSIZE);
        const double perMmY = double(GetDeviceCaps(dc, VERTRES)) / GetDeviceCaps(dc, VERTSIZE);
        SetViewportExtEx(dc, int(std::lround(page.Width() / 10.0 * perMm)),
                         int(std::lround(page.Height() / 10.0 * perMmY)), nullptr);
        // Text is drawn without filling its background.
        SetBkMode(dc, TRANSPARENT);
    }

    ~EmfTarget() override
    {
        for (HGDIOBJ object : m_objects)
            DeleteObject(object);
    }

    void pen(const TRpMetaPen &p) override
    {
        // Qt styles not listed below are drawn solid.
        int style = PS_SOLID;
        switch (p.style) {
        case Qt::NoPen: style = PS_NULL; break;
        case Qt::DashLine: style = PS_DASH; break;
        case Qt::DotLine: style = PS_DOT; break;
        case Qt::DashDotLine: style = PS_DASHDOT; break;
        case Qt::DashDotDotLine: style = PS_DASHDOTDOT; break;
        default: break;
        }
        // A cosmetic pen gets width 0, which is one device pixel; any other width below 1 becomes
        // 1.
        select(CreatePen(style, p.cosmetic ? 0 : (p.width > 0 ? p.width : 1), colorRef(p.color)));
    }

    void brush(const TRpMetaBrush &b) override
    {
        LOGBRUSH lb{};
        // Patterns not listed below are drawn as a solid brush in the brush's colour.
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
        // Escapement and orientation are equal, so each character turns with the line of text.
        lf.lfEscapement = f.escapement;
        lf.lfOrientation = f.escapement;
        lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = f.italic;
        lf.lfUnderline = f.underline;
        lf.lfStrikeOut = f.strikeOut;
        lf.lfCharSet = DEFAULT_CHARSET;
        // The face name is cut to leave room for the terminating zero, which lf{} has already set.
        const QString face = f.family.left(LF_FACESIZE - 1);
        for (int i = 0; i < face.size(); ++i)
            lf.lfFaceName[i] = face[i].unicode();
        select(CreateFontIndirectW(&lf));
        SetTextColor(m_dc, colorRef(f.color));
    }

    void text(const TRpMetaRecord &rec) override
    {
        UINT align = TA_LEFT;
        // Alignment defaults to left horizontally and top vertically.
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
        // A clip rectangle is passed only for records marked clipped.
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
        // Qt takes the corner radii, which are half the corner's width and height.
        path.addRoundedRect(QRectF(rect.normalized()), corner.width() / 2.0,
                            corner.height() / 2.0);
        const QPolygon polygon = path.toFillPolygon().toPolygon();
        std::vector<POINT> points;
        for (const QPoint &p : polygon)
            points.push_back(POINT{p.x(), p.y()});
        // Fewer than three points enclose no area, so nothing is drawn.
        if (points.size() > 2)
            Polygon(m_dc, points.data(), int(points.size()));
    }

    void fillRect(const QRect &rect) override
    {
        // The rectangle is filled with the current brush and no outline. It is one unit larger on
        // the right and bottom because GDI's Rectangle leaves those edges out when the pen is
        // null.
        HGDIOBJ previous = SelectObject(m_dc, GetStockObject(NULL_PEN));
        const QRect r = rect.normalized();
        Rectangle(m_dc, r.x(), r.y(), r.x() + r.width() + 1, r.y() + r.height() + 1);
        // The previous pen is put back, so the stock null pen does not stay selected.
        SelectObject(m_dc, previous);
    }

    void image(const QRect &rect, const QImage &image) override
    {
        // The first 40 bytes of dib are read as the bitmap info header, and the pixel data starts
        // right after them.
        const QByteArray dib = dib24(image);
        const QRect r = rect.normalized();
        StretchDIBits(m_dc, r.x(), r.y(), r.width(), r.height(), 0, 0, image.width(),
                      image.height(), dib.constData() + 40,
                      reinterpret_cast<const BITMAPINFO *>(dib.constData()), DIB_RGB_COLORS,
                      SRCCOPY);
    }

    void save() override { SaveDC(m_dc); }
    // -1 restores the state that was saved most recently.
    void restore() override { RestoreDC(m_dc, -1); }
    // The library cannot narrow the clip region; clipped texts carry their own rectangle.
    void clip(const QRect &) override {}

private:
    void select(HGDIOBJ object)
    {
        // A failed creation throws; the objects already made are still deleted by the destructor.
        if (!object)
            throw std::runtime_error("the metafile library could not make a drawing object");
        SelectObject(m_dc, object);
        m_objects.push_back(object);
    }

    HDC m_dc;
    std::vector<HGDIOBJ> m_objects;
};

} // namespace

// Draws the page into a temporary file through the library and returns the file's bytes.
QByteArray writeEmf(const TRpMetafile &page)
{
    // A page with a zero or negative size throws before any file is made.
    if (page.Width() <= 0 || page.Height() <= 0)
        throw std::runtime_error("a page without a size cannot be an enhanced metafile");
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::tmpfile(), &std::fclose);
    if (!file)
        throw std::runtime_error("cannot make a temporary file for the enhanced metafile");
    // The frame in hundredths of a millimetre.
    const RECT frame{0, 0, page.Width() * 10, page.Height() * 10};
    // The frame is ten times the native size; for example, a width of 2100 becomes 21000.
    HDC dc = CreateEnhMetaFileWithFILEW(0, file.get(), &frame, nullptr);
    if (!dc)
        throw std::runtime_error("the metafile library could not start a metafile");
    {
        EmfTarget target(dc, page);
        walkPage(page, target);
        // The drawing objects go before the metafile closes.
    }
    HENHMETAFILE emf = CloseEnhMetaFileWithFILE(dc);
    if (!emf)
        throw std::runtime_error("the metafile library could not finish the metafile");
    // Only the bytes in the file are needed, so the metafile handle is deleted at once.
    DeleteEnhMetaFile(emf);
    // Flushed so that every byte written is in the file before its size is taken at the end.
    if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_END) != 0)
        throw std::runtime_error("cannot read back the enhanced metafile");
    const long size = std::ftell(file.get());
    if (size <= 0)
        throw std::runtime_error("the enhanced metafile is empty");
    std::rewind(file.get());
    QByteArray bytes(size, '\0');
    // A short read throws rather than returning a cut-off metafile.
    if (std::fread(bytes.data(), 1, size_t(size), file.get()) != size_t(size))
        throw std::runtime_error("cannot read back the enhanced metafile");
    return bytes;
}

} // namespace brym
