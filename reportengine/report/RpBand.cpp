/*
 * Implements the layout bands of a report and how they link to each other. Bands are parented to
 * the report, and every change to type, child, master or header and footer calls the report's
 * BandsChanged. A link band, child bands and controller masters form chains, and each setter walks
 * its chain to refuse a cycle with ERpError. Groups decide whether their break value changed,
 * comparing a single dataset field directly when that is possible and otherwise comparing the
 * evaluator's results. Sub-detail bands keep their data set, flags and header and footer in their
 * own TRpController and forward to it.
 */
#include "reportengine/report/RpBand.h"

#include "reportengine/report/RpController.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpMessages.h"
#include "reportengine/report/RpPrintable.h"
#include "reportengine/report/RpReport.h"

#include <QSet>
#include <cmath>

namespace {

// Every chain setter throws this same error, so a refused link is reported the same way whatever
// the chain.
[[noreturn]] void refuseCircularLink()
{
    throw ERpError(brym::RpText(brym::SRpCircularLink));
}

// A band without an owner gets no report, and every report-dependent step in this file then does
// nothing.
TCustomRpReport *reportOf(TRpBasePanel *owner)
{
    return owner ? owner->ParentReportPanel() : nullptr;
}

// A band is created 40 screen pixels high.
constexpr int kNewBandPixels = 40;

} // namespace

// The band is parented to the owner's report, not to the owner itself. Its size takes the report's
// units, or the default units when there is no report.
TRpCustomBand::TRpCustomBand(TRpBasePanel *owner, TRpBandType type)
    : TRpBasePanel(reportOf(owner)),
      m_size(new TRpBandSize(this, reportOf(owner) ? reportOf(owner)->Units() : RpDefaultUnits())),
      m_bandType(type), m_report(reportOf(owner))
{
    // The new height is set between SaveUnits and RestoreUnits.
    m_size->SaveUnits();
    m_size->SetHeight(kNewBandPixels);
    m_size->RestoreUnits();
    if (m_report) {
        SetZoom(m_report->Zoom());
        // The report is told only after the zoom is set, so it sees the band in its final state.
        m_report->BandsChanged();
    }
}

TRpCustomBand::~TRpCustomBand()
{
    // Leave the report first, so that its band list no longer sees this band.
    setParent(nullptr);
    if (m_report)
        m_report->BandsChanged();
}

// Unlike the band's creation, this only retypes the band; header and footer setters use it to mark
// their band.
void TRpCustomBand::SetBandTypeValue(TRpBandType type)
{
    m_bandType = type;
    if (m_report)
        m_report->BandsChanged();
}

void TRpCustomBand::SetLinkBand(TRpCustomBand *band)
{
    // Walks from the new link along its links; reaching this band throws, leaving the old link.
    // For example, with A linked to B, linking B to A finds A and then B, so it throws. Null
    // clears the link.
    for (TRpCustomBand *b = band; b; b = b->LinkBand())
        if (b == this)
            refuseCircularLink();
    m_linkBand = band;
}

TRpChildBand *TRpCustomBand::ChildBand() const
{
    return m_report ? m_report->ChildBandOf(this) : nullptr;
}

// Nothing happens when the state already matches or there is no report. Removing a child hands its
// own child to this band before deleting it, so A, C1, C2 becomes A, C2.
void TRpCustomBand::SetHasChild(bool on)
{
    TRpChildBand *child = ChildBand();
    if (on == (child != nullptr) || !m_report)
        return;
    if (on) {
        auto *band = new TRpChildBand(m_report);
        band->setObjectName(m_report->UniqueName(QStringLiteral("RpChildBand")));
        band->SetParentBand(this);
        return;
    }
    if (TRpChildBand *grandChild = child->ChildBand())
        grandChild->SetParentBand(this);
    delete child;
}

int TRpCustomBand::FitHeight() const
{
    // A band kept with the next counts the room its text takes (a heading of several
    // lines), or it would print and leave what it is linked to for the next page. A band
    // without a link may still split over pages as before.
    if (!LinkBand())
        return NativeHeight();
    // The seen set ends the walk at the first band already counted, even when the links loop. For
    // example, stretch 300 and a linked band of 200 give 500.
    double h = StretchMeasure();
    QSet<const TRpCustomBand *> seen{this};
    for (TRpCustomBand *b = LinkBand(); b && !seen.contains(b); b = b->LinkBand()) {
        seen.insert(b);
        h += b->NativeHeight();
    }
    return int(std::lround(h));
}

// Finds the lowest bottom among the enabled printables that report a stretch height, then adds the
// gap that the printable which set it had below itself. For example, in a band of 100, a printable
// at top 20 and height 30 (gap 50) that needs 120 gives 140 + 50 = 190. With none, the band's
// height is returned.
int TRpCustomBand::StretchMeasure() const
{
    const int height = NativeHeight();
    int largest = height;
    int below = 0;
    for (TRpPrintable *p : Printables()) {
        if (!p->Enabled)
            continue;
        const std::optional<int> needed = p->StretchHeight();
        if (!needed)
            continue;
        const TRpPrintableSize *s = p->Size();
        const int top = s->NativeValue(TRpPrintableSize::TopIndex);
        if (top + *needed > largest) {
            largest = top + *needed;
            below = height - top - s->NativeValue(TRpPrintableSize::HeightIndex);
        }
    }
    return largest + below;
}

bool TRpCustomBand::CanExpand(double amount) const
{
    // Without a report there is no space to grow into.
    if (!m_report)
        return false;
    return std::lround(NativeHeight() + Expansion + amount) <= m_report->AvailableSpace();
}

bool TRpCustomBand::ExpandBand(double amount, bool firstRequest, QRect *rect)
{
    if (!CanExpand(amount))
        return false;
    // On a first request, an expansion already larger than the amount is kept as it is. For
    // example, Expansion 50 with a first request of 30 stays 50, but a later request of 30 makes
    // it 80.
    if (!(firstRequest && Expansion > amount))
        Expansion += amount;
    if (rect)
        *rect = PrintRect;
    return true;
}

void TRpChildBand::SetParentBand(TRpCustomBand *band)
{
    // Walks up through child bands only; a parent that is not a child band ends the walk. Finding
    // this band throws before anything changes.
    for (TRpCustomBand *b = band; b;) {
        if (b == this)
            refuseCircularLink();
        auto *child = qobject_cast<TRpChildBand *>(b);
        b = child ? child->ParentBand() : nullptr;
    }
    m_parentBand = band;
    if (Report())
        Report()->BandsChanged();
}

bool RpGroupValueChanged(const TRpEvResult &stored, const TRpEvResult &current)
{
    // Values of different kinds always count as changed, and error results never do.
    if (stored.kind != current.kind)
        return true;
    switch (current.kind) {
    case rpvInteger: return stored.intValue != current.intValue;
    case rpvFloat: return stored.floatValue != current.floatValue;
    case rpvString:
        // Only the first kMaxText characters count, so two texts that differ only after them are
        // equal.
        return stored.text.left(TRpEvResult::kMaxText) != current.text.left(TRpEvResult::kMaxText);
    case rpvBool: return stored.boolValue != current.boolValue;
    case rpvError: return false;
    }
    return false;
}

// The master starts as the band's report.
TRpGroup::TRpGroup(TRpBasePanel *owner)
    : TRpCustomBand(owner, rbGroupHeader), m_master(Report())
{
}

void TRpGroup::SetMaster(QObject *master)
{
    // Anything other than null, a report or a controller band is ignored without an error.
    if (master && !qobject_cast<TCustomRpReport *>(master)
        && !qobject_cast<TRpControllerBand *>(master))
        return;
    m_master = master;
    if (Report())
        Report()->BandsChanged();
}

namespace {

// Whether a field's value changed as RpGroupValueChanged sees the evaluator's results of
// it; kinds that the evaluator reads as something else than their value are not compared
// here.
std::optional<bool> fieldValueChanged(brym::RpFieldKind kind, const QVariant &stored,
                                      const QVariant &current)
{
    // Texts held as texts are compared where they lie, without copies.
    const auto text = [](const QVariant &v) {
        // Gives a pointer into the variant when it holds a QString, so the comparison can avoid
        // converting it.
        return v.metaType().id() == QMetaType::QString ? static_cast<const QString *>(v.constData())
                                                       : nullptr;
    };
    switch (kind) {
    case brym::RpFieldKind::String:
        if (const QString *a = text(stored), *b = text(current); a && b)
            return QStringView(*a).left(TRpEvResult::kMaxText)
                   != QStringView(*b).left(TRpEvResult::kMaxText);
        return QStringView(stored.toString()).left(TRpEvResult::kMaxText)
               != QStringView(current.toString()).left(TRpEvResult::kMaxText);
    case brym::RpFieldKind::Integer: return stored.toInt() != current.toInt();
    case brym::RpFieldKind::Float: return stored.toDouble() != current.toDouble();
    case brym::RpFieldKind::Boolean: return stored.toBool() != current.toBool();
    // Returning no answer tells the caller to compare through the evaluator.
    default: return std::nullopt;
    }
}

} // namespace

// The direct field path is used only when the prepared expression is exactly one data field
// element with a data set. Calling fieldValueChanged with empty values only checks whether the
// field's kind can be compared; the result itself is ignored. In every other case m_field stays
// null.
void TRpGroup::PrepareRun()
{
    m_field = nullptr;
    const TRpFiFo *queue = m_evaluator.Prepared() ? m_evaluator.Queue() : nullptr;
    if (!queue || queue->Elements().size() != 1)
        return;
    const auto *field = dynamic_cast<const TRpEvElementDataField *>(queue->Elements().front().get());
    if (!field || !field->DataSet()
        || !fieldValueChanged(field->DataSet()->fieldKind(field->Index()), {}, {}))
        return;
    m_field = field->DataSet();
    m_fieldIndex = field->Index();
}

void TRpGroup::TakeValue()
{
    // Keeping the raw field value lets CheckChanged compare the next record without evaluating.
    if (m_field)
        m_fieldValue = m_field->fieldValue(m_fieldIndex);
    Value = m_evaluator.Value();
    HasValue = true;
}

// On the direct path, an unchanged field after a first value returns false without evaluating. A
// changed field, or the first record, takes the evaluator's value and reports a change. A kind
// that cannot be compared falls through to the evaluator comparison. The first record always
// counts as a change.
bool TRpGroup::CheckChanged()
{
    if (m_field) {
        QVariant current = m_field->fieldValue(m_fieldIndex);
        const std::optional<bool> changed =
            fieldValueChanged(m_field->fieldKind(m_fieldIndex), m_fieldValue, current);
        if (changed && HasValue && !*changed)
            return false;
        m_fieldValue = std::move(current);
        if (changed) {
            Value = m_evaluator.Value();
            HasValue = true;
            return true;
        }
    }
    const TRpEvResult current = m_evaluator.Value();
    if (HasValue && !RpGroupValueChanged(Value, current))
        return false;
    Value = current;
    HasValue = true;
    return true;
}

bool TRpGroup::CheckReprint(int pageNumber)
{
    // For example, a second call for page 3 returns false, while the first call for page 4 returns
    // true.
    if (!ReprintOnNewPage || !Open || pageNumber == HeaderPage)
        return false;
    HeaderPage = pageNumber;
    return true;
}

// The controller is a child of this band, and this band is its detail band.
TRpControllerBand::TRpControllerBand(TRpBasePanel *owner, TRpBandType type)
    : TRpCustomBand(owner, type), m_controller(new TRpController(this)), m_master(Report())
{
    m_controller->Report = Report();
    m_controller->DetailBand = this;
}

void TRpControllerBand::SetMaster(QObject *master)
{
    if (master && !qobject_cast<TCustomRpReport *>(master)
        && !qobject_cast<TRpControllerBand *>(master))
        return;
    // Walks the masters through controller bands; finding this band throws before the master
    // changes.
    for (auto *b = qobject_cast<TRpControllerBand *>(master); b;
         b = qobject_cast<TRpControllerBand *>(b->Master()))
        if (b == this)
            refuseCircularLink();
    m_master = master;
    if (Report())
        Report()->BandsChanged();
}

TRpSubDetail::TRpSubDetail(TRpBasePanel *owner) : TRpControllerBand(owner, rbSubDetail) {}

// These accessors keep their values in the band's own controller, not in the band.
brym::RpDataSet *TRpSubDetail::DataSet() const { return OwnController()->DataSet; }
void TRpSubDetail::SetDataSet(brym::RpDataSet *dataSet) { OwnController()->DataSet = dataSet; }
bool TRpSubDetail::PrintIfEmpty() const { return OwnController()->PrintIfEmpty; }
void TRpSubDetail::SetPrintIfEmpty(bool on) { OwnController()->PrintIfEmpty = on; }
bool TRpSubDetail::PrintBefore() const { return OwnController()->PrintBefore; }

void TRpSubDetail::SetPrintBefore(bool on)
{
    OwnController()->PrintBefore = on;
    if (Report())
        Report()->BandsChanged();
}

std::function<void(QObject *, bool &)> &TRpSubDetail::OnNeedData()
{
    return OwnController()->OnNeedData;
}

TRpCustomBand *TRpSubDetail::HeaderBand() const { return OwnController()->HeaderBand; }

// The band is retyped as a group header. Null clears the header, and the previous band is not
// deleted here.
void TRpSubDetail::SetHeaderBand(TRpCustomBand *band)
{
    OwnController()->HeaderBand = band;
    if (band)
        band->SetBandTypeValue(rbGroupHeader);
    if (Report())
        Report()->BandsChanged();
}

TRpCustomBand *TRpSubDetail::FooterBand() const { return OwnController()->FooterBand; }

// The band is retyped as a group footer. Null clears the footer, and the previous band is not
// deleted here.
void TRpSubDetail::SetFooterBand(TRpCustomBand *band)
{
    OwnController()->FooterBand = band;
    if (band)
        band->SetBandTypeValue(rbGroupFooter);
    if (Report())
        Report()->BandsChanged();
}

bool TRpSubDetailGroupBands::HasHeader() const { return m_owner->HeaderBand() != nullptr; }

// Needs a report both ways. Adding a header creates it through the report; removing one deletes
// the current header band.
void TRpSubDetailGroupBands::SetHasHeader(bool on)
{
    if (on == HasHeader() || !m_owner->Report())
        return;
    if (on)
        m_owner->SetHeaderBand(m_owner->Report()->CreateBand(rbGroupHeader));
    else
        delete m_owner->HeaderBand();
}

bool TRpSubDetailGroupBands::HasFooter() const { return m_owner->FooterBand() != nullptr; }

// Like SetHasHeader, with the footer band and the group footer type.
void TRpSubDetailGroupBands::SetHasFooter(bool on)
{
    if (on == HasFooter() || !m_owner->Report())
        return;
    if (on)
        m_owner->SetFooterBand(m_owner->Report()->CreateBand(rbGroupFooter));
    else
        delete m_owner->FooterBand();
}
