#pragma once
// The frame of a band, report or printable: which sides are drawn, in what colour, pen
// style and width.

#include <QColor>
#include <QList>
#include <QObject>
#include <QRect>

class TRpMetafileCanvas;

class TRpFrame : public QObject {
    Q_OBJECT
public:
    explicit TRpFrame(QObject *owner) : QObject(owner) {}

    QColor Color = Qt::black;
    Qt::PenStyle Style = Qt::SolidLine;
    int Width = 1;
    bool DrawTop = false;
    bool DrawBottom = false;
    bool DrawLeft = false;
    bool DrawRight = false;

    QObject *Owner() const { return parent(); }
    bool AnyFrame() const { return DrawTop || DrawBottom || DrawLeft || DrawRight; }

    // The bars of the chosen sides inside rect: left and right bars Round(Width × xFactor)
    // wide, top and bottom bars Round(Width × yFactor) high, at least 1 for a positive
    // Width and exactly 1 for Width -1; none for another Width.
    QList<QRect> Bars(const QRect &rect, double xFactor, double yFactor) const;
    // Fills the bars in the frame's colour on the canvas.
    void Paint(TRpMetafileCanvas &canvas, const QRect &rect, double xFactor, double yFactor) const;
};
