/*
 * Paints the status text itself in red on the button colour and makes the panel at least one font
 * line plus 6 pixels high.
 */
#include "records/persons/PanelStatusu.h"

#include <QPainter>

namespace brym {

PanelStatusu::PanelStatusu(QWidget *parent) : QLabel(parent)
{
    setMinimumHeight(fontMetrics().height() + 6);
}

void PanelStatusu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Button));
    if (text().isEmpty())
        return;
    p.setPen(Qt::red);
    p.drawText(rect().adjusted(kOdstep, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace brym
