/*
 * Keeps the texts in m_items and rebuilds one radio button per text whenever the texts or the
 * column count change; each button's id in the exclusive QButtonGroup is its item's index, so the
 * checked id is the chosen index and a user's click is passed on as clicked(index).
 */
#include "core/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace brym {

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    m_items = items;
    rebuild();
}

void RadioGroup::addItem(const QString &text)
{
    // rebuild replaces every button, which loses the check, so the chosen index is read first and
    // restored afterwards.
    const int chosen = itemIndex();
    m_items.append(text);
    rebuild();
    setItemIndex(chosen);
}

void RadioGroup::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    rebuild();
}

void RadioGroup::rebuild()
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Buttons fill the grid column by column; with 5 items in 2 columns rows = 3, so item 3 goes
    // to row 0, column 1.
    const int rows = (int(m_items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < m_items.size(); ++i) {
        auto *b = new QRadioButton(m_items[i], this);
        m_group->addButton(b, i);
        // With no items rows is 0, and the guard avoids dividing by it.
        m_layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        m_buttons.append(b);
    }
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    // setChecked does not emit the group's idClicked, so choosing from code sends no clicked
    // signal.
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: release it to choose none.
    if (QAbstractButton *checked = m_group->checkedButton()) {
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
}

QString RadioGroup::currentText() const
{
    const int index = itemIndex();
    // The checked id is -1 when nothing is chosen, so m_items is never indexed with it.
    return index >= 0 ? m_items[index] : QString();
}

QRadioButton *RadioGroup::button(int index) const
{
    return m_buttons.value(index, nullptr);
}

} // namespace brym
