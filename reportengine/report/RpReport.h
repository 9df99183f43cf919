#pragma once
// The report component: page set-up, bands, the expression environment, report options
// and the state of a run. Report forms are built in code on top of TRpReport.

#include "reportengine/report/RpBand.h"
#include "reportengine/report/RpBasePanel.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/report/RpPage.h"
#include "reportengine/print/RpPrinterSettings.h"
#include "reportengine/metafile/TRpMetafile.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class TRpController;
class TRpPrinter;
class TCustomRpReport;

enum TRpReportOption { rpoFirstPageHeader = 0x1, rpoLastPageFooter = 0x2, rpoCompression = 0x4 };
enum TRpPreviewZoom { rpZoomToFit = 0, rpZoomToWidth = 1, rpZoomNormal = 2 };

// Shows the print dialog with choice filled in; true on OK with choice read back. The
// engine's dialogs install the toolkit's dialog; tests install their own.
using TRpPrintDialogHook = std::function<bool(TRpPrintDialogChoice &choice)>;
// Opens the window that follows a report's Print to printer and lets the user cancel it;
// the window lives as long as the object returned, which Print holds until it ends (null:
// no window). The engine's progress window unless replaced.
using TRpPrintProgressHook =
    std::function<std::unique_ptr<QObject>(TCustomRpReport *report, TRpPrinter *printer)>;

// The report's bands by kind. Each accessor gives the first band of its kind in the band
// list, null when the report has none.
class TRpReportBands {
public:
    explicit TRpReportBands(TCustomRpReport *report) : m_report(report) {}
    TRpCustomBand *Title() const { return first(rbTitle); }
    TRpCustomBand *PageHeader() const { return first(rbPageHeader); }
    TRpCustomBand *ColumnHeader() const { return first(rbColumnHeader); }
    TRpCustomBand *Detail() const { return first(rbDetail); }
    TRpCustomBand *PageFooter() const { return first(rbPageFooter); }
    TRpCustomBand *Summary() const { return first(rbSummary); }

    bool HasTitle() const { return Title(); }
    void SetHasTitle(bool on) { set(rbTitle, on); }
    bool HasPageHeader() const { return PageHeader(); }
    void SetHasPageHeader(bool on) { set(rbPageHeader, on); }
    bool HasColumnHeader() const { return ColumnHeader(); }
    void SetHasColumnHeader(bool on) { set(rbColumnHeader, on); }
    bool HasDetail() const { return Detail(); }
    void SetHasDetail(bool on) { set(rbDetail, on); }
    bool HasPageFooter() const { return PageFooter(); }
    void SetHasPageFooter(bool on) { set(rbPageFooter, on); }
    bool HasSummary() const { return Summary(); }
    void SetHasSummary(bool on) { set(rbSummary, on); }

private:
    TRpCustomBand *first(TRpBandType type) const;
    // Creates a band of type when on and the report has none; frees the first one when off.
    void set(TRpBandType type, bool on);
    TCustomRpReport *m_report;
};

class TCustomRpReport : public TRpBasePanel {
    Q_OBJECT
public:
    // units: of the page and every size object placed on the report.
    explicit TCustomRpReport(QObject *owner = nullptr, TRpUnit units = RpDefaultUnits());
    ~TCustomRpReport() override;

    TCustomRpReport *ParentReportPanel() const override
    {
        return const_cast<TCustomRpReport *>(this);
    }
    QList<TRpBasePanel *> SubPanels() const override;

    TRpController *Controller() const { return m_controller; }
    TRpPage *Page() const { return m_page; }
    TRpReportBands &Bands() { return m_bands; }
    TRpEvEnvironment &Functions() { return m_functions; }

    TRpUnit Units() const { return m_units; }
    // Switches the page and every band and printable to units.
    void SetUnits(TRpUnit units);
    // Accepts 1..300; other values are ignored.
    void SetZoom(int zoom) override;

    int Options = rpoFirstPageHeader | rpoLastPageFooter;
    bool PrintIfEmpty = false;
    QString ReportTitle;
    bool ShowProgress = true;
    bool SnapToGrid = false;
    QString BackImageControl;
    TRpPrinterSettings PrinterSettings;
    // The print dialog's further choices (bin, duplex, collate, quality, colour) from the
    // last PrinterSetup.
    TRpPrinterSettings DialogSettings;
    QStringList Description;
    TRpPreviewZoom PrevInitialZoom = rpZoomToFit;
    bool PrevShowThumbs = true;
    bool PrevShowSearch = false;
    int PrevFormStyle = 0;
    int Tag = 0;
    // 500 when not positive.
    int PreviewWidth() const { return m_previewWidth > 0 ? m_previewWidth : 500; }
    void SetPreviewWidth(int w) { m_previewWidth = w; }
    int PreviewHeight() const { return m_previewHeight > 0 ? m_previewHeight : 500; }
    void SetPreviewHeight(int h) { m_previewHeight = h; }

    brym::RpDataSet *DataSet() const;
    void SetDataSet(brym::RpDataSet *dataSet);

    std::function<void(TCustomRpReport *sender, bool &printReport)> OnBeforePrint;
    std::function<void(TCustomRpReport *sender)> OnAfterPrint;
    std::function<void(TCustomRpReport *sender)> OnAfterPreview;
    std::function<void(TRpPrinter *printer)> OnPreview;
    std::function<void(QObject *sender, bool &moreData)> &OnNeedData();
    std::function<void(TCustomRpReport *sender)> OnStartPage;
    std::function<void(TCustomRpReport *sender)> OnEndPage;
    std::function<void(TCustomRpReport *sender)> OnApplyPrinterSettings;

    // Run state (native units).
    bool Available = true;
    bool Cancelled = false;
    bool FinalPage = false;
    int Column = 1;
    int PosX = 0;
    int PosY = -1;
    int ColumnTop = 0;
    int PageNumber = 0;
    long double FooterReserve = 0;
    bool PageStartMark = false;
    bool ColumnMark = false;
    // The report printer of the last Prepare (the caller frees it).
    TRpPrinter *RpPrinter = nullptr;
    brym::RpDataSetList DataSets;
    // The datasets the expressions of a run see: during a run DataSets with every
    // controller's dataset added, otherwise DataSets.
    const brym::RpDataSetList *RunDataSets() const
    {
        return m_runDataSets.isEmpty() ? &DataSets : &m_runDataSets;
    }

    // Every band in print-layout order, each followed by its chain of child bands.
    QList<TRpCustomBand *> BandList();
    // The bands placed on the report, in the order they were placed.
    QList<TRpCustomBand *> AllBands() const;
    // The first child band (in that order) whose parent band is band; null for none.
    TRpChildBand *ChildBandOf(const TRpCustomBand *band) const;
    // While on (a run) the bands, the child bands and every panel's printables are found
    // once and kept until a band or printable comes or goes or a band changes its links.
    void KeepChildren(bool on);
    // A new TRpBand of type with a name unique on the report ("RpBand1", "RpBand2", ...).
    TRpBand *CreateBand(TRpBandType type);
    // base followed by the first number from 1 that no object of the report is named.
    QString UniqueName(const QString &base) const;

    // Something the band list depends on changed: the bands are refitted and the list is
    // rebuilt when next asked for.
    void BandsChanged();
    // Sets every band's left edge to the left margin and its width to one column's.
    void RefitBands();
    // Width of one column in native units.
    int ColumnWidth() const;

    // The report's font (Arial 10 points).
    TRpMetaFont Font;
    // Height of the letter "A" and width of text in font, in native units, measured on the
    // one reference device whether the report counts, previews or prints.
    double TextHeight(const TRpMetaFont &font) const;
    double TextWidth(const TRpMetaFont &font, const QString &text) const;

    // Room left on the current page in native units: 0 while idle or before the first page.
    int AvailableSpace() const;
    // The paper length of the run in native units, as oriented: the report printer's when
    // there is one, else the page's. Available space and the page end both use it.
    int PaperLength() const;

    // Runs the report: Print to the printer, Prepare into the pages of RpPrinter (the
    // caller frees it), PreviewModal page by page into the preview. False with LastError()
    // when the run could not be made (another run in progress, no printer, an error), and
    // false with Cancelled set and no error text when the run was cancelled (Print then
    // does not call OnAfterPrint).
    bool Print();
    bool Prepare();
    // Runs the report only to learn its page count (RpPrinter->PageCount(); the caller frees
    // the printer): the pages break as in Prepare, none is kept.
    bool CountPages();
    bool PreviewModal();
    // Shows the print dialog (the installed hook). On OK the copies, printer and page range
    // go to PrinterSettings, the orientation to the page, the other choices to
    // DialogSettings, and Tag becomes 0; on Cancel nothing changes and Tag becomes 1. False
    // with LastError() when no dialog is installed.
    bool PrinterSetup();
    static void SetPrintDialogHook(TRpPrintDialogHook hook);
    static void SetPrintProgressHook(TRpPrintProgressHook hook);
    void Cancel();
    QString LastError() const { return m_lastError; }

    // The run itself, into RpPrinter (which the caller set up); raises what a handler
    // raised, with the report idle again. False when a run is in progress already, and
    // when the run was cancelled (the pages made so far stay in RpPrinter).
    bool CreateReport();
    void NewPage();
    void NewColumn();
    void EndPage();
    void ForceNewPage();
    void ForceNewColumn();
    // Prints one band at the current position; null is ignored.
    void PrintBand(TRpCustomBand *band);
    // True while the last break was caused by a detail band.
    bool DetailBreak = false;
    // The printable named BackImageControl while a run goes (null for none): drawn first on
    // every page instead of with its band.
    TRpPrintable *BackImage() const { return m_backImage; }
    // True while a column or page break prints its headers.
    bool InBreak() const { return m_breakDepth > 0; }
    // Hands the progress of the data walk (percent) to the attached windows.
    void SetProgress(int percent);

    // Whether page holds text (letters in any case unless matchCase).
    static bool SearchInPage(const QString &text, const TRpMetafile &page, bool matchCase);

signals:
    void progressChanged(int percent);

protected:
    void childEvent(QChildEvent *event) override;

private:
    bool refuseWhileRunning();
    // Runs with RpPrinter set; false with LastError() on failure.
    bool runGuarded();
    // The installed print progress window for printer (null for none).
    std::unique_ptr<QObject> openPrintProgress(TRpPrinter *printer);
    // A report printer that keeps the pages, linked to the report.
    TRpPrinter *newPagePrinter();
    void rebuildBandList();
    void printablesOnReport(const std::function<void(TRpPrintable *)> &f);

    TRpUnit m_units;
    TRpPage *m_page = nullptr;
    TRpController *m_controller;
    TRpReportBands m_bands{this};
    TRpEvEnvironment m_functions;
    QList<TRpCustomBand *> m_bandList;
    bool m_bandListDirty = true;
    bool m_keepChildren = false;
    mutable QList<TRpCustomBand *> m_allBands;
    mutable bool m_allBandsKnown = false;
    mutable QHash<const TRpCustomBand *, TRpChildBand *> m_childBands;
    mutable bool m_childBandsKnown = false;
    bool m_destroying = false;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    QString m_lastError;
    brym::RpDataSetList m_runDataSets;
    int m_breakDepth = 0;
    TRpPrintable *m_backImage = nullptr;
};

class TRpReport : public TCustomRpReport {
    Q_OBJECT
public:
    using TCustomRpReport::TCustomRpReport;
};
