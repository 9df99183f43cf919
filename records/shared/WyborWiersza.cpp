/*
 * Routes each move of the current row through the Zgoda callback. A refusal sets m_odmowa, and
 * both select overloads then drop any selection that includes another row, so the selection stays
 * with the kept row.
 */
#include "records/shared/WyborWiersza.h"

namespace brym {

WyborWiersza::WyborWiersza(QAbstractItemModel *model, QObject *parent, Zgoda zgoda)
    : QItemSelectionModel(model, parent), m_zgoda(std::move(zgoda))
{
}

void WyborWiersza::setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    const int wiersz = index.isValid() ? index.row() : -1;
    const int biezacy = currentIndex().isValid() ? currentIndex().row() : -1;
    // A move to another column of the same row is not checked.
    if (wiersz != biezacy && m_zgoda && !m_zgoda(wiersz)) {
        m_odmowa = true;
        return;
    }
    m_odmowa = false;
    QItemSelectionModel::setCurrentIndex(index, command);
}

void WyborWiersza::select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command)
{
    // Routed through the selection overload so both paths meet the same check.
    select(QItemSelection(index, index), command);
}

void WyborWiersza::select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command)
{
    if (m_odmowa) {
        const int biezacy = currentIndex().row();
        for (const QModelIndex &i : selection.indexes())
            if (i.row() != biezacy)
                return;
    }
    QItemSelectionModel::select(selection, command);
}

} // namespace brym
