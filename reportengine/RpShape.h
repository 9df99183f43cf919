#pragma once
// A report control that draws a rectangle, an ellipse, lines or a rounded rectangle with its
// own pen and brush.

#include "reportengine/RpPrintable.h"
#include "reportengine/RpShapeGeometry.h"

class TRpShape : public TRpPrintable {
    Q_OBJECT
public:
    explicit TRpShape(TRpBasePanel *parent = nullptr);

    brym::TRpShapeType Shape = brym::rpsRectangle;
    TRpMetaBrush Brush;
    // Colour, style and width in screen pixels of the outline.
    QColor PenColor = Qt::black;
    Qt::PenStyle PenStyle = Qt::SolidLine;
    int PenWidth = 1;
    // Corner of a round rectangle as a part of the control's width.
    float RoundFactor = 0;
    int VertAdjust = 0;

    void Print(int xOffset, int yOffset) override;
};
