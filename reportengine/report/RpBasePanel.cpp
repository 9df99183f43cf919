/*
 * Implements the panel base: the printables found as direct children, kept between calls only
 * while KeepPrintables is on and found again after a child comes or goes, and the zoom, Prepare
 * and Unprepare passed to each printable and then down through sub-panels.
 */
#include "reportengine/report/RpBasePanel.h"

#include "reportengine/report/RpPrintable.h"

#include <QChildEvent>

TRpBasePanel::TRpBasePanel(QObject *owner) : QObject(owner), m_frame(new TRpFrame(this)) {}

QList<TRpPrintable *> TRpBasePanel::Printables() const
{
    if (!m_keepPrintables)
        return findChildren<TRpPrintable *>(Qt::FindDirectChildrenOnly);
    // Found again on the first call after KeepPrintables or a child event clears the flag.
    if (!m_printablesKnown) {
        m_printables = findChildren<TRpPrintable *>(Qt::FindDirectChildrenOnly);
        m_printablesKnown = true;
    }
    return m_printables;
}

void TRpBasePanel::KeepPrintables(bool on)
{
    m_keepPrintables = on;
    m_printablesKnown = false;
    m_printables.clear();
}

void TRpBasePanel::childEvent(QChildEvent *event)
{
    if (event->added() || event->removed())
        m_printablesKnown = false;
    QObject::childEvent(event);
}

void TRpBasePanel::SetZoom(int zoom)
{
    // A zero zoom leaves the stored zoom and every printable untouched.
    if (zoom == 0)
        return;
    m_zoom = zoom;
    ZoomChanged();
    for (TRpPrintable *p : Printables())
        p->Size()->SetZoom(zoom);
    for (TRpBasePanel *panel : SubPanels())
        panel->SetZoom(zoom);
}

void TRpBasePanel::PrepareComponents(TRpPrinter *printer)
{
    for (TRpPrintable *p : Printables())
        p->Prepare(printer);
    for (TRpBasePanel *panel : SubPanels())
        panel->PrepareComponents(printer);
}

void TRpBasePanel::UnprepareComponents()
{
    for (TRpPrintable *p : Printables())
        p->Unprepare();
    for (TRpBasePanel *panel : SubPanels())
        panel->UnprepareComponents();
}
