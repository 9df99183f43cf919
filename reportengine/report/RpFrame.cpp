/*
 * Turns a frame's chosen sides into filled rectangles on a metafile canvas. Bars scales the frame
 * width by the output factors and places one bar per drawn side inside the given rectangle. Paint
 * fills those bars with a solid brush in the frame colour.
 */
#include "reportengine/report/RpFrame.h"

#include "reportengine/metafile/TRpMetafile.h"

#include <algorithm>
#include <cmath>

namespace {

// Width -1 always gives 1, and 0 or any other negative gives 0, so that side draws nothing. For
// example, Width 1 at factor 0.3 rounds to 0 and is raised to 1.
int barThickness(int width, double factor)
{
    if (width == -1)
        return 1;
    if (width <= 0)
        return 0;
    return std::max(1, int(std::lround(width * factor)));
}

} // namespace

QList<QRect> TRpFrame::Bars(const QRect &rect, double xFactor, double yFactor) const
{
    QList<QRect> bars;
    const int w = barThickness(Width, xFactor);
    const int h = barThickness(Width, yFactor);
    // Top and bottom bars span the full width and left and right bars the full height, so the bars
    // overlap at the corners.
    if (DrawTop && h > 0)
        bars.append(QRect(rect.left(), rect.top(), rect.width(), h));
    if (DrawBottom && h > 0)
        bars.append(QRect(rect.left(), rect.top() + rect.height() - h, rect.width(), h));
    if (DrawLeft && w > 0)
        bars.append(QRect(rect.left(), rect.top(), w, rect.height()));
    if (DrawRight && w > 0)
        bars.append(QRect(rect.left() + rect.width() - w, rect.top(), w, rect.height()));
    return bars;
}

void TRpFrame::Paint(TRpMetafileCanvas &canvas, const QRect &rect, double xFactor,
                     double yFactor) const
{
    const QList<QRect> bars = Bars(rect, xFactor, yFactor);
    if (bars.isEmpty())
        return;
    TRpMetaBrush brush;
    brush.color = Color;
    brush.style = Qt::SolidPattern;
    canvas.SetBrush(brush);
    for (const QRect &bar : bars)
        canvas.FillRect(bar);
}
