/*
 * Implements the rotated-caption control. The angle, anchor, auto-size and caption setters store
 * their value and call recompute, which acts only with auto-size: it moves and resizes the control
 * to the box RpAngledLayout works out for the caption's measured extent. Font and alert changes go
 * through checkTrueType, which asks RpCheckTrueType what to do about a font that cannot be
 * rotated, applies the answer, emits any message and then recomputes. Print lets OnPrint change
 * the caption for that print only, then records it rotated on the printer's canvas.
 */
#include "reportengine/controls/RpAngledLabel.h"

#include "reportengine/metafile/MeasuringDevice.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpShapeGeometry.h"

#include <cmath>

using namespace brym;

TRpAngledLabel::TRpAngledLabel(TRpBasePanel *parent) : TRpPrintable(parent)
{
    Transparent = false;
    // Renamed while its caption is empty or its old name, the control shows its new name.
    connect(this, &QObject::objectNameChanged, this, [this](const QString &name) {
        // The caption is compared with the old name before m_name is updated, so a caption that
        // still equals the old name follows the rename, while a caption set by hand stays.
        if (m_caption.isEmpty() || m_caption == m_name)
            SetCaption(name);
        m_name = name;
    });
    recompute();
}

void TRpAngledLabel::SetAngle(int angle)
{
    // Normalising before the comparison makes 405 and 45 the same angle, so the layout is not
    // redone for it.
    const int normal = RpNormalizeAngle(angle);
    if (normal == m_angle)
        return;
    m_angle = normal;
    recompute();
}

void TRpAngledLabel::SetAnchorStyle(TAnchorStyle anchor)
{
    if (anchor == m_anchor)
        return;
    m_anchor = anchor;
    recompute();
}

void TRpAngledLabel::SetAutoSize(bool on)
{
    // Unlike the other setters this one has no equality check, so setting it on again refits the
    // control to its caption.
    m_autoSize = on;
    recompute();
}

void TRpAngledLabel::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    recompute();
}

void TRpAngledLabel::SetTrueTypeAlert(TTrueTypeAlert alert)
{
    if (alert == m_alert)
        return;
    m_alert = alert;
    checkTrueType();
}

void TRpAngledLabel::SetFont(const TRpMetaFont &font)
{
    m_font = font;
    checkTrueType();
}

TRpMetaFont TRpAngledLabel::PrintFont() const
{
    // The report's font is used only when the control has a parent report; without one the
    // control's own font prints even with ParentFont set.
    if (ParentFont)
        if (TCustomRpReport *report = ParentReport())
            return report->Font;
    return m_font;
}

void TRpAngledLabel::checkTrueType()
{
    TCustomRpReport *report = ParentReport();
    // Without a report the parent family is empty and parentOutline is false, so the decision
    // cannot fall back to the parent font.
    const QString parentFamily = report ? report->Font.family : QString();
    const RpTrueTypeDecision d =
        RpCheckTrueType(m_alert, m_font.family, RpIsOutlineFont(m_font.family),
                        report && RpIsOutlineFont(parentFamily), parentFamily);
    // Taking the parent font leaves m_font untouched; otherwise the family is overwritten,
    // possibly with the same name.
    if (d.useParentFont)
        ParentFont = true;
    else
        m_font.family = d.family;
    if (!d.message.isEmpty())
        emit fontMessage(d.message);
    recompute();
}

QSize TRpAngledLabel::TextExtent(const QString &text) const
{
    const TRpMetaFont font = PrintFont();
    // The width rounds up, so the box never cuts off the last character; the height rounds to the
    // nearest unit, so 12.4 gives 12.
    return QSize(int(std::ceil(MeasuringDevice::textWidth(font, text))),
                 int(std::lround(MeasuringDevice::textHeight(font, text))));
}

RpAngledGeometry TRpAngledLabel::Geometry() const
{
    return RpAngledLayout(TextExtent(), m_angle, m_anchor, m_autoSize, NativeRect());
}

void TRpAngledLabel::recompute()
{
    // Without auto-size the control keeps the rectangle it was given, and Geometry places the
    // origin inside that rectangle.
    if (!m_autoSize)
        return;
    const RpAngledGeometry g = Geometry();
    TRpPrintableSize *s = Size();
    s->SetNativeValue(TRpPrintableSize::LeftIndex, g.autoTopLeft.x());
    s->SetNativeValue(TRpPrintableSize::TopIndex, g.autoTopLeft.y());
    s->SetNativeValue(TRpPrintableSize::WidthIndex, g.bounds.width());
    s->SetNativeValue(TRpPrintableSize::HeightIndex, g.bounds.height());
}

void TRpAngledLabel::Print(int xOffset, int yOffset)
{
    if (!Enabled || !Printer())
        return;
    if (TRpMetafileCanvas *canvas = Printer()->GetCanvas()) {
        QString caption = m_caption;
        // OnPrint works on a copy, so m_caption is unchanged after the print.
        if (OnPrint)
            OnPrint(this, caption);
        // The extent is measured for the caption as OnPrint left it, not for the stored one.
        RpDrawAngledText(*canvas, RpPrintableBox(xOffset, yOffset, NativeRect()), caption,
                         PrintFont(), m_angle, m_anchor, m_autoSize, TextExtent(caption),
                         Transparent,
                         TRpMetaBrush{Color, Qt::SolidPattern});
    }
    // The base Print still runs when the printer has no canvas; it is skipped only for a disabled
    // control or a missing printer.
    TRpPrintable::Print(xOffset, yOffset);
}
