/*
 * Maps grid cells to named fields of the subclass's rows. data shows a field through its column's
 * text function. setData reads typed text through the column's value function, treats a value
 * equal to the held one as done, asks the edit handler, then calls setValue and edited in that
 * order.
 */
#include "records/shared/EditableColumnsModel.h"

namespace brym {

int EditableColumnsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant EditableColumnsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const Column &c = m_columns.at(index.column());
    const QVariant v = value(index.row(), c.field);
    // Without a text function, a null value shows as an empty string.
    return c.text ? c.text(v) : v.toString();
}

bool EditableColumnsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const Column &c = m_columns.at(index.column());
    const QVariant stored = c.value ? c.value(value.toString()) : value;
    if (!stored.isValid())
        return false;
    const QVariant held = this->value(index.row(), c.field);
    // Null and an empty text count as the same value, so confirming an empty cell is no edit and
    // the handler is not asked.
    auto empty = [](const QVariant &v) { return v.isNull() || v.toString().isEmpty(); };
    if (held == stored || (empty(held) && empty(stored)))
        return true;
    if (m_editHandler && !m_editHandler(index.row(), c.field, stored))
        return false;
    setValue(index.row(), c.field, stored);
    edited(index.row(), c.field);
    return true;
}

QVariant EditableColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EditableColumnsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when both the model and its column are.
    if (m_editable && index.isValid() && m_columns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace brym
