/*
 * Records a shape control on the printer's page canvas, placed at the band offset plus its own
 * rectangle, with its pen width converted from screen pixels.
 */
#include "reportengine/controls/RpShape.h"

#include "reportengine/print/RpPrinter.h"

using namespace brym;

TRpShape::TRpShape(TRpBasePanel *parent) : TRpPrintable(parent)
{
    SetPixelBounds(0, 0, 65, 65);
}

void TRpShape::Print(int xOffset, int yOffset)
{
    if (!Enabled || !Printer())
        return;
    if (TRpMetafileCanvas *canvas = Printer()->GetCanvas()) {
        const QRect box = RpPrintableBox(xOffset, yOffset, NativeRect());
        RpDrawShape(*canvas, Shape, box, RoundFactor, RpShapePen(Pen.Color, Pen.Style, Pen.Width),
                    Brush);
    }
    // Base printing runs even when the printer has no canvas.
    TRpPrintable::Print(xOffset, yOffset);
}
