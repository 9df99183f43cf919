/*
 * Fits controls to their content: a list width from its widest entry, a logo control reshaped to
 * its picture's proportions, and a table column widened to its bold title.
 */
#include "core/widgets/DopasowanieKontrolek.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSize>
#include <QStyle>
#include <QTableView>

namespace brym {

int SzerokoscListy(const QListWidget *lista)
{
    // Each entry's text width plus 14 is compared, and 14 more is added once at the end; for a
    // widest text of 80 pixels the result is 80 + 14 + 14 = 108, and an empty list gives 14.
    int najwieksza = 0;
    const QFontMetrics fm(lista->font());
    for (int i = 0; i < lista->count(); ++i)
        najwieksza = qMax(najwieksza, fm.horizontalAdvance(lista->item(i)->text()) + 14);
    return najwieksza + 14;
}

void DopasujLogo(QLabel *c, const QSize &p, bool waski)
{
    // A missing control, an empty picture or a control with no size would give no ratio, so the
    // control is left as it is.
    if (!c || p.isEmpty() || c->width() <= 0 || c->height() <= 0)
        return;
    const double wys = double(p.height()) / c->height();
    const double szer = double(p.width()) / c->width();
    // A picture relatively wider than the control (e.g. control 200x100, picture 400x100: 1 <= 2)
    // is scaled to the control's width, so h = 100 * 0.5 = 50 and y moves down by (100 - 50) / 2 =
    // 25.
    if (wys <= szer) {
        const float skala = float(c->width()) / p.width();
        const int h = int(p.height() * skala);
        c->setGeometry(c->x(), c->y() + (100 - h) / 2, c->width(), h);
    } else {
        const float skala = float(c->height()) / p.height();
        const int w = int(p.width() * skala);
        // A taller picture is scaled to the control's height instead and moved right by half the
        // space left in a 115 or 200 pixel box.
        const int box = waski ? 115 : 200;
        c->setGeometry(c->x() + (box - w) / 2, c->y(), w, c->height());
    }
}

int szerokoscTytulu(const QTableView &widok, int kolumna)
{
    const QHeaderView *naglowek = widok.horizontalHeader();
    // With no model the title is empty and the width is just the margins plus 2.
    const QString tytul = widok.model() ? widok.model()->headerData(kolumna, Qt::Horizontal).toString() : QString();
    QFont pogrubiona = naglowek->font();
    pogrubiona.setBold(true);
    const int margines = widok.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, naglowek);
    return QFontMetrics(pogrubiona).horizontalAdvance(tytul) + 2 * margines + 2;
}

void poszerzDoTytulu(QTableView &widok, int kolumna)
{
    // The header's font is the one of the window's style: known once it is polished.
    widok.horizontalHeader()->ensurePolished();
    const int potrzebna = szerokoscTytulu(widok, kolumna);
    if (widok.columnWidth(kolumna) < potrzebna)
        widok.setColumnWidth(kolumna, potrzebna);
}

} // namespace brym
