/*
 * Implements the report panel, which owns the page, the bands and the root controller. It keeps a
 * printing order of the bands, fits band widths to the page columns, and runs print setup and
 * cancellation through replaceable hooks. AllBands and ChildBandOf cache their results while
 * KeepChildren is on. childEvent and BandsChanged clear those caches, and BandsChanged also marks
 * the ordered BandList for a rebuild and refits the bands. TRpReportBands switches a band type on
 * or off by creating or deleting its first band.
 */
#include "reportengine/report/RpReport.h"

#include "reportengine/metafile/MeasuringDevice.h"
#include "reportengine/report/RpController.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/TRpProgressForm.h"

#include <QChildEvent>

#include <algorithm>
#include <cmath>

// Searches the ordered BandList, so the call may trigger a rebuild; returns null when no band has
// the type.
TRpCustomBand *TRpReportBands::first(TRpBandType type) const
{
    for (TRpCustomBand *band : m_report->BandList())
        if (band->BandType() == type)
            return band;
    return nullptr;
}

void TRpReportBands::set(TRpBandType type, bool on)
{
    TRpCustomBand *band = first(type);
    // Nothing happens when the wish already matches: on with a band present, or off with none.
    if (on == (band != nullptr))
        return;
    if (on)
        m_report->CreateBand(type);
    else
        delete band;
}

TCustomRpReport::TCustomRpReport(QObject *owner, TRpUnit units)
    : TRpBasePanel(owner), m_units(units), m_controller(new TRpController(this))
{
    Color = Qt::white;
    Font.family = QStringLiteral("Arial");
    Font.size = 10;
    m_page = new TRpPage(this, units);
    m_controller->Report = this;
    m_functions.AddFunction(QStringLiteral("PAGENUMBER"), QStringLiteral("0"));
    m_functions.AddFunction(QStringLiteral("COLUMNNUMBER"), QStringLiteral("0"));
    m_functions.AddFunction(QStringLiteral("REPORTTITLE"), QStringLiteral("''"));
}

TCustomRpReport::~TCustomRpReport()
{
    // m_destroying stops BandsChanged, BandList and RefitBands from rebuilding or refitting while
    // the bands are deleted one by one.
    m_destroying = true;
    qDeleteAll(AllBands());
}

QList<TRpBasePanel *> TCustomRpReport::SubPanels() const
{
    QList<TRpBasePanel *> panels;
    for (TRpCustomBand *band : AllBands())
        panels.append(band);
    return panels;
}

QList<TRpCustomBand *> TCustomRpReport::AllBands() const
{
    // Without KeepChildren, each call scans the direct children anew. With it, the scan is cached
    // until childEvent or KeepChildren clears it.
    if (!m_keepChildren)
        return findChildren<TRpCustomBand *>(Qt::FindDirectChildrenOnly);
    if (!m_allBandsKnown) {
        m_allBands = findChildren<TRpCustomBand *>(Qt::FindDirectChildrenOnly);
        m_allBandsKnown = true;
    }
    return m_allBands;
}

void TCustomRpReport::KeepChildren(bool on)
{
    m_keepChildren = on;
    // Switching either way drops both caches so the next lookups rescan. The setting is passed on
    // to the report's own printables and to each band's printables.
    m_allBandsKnown = m_childBandsKnown = false;
    m_allBands.clear();
    m_childBands.clear();
    KeepPrintables(on);
    for (TRpCustomBand *band : AllBands())
        band->KeepPrintables(on);
}

TRpChildBand *TCustomRpReport::ChildBandOf(const TRpCustomBand *band) const
{
    // The uncached lookup returns the first child band, in child order, whose ParentBand is band.
    if (!m_keepChildren) {
        for (TRpCustomBand *b : AllBands())
            if (auto *child = qobject_cast<TRpChildBand *>(b); child && child->ParentBand() == band)
                return child;
        return nullptr;
    }
    if (!m_childBandsKnown) {
        m_childBands.clear();
        for (TRpCustomBand *b : AllBands())
            if (auto *child = qobject_cast<TRpChildBand *>(b);
                child && child->ParentBand() && !m_childBands.contains(child->ParentBand()))
                m_childBands.insert(child->ParentBand(), child);
        m_childBandsKnown = true;
    }
    return m_childBands.value(band);
}

void TCustomRpReport::childEvent(QChildEvent *event)
{
    // Any added or removed child may be a band, so both caches are marked stale. The ordered band
    // list is rebuilt only after BandsChanged.
    if (event->added() || event->removed())
        m_allBandsKnown = m_childBandsKnown = false;
    TRpBasePanel::childEvent(event);
}

void TCustomRpReport::SetUnits(TRpUnit units)
{
    m_units = units;
    m_page->SetUnits(units);
    for (TRpPrintable *p : Printables())
        p->Size()->SetUnits(units);
    for (TRpCustomBand *band : AllBands()) {
        band->Size()->SetUnits(units);
        for (TRpPrintable *p : band->Printables())
            p->Size()->SetUnits(units);
    }
}

void TCustomRpReport::SetZoom(int zoom)
{
    // A zoom outside 1..300 is ignored; for example, 0 or 400 leave the zoom unchanged.
    if (zoom < 1 || zoom > 300)
        return;
    TRpBasePanel::SetZoom(zoom);
    m_page->SetZoom(zoom);
}

brym::RpDataSet *TCustomRpReport::DataSet() const { return m_controller->DataSet; }
void TCustomRpReport::SetDataSet(brym::RpDataSet *dataSet) { m_controller->DataSet = dataSet; }

std::function<void(QObject *, bool &)> &TCustomRpReport::OnNeedData()
{
    return m_controller->OnNeedData;
}

QString TCustomRpReport::UniqueName(const QString &base) const
{
    const QList<QObject *> objects = findChildren<QObject *>();
    // Counts up from 1 until no object anywhere below the report has that name, compared without
    // case. For example, with RpBand1 and rpband2 taken, base RpBand yields RpBand3.
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        bool taken = false;
        for (QObject *o : objects)
            if (o->objectName().compare(name, Qt::CaseInsensitive) == 0) {
                taken = true;
                break;
            }
        if (!taken)
            return name;
    }
}

TRpBand *TCustomRpReport::CreateBand(TRpBandType type)
{
    auto *band = new TRpBand(this, type);
    band->setObjectName(UniqueName(QStringLiteral("RpBand")));
    return band;
}

void TCustomRpReport::BandsChanged()
{
    // The child-band cache is cleared even during destruction; the list rebuild and the refit are
    // skipped then.
    m_childBandsKnown = false;
    if (m_destroying)
        return;
    m_bandListDirty = true;
    RefitBands();
}

QList<TRpCustomBand *> TCustomRpReport::BandList()
{
    // Rebuilt lazily. While destroying, the last built list is returned as it is.
    if (m_bandListDirty && !m_destroying)
        rebuildBandList();
    return m_bandList;
}

// The order is: page header, title, column header, then the root controller tree, then the page
// footer. After those comes every band not yet placed. Each band is followed by its chain of child
// bands.
void TCustomRpReport::rebuildBandList()
{
    const QList<TRpCustomBand *> all = AllBands();
    QList<TRpCustomBand *> list;

    // Sub-details and groups are skipped even when their type matches, because their controller
    // places them.
    auto firstOfType = [&](TRpBandType type) -> TRpCustomBand * {
        for (TRpCustomBand *b : all)
            if (b->BandType() == type && !qobject_cast<TRpSubDetail *>(b)
                && !qobject_cast<TRpGroup *>(b))
                return b;
        return nullptr;
    };
    // A band and then its chain of child bands.
    auto add = [&](TRpCustomBand *band) {
        // A band already listed, or one not among the report's bands, stops the chain; this also
        // ends any cycle of child bands.
        while (band && all.contains(band) && !list.contains(band)) {
            list.append(band);
            TRpCustomBand *next = nullptr;
            for (TRpCustomBand *b : all)
                if (auto *child = qobject_cast<TRpChildBand *>(b);
                    child && child->ParentBand() == band && !list.contains(child)) {
                    next = child;
                    break;
                }
            band = next;
        }
    };
    // Held in a std::function so that the lambda can call itself for nested sub-details.
    std::function<void(QObject *, TRpCustomBand *, TRpCustomBand *, TRpCustomBand *)>
        addController = [&](QObject *master, TRpCustomBand *header, TRpCustomBand *detail,
                            TRpCustomBand *footer) {
            QList<TRpGroup *> groups;
            QList<TRpSubDetail *> before, after;
            for (TRpCustomBand *b : all) {
                if (auto *g = qobject_cast<TRpGroup *>(b); g && g->Master() == master)
                    groups.append(g);
                // Sub-details go before or after the detail band by PrintBefore, keeping child
                // order on each side.
                if (auto *s = qobject_cast<TRpSubDetail *>(b); s && s->Master() == master)
                    (s->PrintBefore() ? before : after).append(s);
            }
            auto addSubDetail = [&](TRpSubDetail *s) {
                // The check keeps a sub-detail that is already placed from being walked again.
                if (!list.contains(s))
                    addController(s, s->HeaderBand(), s, s->FooterBand());
            };
            add(header);
            for (TRpGroup *g : groups)
                add(g);
            for (TRpSubDetail *s : before)
                addSubDetail(s);
            add(detail);
            for (TRpSubDetail *s : after)
                addSubDetail(s);
            // Group footers are added in reverse, so the last group's footer comes first and
            // footers nest inside the headers.
            for (auto it = groups.crbegin(); it != groups.crend(); ++it)
                add((*it)->FooterBand());
            add(footer);
        };

    add(firstOfType(rbPageHeader));
    add(firstOfType(rbTitle));
    add(firstOfType(rbColumnHeader));
    // The root controller takes the title as its header, the first detail band as its detail, and
    // the summary as its footer.
    m_controller->HeaderBand = firstOfType(rbTitle);
    m_controller->DetailBand = firstOfType(rbDetail);
    m_controller->FooterBand = firstOfType(rbSummary);
    addController(this, m_controller->HeaderBand, m_controller->DetailBand,
                  m_controller->FooterBand);
    add(firstOfType(rbPageFooter));
    // Anything not reached above, such as sub-details whose master is not walked, is appended in
    // child order.
    for (TRpCustomBand *b : all)
        add(b);

    m_bandList = list;
    m_bandListDirty = false;
}

int TCustomRpReport::ColumnWidth() const
{
    // For example: width 2100, margins 100 each, 2 columns and column space 100 give usable
    // 2100-200-100 = 1800 and a column width of 900. Columns is never below 1, because SetColumns
    // ignores non-positive counts.
    const int columns = m_page->Columns();
    const int usable = m_page->NativeValue(TRpPage::WidthIndex)
                       - m_page->NativeValue(TRpPage::LeftMarginIndex)
                       - m_page->NativeValue(TRpPage::RightMarginIndex)
                       - (columns - 1) * m_page->NativeValue(TRpPage::ColumnSpaceIndex);
    return int(std::lround(double(usable) / columns));
}

void TCustomRpReport::RefitBands()
{
    if (!m_page || m_destroying)
        return;
    // Every band, groups and sub-details included, starts at the left margin and takes one
    // column's width. Its printables then realign to the new width.
    const int left = m_page->NativeValue(TRpPage::LeftMarginIndex);
    const int width = ColumnWidth();
    for (TRpCustomBand *band : AllBands()) {
        band->SetNativeLeft(left);
        band->Size()->SetNativeValue(TRpBandSize::WidthIndex, width);
        for (TRpPrintable *p : band->Printables())
            p->Notify(rpNotifyRealign);
    }
}

double TCustomRpReport::TextHeight(const TRpMetaFont &font) const
{
    // The height of the single letter A serves as the line height of the font.
    return brym::MeasuringDevice::textHeight(font, QStringLiteral("A"));
}

double TCustomRpReport::TextWidth(const TRpMetaFont &font, const QString &text) const
{
    return brym::MeasuringDevice::textWidth(font, text);
}

int TCustomRpReport::AvailableSpace() const
{
    // Returns 0 while Available is set or PosY is -1. Otherwise the result is paper length minus
    // bottom margin, footer reserve and PosY; for example, 2970-100-300-1500 = 1070.
    if (Available || PosY == -1)
        return 0;
    return int(std::llround(PaperLength() - m_page->NativeValue(TRpPage::BottomMarginIndex)
                            - FooterReserve - PosY));
}

int TCustomRpReport::PaperLength() const
{
    // One oriented paper length for the run, whichever way it prints.
    return RpPrinter ? RpPrinter->OrientedPaperLength()
                     : m_page->NativeValue(TRpPage::LengthIndex);
}

namespace {
TRpPrintDialogHook &printDialogHook()
{
    // Function-local statics give one hook for the whole process. The dialog hook starts empty and
    // the progress hook starts at the progress form.
    static TRpPrintDialogHook hook;
    return hook;
}

TRpPrintProgressHook &printProgressHook()
{
    static TRpPrintProgressHook hook = TRpProgressForm::OpenForPrint;
    return hook;
}
} // namespace

void TCustomRpReport::SetPrintDialogHook(TRpPrintDialogHook hook)
{
    printDialogHook() = std::move(hook);
}

void TCustomRpReport::SetPrintProgressHook(TRpPrintProgressHook hook)
{
    printProgressHook() = std::move(hook);
}

std::unique_ptr<QObject> TCustomRpReport::openPrintProgress(TRpPrinter *printer)
{
    // An empty hook yields no progress object.
    return printProgressHook() ? printProgressHook()(this, printer) : nullptr;
}

bool TCustomRpReport::PrinterSetup()
{
    // Without a dialog hook, setup fails and leaves its message in m_lastError.
    if (!printDialogHook()) {
        m_lastError = QStringLiteral("Okno ustawień wydruku jest niedostępne");
        return false;
    }
    TRpPrintDialogChoice choice;
    choice.PrinterIndex = PrinterSettings.PrinterIndex;
    if (RpPrinter && RpPrinter->GetStatus() == TRpPrinter::rpsFinished)
        choice.MaxPage = choice.ToPage = std::max(1, RpPrinter->PageCount());
    choice.Copies = PrinterSettings.Copies;
    choice.Orientation = m_page->Orientation();
    choice.Bin = DialogSettings.Bin;
    choice.Collate = PrinterSettings.Collate;
    choice.Duplex = PrinterSettings.Duplex;
    choice.DuplexEx = PrinterSettings.DuplexEx;
    // When the hook returns false, no setting changes; Tag becomes 1 and the call still returns
    // true.
    if (!printDialogHook()(choice)) {
        Tag = 1;
        return true;
    }
    // Copies below 1 become 1. Without a page range, both page bounds are 0.
    PrinterSettings.Copies = std::max(1, choice.Copies);
    PrinterSettings.PrinterIndex = choice.PrinterIndex;
    PrinterSettings.FirstPage = choice.PageRange ? choice.FromPage : 0;
    PrinterSettings.LastPage = choice.PageRange ? choice.ToPage : 0;
    // The orientation goes through the page, which reapplies the paper size and refits the bands.
    m_page->SetOrientation(choice.Orientation);
    // DialogSettings first copies the printer settings, then takes the dialog-only choices on top.
    DialogSettings = PrinterSettings;
    DialogSettings.Bin = choice.Bin;
    DialogSettings.Collate = choice.Collate;
    DialogSettings.Duplex = choice.Duplex;
    DialogSettings.DuplexEx = choice.DuplexEx;
    DialogSettings.PrintQuality = choice.PrintQuality;
    DialogSettings.Color = choice.Color;
    Tag = 0;
    return true;
}

void TCustomRpReport::Cancel()
{
    // Has no effect while Available is set. Otherwise it sets Cancelled and passes the cancel on
    // to the printer, if there is one.
    if (Available)
        return;
    Cancelled = true;
    if (RpPrinter)
        RpPrinter->Cancel();
}
