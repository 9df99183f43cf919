/*
 * Builds the standard preview window around a TRpPreview: a toolbar of zoom, paging, find, print,
 * save and load buttons, a tab pane holding a thumbnail grid and search results, and a status bar
 * with progress and page information. The constructor reads the report's preview settings, hooks
 * the printer's progress form and hands the printer to the preview. From then on pageAvailable
 * keeps the thumbnails and the status bar in step as pages arrive, and it enables the buttons that
 * need a finished report. Printing, searching and closing coordinate through m_printing,
 * m_searching, m_printQueued and m_closeQueued, so a close or a second print asked for during a
 * long operation waits until control returns. Closing detaches the printer and emits closed.
 */
#include "reportengine/preview/TRpStandardPreview.h"

#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "reportengine/base/RpMessages.h"
#include "reportengine/preview/RpPreviewInterface.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/report/TRpProgressForm.h"
#include "reportengine/preview/TSearchDlg.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

using brym::RpText;

// The pages as rows of the thumbnail grid.
class TRpThumbnailModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The table is flat: only the invisible root has rows, one per page.
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The display value is the 1-based page number of the row.
        if (role == Qt::DisplayRole && index.isValid())
            return index.row() + 1;
        return {};
    }
    void setRows(int rows)
    {
        // Changes the row count inside the matching insert or remove notifications so views
        // update; going from 3 to 5 inserts rows 3..4, and going from 5 to 2 removes rows 2..4.
        if (rows == m_rows)
            return;
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }

private:
    int m_rows = 0;
};

namespace {

// Draws a thumbnail when its cell is painted (only the cells in view are), keeping the
// last ones drawn.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    ThumbnailDelegate(QObject *parent, std::function<TRpPrinter *()> printer)
        : QStyledItemDelegate(parent), m_printer(std::move(printer))
    {
        // Each insert costs 1 by default, so at most 64 thumbnails stay cached.
        m_drawn.setMaxCost(64);
    }
    // Drops every drawn thumbnail; keys hold only page and size, so replaced pages would otherwise
    // show their old images.
    void clear() { m_drawn.clear(); }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const int page = index.row() + 1;
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, selected ? option.palette.highlight()
                                                : option.palette.base());
        // The page inset by 10 pixels at the top and the bottom and 30 at the right.
        const QRect area = QRect(QPoint(0, 0), option.rect.size()).adjusted(0, 10, -30, -10);
        // A cell too small to show a page draws only its number.
        if (area.width() > 8 && area.height() > 8) {
            // Page goes in the high 32 bits, width shifted by 16 and height in the low bits; page
            // 3 in a 120x170 area gives (3<<32) ^ (120<<16) ^ 170.
            const quint64 key = (quint64(page) << 32) ^ (quint64(area.width()) << 16)
                                ^ quint64(area.height());
            QPixmap *pixmap = m_drawn.object(key);
            // On a miss the page is fetched from the printer and drawn once into a transparent
            // pixmap; without a printer or page, the empty sheet is drawn.
            if (!pixmap) {
                pixmap = new QPixmap(area.size());
                pixmap->fill(Qt::transparent);
                QPainter p(pixmap);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                std::unique_ptr<TRpMetafile> metafile;
                if (TRpPrinter *printer = m_printer())
                    metafile = printer->GetPage(page);
                DrawPreviewPage(p, QRect(QPoint(0, 0), area.size()), metafile.get());
                p.end();
                // The cache owns the pixmap from here on and may evict older entries.
                m_drawn.insert(key, pixmap);
                ++drawCount;
            }
            painter->drawPixmap(option.rect.topLeft() + area.topLeft(), *pixmap);
        }
        // The page number is drawn at the top right, in the highlighted text colour when the row
        // is selected.
        painter->save();
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        painter->drawText(option.rect.adjusted(0, 2, -2, 0), Qt::AlignRight | Qt::AlignTop,
                          QString::number(page));
        painter->restore();
    }

    // Counts thumbnails rendered into the cache, not paints; a cache hit leaves it unchanged. It
    // is mutable because paint is const.
    mutable int drawCount = 0;

private:
    std::function<TRpPrinter *()> m_printer;
    mutable QCache<quint64, QPixmap> m_drawn;
};

QToolButton *toolButton(QToolBar *bar, const char *name, const QString &text)
{
    // Adds an auto-raised button whose text doubles as its tooltip.
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(text);
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

} // namespace

TRpStandardPreview *TRpStandardPreview::CreatePreview(QWidget *owner, TRpPrinter *printer)
{
    return new TRpStandardPreview(owner, printer);
}

TRpStandardPreview::TRpStandardPreview(QWidget *owner, TRpPrinter *printer)
    : QWidget(owner, Qt::Window), m_printer(printer)
{
    setObjectName(QStringLiteral("TRpStandardPreview"));
    // The window deletes itself after closing, so any pointer kept to it must be guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();

    TRpPreviewZoom initialZoom = rpZoomNormal;
    // Without a report, the window opens maximized at 100 % and takes its title from the printer.
    TCustomRpReport *report = Report();
    if (report) {
        resize(report->PreviewWidth(), report->PreviewHeight());
        m_showThumbs = report->PrevShowThumbs;
        m_showSearch = report->PrevShowSearch;
        initialZoom = report->PrevInitialZoom;
        m_title = report->ReportTitle;
        if (printer) {
            // The printer takes the report's title and page orientation before the preview is
            // given the printer further down.
            printer->SetTitle(m_title);
            printer->Settings().Orientation = report->Page()->Orientation();
        }
    } else {
        setWindowState(Qt::WindowMaximized);
        if (printer)
            m_title = printer->Title();
    }
    if (printer) {
        // Printing the stored pages shows the progress window when the report wants it.
        printer->OnProgressForm = [guard = QPointer<TRpStandardPreview>(this)](TRpPrinter *p,
                                                                              bool show) {
            // The printer can outlive the window; the guard turns a late call into nothing.
            if (!guard)
                return;
            if (show) {
                TCustomRpReport *r = guard->Report();
                // Skipped when the report turns progress off or a form is already open.
                if ((r && !r->ShowProgress) || guard->m_progressForm)
                    return;
                guard->m_progressForm = new TRpProgressForm(guard);
                guard->m_progressForm->setAttribute(Qt::WA_DeleteOnClose);
                guard->m_progressForm->SetPrinter(p);
                guard->m_progressForm->show();
            } else if (guard->m_progressForm) {
                guard->m_progressForm->close();
            }
        };
    }
    RpPreview->SetRpPrinter(printer);
    setWindowTitle(RpText(64955) + m_title);
    // The tab pane shows only when one of its tabs is wanted; tab 0 holds the thumbnails and tab 1
    // the search results.
    Tabs->setVisible(m_showThumbs || m_showSearch);
    Tabs->setTabVisible(0, m_showThumbs);
    Tabs->setTabVisible(1, m_showSearch);
    // The initial zoom checks its matching toolbar button; any other setting falls back to 100 %.
    switch (initialZoom) {
    case rpZoomToFit:
        RpPreview->ZoomToFit();
        ZoomFit->setChecked(true);
        break;
    case rpZoomToWidth:
        RpPreview->ZoomToWidth();
        ZoomToWidth->setChecked(true);
        break;
    default:
        RpPreview->SetZoom(100);
        Zoom100->setChecked(true);
        break;
    }
    // Brings the grid and status in step with pages that already exist, and enables the buttons
    // for a printer that finished before this window opened.
    updateThumbnailRows();
    UpdateInfo();
    if (printer && printer->GetStatus() == TRpPrinter::rpsFinished)
        enableFinishedButtons();
}

TRpStandardPreview::~TRpStandardPreview()
{
    // Clears the printer's progress hook so it no longer reaches this window.
    if (m_printer && m_printer->OnProgressForm)
        m_printer->OnProgressForm = nullptr;
}

void TRpStandardPreview::buildWindow()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    ZoomFit = toolButton(bar, "ZoomFit", RpText(65028));
    ZoomToWidth = toolButton(bar, "ZoomToWidth", RpText(65030));
    Zoom100 = toolButton(bar, "Zoom100", RpText(65029));
    for (QToolButton *b : {ZoomFit, ZoomToWidth, Zoom100})
        b->setCheckable(true);
    bar->addSeparator();
    FirstPage = toolButton(bar, "FirstPage", RpText(65031));
    PreviousPage = toolButton(bar, "PreviousPage", RpText(65032));
    NextPage = toolButton(bar, "NextPage", RpText(65033));
    LastPage = toolButton(bar, "LastPage", RpText(65034));
    GotoPageButton = toolButton(bar, "GotoPageButton", RpText(64950));
    FindButton = toolButton(bar, "FindButton", RpText(64948));
    bar->addSeparator();
    PrintSetup = toolButton(bar, "PrintSetup", RpText(65035));
    Print = toolButton(bar, "Print", RpText(65010));
    SaveReport = toolButton(bar, "SaveReport", RpText(65036));
    LoadReport = toolButton(bar, "LoadReport", RpText(65037));
    bar->addSeparator();
    ExitButton = toolButton(bar, "ExitButton", RpText(64949));
    for (QToolButton *b : {FindButton, PrintSetup, Print, SaveReport, LoadReport})
        b->setEnabled(false); // until the report is finished

    RpPreview = new TRpPreview(this);
    RpPreview->setObjectName(QStringLiteral("RpPreview"));
    // Key presses on the scroll area and its viewport are filtered here, so paging keys work while
    // the preview has focus.
    RpPreview->installEventFilter(this);
    RpPreview->viewport()->installEventFilter(this);

    Tabs = new QTabWidget(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    TabThumbs = new QWidget;
    TabThumbs->setObjectName(QStringLiteral("TabThumbs"));
    ThumbGrid = new QTableView(TabThumbs);
    ThumbGrid->setObjectName(QStringLiteral("ThumbGrid"));
    ThumbGrid->horizontalHeader()->hide();
    ThumbGrid->verticalHeader()->hide();
    ThumbGrid->horizontalHeader()->setStretchLastSection(true);
    ThumbGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ThumbGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    ThumbGrid->setShowGrid(false);
    ThumbGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Resizes of the grid's viewport recompute the row height in eventFilter.
    ThumbGrid->viewport()->installEventFilter(this);
    m_thumbs = new TRpThumbnailModel(ThumbGrid);
    ThumbGrid->setModel(m_thumbs);
    // The delegate reads m_printer on each paint, so once closeEvent clears it, thumbnails draw as
    // empty sheets.
    ThumbGrid->setItemDelegate(new ThumbnailDelegate(ThumbGrid, [this] { return m_printer.data(); }));
    (new QVBoxLayout(TabThumbs))->addWidget(ThumbGrid);
    Tabs->addTab(TabThumbs, RpText(64946));
    TabSearchResult = new QWidget;
    TabSearchResult->setObjectName(QStringLiteral("TabSearchResult"));
    SearchText = new QLabel(TabSearchResult);
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchResultBox = new QListWidget(TabSearchResult);
    SearchResultBox->setObjectName(QStringLiteral("SearchResultBox"));
    auto *searchLayout = new QVBoxLayout(TabSearchResult);
    searchLayout->addWidget(SearchText);
    searchLayout->addWidget(SearchResultBox);
    Tabs->addTab(TabSearchResult, RpText(64945));

    Splitter = new QSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(Tabs);
    Splitter->addWidget(RpPreview);
    // The preview takes any extra width; the tab pane starts at 160 pixels.
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({160, 600});

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    ProgressBar = new QProgressBar(StatusBar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setFixedSize(100, 10);
    ProgressBar->setRange(0, 100);
    ProgressBar->setTextVisible(false);
    StatusPage = new QLabel(StatusBar);
    StatusPage->setObjectName(QStringLiteral("StatusPage"));
    StatusTitle = new QLabel(StatusBar);
    StatusTitle->setObjectName(QStringLiteral("StatusTitle"));
    StatusBar->addWidget(ProgressBar);
    StatusBar->addWidget(StatusPage);
    StatusBar->addWidget(StatusTitle, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(Splitter, 1);
    layout->addWidget(StatusBar);

    auto on = [this](QToolButton *b, void (TRpStandardPreview::*handler)()) {
        // With this window as the context object, Qt drops these connections when the window is
        // destroyed.
        connect(b, &QToolButton::clicked, this, brym::guarded(this, handler));
    };
    on(ZoomFit, &TRpStandardPreview::ZoomFitClick);
    on(ZoomToWidth, &TRpStandardPreview::ZoomToWidthClick);
    on(Zoom100, &TRpStandardPreview::Zoom100Click);
    on(FirstPage, &TRpStandardPreview::FirstPageClick);
    on(PreviousPage, &TRpStandardPreview::PreviousPageClick);
    on(NextPage, &TRpStandardPreview::NextPageClick);
    on(LastPage, &TRpStandardPreview::LastPageClick);
    on(GotoPageButton, &TRpStandardPreview::GotoPageButtonClick);
    on(FindButton, &TRpStandardPreview::FindButtonClick);
    on(PrintSetup, &TRpStandardPreview::PrintSetupClick);
    on(Print, &TRpStandardPreview::PrintClick);
    on(SaveReport, &TRpStandardPreview::SaveReportClick);
    on(LoadReport, &TRpStandardPreview::LoadReportClick);
    on(ExitButton, &TRpStandardPreview::ExitButtonClick);
    connect(SearchResultBox, &QListWidget::itemClicked, this,
            brym::guarded(this, &TRpStandardPreview::SearchResultBoxClick));
    connect(ThumbGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            brym::guarded([this](const QModelIndex &current) { thumbnailSelected(current.row()); }));
    connect(RpPreview, &TRpPreview::pageAvailable, this,
            brym::guarded(this, &TRpStandardPreview::pageAvailable));
    connect(RpPreview, &TRpPreview::progressUpdate, this,
            brym::guarded(this, &TRpStandardPreview::progressUpdate));
    // Any hyperlink event, hover or goto, puts the link in the status title; handled is left as it
    // was.
    RpPreview->SetOnHyperlink([this](TRpHyperlinkEvent, const QString &link, bool &) {
        StatusTitle->setText(link);
    });
}

TCustomRpReport *TRpStandardPreview::Report() const
{
    // The report is the printer's QObject parent; a printer with any other parent gives none,
    // which turns off the report-dependent features.
    return m_printer ? qobject_cast<TCustomRpReport *>(m_printer->parent()) : nullptr;
}

bool TRpStandardPreview::running() const
{
    // Busy means a run is still producing pages; print setup, load and printing refuse or wait
    // while it lasts.
    return m_printer && m_printer->GetStatus() == TRpPrinter::rpsBusy;
}

void TRpStandardPreview::UpdateInfo()
{
    // Shows a label, the current page, a second label and the page count, separated by spaces.
    StatusPage->setText(RpText(65038) + QLatin1Char(' ') + QString::number(RpPreview->PageNumber())
                        + QLatin1Char(' ') + RpText(65039) + QLatin1Char(' ')
                        + QString::number(RpPreview->PageCount()));
    StatusTitle->setText(m_title);
}

void TRpStandardPreview::enableFinishedButtons()
{
    for (QToolButton *b : {FindButton, PrintSetup, Print, SaveReport, LoadReport})
        b->setEnabled(true);
}

void TRpStandardPreview::updateThumbnailRows()
{
    m_thumbs->setRows(RpPreview->PageCount());
    // The column fills the grid; the rows follow the paper's proportions.
    const int column = ThumbGrid->viewport()->width() - 4;
    // The 30 and 20 match the delegate's 30-pixel right inset and its 10+10 vertical insets, so
    // the page keeps the paper's proportions. A 204-pixel viewport gives column 200; for paper of
    // 210x297, row = round(170*297/210)+20 = 260, never below 24.
    const double w = m_printer ? m_printer->OrientedPaperWidth() : 0;
    const double h = m_printer ? m_printer->OrientedPaperLength() : 0;
    if (column > 30 && w > 0 && h > 0) {
        const int row = int(std::lround((column - 30) * h / w)) + 20;
        ThumbGrid->verticalHeader()->setDefaultSectionSize(std::max(row, 24));
    }
    ThumbGrid->viewport()->update();
}

void TRpStandardPreview::pageAvailable(int)
{
    updateThumbnailRows();
    UpdateInfo();
    // Everything after this runs only once the run has finished.
    if (!m_printer || m_printer->GetStatus() != TRpPrinter::rpsFinished)
        return;
    enableFinishedButtons();
    if (m_printQueued) {
        m_printQueued = false;
        // After the run has handed control back: the report prints only when idle.
        QTimer::singleShot(0, this, brym::guarded(this, &TRpStandardPreview::PrintClick));
    }
}

void TRpStandardPreview::progressUpdate(int percent)
{
    // The printer's percentage is clamped to the bar's 0..100 range.
    ProgressBar->setValue(std::clamp(percent, 0, 100));
}

void TRpStandardPreview::goToPage(int page)
{
    RpPreview->SetPageNumber(page);
    UpdateInfo();
    // m_movingSelection stops the selection change from calling thumbnailSelected, which would set
    // the page a second time.
    m_movingSelection = true;
    // Only pages already counted have a row. A page request out of range leaves the preview's page
    // unchanged, so its current row is reselected.
    if (RpPreview->PageNumber() - 1 < m_thumbs->rowCount())
        ThumbGrid->selectRow(RpPreview->PageNumber() - 1);
    m_movingSelection = false;
}

void TRpStandardPreview::thumbnailSelected(int row)
{
    // Row -1 comes when the current index is cleared, such as when rows drop to 0 on load.
    if (m_movingSelection || row < 0)
        return;
    RpPreview->SetPageNumber(row + 1);
    UpdateInfo();
}

void TRpStandardPreview::ZoomFitClick()
{
    // Pending events run first, so the fit uses the client area's current size.
    QApplication::processEvents();
    RpPreview->ZoomToFit();
    ZoomFit->setChecked(true);
    ZoomToWidth->setChecked(false);
    Zoom100->setChecked(false);
}

void TRpStandardPreview::ZoomToWidthClick()
{
    QApplication::processEvents();
    RpPreview->ZoomToWidth();
    ZoomFit->setChecked(false);
    ZoomToWidth->setChecked(true);
    Zoom100->setChecked(false);
}

void TRpStandardPreview::Zoom100Click()
{
    QApplication::processEvents();
    RpPreview->SetZoom(100);
    ZoomFit->setChecked(false);
    ZoomToWidth->setChecked(false);
    Zoom100->setChecked(true);
}

void TRpStandardPreview::FirstPageClick() { goToPage(1); }

// A target of page 0 or count+1 is ignored by SetPageNumber.
void TRpStandardPreview::PreviousPageClick() { goToPage(RpPreview->PageNumber() - 1); }

void TRpStandardPreview::NextPageClick() { goToPage(RpPreview->PageNumber() + 1); }

void TRpStandardPreview::LastPageClick() { goToPage(RpPreview->PageCount()); }

void TRpStandardPreview::GotoPageButtonClick()
{
    bool ok = false;
    // The prompt shows the page count and defaults to the current page; non-numeric input is
    // ignored, and numbers out of range leave the page unchanged.
    const QString answer = QInputDialog::getText(
        this, RpText(64950), brym::RpFormat(64944, QString::number(RpPreview->PageCount())),
        QLineEdit::Normal, QString::number(RpPreview->PageNumber()), &ok);
    if (!ok)
        return;
    const int page = answer.trimmed().toInt(&ok);
    if (ok)
        goToPage(page);
}

void TRpStandardPreview::FindButtonClick()
{
    if (m_searching)
        return;
    TSearchDlg dialog(this);
    dialog.exec();
    if (dialog.Cancelled())
        return;
    Find(dialog.SearchText(), dialog.MatchCase());
}

void TRpStandardPreview::Find(const QString &text, bool matchCase)
{
    // Scans every page of the printer, adding one clickable item per matching page with the page
    // number in its UserRole data.
    if (m_searching || !m_printer)
        return;
    // One search at a time: Find is off until this one ends.
    m_searching = true;
    FindButton->setEnabled(false);
    LoadReport->setEnabled(false);
    Tabs->setVisible(true);
    Tabs->setTabVisible(1, true);
    Tabs->setCurrentWidget(TabSearchResult);
    SearchText->setText(text);
    SearchResultBox->clear();
    SearchResultBox->setEnabled(true);
    const QPointer<TRpStandardPreview> self(this);
    const int count = RpPreview->PageCount();
    // A close asked for during the scan stops it before the next page.
    for (int p = 1; p <= count && !m_closeQueued; ++p) {
        std::unique_ptr<TRpMetafile> page = m_printer ? m_printer->GetPage(p) : nullptr;
        if (page && TCustomRpReport::SearchInPage(text, *page, matchCase)) {
            auto *item = new QListWidgetItem(RpText(65038) + QLatin1Char(' ') + QString::number(p));
            item->setData(Qt::UserRole, p);
            SearchResultBox->addItem(item);
        }
        // Events are processed every 25 pages, so a 60-page report yields after pages 25 and 50;
        // the window may be gone afterwards, so the guard is checked before members are touched.
        if (p % 25 == 0) {
            QApplication::processEvents(); // the window stays alive on a long report
            if (!self)
                return;
        }
    }
    // The no-match line carries no UserRole data, so clicking it does nothing.
    if (SearchResultBox->count() == 0) {
        SearchResultBox->addItem(RpText(brym::SRpNoMatch));
        SearchResultBox->setEnabled(false);
    }
    m_searching = false;
    FindButton->setEnabled(true);
    LoadReport->setEnabled(true);
    // A close that was ignored during the search is carried out now.
    if (m_closeQueued)
        close();
}

void TRpStandardPreview::SearchResultBoxClick(QListWidgetItem *item)
{
    // Items without a page number, such as the no-match line, are skipped.
    if (!item || !item->data(Qt::UserRole).isValid())
        return;
    goToPage(item->data(Qt::UserRole).toInt());
}

void TRpStandardPreview::PrintSetupClick()
{
    TCustomRpReport *report = Report();
    // Needs the report, whose dialog supplies the choices, and refuses while a run is busy.
    if (!report || !m_printer || running())
        return;
    if (!report->PrinterSetup()) {
        brym::Messages::error(report->LastError());
        return;
    }
    if (report->Tag != 0)
        return; // cancelled
    const TRpPrinterSettings &chosen = report->DialogSettings;
    // Another printer starts from its driver's settings; the pages keep their paper.
    TPrinterSettings &settings = m_printer->Settings();
    // Paper and orientation are captured first so they can be put back over the new driver's
    // defaults when the printer index changes.
    const TRpPaperSize paper = settings.PaperSize;
    const int paperWidth = settings.PaperWidth, paperLength = settings.PaperLength;
    const TRpOrientation orientation = settings.Orientation;
    if (report->PrinterSettings.PrinterIndex != m_printer->PrinterIndex()
        && m_printer->SetPrinterIndex(report->PrinterSettings.PrinterIndex)) {
        settings.PaperSize = paper;
        settings.PaperWidth = paperWidth;
        settings.PaperLength = paperLength;
        settings.Orientation = orientation;
    }
    settings.Assign(chosen); // copies, bin, duplex, collate, quality, colour
    // The page range chosen in the dialog limits what the next print sends.
    m_printer->SetPageRange(report->PrinterSettings.FirstPage, report->PrinterSettings.LastPage);
}

void TRpStandardPreview::PrintClick()
{
    if (!m_printer)
        return;
    TCustomRpReport *report = Report();
    // A run still going, or a print still printing: this one waits for it.
    if (running() || m_printing || (report && !report->Available)) {
        m_printQueued = true;
        // When only the report's Available flag holds the print back, nothing else would resume
        // it, so a 50 ms poll does; a busy run resumes it from pageAvailable, and a print in
        // progress resumes it from printNow.
        if (!running() && !m_printing)
            QTimer::singleShot(50, this, brym::guarded(this, &TRpStandardPreview::printNow));
        return;
    }
    printNow();
}

void TRpStandardPreview::printNow()
{
    if (!m_printer)
        return;
    TCustomRpReport *report = Report();
    // Polls every 50 ms until the run is over and the report is available.
    if (running() || (report && !report->Available)) {
        m_printQueued = true;
        QTimer::singleShot(50, this, brym::guarded(this, &TRpStandardPreview::printNow));
        return;
    }
    m_printQueued = false;
    m_printing = true;
    // The window can be closed or deleted while Print runs, so members are touched only while the
    // guard holds.
    const QPointer<TRpStandardPreview> self(this);
    try {
        m_printer->Print();
    } catch (...) {
        // On an exception the printing flag is cleared and the exception passes on.
        if (self)
            m_printing = false;
        throw;
    }
    if (!self)
        return;
    m_printing = false;
    // A close asked for during the print happens now; otherwise a print queued meanwhile runs at
    // once.
    if (m_closeQueued)
        close();
    else if (m_printQueued)
        printNow();
}

void TRpStandardPreview::SaveReportClick()
{
    if (!m_printer)
        return;
    // The dialog lists the report file type first, then each registered export filter.
    const QString filter = TRpExportFilterLibrary::Instance().SaveDialogFilter();
    const QString fileName = brym::Dialogs::saveFileName(this, RpText(65036), QString(),
                                                         RpQtFileFilter(filter));
    if (!fileName.isEmpty())
        SaveTo(fileName);
}

void TRpStandardPreview::SaveTo(const QString &name)
{
    QString fileName = name;
    QString suffix = QFileInfo(fileName).suffix();
    // A name without an extension is saved as a report file, so "sales" becomes "sales.RPF".
    if (suffix.isEmpty()) {
        fileName += QStringLiteral(".RPF");
        suffix = QStringLiteral("RPF");
    }
    if (suffix.compare(QStringLiteral("RPF"), Qt::CaseInsensitive) == 0) {
        m_printer->Save(fileName);
        return;
    }
    // The first filter whose extension matches, ignoring case, does the export; an unknown
    // extension falls back to the report file format.
    for (const TRpExportFilterLibrary::Entry &e : TRpExportFilterLibrary::Instance().Entries()) {
        if (suffix.compare(e.extension, Qt::CaseInsensitive) == 0) {
            const std::unique_ptr<TRpExportFilter> filter = e.filterClass();
            m_printer->ExportToFilter(filter.get());
            return;
        }
    }
    m_printer->Save(fileName);
}

void TRpStandardPreview::LoadReportClick()
{
    if (!m_printer || running())
        return;
    const QString fileName = brym::Dialogs::openFileName(
        this, RpText(65037), QString(),
        RpQtFileFilter(RpText(brym::SRpReportFile) + QStringLiteral("(*.RPF)|*.RPF")));
    if (!fileName.isEmpty())
        LoadFrom(fileName);
}

void TRpStandardPreview::LoadFrom(const QString &fileName)
{
    // Loading replaces the printer's pages, so it refuses while a run is busy.
    if (!m_printer || running())
        return;
    if (!QFileInfo::exists(fileName)) {
        brym::Messages::error(RpText(brym::SRpFileNotExists));
        return;
    }
    m_printer->Load(fileName);
    // The window title source becomes the loaded file's name, and the printer takes it too.
    m_title = QFileInfo(fileName).fileName();
    m_printer->SetTitle(m_title);
    m_loadedFile = true;
    RpPreview->SetRpPrinter(m_printer); // the new pages, page 1
    // Thumbnails are cached by page and size only, so the old report's images must go. Setting the
    // rows to 0 first clears the grid before it is rebuilt for the new count.
    if (auto *delegate = dynamic_cast<ThumbnailDelegate *>(ThumbGrid->itemDelegate()))
        delegate->clear();
    m_thumbs->setRows(0);
    updateThumbnailRows();
    UpdateInfo();
    // A loaded file is complete, so the buttons that need a finished report are enabled.
    enableFinishedButtons();
}

void TRpStandardPreview::ExitButtonClick()
{
    close();
}

void TRpStandardPreview::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Up and Down scroll by the bar's single step and spill over to the neighbouring page at
    // either end.
    QScrollBar *bar = RpPreview->verticalScrollBar();
    const int step = bar->singleStep();
    switch (key) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_PageUp:
        ctrl ? FirstPageClick() : PreviousPageClick();
        break;
    case Qt::Key_PageDown:
        ctrl ? LastPageClick() : NextPageClick();
        break;
    case Qt::Key_Home:
        FirstPageClick();
        break;
    case Qt::Key_End:
        LastPageClick();
        break;
    case Qt::Key_Up:
        // Near the top of any page after the first, Up opens the previous page just short of its
        // bottom; with step 20 and maximum 1000, value 10 moves to the previous page at 980.
        if (bar->value() - step < 1 && RpPreview->PageNumber() > 1) {
            PreviousPageClick();
            bar->setValue(bar->maximum() - step);
        } else {
            bar->setValue(bar->value() - step);
        }
        break;
    case Qt::Key_Down:
        // At the bottom of a page before the last, Down opens the next page, which SetPageNumber
        // shows from its top.
        if (bar->value() + step >= bar->maximum()
            && RpPreview->PageNumber() < RpPreview->PageCount())
            NextPageClick();
        else
            bar->setValue(bar->value() + step);
        break;
    default:
        break;
    }
}

namespace {
bool isPreviewKey(int key)
{
    // The keys FormKeyDown handles; every other key keeps its default handling.
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
} // namespace

void TRpStandardPreview::keyPressEvent(QKeyEvent *event)
{
    // Preview keys go to FormKeyDown through runGuarded and are consumed there.
    if (isPreviewKey(event->key())) {
        brym::runGuarded([&] { FormKeyDown(event->key(), event->modifiers()); });
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TRpStandardPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == RpPreview || watched == RpPreview->viewport())) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isPreviewKey(key->key())) {
            brym::runGuarded([&] { FormKeyDown(key->key(), key->modifiers()); });
            return true;
        }
    }
    // Width changes of the grid's viewport recompute the thumbnail row height; the event is still
    // passed on.
    if (event->type() == QEvent::Resize && watched == ThumbGrid->viewport())
        updateThumbnailRows();
    return QWidget::eventFilter(watched, event);
}

void TRpStandardPreview::closeEvent(QCloseEvent *event)
{
    // Ignored while a print or search holds control; printNow or Find closes the window once they
    // return, and a print in progress is cancelled to get there sooner.
    if (m_printing || m_searching) {
        // Closes once the print or the search gives control back.
        m_closeQueued = true;
        if (m_printer && m_printing)
            m_printer->Cancel();
        event->ignore();
        return;
    }
    // A later close after the first accepted one goes through without detaching again.
    if (m_closedOnce) {
        event->accept();
        return;
    }
    m_closedOnce = true;
    // The printer is held in a local, so ClosePreview can still be called after the window's own
    // pointer is cleared.
    if (TRpPrinter *printer = m_printer) {
        printer->OnProgressForm = nullptr;
        // A run still going stops; the report lets an idle printer go.
        RpPreview->SetRpPrinter(nullptr);
        m_printer = nullptr;
        printer->ClosePreview();
    }
    event->accept();
    // The modal interface quits its event loop on this signal.
    emit closed();
}
