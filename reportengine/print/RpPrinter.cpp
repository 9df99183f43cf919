/*
 * Drives the output of a report run. BeginDoc makes the printer busy and puts a fresh stream under
 * the page list. Each NewPage closes the open page and starts a new page display list with its
 * canvas, and EndDoc or AbortDoc closes the last page and marks the run finished. A closed page
 * goes where the destination says: into the page list, onto the printer backend when its number is
 * in the page range, or nowhere when only counting. A finished printer can replay its stored pages
 * in a new print job, save them, or replace them with a loaded file, whose first page also sets
 * the paper size and orientation.
 */
#include "reportengine/print/RpPrinter.h"

#include "platform/printer/PrinterBackend.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpMessages.h"

#include <QCoreApplication>
#include <QTreeWidget>
#include <cmath>

namespace {

// One opener is shared by every printer. It stays empty until SetPreviewOpener fills it, and
// Preview only calls it when the printer has no OnPreview handler.
TRpPrinter::PreviewOpener &previewOpener()
{
    static TRpPrinter::PreviewOpener opener;
    return opener;
}

// Load compares the first page only with the sizes 1 through this count, so a page matching a
// later standard size leaves the paper settings untouched.
constexpr int kMatchedPaperSizes = 26;

} // namespace

void TRpPrinter::SetPreviewOpener(PreviewOpener opener)
{
    previewOpener() = std::move(opener);
}

// Only UseStandardPrinter and MemoryLimit are taken from the report's settings. m_belongsToReport
// remembers that a report owns the printer, which is what lets Print ask for a new run. Installing
// the default backend reads that printer's settings into m_settings when printers exist.
TRpPrinter::TRpPrinter(QObject *owner, const TRpPrinterSettings *reportSettings)
    : QObject(owner), m_belongsToReport(reportSettings != nullptr)
{
    if (reportSettings) {
        m_settings.UseStandardPrinter = reportSettings->UseStandardPrinter;
        m_settings.MemoryLimit = reportSettings->MemoryLimit;
    }
    SetBackend(brym::PrinterBackend::createDefault());
}

TRpPrinter::~TRpPrinter()
{
    // Aborts a run still in progress so that its backend job is not left open.
    if (m_status == rpsBusy)
        AbortDoc();
    // Drops the destroyed connection and clears the outline's tree, so nothing later touches this
    // printer through the view.
    SetOutlineView(nullptr);
    m_pages.SetStream(nullptr);
}

// The backend must not be null. The settings keep a raw pointer to the backend, so they are
// pointed at the new one right after the old one is destroyed here. SetPrinter also rereads the
// settings from the new printer.
void TRpPrinter::SetBackend(std::unique_ptr<brym::PrinterBackend> backend)
{
    m_backend = std::move(backend);
    m_printersExist = m_backend->printersExist();
    m_settings.SetPrinter(m_backend.get());
}

// Returns to ready with no pages, stream, open page or file flag. Page range, destination, title
// and settings stay as they were.
void TRpPrinter::Reset()
{
    if (m_backend->printing())
        m_backend->abortJob();
    freePage();
    m_pages.SetStream(nullptr);
    m_pages.Clear();
    m_stream.reset();
    m_pageCount = 0;
    m_availablePages = 0;
    m_status = rpsReady;
    m_loadedFromFile = false;
}

// The canvas was built on the open page, so it is released before the page.
void TRpPrinter::freePage()
{
    m_canvas.reset();
    m_page.reset();
}

// Order matters here: status becomes busy only after the checks, so a second BeginDoc during a run
// throws instead of clearing the pages. Settings reach the printer only for a printer run. Factors
// of 1.0 make native units equal 0.1 mm.
void TRpPrinter::BeginDoc()
{
    if (m_status == rpsBusy)
        throw ERpError(brym::RpText(brym::SRpPrinterNotReady));
    if (m_status == rpsFinished)
        Reset();
    freePage();
    m_availablePages = 0;
    m_cancelled = false;
    m_printedAPage = false;
    if (m_destination == rpdPrinter)
        m_settings.ApplyToPrinter();
    m_pageCount = 0;
    m_status = rpsBusy;
    m_stream = std::make_unique<TRpStream>(m_settings.MemoryLimit);
    m_pages.Clear();
    m_pages.SetStream(m_stream.get());
    m_xFactor = m_yFactor = 1.0;
}

// A bound of 0 means open. For example, first 3 and last 0 accept page 3 and every page after it.
bool TRpPrinter::inRange(int page) const
{
    return (m_firstPage == 0 || m_firstPage <= page) && (m_lastPage == 0 || m_lastPage >= page);
}

// The first sheet starts the job (and throws if it cannot start). Every later page asks the
// backend for a new sheet before playing on the backend's painter over its paper rectangle.
void TRpPrinter::playOnSheet(const TRpMetafile &page, bool firstSheet)
{
    if (firstSheet) {
        if (!m_backend->beginJob(m_title))
            throw ERpError(QStringLiteral("Nie można rozpocząć drukowania"));
    } else {
        m_backend->newPage();
    }
    page.Play(m_backend->painter(), m_backend->paperRect());
}

// m_pageCount is the number of the open page, since NewPage raises it before opening one. In a
// printer run, pages outside the range are dropped but still counted in m_availablePages; in a
// count run nothing is kept. If storing fails, the page is freed and the run aborted before the
// error goes on; freeing first keeps AbortDoc from storing the same page again.
void TRpPrinter::storeOpenPage()
{
    if (!m_page)
        return;
    try {
        if (m_destination == rpdPageStore)
            m_pages.AddPage(*m_page);
        else if (m_destination == rpdPrinter && inRange(m_pageCount)) {
            playOnSheet(*m_page, !m_printedAPage);
            m_printedAPage = true;
        }
    } catch (...) {
        freePage();
        AbortDoc();
        throw;
    }
    freePage();
    emit pagesAvailable(++m_availablePages);
}

void TRpPrinter::NewPage()
{
    if (m_status != rpsBusy)
        throw ERpError(brym::RpText(brym::SRpIllegalNewPage));
    storeOpenPage();
    ++m_pageCount;
    m_page = std::make_unique<TRpMetafile>(XSize(OrientedPaperWidth()),
                                           YSize(OrientedPaperLength()));
    m_canvas = std::make_unique<TRpMetafileCanvas>(*m_page);
    // A count run still lays out on the canvas but records nothing.
    m_canvas->SetRecording(m_destination != rpdCount);
}

void TRpPrinter::EndDoc()
{
    if (m_status != rpsBusy)
        return;
    // A second EndDoc, or one after AbortDoc, does nothing.
    storeOpenPage();
    if (m_destination == rpdPrinter)
        m_backend->endJob();
    m_status = rpsFinished;
    // Status is already finished when pending events run, so handlers see a closed run.
    QCoreApplication::processEvents();
    if (m_destination == rpdPageStore)
        m_pages.Finish();
    else if (OnGenerateToPrinter)
        OnGenerateToPrinter(this);
}

// Setting the status first makes nested or repeated calls return at once. In a page store run the
// open page is kept, unless an export is running; errors from keeping it or from finishing the
// store are swallowed so that the abort always completes.
void TRpPrinter::AbortDoc()
{
    if (m_status != rpsBusy)
        return;
    m_status = rpsFinished;
    if (m_destination == rpdPrinter) {
        m_backend->abortJob();
    } else if (m_destination == rpdPageStore && m_page && !m_exporting) {
        try {
            m_pages.AddPage(*m_page);
            emit pagesAvailable(++m_availablePages);
        } catch (const ERpError &) {
        }
    }
    freePage();
    try {
        if (m_destination == rpdPageStore)
            m_pages.Finish();
    } catch (const ERpError &) {
    }
}

// Returns a separate page object that the caller owns.
std::unique_ptr<TRpMetafile> TRpPrinter::GetPage(int n)
{
    if ((m_status != rpsBusy && m_status != rpsFinished) || n < 1 || n > m_pages.Count())
        return nullptr;
    return m_pages.GetPage(n);
}

// A printer owned by a report, with pages that were not loaded from a file and with PrintMetafile
// off, asks for a new run to the printer instead of replaying. Otherwise the range is clamped to
// the stored pages: 0 and 0 with 5 pages gives 1..5, while first 7 with 5 pages gives 7..5, so
// only OnAfterPrint runs. On an exception the job is aborted and the progress form hidden before
// it goes on. OnAfterPrint runs before the job ends.
void TRpPrinter::Print()
{
    if (m_belongsToReport && !m_loadedFromFile && !m_settings.PrintMetafile
        && m_status == rpsFinished) {
        emit printAgainRequested();
        return;
    }
    if (m_status != rpsFinished || !m_printersExist)
        return;
    const int first = m_firstPage > 0 ? m_firstPage : 1;
    const int last = std::min(m_lastPage > 0 ? m_lastPage : m_pages.Count(), m_pages.Count());
    if (last < first) {
        if (OnAfterPrint)
            OnAfterPrint(this);
        return; // an empty range starts no print job
    }
    if (OnProgressForm)
        OnProgressForm(this, true);
    if (m_backend->printing())
        m_backend->abortJob();
    m_settings.ApplyToPrinter();
    m_cancelled = false;
    try {
        printStoredPages(first, last);
    } catch (...) {
        m_backend->abortJob();
        if (OnProgressForm)
            OnProgressForm(this, false);
        throw;
    }
    if (OnProgressForm)
        OnProgressForm(this, false);
    if (m_cancelled) {
        // A cancelled print is no print: nothing after it runs.
        m_backend->abortJob();
        return;
    }
    if (OnAfterPrint)
        OnAfterPrint(this);
    m_backend->endJob();
}

void TRpPrinter::printStoredPages(int first, int last)
{
    // Events are processed before each page so that a Cancel from a window can take effect between
    // pages. Progress for 3..6 goes 25, 50, 75, 100.
    for (int p = first; p <= last; ++p) {
        QCoreApplication::processEvents();
        if (m_cancelled)
            return;
        SetProgress(int(std::lround(double(p - first + 1) / (last - first + 1) * 100)));
        playOnSheet(*m_pages.GetPage(p), p == first);
    }
}

// The printer keeps the window the opener returns in a QPointer, which clears itself when the
// window is destroyed.
void TRpPrinter::Preview()
{
    if (OnPreview) {
        OnPreview(this);
        return;
    }
    if (previewOpener())
        m_previewForm = previewOpener()(this);
}

void TRpPrinter::ClosePreview()
{
    emit previewClosed(this);
    SetPreviewShown(false);
}

// Only a change from shown to hidden reacts. Cancel just raises the flag, which the run checks
// later.
void TRpPrinter::SetPreviewShown(bool shown)
{
    const bool closing = m_previewShown && !shown;
    m_previewShown = shown;
    if (closing && m_status == rpsBusy) {
        Cancel();
        if (OnClosePreview)
            OnClosePreview(this);
    }
}

void TRpPrinter::SetProgress(int percent)
{
    emit progressChanged(percent);
}

// Any run is aborted and the pages dropped before the file is read, so a failed load leaves an
// empty, ready printer.
void TRpPrinter::Load(const QString &fileName)
{
    if (m_status == rpsBusy)
        AbortDoc();
    Reset();
    m_pages.LoadFromFile(fileName);
    m_pageCount = m_pages.Count();
    m_xFactor = m_yFactor = 1.0;
    if (m_pageCount > 0) {
        const std::unique_ptr<TRpMetafile> first = m_pages.GetPage(1);
        // For example, an A4 page of 2100 x 2970 gives w 52 and h 74, which size 9 (210 / 4, 297 /
        // 4) matches in portrait. Matching in 4 mm steps lets small rounding differences in the
        // page size still match.
        const int w = int(first->Width() / 10.0 / 4); // units of 4 mm
        const int h = int(first->Height() / 10.0 / 4);
        // The first size that matches wins, so 210 x 297 mm is A4, not A4 Small.
        bool matched = false;
        for (int s = 1; s <= kMatchedPaperSizes && !matched; ++s) {
            const QSizeF d = RpPaperDimensions(s);
            const int tw = int(d.width() / 4), th = int(d.height() / 4);
            if (w == tw && h == th) {
                m_settings.PaperSize = s;
                m_settings.Orientation = rpOrientationPortrait;
                matched = true;
            } else if (w == th && h == tw) {
                m_settings.PaperSize = s;
                m_settings.Orientation = rpOrientationLandscape;
                matched = true;
            }
        }
    }
    m_status = rpsFinished;
    m_loadedFromFile = true;
}

// Saves only after a finished run or load; otherwise nothing is written.
void TRpPrinter::Save(const QString &fileName)
{
    if (m_status == rpsFinished)
        m_pages.SaveToFile(fileName);
}

bool TRpPrinter::ExportToFilter(TRpExportFilter *filter)
{
    if (!OnExportToFilter)
        return false;
    OnExportToFilter(this, filter);
    return true;
}

// The list of printer names is read anew on each call. Settings are reread from the new printer,
// so earlier changes to Settings() are replaced.
bool TRpPrinter::SetPrinterIndex(int index)
{
    if (m_backend->printing() || (m_status == rpsBusy && m_destination == rpdPrinter))
        return false;
    const QStringList names = brym::PrinterBackend::printerNames();
    if (index < -1 || index >= names.size())
        return false;
    std::unique_ptr<brym::PrinterBackend> backend =
        index < 0 ? brym::PrinterBackend::createDefault() : brym::PrinterBackend::forPrinter(names[index]);
    if (!backend)
        return false;
    SetBackend(std::move(backend));
    m_printerIndex = index;
    return true;
}

// The old view's connection is cut first, so the destruction of a view that is no longer used
// cannot clear the outline.
void TRpPrinter::SetOutlineView(QTreeWidget *view)
{
    QObject::disconnect(m_outlineViewGone);
    m_outlineView = view;
    if (view)
        m_outlineViewGone = connect(view, &QObject::destroyed, this, [this] {
            m_outlineView = nullptr;
            m_pages.Outline().SetTreeNodes(nullptr);
        });
    m_pages.Outline().SetTreeNodes(view);
}

// Pages are recorded in paper coordinates (no unprintable margin to take off), so a
// position converts like a size.
int TRpPrinter::XPos(double v) const { return XSize(v); }

int TRpPrinter::YPos(double v) const { return YSize(v); }

int TRpPrinter::XSize(double v) const
{
    // Rounds half away from zero: 12.5 with a factor of 1.0 gives 13.
    return int(std::lround(v * m_xFactor));
}

int TRpPrinter::YSize(double v) const
{
    return int(std::lround(v * m_yFactor));
}

// The dimensions of a standard size win over the stored width and length, which count only for the
// default size, the custom size and the sizes without dimensions. For example, A4 in landscape
// gives 2970 x 2100.
QSize TRpPrinter::orientedPaper() const
{
    QSize paper(m_settings.PaperWidth, m_settings.PaperLength);
    const QSizeF d = RpPaperDimensions(m_settings.PaperSize);
    if (!d.isEmpty())
        paper = QSize(int(std::lround(d.width() * 10)), int(std::lround(d.height() * 10)));
    return m_settings.Orientation == rpOrientationLandscape ? paper.transposed() : paper;
}

int TRpPrinter::OrientedPaperWidth() const { return orientedPaper().width(); }

int TRpPrinter::OrientedPaperLength() const { return orientedPaper().height(); }
