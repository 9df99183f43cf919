/*
 * Computes where rotated report text goes and draws it. RpAngledLayout turns the text extent and
 * angle into the rotated bounding box, its placement inside the control and the drawing origin.
 * RpDrawAngledText paints the text at that origin on the metafile canvas. RpCheckTrueType decides
 * which font family a rotated caption may use and which message, if any, to show.
 */
#include "reportengine/controls/RpAngledGeometry.h"

#include "reportengine/base/RpMessages.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brym {

namespace {

// Halves to the even neighbour, as the report forms' sizes were computed.
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

int RpNormalizeAngle(int angle)
{
    // C++ % keeps the dividend's sign, so -90 stays -90 here and becomes 270 after the correction;
    // 450 gives 90.
    const int a = angle % 360;
    return a < 0 ? a + 360 : a;
}

RpAngledGeometry RpAngledLayout(const QSize &text, int angle, TAnchorStyle anchor,
                                bool autoSize, const QRect &control)
{
    RpAngledGeometry g;
    const int a = RpNormalizeAngle(angle);
    g.angle = a;
    // The angle's distance from the nearest vertical, e.g. 30 and 150 both give 60, and 0 gives
    // 90.
    const int reduced = a < 90 ? 90 - a : a < 180 ? a - 90 : a < 270 ? 270 - a : a - 270;
    const double rad = std::numbers::pi * reduced / 180;
    const double s = std::sin(rad);
    const double c = std::cos(rad);
    const int w = text.width();
    const int h = text.height();
    // For a 100x20 text at angle 0, s is 1 and c is 0, so p1 is 100, p4 is 20 and the bounds are
    // 100x20; at 90 the bounds become 20x100.
    g.p1 = roundEven(s * w);
    g.p2 = roundEven(c * w);
    g.p3 = roundEven(c * h);
    g.p4 = roundEven(s * h);
    const int bw = g.p1 + g.p3;
    const int bh = g.p2 + g.p4;
    g.bounds = QSize(bw, bh);

    const int l = control.left(), t = control.top();
    const int cw = control.width(), ch = control.height();
    const bool leftHalf = a < 90 || a >= 270;
    switch (anchor) {
    case asNone:
        g.autoTopLeft = QPoint(l, t);
        break;
    case asTextLeft:
        g.autoTopLeft = QPoint(leftHalf ? l : l + cw - bw, a >= 180 ? t : t + ch - bh);
        break;
    case asTextCenter:
        g.autoTopLeft = QPoint(l + roundEven((cw - bw) / 2.0), t + roundEven((ch - bh) / 2.0));
        break;
    case asTextRight:
        g.autoTopLeft = QPoint(leftHalf ? l + cw - bw : l, a < 180 ? t : t + ch - bh);
        break;
    }

    // a lies in 0..359, so quadrant is 0..3 and picks one of the four points in each table.
    const int quadrant = a / 90;
    // Origins are offsets from the control's top-left where the text starts; at angle 90 with auto
    // size it is (p1, bh), the bottom-left, so the text runs upward.
    if (autoSize || anchor == asNone) {
        const QPoint o[] = {{0, g.p2}, {g.p1, bh}, {bw, g.p4}, {g.p3, 0}};
        g.origin = o[quadrant];
    } else if (anchor == asTextLeft) {
        const QPoint o[] = {{0, ch - g.p4}, {cw - g.p3, ch}, {cw, g.p4}, {g.p3, 0}};
        g.origin = o[quadrant];
    } else if (anchor == asTextCenter) {
        const int x0 = roundEven((cw - bw) / 2.0);
        const int y0 = roundEven((ch - bh) / 2.0);
        const QPoint o[] = {{x0, y0 + g.p2}, {x0 + g.p1, y0 + bh}, {x0 + bw, y0 + g.p4},
                            {x0 + g.p3, y0}};
        g.origin = o[quadrant];
    } else {
        const QPoint o[] = {{cw - bw, g.p2}, {g.p1, bh}, {bw, ch - g.p2}, {cw - g.p1, ch - bh}};
        g.origin = o[quadrant];
    }
    return g;
}

QRect RpRotatedTextBounds(const QPoint &origin, const QSize &text, int angle)
{
    const double rad = std::numbers::pi * RpNormalizeAngle(angle) / 180;
    // Screen y grows downward, hence the negated sine along the text.
    const double ux = std::cos(rad), uy = -std::sin(rad);  // along the text
    const double vx = std::sin(rad), vy = std::cos(rad);   // down the text
    const double w = text.width(), h = text.height();
    // The four corners of the rotated text relative to origin; their minimum and maximum give the
    // axis-aligned box.
    const double xs[] = {0, w * ux, h * vx, w * ux + h * vx};
    const double ys[] = {0, w * uy, h * vy, w * uy + h * vy};
    const auto [xmin, xmax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [ymin, ymax] = std::minmax_element(std::begin(ys), std::end(ys));
    const int left = origin.x() + int(std::lround(*xmin));
    const int top = origin.y() + int(std::lround(*ymin));
    return QRect(left, top, int(std::lround(*xmax - *xmin)), int(std::lround(*ymax - *ymin)));
}

bool RpIsOutlineFont(const QString &family)
{
    return QFontDatabase::isSmoothlyScalable(family);
}

RpTrueTypeDecision RpCheckTrueType(TTrueTypeAlert alert, const QString &family,
                                   bool familyOutline, bool parentOutline,
                                   const QString &parentFamily)
{
    RpTrueTypeDecision d;
    d.family = family;
    // Alert ttaNone, or an outline font, keeps the family and gives no message.
    if (alert == ttaNone || familyOutline)
        return d;
    // ttaMessage only reports the problem and keeps the family.
    if (alert == ttaMessage) {
        d.message = RpText(60000);
        return d;
    }
    // Other alerts use the parent's family if it is an outline font, else Arial; only
    // ttaAbortMessage also names the substitute in message 59999.
    if (parentOutline) {
        d.useParentFont = true;
        d.family = parentFamily;
    } else {
        d.family = QStringLiteral("Arial");
    }
    if (alert == ttaAbortMessage)
        d.message = RpFormat(59999, d.family);
    return d;
}

void RpDrawAngledText(TRpMetafileCanvas &canvas, const QRect &box, const QString &caption,
                      const TRpMetaFont &font, int angle, TAnchorStyle anchor, bool autoSize,
                      const QSize &textExtent, bool transparent, const TRpMetaBrush &fill)
{
    const RpAngledGeometry g = RpAngledLayout(textExtent, angle, anchor, autoSize, box);
    if (!transparent) {
        canvas.SetBrush(fill);
        canvas.FillRect(box);
    }
    TRpMetaFont rotated = font;
    // The escapement is the normalized angle times ten, e.g. 45 degrees gives 450.
    rotated.escapement = g.angle * 10;
    canvas.SetFont(rotated);
    const QPoint at = box.topLeft() + g.origin;
    // The text is clipped to the control box.
    canvas.TextRect(box, at.x(), at.y(), caption, rpTextLeft | rpTextTop | rpTextClipped);
}

} // namespace brym
