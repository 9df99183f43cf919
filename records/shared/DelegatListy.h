#pragma once
// Cell editing of a grid whose coded columns hold one of a list of texts: such a cell is
// edited with a drop-down list of the texts, a choice going to the model at once as the
// chosen text; the other columns keep the usual line editor. A typed text the model refuses
// (it has told the user why) comes back in the cell's editor, so nothing typed is lost.

#include <QPersistentModelIndex>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace brym {

class DelegatListy : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The texts a column offers; an empty list: not a coded column.
    using Pozycje = std::function<QStringList(int kolumna)>;

    DelegatListy(Pozycje pozycje, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    Pozycje m_pozycje;
    // The refused text and its cell, until the editor opened again shows it.
    mutable QPersistentModelIndex m_odrzucona;
    mutable QString m_odrzuconyTekst;
};

} // namespace brym
