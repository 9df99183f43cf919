#pragma once
// Bands: horizontal strips of a report page that hold printables and print whole. Groups
// print their band when their expression changes; sub-details walk a dataset of their own.

#include "reportengine/report/RpBasePanel.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/report/RpUnits.h"

#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class TRpController;
class TRpChildBand;

enum TRpBandType {
    rbTitle = 0, rbPageHeader = 1, rbDetail = 2, rbPageFooter = 3, rbSummary = 4,
    rbGroupHeader = 5, rbGroupFooter = 6, rbSubDetail = 7, rbColumnHeader = 8, rbOverlay = 9,
    rbChild = 10
};

class TRpCustomBand : public TRpBasePanel {
    Q_OBJECT
public:
    // Placed on report (a band given as owner places it on that band's report).
    TRpCustomBand(TRpBasePanel *owner, TRpBandType type);
    ~TRpCustomBand() override;

    TRpBandSize *Size() const { return m_size; }
    TRpBandType BandType() const { return m_bandType; }
    TCustomRpReport *ParentReportPanel() const override { return m_report; }
    TCustomRpReport *Report() const { return m_report; }

    bool ForceNewColumn = false;
    bool ForceNewPage = false;
    bool TransparentBand = false;
    bool KeepOnOnePage = false;
    bool PreCalculateBandHeight = false;
    bool AlignToBottom = false;

    TRpCustomBand *LinkBand() const { return m_linkBand; }
    // Raises ERpError "Circular linking not allowed" when the chain would lead back here.
    void SetLinkBand(TRpCustomBand *band);

    // The child band: the report's first child band whose parent band is this one.
    TRpChildBand *ChildBand() const;
    bool HasChild() const { return ChildBand() != nullptr; }
    // True creates a child band on the report; false frees it and hands its own child to
    // this band.
    void SetHasChild(bool on);

    // Height in native units.
    int NativeHeight() const { return m_size->NativeValue(TRpBandSize::HeightIndex); }
    int NativeWidth() const { return m_size->NativeValue(TRpBandSize::WidthIndex); }
    // Left edge on the page in native units (the left margin after a refit).
    int NativeLeft() const { return m_left; }
    void SetNativeLeft(int left) { m_left = left; }

    // Height for the page-fit test: the band's height (with a link, the height its content
    // needs) plus the linked chain's design heights, rounded.
    int FitHeight() const;
    // The height the band needs for its content: the lowest bottom a stretching printable
    // needs plus the space that lay below it in the design, or the band's height.
    int StretchMeasure() const;

    // Run state.
    double Expansion = 0;      // native units
    QRect PrintRect;           // printer pixels on the current page
    TRpController *Controller = nullptr;
    // True when Round(height + expansion + amount) fits the report's available space.
    bool CanExpand(double amount) const;
    // Grows the band by amount (on a printable's first request a larger expansion stays);
    // false when it cannot. rect receives the band's rectangle.
    bool ExpandBand(double amount, bool firstRequest, QRect *rect = nullptr);

    // Prints the band at the report's position and advances it; the report's band
    // printing calls this (it handles AlignToBottom first).
    void Print();

    std::function<void(TRpCustomBand *sender, bool &printBand)> OnBeforePrint;
    std::function<void(TRpCustomBand *sender, bool bandPrinted)> OnAfterPrint;

    QList<TRpBasePanel *> SubPanels() const override { return {}; }

protected:
    // Changes the type and tells the report to rebuild its band list.
    void SetBandTypeValue(TRpBandType type);
    void ZoomChanged() override { m_size->SetZoom(Zoom()); }

private:
    friend class TRpSubDetail;
    void fitToPage();
    // One pass over the printables; true when all are finished.
    bool printPass(bool firstPass);
    // True when page records from recordsBefore on hold text or an image.
    bool placedOutput(size_t recordsBefore) const;
    TRpBandSize *m_size;
    TRpBandType m_bandType;
    QPointer<TCustomRpReport> m_report;
    QPointer<TRpCustomBand> m_linkBand;
    int m_left = 0;
};

class TRpBand : public TRpCustomBand {
    Q_OBJECT
public:
    explicit TRpBand(TRpBasePanel *owner, TRpBandType type = rbDetail)
        : TRpCustomBand(owner, type) {}
    void SetBandType(TRpBandType type) { SetBandTypeValue(type); }
};

class TRpChildBand : public TRpCustomBand {
    Q_OBJECT
public:
    explicit TRpChildBand(TRpBasePanel *owner) : TRpCustomBand(owner, rbChild) {}
    TRpCustomBand *ParentBand() const { return m_parentBand; }
    // Raises ERpError "Circular linking not allowed" when the chain of parents would lead
    // back here.
    void SetParentBand(TRpCustomBand *band);
    // A page footer's child prints as a page footer for one print.
    void SetPrintType(TRpBandType type) { SetBandTypeValue(type); }

private:
    QPointer<TRpCustomBand> m_parentBand;
};

// Whether a group's expression changed between two values: another kind, or another
// value of the same kind (strings exactly); two errors count as equal.
bool RpGroupValueChanged(const TRpEvResult &stored, const TRpEvResult &current);

class TRpGroup : public TRpCustomBand {
    Q_OBJECT
public:
    explicit TRpGroup(TRpBasePanel *owner);

    QString Expression;
    bool ReprintOnNewPage = false;
    TRpCustomBand *FooterBand() const { return m_footerBand; }
    void SetFooterBand(TRpCustomBand *band) { m_footerBand = band; }
    // The report or a controller band; another object is ignored.
    QObject *Master() const { return m_master; }
    void SetMaster(QObject *master);

    // Run state.
    TRpEvaluator &Evaluator() { return m_evaluator; }
    bool HasValue = false;
    bool Changed = false;
    bool Open = false;
    int HeaderPage = 0;
    TRpEvResult Value;

    // Run: after the evaluator is prepared, an expression that is one plain field is
    // compared by the field's value, without the evaluator (undone by Unprepare).
    void PrepareRun();
    void UnprepareRun() { m_field = nullptr; }
    // Evaluates the expression: true (and the value stored) when it differs from the
    // stored value or none is stored yet.
    bool CheckChanged();
    // Stores the current value, changed or not.
    void TakeValue();
    // True when the header should print again on page pageNumber (remembered then).
    bool CheckReprint(int pageNumber);

private:
    TRpEvaluator m_evaluator;
    // The plain field of the run (null for another expression) and its stored value.
    brym::RpDataSet *m_field = nullptr;
    int m_fieldIndex = -1;
    QVariant m_fieldValue;
    QPointer<TRpCustomBand> m_footerBand;
    QPointer<QObject> m_master;
};

class TRpControllerBand : public TRpCustomBand {
    Q_OBJECT
public:
    TRpControllerBand(TRpBasePanel *owner, TRpBandType type);

    TRpController *OwnController() const { return m_controller; }
    // The report or another controller band (default: the report). A master that would
    // close a cycle of controller bands raises ERpError "Circular linking not allowed";
    // another kind of object is ignored.
    QObject *Master() const { return m_master; }
    void SetMaster(QObject *master);

private:
    TRpController *m_controller;
    QPointer<QObject> m_master;
};

class TRpSubDetail;

// Header and footer switches of a sub-detail.
class TRpSubDetailGroupBands {
public:
    explicit TRpSubDetailGroupBands(TRpSubDetail *owner) : m_owner(owner) {}
    bool HasHeader() const;
    void SetHasHeader(bool on);
    bool HasFooter() const;
    void SetHasFooter(bool on);

private:
    TRpSubDetail *m_owner;
};

class TRpSubDetail : public TRpControllerBand {
    Q_OBJECT
public:
    explicit TRpSubDetail(TRpBasePanel *owner);

    brym::RpDataSet *DataSet() const;
    void SetDataSet(brym::RpDataSet *dataSet);
    bool PrintIfEmpty() const;
    void SetPrintIfEmpty(bool on);
    bool PrintBefore() const;
    void SetPrintBefore(bool on);
    std::function<void(QObject *sender, bool &moreData)> &OnNeedData();
    TRpCustomBand *HeaderBand() const;
    // Makes band the header (its type becomes rbGroupHeader).
    void SetHeaderBand(TRpCustomBand *band);
    TRpCustomBand *FooterBand() const;
    // Makes band the footer (its type becomes rbGroupFooter).
    void SetFooterBand(TRpCustomBand *band);
    TRpSubDetailGroupBands &Bands() { return m_bands; }

private:
    TRpSubDetailGroupBands m_bands{this};
};
