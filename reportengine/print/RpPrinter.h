#pragma once
// Output device of a report run. The run draws every page on the canvas the printer
// hands out (a page display list in native units); the printer either keeps each
// finished page in its page store (preview, counting, export) or plays it onto the
// printer. It also prints stored pages, loads and saves report files and tells the
// attached windows about progress and finished pages through its signals.

#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/store/RpPageList.h"
#include "reportengine/print/RpPrinterSettings.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace brym {
class PrinterBackend;
}
class QTreeWidget;

// An export filter: the preview's save dialog hands one to the printer for every format
// but the report file; what it does with the pages is the export callback's business.
class TRpExportFilter {
public:
    virtual ~TRpExportFilter() = default;
};

class TRpPrinter : public QObject {
    Q_OBJECT
public:
    // rpdCount lays pages out and counts them without keeping any (a run that only learns
    // the page total).
    enum Destination { rpdPageStore = 0, rpdPrinter = 1, rpdCount = 2 };
    enum Status { rpsReady = 0, rpsBusy = 1, rpsFinished = 2 };

    // reportSettings: the settings of the report that owns this printer (null for none).
    explicit TRpPrinter(QObject *owner = nullptr,
                        const TRpPrinterSettings *reportSettings = nullptr);
    ~TRpPrinter() override;

    // Starts a document; raises ERpError "Report printer not ready" while one runs. A
    // finished printer starts afresh (its pages are dropped).
    void BeginDoc();
    // Ends the open page and opens the next; raises "Illegal call to NewPage" unless busy.
    void NewPage();
    void EndDoc();
    // Ends a document that failed or was cancelled: the printer job is aborted, the pages
    // made so far stay, and the printer can begin again.
    void AbortDoc();
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    // Drops the stored pages and makes the printer ready.
    void Reset();

    // The canvas of the open page (null when no page is open).
    TRpMetafileCanvas *GetCanvas() { return m_canvas.get(); }
    // Stored page n, or null unless busy or finished and 1 <= n <= page count.
    std::unique_ptr<TRpMetafile> GetPage(int n);

    // Prints the stored pages of the range on the printer (or asks the report to run
    // again on the printer when it can).
    void Print();
    void Preview();
    void ClosePreview();
    // The preview window the preview opener made (null for none, or once it is gone).
    QObject *PreviewForm() const { return m_previewForm; }
    void Load(const QString &fileName);
    void Save(const QString &fileName);
    // Hands the filter to the export callback; false when none is installed. The caller
    // keeps the filter.
    bool ExportToFilter(TRpExportFilter *filter);

    // Selects the printer: -1 the default printer, 0 and up the installed printers in the
    // order of PrinterBackend::printerNames(). The printer starts with its driver's default
    // settings, which are read into Settings(), and later prints go to it. False, with
    // nothing changed, for an index outside the list or while a run or job prints.
    bool SetPrinterIndex(int index);
    int PrinterIndex() const { return m_printerIndex; }
    // The tree view that shows the outline of the pages (null for none); the page list's
    // outline fills it. A view destroyed first detaches itself.
    void SetOutlineView(QTreeWidget *view);
    QTreeWidget *OutlineView() const { return m_outlineView; }

    // Unit conversion of a value in 0.1 mm to the canvas (native units).
    int XPos(double v) const;
    int YPos(double v) const;
    int XSize(double v) const;
    int YSize(double v) const;
    double HorizontalFactor() const { return m_xFactor; }
    double VerticalFactor() const { return m_yFactor; }

    // Paper in 0.1 mm as oriented.
    int OrientedPaperWidth() const;
    int OrientedPaperLength() const;

    Destination GetDestination() const { return m_destination; }
    void SetDestination(Destination d) { m_destination = d; }
    Status GetStatus() const { return m_status; }
    int PageCount() const { return m_pageCount; }
    int AvailablePages() const { return m_availablePages; }
    int FirstPage() const { return m_firstPage; }
    int LastPage() const { return m_lastPage; }
    void SetPageRange(int first, int last) { m_firstPage = first; m_lastPage = last; }
    void SetCompression(bool on) { m_pages.SetCompressed(on); }
    QString Title() const { return m_title; }
    void SetTitle(const QString &title) { m_title = title; }
    bool LoadedFromFile() const { return m_loadedFromFile; }
    bool PreviewShown() const { return m_previewShown; }
    // Clearing the flag while a run is busy cancels it.
    void SetPreviewShown(bool shown);
    void SetExporting(bool on) { m_exporting = on; }
    bool PrintersExist() const { return m_printersExist; }
    // Hands the report's progress in percent to the attached windows.
    void SetProgress(int percent);

    TPrinterSettings &Settings() { return m_settings; }
    TRpPageList &PageList() { return m_pages; }
    brym::PrinterBackend &Backend() { return *m_backend; }
    void SetBackend(std::unique_ptr<brym::PrinterBackend> backend);

    // Report callbacks.
    std::function<void(TRpPrinter *)> OnPreview;           // shows the pages itself
    std::function<void(TRpPrinter *)> OnClosePreview;
    std::function<void(TRpPrinter *)> OnGenerateToPrinter; // fired at the end of a printer run
    std::function<void(TRpPrinter *)> OnAfterPrint;
    std::function<void(TRpPrinter *, bool show)> OnProgressForm;
    std::function<void(TRpPrinter *, TRpExportFilter *)> OnExportToFilter;

    // Opens the preview window of a printer when it has no OnPreview handler.
    using PreviewOpener = std::function<QObject *(TRpPrinter *)>;
    static void SetPreviewOpener(PreviewOpener opener);

signals:
    void progressChanged(int percent);
    void pagesAvailable(int count);
    // The report should run again, to the printer.
    void printAgainRequested();
    void previewClosed(TRpPrinter *printer);

private:
    void storeOpenPage();
    // Plays page on the printer: as the first sheet of a new job, or on a new sheet.
    void playOnSheet(const TRpMetafile &page, bool firstSheet);
    QSize orientedPaper() const;
    // One print job of the stored pages first..last; stops early when cancelled.
    void printStoredPages(int first, int last);
    bool inRange(int page) const;
    void freePage();

    std::unique_ptr<brym::PrinterBackend> m_backend;
    bool m_belongsToReport = false;
    std::unique_ptr<TRpStream> m_stream;
    int m_availablePages = 0;
    bool m_cancelled = false;
    std::unique_ptr<TRpMetafile> m_page;
    std::unique_ptr<TRpMetafileCanvas> m_canvas;
    Destination m_destination = rpdPageStore;
    int m_firstPage = 0;
    int m_lastPage = 0;
    int m_pageCount = 0;
    bool m_printersExist = false;
    QString m_title;
    double m_xFactor = 1.0;
    double m_yFactor = 1.0;
    TRpPageList m_pages;
    bool m_previewShown = false;
    Status m_status = rpsReady;
    QPointer<QObject> m_previewForm;
    bool m_loadedFromFile = false;
    bool m_exporting = false;
    bool m_printedAPage = false;
    TPrinterSettings m_settings;
    int m_printerIndex = -1;
    QTreeWidget *m_outlineView = nullptr;
    QMetaObject::Connection m_outlineViewGone;
};
