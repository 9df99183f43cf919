#pragma once
// A report control that draws a rectangle, an ellipse, lines or a rounded rectangle with its
// own pen and brush.

#include "reportengine/report/RpPrintable.h"
#include "reportengine/controls/RpShapeGeometry.h"

class TRpShape : public TRpPrintable {
    Q_OBJECT
public:
    explicit TRpShape(TRpBasePanel *parent = nullptr);

    brym::TRpShapeType Shape = brym::rpsRectangle;
    TRpMetaBrush Brush;
    // The outline: colour, style and width in screen pixels.
    struct TRpShapePen {
        QColor Color = Qt::black;
        Qt::PenStyle Style = Qt::SolidLine;
        int Width = 1;
    } Pen;
    // Corner of a round rectangle as a part of the control's width.
    float RoundFactor = 0;
    int VertAdjust = 0;

    void Print(int xOffset, int yOffset) override;
};
