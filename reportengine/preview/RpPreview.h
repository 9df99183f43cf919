#pragma once
// The page image and the scroll box that show the pages of a report printer while the
// report runs and after: zoom (2..2000 %, to fit, to width), paging, hyperlink areas, and
// the pages-available and progress reports of the printer. Other windows embed TRpPreview
// and set the printer on it.
//
//   auto *preview = new TRpPreview(window);
//   preview->SetRpPrinter(printer);          // shows page 1 once it exists
//   preview->ZoomToWidth();
//   connect(preview, &TRpPreview::pageAvailable, window, [](int count) { ... });

#include "reportengine/metafile/TRpMetafile.h"

#include <QCache>
#include <QTreeWidget>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

class TRpPrinter;
class QPainter;
class QTreeWidget;

enum class TRpZoomState { rpZoomToFit, rpZoomToWidth, rpZoomOther };

enum TRpHyperlinkEvent { heCursorMoveOver, heCursorMoveAway, heGoto };

// A link area of a page, in the page's native units.
struct TRpHyperlinkArea {
    QRect rect;
    QString link;
};

// Handler of a hyperlink event: the link text and, for heGoto, whether it was handled
// (a link left unhandled goes to HandleHyperlink).
using TRpHyperlinkHandler =
    std::function<void(TRpHyperlinkEvent event, const QString &link, bool &handled)>;

// Draws page into rect: white inside a one-pixel border that leaves 3 pixels at the right
// and bottom, the page scaled over it, a black frame and a black shadow 2 pixels wide
// along the right and bottom edges. A null page draws the empty sheet.
void DrawPreviewPage(QPainter &painter, const QRect &rect, const TRpMetafile *page);

// One page of a report printer at a zoom.
class TRpPreviewImage : public QWidget {
    Q_OBJECT
public:
    explicit TRpPreviewImage(QWidget *parent = nullptr);
    ~TRpPreviewImage() override;

    TRpPrinter *RpPrinter() const { return m_printer; }
    void SetRpPrinter(TRpPrinter *printer);
    int PageNumber() const { return m_pageNumber; }
    // Drops the page held, fetches page n from the printer and repaints; without such a
    // page the image holds none.
    void SetPageNumber(int n);
    bool HasPage() const { return m_page != nullptr; }
    // The page held (null for none).
    const TRpMetafile *Page() const { return m_page.get(); }
    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);

    // The link areas of the page shown; cleared when another page is fetched.
    void SetHyperlinks(const QList<TRpHyperlinkArea> &links) { m_links = links; }
    const QList<TRpHyperlinkArea> &Hyperlinks() const { return m_links; }
    QString HoveredLink() const { return m_hovering ? m_link : QString(); }
    TRpHyperlinkHandler OnHyperlink;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPixmap renderedPage();

    QPointer<TRpPrinter> m_printer;
    int m_pageNumber = 1;
    std::unique_ptr<TRpMetafile> m_page;
    int m_zoom = 100;
    QList<TRpHyperlinkArea> m_links;
    bool m_hovering = false;
    QString m_link;
    // Drawn pages by page number and size, the most recent few.
    QCache<quint64, QPixmap> m_rendered{6};
    quint64 m_generation = 0; // a new printer or a page reread from a changed store
};

class TRpPreview : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 2;
    static constexpr int kMaxZoom = 2000;

    explicit TRpPreview(QWidget *parent = nullptr);
    ~TRpPreview() override;

    TRpPrinter *RpPrinter() const { return m_printer; }
    // Detaches the printer shown before (it is told the preview is gone, which stops a run
    // it is making) and shows page 1 of printer (null detaches only).
    void SetRpPrinter(TRpPrinter *printer);
    TRpPreviewImage *Image() const { return m_image; }

    int PageNumber() const { return m_pageNumber; }
    // Shows page n (1..page count) at the top left; the page shown, or a page outside the
    // range, changes nothing.
    void SetPageNumber(int n);
    // The printer's page count (0 without a printer).
    int PageCount() const;
    void FirstPage() { SetPageNumber(1); }
    void PriorPage() { SetPageNumber(m_pageNumber - 1); }
    void NextPage() { SetPageNumber(m_pageNumber + 1); }
    void LastPage() { SetPageNumber(PageCount()); }

    int Zoom() const { return m_zoom; }
    // Takes 2..2000 per cent (other values are ignored) and leaves the fit states.
    void SetZoom(int zoom);
    TRpZoomState ZoomState() const { return m_zoomState; }
    // The whole page in the client area; the zoom stays when there is no room or no paper.
    void ZoomToFit();
    // The page's width across the client area; the zoom stays as ZoomToFit's.
    void ZoomToWidth();
    // Sizes the image for the paper at the zoom (centred when smaller than the client area).
    void UpdateImage();

    // The paper as oriented, in screen pixels at 100 %.
    double PaperPixelWidth() const;
    double PaperPixelHeight() const;

    // The outline tree the printer fills (null for none).
    QTreeWidget *Outline() const { return m_outline; }
    void SetOutline(QTreeWidget *outline);

    void SetOnHyperlink(TRpHyperlinkHandler handler) { m_image->OnHyperlink = std::move(handler); }

signals:
    // The printer has count pages ready.
    void pageAvailable(int count);
    void progressUpdate(int percent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void pagesAvailable(int count);
    void applyZoom(int zoom);

    TRpPreviewImage *m_image;
    QPointer<TRpPrinter> m_printer;
    QList<QMetaObject::Connection> m_printerConnections;
    int m_pageNumber = 1;
    int m_zoom = 100;
    TRpZoomState m_zoomState = TRpZoomState::rpZoomOther;
    QPointer<QTreeWidget> m_outline;
};
