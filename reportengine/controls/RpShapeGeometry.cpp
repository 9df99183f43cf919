/*
 * Turns shape and image controls into plain geometry and records it on a metafile canvas.
 * RpShapeFigures maps a shape type to a rectangle, an ellipse, lines or a round rectangle inside a
 * box, and RpDrawShape sets the pen and brush once and records each figure. Pixel sizes become
 * native units by multiplying by 254 and dividing by the screen resolution. RpDrawImage places a
 * picture with RpPlaceImage, either stretched over the box or at its natural size, and clips it
 * inside a saved and restored canvas state.
 */
#include "reportengine/controls/RpShapeGeometry.h"

#include <cmath>

namespace brym {

QRect RpPrintableBox(int bandX, int bandY, const QRect &size)
{
    return QRect(bandX + size.left(), bandY + size.top(), size.width(), size.height());
}

std::vector<RpShapeFigure> RpShapeFigures(TRpShapeType shape, const QRect &box,
                                          double roundFactor)
{
    const int left = box.left();
    const int top = box.top();
    // Right and bottom are left + width and top + height, one further than QRect::right() and
    // QRect::bottom(); a box at x 10 with width 100 gives right 110.
    const int right = left + box.width();
    const int bottom = top + box.height();
    const auto line = [](int x1, int y1, int x2, int y2) {
        RpShapeFigure f;
        f.kind = RpShapeFigure::Line;
        f.p1 = QPoint(x1, y1);
        f.p2 = QPoint(x2, y2);
        return f;
    };
    switch (shape) {
    case rpsRectangle:
        return {RpShapeFigure{RpShapeFigure::Rectangle, box, {}, {}, {}}};
    case rpsCircle:
        return {RpShapeFigure{RpShapeFigure::Ellipse, box, {}, {}, {}}};
    case rpsVertLine: {
        // The line runs through the middle by integer division: left 0 and width 101 give x 50.
        const int x = left + box.width() / 2;
        return {line(x, top, x, bottom)};
    }
    case rpsHorLine: {
        const int y = top + box.height() / 2;
        return {line(left, y, right, y)};
    }
    case rpsTopAndBottom:
        return {line(left, top, right, top), line(left, bottom, right, bottom)};
    case rpsRightAndLeft:
        return {line(left, top, left, bottom), line(right, top, right, bottom)};
    case rpsRoundRect: {
        // Width 200 and factor 0.25 give a 50-unit corner in both directions; the corner is capped
        // at the metafile's maximum coordinate.
        const double corner = roundFactor > 0 ? std::trunc(box.width() * roundFactor) : 0;
        const int c = int(std::min(corner, double(TRpMetafile::kMaxCoordinate)));
        return {RpShapeFigure{RpShapeFigure::RoundRect, box, {}, {}, QSize(c, c)}};
    }
    }
    return {};
}

TRpMetaPen RpShapePen(const QColor &color, Qt::PenStyle style, int widthPixels, int screenDpi)
{
    TRpMetaPen pen;
    pen.color = color;
    pen.style = style;
    // A zero or negative width, or an unusable resolution, gives a cosmetic pen of width 0.
    if (widthPixels <= 0 || screenDpi <= 0) {
        pen.cosmetic = true;
        pen.width = 0;
    } else {
        pen.cosmetic = false;
        // 2 pixels at 96 dpi give round(5.29) = 5; a width that would round to 0 is raised to 1.
        pen.width = std::max(1, qRound(double(widthPixels) * 254 / screenDpi));
    }
    return pen;
}

void RpDrawShape(TRpMetafileCanvas &canvas, TRpShapeType shape, const QRect &box,
                 double roundFactor, const TRpMetaPen &pen, const TRpMetaBrush &brush)
{
    canvas.SetPen(pen);
    canvas.SetBrush(brush);
    for (const RpShapeFigure &f : RpShapeFigures(shape, box, roundFactor)) {
        switch (f.kind) {
        case RpShapeFigure::Rectangle: canvas.Rectangle(f.rect); break;
        case RpShapeFigure::Ellipse: canvas.Ellipse(f.rect); break;
        case RpShapeFigure::Line: canvas.Line(f.p1.x(), f.p1.y(), f.p2.x(), f.p2.y()); break;
        case RpShapeFigure::RoundRect:
            canvas.RoundRect(f.rect, f.corner.width(), f.corner.height());
            break;
        }
    }
}

QSize RpPictureNativeSize(const QSize &pixels, int screenDpi)
{
    // The invalid QSize() makes an unstretched placement empty, so nothing is drawn.
    if (screenDpi <= 0)
        return QSize();
    return QSize(qRound(double(pixels.width()) * 254 / screenDpi),
                 qRound(double(pixels.height()) * 254 / screenDpi));
}

RpImagePlacement RpPlaceImage(const QRect &box, const QSize &natural, bool stretch, bool center)
{
    if (stretch)
        return {box, false};
    QPoint origin = box.topLeft();
    // A picture larger than the box gets a negative offset, and the clip then trims both sides
    // evenly.
    if (center)
        origin += QPoint((box.width() - natural.width()) / 2,
                         (box.height() - natural.height()) / 2);
    return {QRect(origin, natural), true};
}

std::optional<QSize> RpImageAutoSize(const QSize &pictureNative)
{
    if (pictureNative.width() > 0 && pictureNative.height() > 0)
        return pictureNative;
    return std::nullopt;
}

bool RpImageOpaque(bool bitmap, const QSize &pictureNative, const QSize &control)
{
    return bitmap && pictureNative.width() >= control.width()
           && pictureNative.height() >= control.height();
}

void RpDrawImage(TRpMetafileCanvas &canvas, const QRect &box, const QImage &picture,
                 bool stretch, bool center, int screenDpi)
{
    if (picture.isNull())
        return;
    const RpImagePlacement placed =
        RpPlaceImage(box, RpPictureNativeSize(picture.size(), screenDpi), stretch, center);
    // An empty target, such as one from an empty natural size, records nothing.
    if (placed.target.isEmpty())
        return;
    if (placed.clipped) {
        canvas.Save();
        canvas.IntersectClipRect(box);
    }
    canvas.StretchDraw(placed.target, picture);
    if (placed.clipped)
        canvas.Restore();
}

} // namespace brym
