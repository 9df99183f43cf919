// The report run: bands print with their page-fit, break and child rules, columns and
// pages break with their headers and footers, and the report's Print, Prepare and
// PreviewModal hand the pages to their destination. The data walk is the controller's.

#include "reportengine/report/RpBand.h"
#include "reportengine/report/RpController.h"
#include "reportengine/base/RpError.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include <new>
#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// Rounds to the nearest whole native unit, halves away from zero (2.5 gives 3, -2.5 gives -3), so
// positions built from double heights and margins land on integers.
int rounded(double v) { return int(std::lround(v)); }

bool isPageBand(TRpBandType type)
{
    // These band kinds are exempt from ForceNewPage and ForceNewColumn in TRpCustomBand::Print,
    // because they are printed by the page machinery itself.
    return type == rbTitle || type == rbPageHeader || type == rbPageFooter || type == rbOverlay;
}

// controller and every sub-detail controller below it.
template<typename F> void forEachController(TRpController *c, const F &f)
{
    // Depth-first, parent first: c, then each BeforeList subtree in turn, then each AfterList
    // subtree. CreateReport uses this order to collect the run's datasets.
    f(c);
    for (TRpController *sub : c->BeforeList)
        forEachController(sub, f);
    for (TRpController *sub : c->AfterList)
        forEachController(sub, f);
}

} // namespace

// ---- band

void TRpCustomBand::fitToPage()
{
    // Decides whether the band needs a column break before it prints. Before the first page
    // (PageNumber 0) it always breaks. CreateReport has set Column to the last column, so this
    // NewColumn wraps to column 1 and opens page 1.
    TCustomRpReport *r = m_report;
    const bool detail = BandType() == rbDetail;
    const int h = FitHeight();
    // Height of a page between the margins. A band taller than this would not fit even on a fresh
    // page, so breaking for it gains nothing and it prints where it stands. Example: paper 29700,
    // margins 1000 each, usable 27700.
    const int usable = r->PaperLength() - r->Page()->NativeValue(TRpPage::TopMarginIndex)
                       - r->Page()->NativeValue(TRpPage::BottomMarginIndex);
    if (r->PageNumber > 0) {
        // Bands a break prints (page and column headers, reprinted group headers) print
        // where they stand: breaking again from inside the break would never end.
        if (r->InBreak())
            return;
        // Page footers never break, since EndPage places them in the space FooterReserve keeps.
        // Example: 500 left, band 800, usable 27700, so the band moves to the next column or page.
        if (BandType() != rbPageFooter && h > r->AvailableSpace() && h <= usable) {
            r->DetailBreak = detail;
            r->NewColumn();
        } else if (detail) {
            r->DetailBreak = false;
        }
        return;
    }
    r->DetailBreak = detail;
    r->NewColumn();
}

// One pass over the band's printables. The first pass prints every enabled one; later passes,
// after a column break, print only those with output still pending. The back image is skipped
// because NewPage draws it. Returns true once nothing is pending.
bool TRpCustomBand::printPass(bool firstPass)
{
    TCustomRpReport *r = m_report;
    bool allFinished = true;
    for (TRpPrintable *p : Printables()) {
        if (!p->Enabled || p == r->BackImage())
            continue;
        if (firstPass || !p->Finished())
            p->Print(r->PosX, r->PosY);
        if (!p->Finished())
            allFinished = false;
    }
    TRpPrinter *printer = r->RpPrinter;
    // The frame is painted for each pass at the current position. Its height includes Expansion
    // plus one unit.
    if (TRpMetafileCanvas *canvas = printer ? printer->GetCanvas() : nullptr;
        canvas && Frame()->AnyFrame())
        Frame()->Paint(*canvas,
                       QRect(printer->XPos(r->PosX), printer->YPos(r->PosY),
                             printer->XSize(NativeWidth()),
                             printer->YSize(NativeHeight() + Expansion + 1)),
                       printer->HorizontalFactor(), printer->VerticalFactor());
    return allFinished;
}

void TRpCustomBand::Print()
{
    TCustomRpReport *r = m_report;
    if (!r)
        return;
    bool printBand = Enabled();
    if (OnBeforePrint)
        OnBeforePrint(this, printBand);
    // The controller is notified only when the band itself is disabled, not when only the handler
    // said no.
    if (!printBand) {
        if (Controller && !Enabled())
            Controller->NotifyClients(0);
    } else {
        if (r->PageNumber > 0) {
            // A forced page is skipped when the last break already came from a detail band, so one
            // band never causes two page breaks. DetailBreak is then cleared for the rest of this
            // print.
            if (ForceNewPage && !r->DetailBreak && !isPageBand(BandType())) {
                r->ForceNewPage();
                r->DetailBreak = false;
            } else if (ForceNewColumn && !isPageBand(BandType())) {
                r->ForceNewColumn();
            }
        }
        fitToPage();
        if (Controller)
            Controller->NotifyClients(0);
        // fitToPage only checked FitHeight. A band kept on one page also moves when its stretched
        // height exceeds the room left.
        if (KeepOnOnePage && StretchMeasure() > r->AvailableSpace())
            r->NewColumn();
        TRpPrinter *printer = r->RpPrinter;
        // PrintRect is set only for opaque, enabled bands with a printer. PreCalculateBandHeight
        // chooses the stretched height over the design height.
        if (!TransparentBand && Enabled() && printer) {
            const int paintHeight = PreCalculateBandHeight ? StretchMeasure() : NativeHeight();
            PrintRect = QRect(printer->XPos(r->PosX), printer->YPos(r->PosY),
                              printer->XSize(NativeWidth()), printer->YSize(paintHeight));
        }
        // Zero-height or disabled bands neither paint nor move PosY, but their handlers and child
        // band still run below.
        if (NativeHeight() > 0 && Enabled()) {
            if (!TransparentBand && printer && printer->GetCanvas()) {
                TRpMetafileCanvas *canvas = printer->GetCanvas();
                TRpMetaBrush brush;
                brush.color = Color;
                canvas->SetBrush(brush);
                canvas->FillRect(PrintRect);
            }
            // Reset before the first pass and after each break, so PosY advances by the band
            // height plus only the growth in the last column the band used.
            Expansion = 0;
            bool firstPass = true;
            for (;;) {
                const TRpMetafileCanvas *canvas = printer ? printer->GetCanvas() : nullptr;
                // Record count before the pass, so placedOutput can tell whether this pass put any
                // text or image on the page.
                const size_t before = canvas ? printer->GetCanvas()->Metafile().Records().size() : 0;
                // True from the second pass on, when the pass ran at the top of a newly opened
                // column.
                const bool freshColumn = !firstPass;
                if (printPass(firstPass) || r->Cancelled)
                    break;
                // Without this check a line that can never fit would open columns without end.
                if (r->InBreak() || (freshColumn && !placedOutput(before))) {
                    // Not even one line fits a whole column (or the band belongs to a break):
                    // what did not fit is dropped.
                    for (TRpPrintable *p : Printables())
                        p->m_finished = true;
                    break;
                }
                // Bands printed during this break, such as reprinted group headers, see
                // DetailBreak set, so their ForceNewPage does not add yet another page.
                r->DetailBreak = true;
                r->NewColumn();
                r->DetailBreak = false;
                Expansion = 0;
                firstPass = false;
            }
            // Example: height 1200 plus Expansion 350.4 moves PosY down by 1550.
            r->PosY += rounded(NativeHeight() + Expansion);
        }
    }
    // Called whether or not the band printed. printBand tells the handler which case it was.
    if (OnAfterPrint)
        OnAfterPrint(this, printBand);
    // A child band follows its parent even when the parent was skipped.
    if (TRpChildBand *child = ChildBand()) {
        if (BandType() == rbPageFooter) {
            // The child of a page footer is handled as a page footer while it prints, so it does
            // not break the page. The guard turns it back into rbChild even if printing throws.
            child->SetPrintType(rbPageFooter);
            const auto restore = qScopeGuard([child] { child->SetPrintType(rbChild); });
            r->PrintBand(child);
        } else {
            r->PrintBand(child);
        }
    }
    r->DetailBreak = false;
}

// Only text and image records count as output. Fills and frame lines do not, so a pass that drew
// only a background still counts as empty. Without a canvas the answer is false, so leftovers are
// dropped after the first break.
bool TRpCustomBand::placedOutput(size_t recordsBefore) const
{
    TRpPrinter *printer = m_report ? m_report->RpPrinter : nullptr;
    TRpMetafileCanvas *canvas = printer ? printer->GetCanvas() : nullptr;
    if (!canvas)
        return false;
    const auto &records = canvas->Metafile().Records();
    for (size_t i = recordsBefore; i < records.size(); ++i)
        if (records[i].op == TRpMetaOp::Text || records[i].op == TRpMetaOp::Image)
            return true;
    return false;
}

// ---- report

void TCustomRpReport::printablesOnReport(const std::function<void(TRpPrintable *)> &f)
{
    // The report's own printables come first, then each band's in placement order. CreateReport
    // relies on this order to pick the first match as back image.
    for (TRpPrintable *p : Printables())
        f(p);
    for (TRpCustomBand *band : AllBands())
        for (TRpPrintable *p : band->Printables())
            f(p);
}

void TCustomRpReport::SetProgress(int percent)
{
    emit progressChanged(percent);
    if (RpPrinter)
        RpPrinter->SetProgress(percent);
}

void TCustomRpReport::PrintBand(TRpCustomBand *band)
{
    if (!band)
        return;
    // Moves PosY so the band's bottom sits above the bottom margin and the footer reserve, but
    // only if it fits below the current position. Example: paper 29700, bottom 1000, band 2000,
    // reserve 1500, PosY 20000. Then 4500 <= 9700, so PosY becomes 25200.
    if (band->AlignToBottom) {
        // A summary with no footer on the last page drops to the margin. FooterReserve stays 0 for
        // the rest of the run, which EndPage also reads.
        if (band->BandType() == rbSummary && !(Options & rpoLastPageFooter))
            FooterReserve = 0;
        const double bottom = m_page->NativeValue(TRpPage::BottomMarginIndex);
        const int paper = PaperLength();
        if (rounded(bottom + band->NativeHeight() + FooterReserve) <= paper - PosY)
            PosY = paper - band->NativeHeight() - rounded(bottom + FooterReserve);
    }
    band->Print();
}

void TCustomRpReport::NewColumn()
{
    // From the last column the report opens a new page. Otherwise it moves right by one column.
    // Example: left margin 1000, detail width 9000, spacing 500, so column 2 starts at 10500.
    const int columns = m_page->Columns();
    if (Column >= columns) {
        Column = 1;
        PosX = m_page->NativeValue(TRpPage::LeftMarginIndex);
        NewPage();
    } else {
        int width;
        if (TRpCustomBand *detail = m_bands.Detail())
            width = detail->NativeWidth();
        else
            width = ColumnWidth();
        PosX += width + m_page->NativeValue(TRpPage::ColumnSpaceIndex);
        PosY = ColumnTop;
        ++Column;
    }
    // Keeps the COLUMNNUMBER expression value in step with Column.
    if (TRpEvElement *e = m_functions.GetFunctionElement(QStringLiteral("COLUMNNUMBER")))
        TRpEvEnvironment::SetIntegerConstant(e, Column);
    // The break depth makes fitToPage print these headers where they stand. The guard lowers it
    // again even when a handler throws.
    if (!(Column == 1 && PageNumber == 1)) {
        ++m_breakDepth;
        const auto leave = qScopeGuard([this] { --m_breakDepth; });
        PrintBand(m_bands.ColumnHeader());
        m_controller->ReprintHeaders();
    }
}

void TCustomRpReport::NewPage()
{
    // Before the first page, EndPage does nothing because PageNumber is still 0.
    EndPage();
    ++PageNumber;
    if (TRpEvElement *e = m_functions.GetFunctionElement(QStringLiteral("PAGENUMBER")))
        TRpEvEnvironment::SetIntegerConstant(e, PageNumber);
    RpPrinter->NewPage();
    PosY = m_page->NativeValue(TRpPage::TopMarginIndex);
    if (OnStartPage)
        OnStartPage(this);
    // The back image lies under everything else of the page.
    if (m_backImage)
        m_backImage->Print(0, 0);
    // The page header prints on page 1 only with rpoFirstPageHeader.
    if (PageNumber > 1 || (Options & rpoFirstPageHeader)) {
        ++m_breakDepth;
        const auto leave = qScopeGuard([this] { --m_breakDepth; });
        PrintBand(m_bands.PageHeader());
    }
    // Later columns start below the page header, and on page 1 also below the title's height.
    ColumnTop = PosY;
    if (PageNumber == 1)
        if (TRpCustomBand *title = m_bands.Title())
            ColumnTop += title->NativeHeight();
}

void TCustomRpReport::EndPage()
{
    // Nothing to close before the first page or without a canvas.
    if (PageNumber <= 0 || !RpPrinter || !RpPrinter->GetCanvas())
        return;
    // Footers start at the reserved area. Example: 29700 - 1000 - 1500 gives PosY 27200.
    PosY = rounded(PaperLength() - m_page->NativeValue(TRpPage::BottomMarginIndex)
                   - FooterReserve);
    PosX = m_page->NativeValue(TRpPage::LeftMarginIndex);
    if (!(FinalPage && !(Options & rpoLastPageFooter)))
        PrintBand(m_bands.PageFooter());
    // The report's own printables go on every page at page coordinates, last, over the bands.
    for (TRpPrintable *p : Printables())
        if (p != m_backImage)
            p->Print(0, 0);
    // The page frame surrounds the area inside the four margins.
    if (TRpMetafileCanvas *canvas = RpPrinter->GetCanvas(); canvas && Frame()->AnyFrame()) {
        const int left = m_page->NativeValue(TRpPage::LeftMarginIndex);
        const int top = m_page->NativeValue(TRpPage::TopMarginIndex);
        const int right = m_page->NativeValue(TRpPage::WidthIndex)
                          - m_page->NativeValue(TRpPage::RightMarginIndex);
        const int bottom = PaperLength() - m_page->NativeValue(TRpPage::BottomMarginIndex);
        Frame()->Paint(*canvas,
                       QRect(RpPrinter->XPos(left), RpPrinter->YPos(top),
                             RpPrinter->XSize(right - left), RpPrinter->YSize(bottom - top)),
                       RpPrinter->HorizontalFactor(), RpPrinter->VerticalFactor());
    }
    if (OnEndPage)
        OnEndPage(this);
}

void TCustomRpReport::ForceNewPage()
{
    // A pending mark swallows exactly one request.
    if (PageStartMark) {
        PageStartMark = false;
        return;
    }
    // Breaks columns until one wraps to column 1, that is, a new page has opened. Example: 3
    // columns at column 2: column 3, then page break.
    do {
        NewColumn();
    } while (Column != 1);
}

void TCustomRpReport::ForceNewColumn()
{
    // In the first column the first request only sets the mark. Later requests break.
    if (!ColumnMark && Column < 2) {
        ColumnMark = true;
        return;
    }
    NewColumn();
}

bool TCustomRpReport::CreateReport()
{
    if (!Available)
        return refuseWhileRunning();
    if (!RpPrinter) {
        m_lastError = QStringLiteral("Raport nie ma przypisanej drukarki raportu");
        return false;
    }
    // Margins that leave no room are dropped.
    if (m_page->Width() - m_page->LeftMargin() - m_page->RightMargin() < 0) {
        m_page->SetLeftMargin(0);
        m_page->SetRightMargin(0);
    }
    if (m_page->Length() - m_page->TopMargin() - m_page->BottomMargin() < 0) {
        m_page->SetTopMargin(0);
        m_page->SetBottomMargin(0);
    }
    Available = false;
    m_breakDepth = 0;
    // Run flags from a previous run, including Cancelled, are cleared here.
    Cancelled = FinalPage = PageStartMark = ColumnMark = DetailBreak = false;
    const TRpUnit savedUnits = m_units;
    bool unitsSwitched = false, prepared = false, docBegun = false;
    // Whatever happens, the report is idle again and usable for the next run.
    auto finish = qScopeGuard([&] {
        if (unitsSwitched)
            SetUnits(savedUnits);
        if (prepared) {
            printablesOnReport([](TRpPrintable *p) { p->Unprepare(); });
            m_controller->UnprepareRun();
            m_functions.Unprepare();
            TRpEvEnvironment::Global().Unprepare();
        }
        if (docBegun && RpPrinter && RpPrinter->GetStatus() == TRpPrinter::rpsBusy)
            RpPrinter->AbortDoc();
        KeepChildren(false);
        m_functions.SetDataSets(nullptr);
        m_runDataSets.clear();
        m_backImage = nullptr;
        PosY = -1;
        Available = true;
    });

    bool printReport = true;
    if (OnBeforePrint)
        OnBeforePrint(this, printReport);
    // A veto is a finished run, not a failure, so the caller sees true with no pages.
    if (!printReport)
        return true;
    KeepChildren(true);

    SetUnits(rpUnitNative);
    unitsSwitched = true;

    // The printer takes the report's settings and the page's paper, so that the run and
    // every destination break pages on one paper length.
    TPrinterSettings &settings = RpPrinter->Settings();
    settings.Assign(PrinterSettings);
    settings.Orientation = m_page->Orientation();
    const TRpPaperSize paper = m_page->PaperSize();
    // Sizes of 0 or below are treated as custom. The width and length below then describe the
    // paper.
    settings.PaperSize = (paper > 0 && paper != rpPaperCustom) ? paper : rpPaperCustom;
    const bool landscape = settings.Orientation == rpOrientationLandscape;
    const int pageWidth = m_page->NativeValue(TRpPage::WidthIndex);
    const int pageLength = m_page->NativeValue(TRpPage::LengthIndex);
    // Landscape swaps them. Example: page 21000 by 29700 gives PaperWidth 29700 and PaperLength
    // 21000.
    settings.PaperWidth = landscape ? pageLength : pageWidth;
    settings.PaperLength = landscape ? pageWidth : pageLength;
    if (OnApplyPrinterSettings)
        OnApplyPrinterSettings(this);
    RpPrinter->SetTitle(ReportTitle);
    RpPrinter->SetCompression(Options & rpoCompression);
    RpPrinter->SetPageRange(PrinterSettings.FirstPage, PrinterSettings.LastPage);
    RpPrinter->BeginDoc();
    docBegun = true;
    PosY = -1;
    PageNumber = 0;
    // Makes the first band's NewColumn wrap to column 1 and open page 1.
    Column = m_page->Columns();

    // Reserve for every enabled page footer plus its whole child chain. Example: a footer of 1000
    // with a child of 500 reserves 1500.
    FooterReserve = 0;
    for (TRpCustomBand *band : AllBands())
        if (band->BandType() == rbPageFooter && band->Enabled()) {
            FooterReserve += band->NativeHeight();
            for (TRpCustomBand *c = band->ChildBand(); c; c = c->ChildBand())
                FooterReserve += c->NativeHeight();
        }
    PosX = m_page->NativeValue(TRpPage::LeftMarginIndex);

    m_backImage = nullptr;
    if (!BackImageControl.isEmpty())
        printablesOnReport([this](TRpPrintable *p) {
            // The first printable with that name, in printablesOnReport order, wins.
            if (!m_backImage && p->objectName() == BackImageControl)
                m_backImage = p;
        });
    const QList<TRpCustomBand *> bands = AllBands();
    BandList(); // sets the report controller's title, detail and summary bands
    m_controller->Report = this;
    m_controller->PrintIfEmpty = PrintIfEmpty;
    m_controller->BuildTree(bands);
    // The controllers' datasets are appended in tree order, each once.
    m_runDataSets = DataSets;
    forEachController(m_controller, [this](TRpController *c) {
        if (c->DataSet && !m_runDataSets.contains(c->DataSet))
            m_runDataSets.append(c->DataSet);
    });
    // Set before any Prepare call, so a throw in any of them still triggers the unprepare steps in
    // the guard.
    prepared = true;
    TRpEvEnvironment::Global().Prepare();
    m_functions.SetDataSets(&m_runDataSets);
    m_functions.Prepare();
    if (TRpEvElement *e = m_functions.GetFunctionElement(QStringLiteral("REPORTTITLE")))
        TRpEvEnvironment::SetStringConstant(e, ReportTitle);
    m_controller->PrepareRun(&m_runDataSets);
    printablesOnReport([this](TRpPrintable *p) { p->Prepare(RpPrinter); });

    m_controller->Execute();
    if (RpPrinter->Cancelled())
        Cancelled = true; // the preview closed while the run was going

    PosX = m_page->NativeValue(TRpPage::LeftMarginIndex);
    // The final EndPage prints the last footer only with rpoLastPageFooter.
    FinalPage = true;
    if (!Cancelled)
        EndPage();
    if (Cancelled || RpPrinter->Cancelled()) {
        // A cancelled run is no result: the caller learns it (Cancelled stays set until
        // the next run) and shows no error for it.
        Cancelled = true;
        RpPrinter->AbortDoc();
        return false;
    }
    RpPrinter->EndDoc();
    return true;
}

bool TCustomRpReport::refuseWhileRunning()
{
    m_lastError = QStringLiteral("Trwa tworzenie raportu");
    return false;
}

// CreateReport's guard has already made the report idle by the time an exception reaches here.
bool TCustomRpReport::runGuarded()
{
    m_lastError.clear();
    try {
        return CreateReport();
    } catch (const std::bad_alloc &) {
        // Its own text ("std::bad_alloc") tells the user nothing.
        m_lastError = QStringLiteral("Brak pamięci do utworzenia raportu");
    } catch (const std::exception &e) {
        m_lastError = QString::fromUtf8(e.what());
    } catch (...) {
        m_lastError = QStringLiteral("Błąd w trakcie tworzenia raportu");
    }
    return false;
}

TRpPrinter *TCustomRpReport::newPagePrinter()
{
    // Its destination can be changed after creation, as CountPages does.
    auto *printer = new TRpPrinter(this, &PrinterSettings);
    printer->SetDestination(TRpPrinter::rpdPageStore);
    printer->SetTitle(ReportTitle);
    printer->OnPreview = OnPreview;
    // The preview asks for a print of a report that is not stored: run it to the printer.
    connect(printer, &TRpPrinter::printAgainRequested, this, [this] { Print(); },
            Qt::QueuedConnection);
    // The preview closed: a run stops; an idle report lets the printer go.
    connect(printer, &TRpPrinter::previewClosed, this, [this](TRpPrinter *closed) {
        // A running report is only cancelled. The printer stays, because CreateReport still uses
        // it.
        if (!Available) {
            Cancel();
            return;
        }
        if (RpPrinter == closed)
            RpPrinter = nullptr;
        closed->deleteLater();
    });
    return printer;
}

bool TCustomRpReport::Prepare()
{
    if (!Available)
        return refuseWhileRunning();
    // Replaces RpPrinter. Any earlier printer is left to whoever holds it.
    RpPrinter = newPagePrinter();
    return runGuarded();
}

bool TCustomRpReport::CountPages()
{
    if (!Available)
        return refuseWhileRunning();
    RpPrinter = newPagePrinter();
    RpPrinter->SetDestination(TRpPrinter::rpdCount);
    return runGuarded();
}

bool TCustomRpReport::Print()
{
    if (!Available)
        return refuseWhileRunning();
    // Owned here and freed on return. RpPrinter points to it only during the run, then the guard
    // restores the earlier pointer.
    auto printer = std::make_unique<TRpPrinter>(this, &PrinterSettings);
    if (!printer->PrintersExist()) {
        m_lastError = QStringLiteral("Nie zainstalowano żadnej drukarki");
        return false;
    }
    printer->SetDestination(TRpPrinter::rpdPrinter);
    // A negative index keeps the printer object's own choice.
    if (PrinterSettings.PrinterIndex >= 0)
        printer->SetPrinterIndex(PrinterSettings.PrinterIndex);
    TRpPrinter *previous = RpPrinter;
    RpPrinter = printer.get();
    const auto restore = qScopeGuard([&] { RpPrinter = previous; });
    // The progress window lives as long as this print; its Cancel cancels the printer.
    const std::unique_ptr<QObject> progress = openPrintProgress(printer.get());
    const bool ok = runGuarded();
    // Failed or cancelled prints skip OnAfterPrint.
    if (ok && OnAfterPrint)
        OnAfterPrint(this);
    return ok;
}

bool TCustomRpReport::PreviewModal()
{
    if (!Available)
        return refuseWhileRunning();
    const QPointer<TCustomRpReport> self(this);
    // Pending events, such as a queued close of an earlier preview, run first. They may delete the
    // report or start a run, hence the two checks after.
    QCoreApplication::processEvents();
    if (!self)
        return false;
    if (!Available)
        return refuseWhileRunning();
    TRpPrinter *printer = newPagePrinter();
    const QPointer<TRpPrinter> guardedPrinter(printer);
    RpPrinter = printer;
    // The preview is shown before the run, so pages can appear as they are made.
    printer->SetPreviewShown(true);
    printer->Preview();
    const bool ok = runGuarded();
    if (!self)
        return false;
    // On failure or cancel the printer is dropped, unless a handler has already deleted it.
    if (!ok || Cancelled) {
        if (RpPrinter == printer)
            RpPrinter = nullptr;
        if (guardedPrinter) {
            guardedPrinter->SetPreviewShown(false);
            guardedPrinter->deleteLater();
        }
        return ok;
    }
    // The preview keeps the pages until it closes, the report or its printer goes, or the
    // program quits (which ends every event loop).
    if (guardedPrinter && guardedPrinter->PreviewShown()
        && (OnPreview || guardedPrinter->PreviewForm())) {
        QEventLoop loop;
        connect(printer, &TRpPrinter::previewClosed, &loop, &QEventLoop::quit);
        connect(printer, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!self)
        return false;
    if (OnAfterPreview)
        OnAfterPreview(this);
    return true;
}

bool TCustomRpReport::SearchInPage(const QString &text, const TRpMetafile &page, bool matchCase)
{
    // The page keeps whole Unicode texts; a second search never runs inside the first, as
    // nothing here processes events.
    return page.ContainsText(text, matchCase);
}
