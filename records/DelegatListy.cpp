/*
 * Gives a table view a drop-down editor for each column that has a list of allowed entries, and
 * the default editor for every other column. The list comes from the callable passed to the
 * constructor and is looked up by column. createEditor builds a QComboBox from the list,
 * setEditorData selects the entry matching the cell's edit-role text, and setModelData writes the
 * chosen text back to the model. Picking an entry commits the value and closes the editor straight
 * away.
 */
#include "records/DelegatListy.h"

#include <QComboBox>

namespace brym {

DelegatListy::DelegatListy(Pozycje pozycje, QObject *parent)
    : QStyledItemDelegate(parent), m_pozycje(std::move(pozycje))
{
}

QWidget *DelegatListy::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // An empty callable, or an empty list for this column, falls back to the base editor, so plain
    // text columns still edit as usual.
    const QStringList pozycje = m_pozycje ? m_pozycje(index.column()) : QStringList();
    if (pozycje.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *lista = new QComboBox(parent);
    lista->setObjectName(QStringLiteral("lista"));
    lista->setFrame(false);
    lista->addItems(pozycje);
    // A choice is stored at once and ends the cell's editing.
    auto *self = const_cast<DelegatListy *>(this);
    connect(lista, &QComboBox::activated, self, [self, lista] {
        emit self->commitData(lista);
        emit self->closeEditor(lista);
    });
    return lista;
}

void DelegatListy::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // A cell text that is not in the list makes findText return -1, which leaves the combo
        // with no selection.
        lista->setCurrentIndex(lista->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DelegatListy::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // With no selection (index -1) the model is left unchanged rather than given an empty
        // string.
        if (lista->currentIndex() >= 0)
            model->setData(index, lista->currentText());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace brym
