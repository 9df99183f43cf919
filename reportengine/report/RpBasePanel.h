#pragma once
// Base of the report and of its bands: a surface with a frame, a colour, a zoom and the
// printables placed on it.

#include "reportengine/report/RpFrame.h"

#include <QColor>
#include <QList>
#include <QObject>

class TRpPrintable;
class TRpPrinter;
class TCustomRpReport;

class TRpBasePanel : public QObject {
    Q_OBJECT
public:
    explicit TRpBasePanel(QObject *owner = nullptr);

    TRpFrame *Frame() const { return m_frame; }
    QColor Color = Qt::white;
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    // Font size the Characters unit counts with.
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size) { m_fontSize = size; }

    int Zoom() const { return m_zoom; }
    // Stores a non-zero zoom and hands it to every printable and panel on this one.
    virtual void SetZoom(int zoom);

    // The report this panel belongs to (the report itself for a report).
    virtual TCustomRpReport *ParentReportPanel() const = 0;
    // The printables placed on this panel, in the order of its controls.
    QList<TRpPrintable *> Printables() const;
    // While on (a run, which asks for them on every band it prints) the printables are found
    // once and kept until a child comes or goes.
    void KeepPrintables(bool on);
    // Panels placed on this one (the report's bands).
    virtual QList<TRpBasePanel *> SubPanels() const { return {}; }

    // Prepare / Unprepare on every printable of this panel and of its sub-panels.
    void PrepareComponents(TRpPrinter *printer);
    void UnprepareComponents();

protected:
    // A zoom change for the panel's own size object.
    virtual void ZoomChanged() {}
    // A child came or went: what is kept of the children is found again when next asked for.
    void childEvent(QChildEvent *event) override;

private:
    TRpFrame *m_frame;
    bool m_enabled = true;
    double m_fontSize = 12;
    int m_zoom = 100;
    bool m_keepPrintables = false;
    mutable QList<TRpPrintable *> m_printables;
    mutable bool m_printablesKnown = false;
};
