/*
 * Shows one report page at a time from a printer in a scroll area. TRpPreview keeps the zoom, the
 * page number and the printer connections, and sizes the inner TRpPreviewImage to the zoomed
 * paper. TRpPreviewImage holds the current page and draws it through DrawPreviewPage, caching
 * whole pixmaps for small sizes. It also maps mouse positions to page units to find hyperlink
 * areas. A page requested before the printer has produced it stays empty until pagesAvailable
 * loads it.
 */
#include "reportengine/preview/RpPreview.h"

#include "reportengine/preview/RpHyperlinks.h"
#include "reportengine/print/RpPrinter.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <cmath>

namespace {

// Pages larger than this many pixels are drawn straight into the exposed part instead of
// being kept whole.
constexpr qint64 kMaxCachedPixels = 8'000'000;
// QCache costs are counted in thousands of pixels, so all kept pixmaps together hold about 24
// million pixels.
constexpr int kCacheCost = 24'000'000 / 1000; // pixels / 1000 of all pages kept

// The page area inside the image's rectangle (the last 3 pixels hold the shadow).
QRect pageArea(const QRect &rect)
{
    return rect.adjusted(0, 0, -3, -3);
}

} // namespace

void DrawPreviewPage(QPainter &painter, const QRect &rect, const TRpMetafile *page)
{
    // A rectangle whose page area is under 2 pixels wide or high draws nothing at all, not even
    // the border.
    const QRect area = pageArea(rect);
    if (area.width() < 2 || area.height() < 2)
        return;
    painter.fillRect(area.adjusted(1, 1, -1, -1), Qt::white);
    if (page) {
        painter.save();
        // The clip keeps records that lie past the paper off the border and the shadow.
        painter.setClipRect(area.adjusted(1, 1, -1, -1), Qt::IntersectClip);
        page->Play(painter, QRectF(area.adjusted(1, 1, -1, -1)));
        painter.restore();
    }
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    // The shadow along the right and the bottom edge, 2 pixels off the corner.
    painter.fillRect(QRect(area.right() + 1, area.top() + 2, 2, area.height()), Qt::black);
    painter.fillRect(QRect(area.left() + 2, area.bottom() + 1, area.width(), 2), Qt::black);
    painter.restore();
}

// ---------------------------------------------------------------------------------------

TRpPreviewImage::TRpPreviewImage(QWidget *parent) : QWidget(parent)
{
    resize(100, 50);
    // Tracking delivers mouseMoveEvent without a pressed button, which the hover over links needs.
    setMouseTracking(true);
    m_rendered.setMaxCost(kCacheCost);
}

TRpPreviewImage::~TRpPreviewImage() = default;

void TRpPreviewImage::SetRpPrinter(TRpPrinter *printer)
{
    m_printer = printer;
    m_page.reset();
    m_links.clear();
    m_rendered.clear();
    // The generation is part of the cache key, so pixmaps of an earlier printer's page with the
    // same number and size are never reused.
    ++m_generation;
    update();
}

void TRpPreviewImage::SetPageNumber(int n)
{
    m_page.reset();
    m_links.clear();
    m_hovering = false;
    m_pageNumber = n;
    // Without a printer the page stays empty and paintEvent paints nothing.
    if (m_printer)
        m_page = m_printer->GetPage(n);
    update();
}

void TRpPreviewImage::SetZoom(int zoom)
{
    // Zero or negative zooms are ignored.
    if (zoom > 0)
        m_zoom = zoom;
}

QPixmap TRpPreviewImage::renderedPage()
{
    // The fields do not overlap while width and height stay below 2^20 and the page number stays
    // below 2^18.
    const quint64 key = (quint64(m_pageNumber) << 40) ^ (quint64(width()) << 20) ^ quint64(height())
                        ^ (m_generation << 58);
    if (QPixmap *kept = m_rendered.object(key))
        return *kept;
    QPixmap pixmap(size());
    // Transparent so that the corners beside the offset shadow show the widget behind.
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        DrawPreviewPage(painter, rect(), m_page.get());
    }
    // The cache owns the inserted copy. The cost is at least 1: an 800x1100 page costs 881, so
    // about 27 of them fit.
    m_rendered.insert(key, new QPixmap(pixmap), int(qint64(width()) * height() / 1000) + 1);
    return pixmap;
}

void TRpPreviewImage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!m_page)
        return; // nothing until the page exists
    // Small pages copy only the exposed part from the cached pixmap. Larger ones replay the whole
    // page through a clip on each paint.
    if (qint64(width()) * height() <= kMaxCachedPixels) {
        painter.drawPixmap(event->rect(), renderedPage(), event->rect());
        return;
    }
    painter.setClipRect(event->rect());
    DrawPreviewPage(painter, rect(), m_page.get());
}

void TRpPreviewImage::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_page || m_links.isEmpty())
        return;
    // The point on the page in its own units.
    const QRect area = pageArea(rect()).adjusted(1, 1, -1, -1);
    // Uses the same inner rectangle and the same smallest-ratio factor as DrawPreviewPage and
    // Play. max(1, ...) avoids dividing by a zero page size, and the next test rejects a zero
    // factor.
    const double factor = std::min(double(area.width()) / std::max(1, m_page->Width()),
                                   double(area.height()) / std::max(1, m_page->Height()));
    if (!(factor > 0))
        return;
    const QPointF at = event->position() - QPointF(area.topLeft());
    // For example, at factor 0.05 a mouse 100.4 pixels from the left edge is at page unit 2008.
    const QPoint point(int(std::lround(at.x() / factor)), int(std::lround(at.y() / factor)));
    QString link;
    bool inside = false;
    for (const TRpHyperlinkArea &a : m_links) {
        if (a.rect.contains(point)) {
            inside = true;
            link = a.link;
            break;
        }
    }
    // A move straight from one link area into another also counts as a change.
    const bool changed = inside != m_hovering || (inside && link != m_link);
    if (inside) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
    const QString previous = m_link;
    m_hovering = inside;
    if (inside)
        m_link = link;
    if (changed && OnHyperlink) {
        bool handled = false;
        // Leaving reports the link that was left. The handled flag is ignored for move events.
        OnHyperlink(inside ? heCursorMoveOver : heCursorMoveAway, inside ? link : previous,
                    handled);
    }
}

void TRpPreviewImage::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (!m_hovering || event->button() != Qt::LeftButton)
        return;
    bool handled = false;
    if (OnHyperlink)
        OnHyperlink(heGoto, m_link, handled);
    // The link goes to the hyperlink router unless the callback claimed it.
    if (!handled)
        HandleHyperlink(m_link);
}

// ---------------------------------------------------------------------------------------

TRpPreview::TRpPreview(QWidget *parent) : QScrollArea(parent), m_image(new TRpPreviewImage)
{
    resize(250, 250);
    // The image keeps the size UpdateImage gives it and stays centred in the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setWidget(m_image);
    m_image->move(0, 0);
    UpdateImage();
}

TRpPreview::~TRpPreview()
{
    // A printer still attached keeps its pages but no longer reports here.
    for (const QMetaObject::Connection &c : m_printerConnections)
        disconnect(c);
}

void TRpPreview::SetRpPrinter(TRpPrinter *printer)
{
    if (m_printer) {
        for (const QMetaObject::Connection &c : m_printerConnections)
            disconnect(c);
        m_printerConnections.clear();
        TRpPrinter *old = m_printer;
        // Cleared before the old printer is told, so the preview holds no printer during that
        // call.
        m_printer = nullptr;
        if (old != printer)
            old->SetPreviewShown(false);
    }
    m_printer = printer;
    m_pageNumber = 1;
    m_image->SetRpPrinter(printer);
    m_image->setPalette(palette());
    m_image->setFont(font());
    if (!printer) {
        UpdateImage();
        return;
    }
    // The printer's reports arrive as posted messages do: after the run hands control back.
    m_printerConnections << connect(printer, &TRpPrinter::pagesAvailable, this,
                                    &TRpPreview::pagesAvailable, Qt::QueuedConnection)
                         << connect(printer, &TRpPrinter::progressChanged, this,
                                    &TRpPreview::progressUpdate, Qt::QueuedConnection);
    printer->SetPreviewShown(true);
    // The page may not exist yet; pagesAvailable loads it once it does.
    m_image->SetPageNumber(1);
    if (m_outline)
        printer->SetOutlineView(m_outline);
    UpdateImage();
}

int TRpPreview::PageCount() const
{
    return m_printer ? m_printer->PageCount() : 0;
}

void TRpPreview::SetPageNumber(int n)
{
    // Asking again for the page already shown changes nothing, not even the scroll position.
    if (n == m_pageNumber && m_image->HasPage() && m_image->PageNumber() == n)
        return;
    if (!m_printer || n < 1 || n > PageCount())
        return;
    m_image->SetPageNumber(n);
    m_pageNumber = n;
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

void TRpPreview::pagesAvailable(int count)
{
    // Only the first arrival of the wanted page acts here; it fits the zoom to the width before
    // showing the page.
    if (m_printer && !m_image->HasPage() && count >= m_pageNumber) {
        ZoomToWidth();
        m_image->SetPageNumber(m_pageNumber);
    }
    emit pageAvailable(count);
}

void TRpPreview::SetZoom(int zoom)
{
    if (zoom < kMinZoom || zoom > kMaxZoom)
        return;
    // An explicit zoom stops resizes from refitting the page.
    m_zoomState = TRpZoomState::rpZoomOther;
    applyZoom(zoom);
}

void TRpPreview::applyZoom(int zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    m_image->SetZoom(m_zoom);
    UpdateImage();
}

double TRpPreview::PaperPixelWidth() const
{
    if (!m_printer)
        return 215.9;
    // Multiplying by dots per inch over 254 turns native units (1/254 inch) into pixels; 2100
    // units at 96 dpi give about 793.7 pixels.
    return m_printer->XSize(m_printer->OrientedPaperWidth()) * logicalDpiX() / 254.0;
}

double TRpPreview::PaperPixelHeight() const
{
    if (!m_printer)
        return 279.4;
    return m_printer->YSize(m_printer->OrientedPaperLength()) * logicalDpiY() / 254.0;
}

void TRpPreview::ZoomToFit()
{
    m_zoomState = TRpZoomState::rpZoomToFit;
    const double w = PaperPixelWidth(), h = PaperPixelHeight();
    const QSize client = viewport()->size();
    if (!(w > 0) || !(h > 0) || client.width() <= 0 || client.height() <= 0)
        return; // no paper or no room: the zoom stays
    // Ninety-five percent of the fitting zoom leaves a margin. For a 600x800 viewport and
    // 793.7x1122.5 paper, zx is 72 and zy is 68, so 68 is used.
    const long zx = std::lround(client.width() / w * 95);
    const long zy = std::lround(client.height() / h * 95);
    applyZoom(int(std::min(zx, zy)));
}

void TRpPreview::ZoomToWidth()
{
    m_zoomState = TRpZoomState::rpZoomToWidth;
    const double w = PaperPixelWidth();
    const int client = viewport()->width();
    if (!(w > 0) || client <= 0)
        return;
    // The margin is 90 percent with a printer and 95 percent without one.
    applyZoom(int(std::lround(client / w * (m_printer ? 90 : 95))));
}

void TRpPreview::UpdateImage()
{
    // The extra 4 pixels hold the border and the shadow; a size of 4 is the smallest allowed.
    const int w = int(std::lround(PaperPixelWidth() * m_zoom / 100)) + 4;
    const int h = int(std::lround(PaperPixelHeight() * m_zoom / 100)) + 4;
    m_image->resize(std::max(w, 4), std::max(h, 4));
}

void TRpPreview::SetOutline(QTreeWidget *outline)
{
    m_outline = outline;
    if (m_printer)
        m_printer->SetOutlineView(outline);
}

void TRpPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // Only the fit and width modes follow the viewport's size.
    if (m_zoomState == TRpZoomState::rpZoomToFit)
        ZoomToFit();
    else if (m_zoomState == TRpZoomState::rpZoomToWidth)
        ZoomToWidth();
}
