/*
 * Gives coded columns a drop-down editor and brings back a refused typed text. On refusal,
 * setModelData stores the text and its cell in the mutable members and schedules the view to edit
 * that cell again. setEditorData then fills the new line editor with the stored text once and
 * clears it.
 */
#include "records/shared/DelegatListy.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace brym {

DelegatListy::DelegatListy(Pozycje pozycje, QObject *parent)
    : QStyledItemDelegate(parent), m_pozycje(std::move(pozycje))
{
}

QWidget *DelegatListy::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    // If there is no list function, or the column's list is empty, the cell gets the base class
    // editor.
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
        // findText gives -1 for a value not in the list, so such a cell opens with no entry
        // chosen.
        lista->setCurrentIndex(lista->findText(index.data(Qt::EditRole).toString()));
        return;
    }
    auto *linia = qobject_cast<QLineEdit *>(editor);
    if (linia && m_odrzucona.isValid() && m_odrzucona == index) {
        linia->setText(m_odrzuconyTekst);
        m_odrzucona = QPersistentModelIndex();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DelegatListy::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *lista = qobject_cast<QComboBox *>(editor)) {
        // With no entry chosen, nothing is stored.
        if (lista->currentIndex() >= 0)
            model->setData(index, lista->currentText());
        return;
    }
    auto *linia = qobject_cast<QLineEdit *>(editor);
    if (!linia) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    const QString tekst = linia->text();
    // If the edit was accepted, or the cell already shows the typed text, there is nothing to
    // bring back.
    if (model->setData(index, tekst) || index.data(Qt::EditRole).toString() == tekst)
        return;
    // Refused: once this editor has closed, the cell is edited again with the text typed.
    QPointer<QAbstractItemView> widok;
    // The editor's nearest item view ancestor is searched for up the parent chain; without one,
    // the refused text is dropped.
    for (QObject *o = editor->parent(); o && !widok; o = o->parent())
        widok = qobject_cast<QAbstractItemView *>(o);
    if (!widok)
        return;
    m_odrzucona = QPersistentModelIndex(index);
    m_odrzuconyTekst = tekst;
    const QPersistentModelIndex komorka(index);
    // Deferred by one event loop turn so the reopen comes after this editor has closed. The
    // QPointer and the persistent index skip a destroyed view or a removed cell.
    QTimer::singleShot(0, widok, [widok, komorka] {
        if (widok && komorka.isValid()) {
            widok->setCurrentIndex(komorka);
            widok->edit(komorka);
        }
    });
}

} // namespace brym
