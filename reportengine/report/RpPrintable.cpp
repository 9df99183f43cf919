/*
 * Gives each printable control its geometry, frame and alignment on the panel it stands on, plus a
 * print path. Prepare caches the printer. Print converts the native rectangle through the
 * printer's position and size conversions and paints the frame. Unprepare drops the printer again.
 * Band alignment rewrites Left from the band's native width whenever the alignment, the parent,
 * the bounds or a realign notification changes.
 */
#include "reportengine/report/RpPrintable.h"

#include "reportengine/report/RpBand.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"

#include <QRect>

// The size starts in the parent report's units, or in the default units when there is no report.
TRpPrintable::TRpPrintable(TRpBasePanel *parent)
    : QObject(parent),
      m_size(new TRpPrintableSize(this, parent && parent->ParentReportPanel()
                                            ? parent->ParentReportPanel()->Units()
                                            : RpDefaultUnits())),
      m_frame(new TRpFrame(this))
{
    // A new control is 10 × 10 screen pixels.
    m_size->SaveUnits();
    m_size->SetWidth(10);
    m_size->SetHeight(10);
    m_size->RestoreUnits();
    if (parent)
        SetParentPanel(parent);
}

void TRpPrintable::SetParentPanel(TRpBasePanel *panel)
{
    if (panel != parent())
        setParent(panel);
    if (!panel)
        return;
    if (TCustomRpReport *report = panel->ParentReportPanel())
        m_size->SetUnits(report->Units());
    m_size->SetZoom(panel->Zoom());
    Realign();
}

QRect TRpPrintable::NativeRect() const
{
    return QRect(m_size->NativeValue(TRpPrintableSize::LeftIndex),
                 m_size->NativeValue(TRpPrintableSize::TopIndex),
                 m_size->NativeValue(TRpPrintableSize::WidthIndex),
                 m_size->NativeValue(TRpPrintableSize::HeightIndex));
}

TRpBasePanel *TRpPrintable::ParentPanel() const
{
    return qobject_cast<TRpBasePanel *>(parent());
}

TCustomRpReport *TRpPrintable::ParentReport() const
{
    TRpBasePanel *panel = ParentPanel();
    return panel ? panel->ParentReportPanel() : nullptr;
}

void TRpPrintable::SetAlignment(TRpAlignment alignment)
{
    m_alignment = alignment;
    Realign();
}

void TRpPrintable::SetAlignToBand(bool on)
{
    m_alignToBand = on;
    Realign();
}

void TRpPrintable::Realign()
{
    auto *band = qobject_cast<TRpCustomBand *>(parent());
    if (!m_alignToBand || !band)
        return;
    const int bandWidth = band->Size()->NativeValue(TRpBandSize::WidthIndex);
    const int width = m_size->NativeValue(TRpPrintableSize::WidthIndex);
    int left = 0;
    // Take a band 1000 wide and a printable 300 wide: right puts Left at 700, center at 350, and
    // left at 0. A printable wider than the band gets a negative Left.
    if (m_alignment == rpAlignRight)
        left = bandWidth - width;
    else if (m_alignment == rpAlignCenter)
        left = (bandWidth - width) / 2;
    m_size->SetNativeValue(TRpPrintableSize::LeftIndex, left);
}

void TRpPrintable::SetPixelBounds(double left, double top, double width, double height)
{
    // Bounds are written between SaveUnits and RestoreUnits, so the size's own units are unchanged
    // afterwards. Realign may then overwrite the new Left.
    m_size->SaveUnits();
    m_size->SetLeft(left);
    m_size->SetTop(top);
    m_size->SetWidth(width);
    m_size->SetHeight(height);
    m_size->RestoreUnits();
    Realign();
}

void TRpPrintable::Prepare(TRpPrinter *printer)
{
    m_printing = true;
    m_printer = printer;
}

void TRpPrintable::Print(int xOffset, int yOffset)
{
    // With no prepared printer, or with no side of the frame drawn, there is nothing to draw here.
    if (!m_printer || !m_frame->AnyFrame())
        return;
    TRpMetafileCanvas *canvas = m_printer->GetCanvas();
    if (!canvas)
        return;
    // The band offsets plus the printable's own native position go through XPos and YPos, and the
    // size through XSize and YSize. This gives the rectangle in the printer's output coordinates.
    const QRect rect(m_printer->XPos(xOffset + m_size->NativeValue(TRpPrintableSize::LeftIndex)),
                     m_printer->YPos(yOffset + m_size->NativeValue(TRpPrintableSize::TopIndex)),
                     m_printer->XSize(m_size->NativeValue(TRpPrintableSize::WidthIndex)),
                     m_printer->YSize(m_size->NativeValue(TRpPrintableSize::HeightIndex)));
    m_frame->Paint(*canvas, rect, m_printer->HorizontalFactor(), m_printer->VerticalFactor());
}

void TRpPrintable::Notify(int operation)
{
    // Only rpNotifyRealign is acted on; other operations are ignored here.
    if (operation == rpNotifyRealign)
        Realign();
}

void TRpPrintable::Unprepare()
{
    m_printing = false;
    m_printer = nullptr;
}
