#pragma once
// The current row of a grid that asks before it moves: a grid whose row is being edited
// leaves it only when the row can be stored. A refusal keeps the cursor and the selection
// on the row, whether the move came from the keyboard, the mouse or the program.

#include <QItemSelectionModel>
#include <functional>

namespace brym {

class WyborWiersza : public QItemSelectionModel {
    Q_OBJECT
public:
    // Whether the current row may become the row given (-1: none); it may tell the user why not.
    using Zgoda = std::function<bool(int wiersz)>;

    WyborWiersza(QAbstractItemModel *model, QObject *parent, Zgoda zgoda);

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection &selection, QItemSelectionModel::SelectionFlags command) override;

private:
    Zgoda m_zgoda;
    bool m_odmowa = false;   // the last move was refused: selections elsewhere are dropped
};

} // namespace brym
