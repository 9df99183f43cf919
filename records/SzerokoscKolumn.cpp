/*
 * Measures the width a column's title needs in a table header, in the header's font made bold,
 * plus the style's header margin on both sides. poszerzDoTytulu polishes the header first so its
 * font is final, then widens the column when it is narrower.
 */
#include "records/SzerokoscKolumn.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

namespace brym {

int szerokoscTytulu(const QTableView &widok, int kolumna)
{
    const QHeaderView *naglowek = widok.horizontalHeader();
    // Without a model the title is empty, and the width is only the margins.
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
    // A column is only ever widened here, never narrowed.
    if (widok.columnWidth(kolumna) < potrzebna)
        widok.setColumnWidth(kolumna, potrzebna);
}

} // namespace brym
