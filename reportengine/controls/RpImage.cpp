/*
 * Holds a picture and how it is placed. Every setter reruns pictureChanged, which converts the
 * picture's pixel size to native units. With AutoSize it resizes the control when RpImageAutoSize
 * returns a size, and it records whether the picture covers the control. Print draws the picture
 * into the control's box on the page.
 */
#include "reportengine/controls/RpImage.h"

#include "reportengine/print/RpPrinter.h"
#include "reportengine/controls/RpShapeGeometry.h"

using namespace brym;

TRpImage::TRpImage(TRpBasePanel *parent) : TRpPrintable(parent)
{
    SetPixelBounds(0, 0, 105, 105);
}

void TRpImage::SetPicture(const QImage &picture)
{
    // The picture and auto-size setters have no equality check, so assigning the same value still
    // recomputes the size and opacity.
    m_picture = picture;
    pictureChanged();
}

void TRpImage::SetAutoSize(bool on)
{
    m_autoSize = on;
    pictureChanged();
}

void TRpImage::SetStretch(bool on)
{
    if (on == m_stretch)
        return;
    m_stretch = on;
    pictureChanged();
}

void TRpImage::SetCenter(bool on)
{
    if (on == m_center)
        return;
    m_center = on;
    pictureChanged();
}

void TRpImage::pictureChanged()
{
    const QSize natural = RpPictureNativeSize(m_picture.size());
    TRpPrintableSize *s = Size();
    if (m_autoSize)
        if (const std::optional<QSize> size = RpImageAutoSize(natural)) {
            s->SetNativeValue(TRpPrintableSize::WidthIndex, size->width());
            s->SetNativeValue(TRpPrintableSize::HeightIndex, size->height());
        }
    // Opacity is computed from the size as it stands after any auto-size, so a resized control is
    // judged at its new size.
    m_opaque = RpImageOpaque(!m_picture.isNull(), natural,
                             QSize(s->NativeValue(TRpPrintableSize::WidthIndex),
                                   s->NativeValue(TRpPrintableSize::HeightIndex)));
}

void TRpImage::Print(int xOffset, int yOffset)
{
    if (!Enabled || !Printer())
        return;
    if (TRpMetafileCanvas *canvas = Printer()->GetCanvas()) {
        const QRect box = RpPrintableBox(xOffset, yOffset, NativeRect());
        RpDrawImage(*canvas, box, m_picture, m_stretch, m_center);
    }
    TRpPrintable::Print(xOffset, yOffset);
}
