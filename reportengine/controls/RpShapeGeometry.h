#pragma once
// Where the report's shape and image controls draw, as plain geometry in native units
// (1/254 inch): the figures of a shape inside its box, the target and clip of a picture,
// and the recording of both into a page through its recorder canvas.

#include "reportengine/metafile/TRpMetafile.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace brym {

enum TRpShapeType {
    rpsRectangle,
    rpsCircle,
    rpsVertLine,
    rpsHorLine,
    rpsTopAndBottom,
    rpsRightAndLeft,
    rpsRoundRect,
};

// Screen resolution at which a control's pixel sizes (pen widths, pictures) are taken.
constexpr int kRpScreenDpi = 96;

// One figure the canvas draws.
struct RpShapeFigure {
    enum Kind { Rectangle, Ellipse, Line, RoundRect };
    Kind kind = Rectangle;
    QRect rect;             // rectangle, ellipse, round rectangle
    QPoint p1, p2;          // line ends
    QSize corner;           // round rectangle: the corner ellipse
    bool operator==(const RpShapeFigure &) const = default;
};

// The box of a printable on the page: band offsets plus its position, and its size.
QRect RpPrintableBox(int bandX, int bandY, const QRect &size);

// Figures of a shape in box (right and bottom edges at left + width and top + height). The
// corner of a round rectangle is roundFactor times the box's width, truncated (0 or less:
// square corners), in both directions.
std::vector<RpShapeFigure> RpShapeFigures(TRpShapeType shape, const QRect &box,
                                          double roundFactor);

// A pen width given in screen pixels, in native units; 0 stays a one-pixel hairline.
TRpMetaPen RpShapePen(const QColor &color, Qt::PenStyle style, int widthPixels,
                      int screenDpi = kRpScreenDpi);

// Records the shape's figures with pen and brush.
void RpDrawShape(TRpMetafileCanvas &canvas, TRpShapeType shape, const QRect &box,
                 double roundFactor, const TRpMetaPen &pen, const TRpMetaBrush &brush);

// A picture's natural size in native units: its pixels taken at the screen's resolution.
QSize RpPictureNativeSize(const QSize &pixels, int screenDpi = kRpScreenDpi);

// Where an image control draws its picture: stretched over the box, or at its natural size
// from the box's top-left corner or centred in it, clipped to the box.
struct RpImagePlacement {
    QRect target;           // the picture's rectangle
    bool clipped = false;   // drawn only inside the box
    bool operator==(const RpImagePlacement &) const = default;
};
RpImagePlacement RpPlaceImage(const QRect &box, const QSize &natural, bool stretch, bool center);

// Size an automatically sized image control takes: the picture's natural size when it has
// a width and a height; none when the picture is empty.
std::optional<QSize> RpImageAutoSize(const QSize &pictureNative);
// An image control hides what is behind it when its picture is a bitmap at least as large.
bool RpImageOpaque(bool bitmap, const QSize &pictureNative, const QSize &control);

// Records the picture placed in box (clipped with a saved and restored state).
void RpDrawImage(TRpMetafileCanvas &canvas, const QRect &box, const QImage &picture,
                 bool stretch, bool center, int screenDpi = kRpScreenDpi);

} // namespace brym
