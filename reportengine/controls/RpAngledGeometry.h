#pragma once
// Geometry of a caption rotated by whole degrees inside a control: the box the rotated text
// needs, where an automatically sized control moves to, and the origin (the first
// character's top-left corner) inside the control. Units are whatever the extents and the
// control are given in; the report prints in native units measured on the reference device.

#include "reportengine/metafile/TRpMetafile.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace brym {

enum TAnchorStyle { asNone, asTextLeft, asTextCenter, asTextRight };

// Any whole angle as 0..359 (-90 is 270, 450 is 90).
int RpNormalizeAngle(int angle);

struct RpAngledGeometry {
    int angle = 0;          // normalised
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0;  // sin·W, cos·W, cos·H, sin·H of the reduced angle
    QSize bounds;           // width p1 + p3, height p2 + p4
    QPoint autoTopLeft;     // where an automatically sized control goes
    QPoint origin;          // text origin, relative to the control's top-left corner
};

// text: the caption's unrotated width and height; control: the control's rectangle. With
// autoSize the origin is taken in the control as resized to the bounds.
RpAngledGeometry RpAngledLayout(const QSize &text, int angle, TAnchorStyle anchor,
                                bool autoSize, const QRect &control);

// The rectangle covered by a text of size text rotated counter-clockwise by angle about its
// top-left corner placed at origin.
QRect RpRotatedTextBounds(const QPoint &origin, const QSize &text, int angle);

enum TTrueTypeAlert { ttaNone, ttaMessage, ttaAbort, ttaAbortMessage };

// True when family is an outline font that can be drawn rotated.
bool RpIsOutlineFont(const QString &family);

// What a rotated caption does about a font that cannot be rotated.
struct RpTrueTypeDecision {
    bool useParentFont = false;  // the parent's font is an outline font: take it
    QString family;             // otherwise the family to use (unchanged, or "Arial")
    QString message;            // to show; empty for none
};
// family: the control's font; parentOutline: whether its parent (band or report) has an
// outline font. Nothing changes with ttaNone or an outline font.
RpTrueTypeDecision RpCheckTrueType(TTrueTypeAlert alert, const QString &family,
                                   bool familyOutline, bool parentOutline,
                                   const QString &parentFamily);

// Records the caption rotated by angle in box (filled with the brush first unless
// transparent, drawn clipped to the box). The font's escapement is set from the angle.
void RpDrawAngledText(TRpMetafileCanvas &canvas, const QRect &box, const QString &caption,
                      const TRpMetaFont &font, int angle, TAnchorStyle anchor, bool autoSize,
                      const QSize &textExtent, bool transparent, const TRpMetaBrush &fill);

} // namespace brym
