/*
 * Keeps every row of the last query in m_rows and shows a subset. m_visible maps each shown row to
 * its stored index and is rebuilt by refilter, so each row argument here is a shown-row index.
 * m_columnFields caches each column's field index and must be rebuilt whenever the columns or the
 * fields change, which setColumns and take do.
 */
#include "records/shared/QueryTableModel.h"

#include "platform/SqlRun.h"

#include <QSqlRecord>

namespace brym {

QueryTableModel::QueryTableModel(QObject *parent) : EditableColumnsModel(parent) {}

void QueryTableModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    m_columnFields.clear();
    for (const Column &c : m_columns)
        m_columnFields << fieldIndex(c.field);
    endResetModel();
}

int QueryTableModel::fieldIndex(const QString &field) const
{
    // take upper-cases the loaded names, so a lookup in any case matches; an unknown field gives
    // -1.
    return int(m_fields.indexOf(field.toUpper()));
}

int QueryTableModel::columnField(int column) const
{
    return column >= 0 && column < m_columnFields.size() ? m_columnFields.at(column) : -1;
}

void QueryTableModel::load(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query = sqlRun(db, sql, values);
    take(query);
}

void QueryTableModel::loadNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values)
{
    QSqlQuery query = sqlRunNamed(db, sql, values);
    take(query);
}

void QueryTableModel::take(QSqlQuery &query)
{
    // Every row is read before the reset begins, so views see the new fields and rows in a single
    // reset.
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i).toUpper();
    QVector<Row> rows;
    const int n = int(fields.size());
    while (query.next()) {
        Row row(n);
        for (int i = 0; i < n; ++i)
            row[i] = query.value(i);
        rows.push_back(std::move(row));
    }
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    // A new statement may have other fields, so the column indices are looked up again.
    m_columnFields.clear();
    for (const Column &c : m_columns)
        m_columnFields << fieldIndex(c.field);
    refilter();
    endResetModel();
}

void QueryTableModel::clear()
{
    // The fields, columns and filter stay; only the rows go.
    beginResetModel();
    m_rows.clear();
    m_visible.clear();
    endResetModel();
}

void QueryTableModel::setFilter(Filter filter)
{
    beginResetModel();
    m_filter = std::move(filter);
    refilter();
    endResetModel();
}

void QueryTableModel::narrowFilter(Filter filter)
{
    beginResetModel();
    m_filter = std::move(filter);
    if (m_filter) {
        // The test is built once for the whole pass; with no filter, the shown rows stay as they
        // were.
        const RowTest test = m_filter(*this);
        QVector<int> kept;
        kept.reserve(m_visible.size());
        for (int i : std::as_const(m_visible))
            if (test(m_rows.at(i)))
                kept.push_back(i);
        m_visible = std::move(kept);
    }
    endResetModel();
}

void QueryTableModel::refilter()
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    const RowTest test = m_filter ? m_filter(*this) : RowTest();
    for (int i = 0; i < m_rows.size(); ++i)
        if (!test || test(m_rows.at(i)))
            m_visible.push_back(i);
}

QVariant QueryTableModel::value(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_visible.size() || f < 0)
        return {};
    return m_rows.at(m_visible.at(row)).at(f);
}

void QueryTableModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_visible.size() || f < 0)
        return;
    m_rows[m_visible.at(row)][f] = value;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void QueryTableModel::setRow(int row, const Row &values)
{
    if (row < 0 || row >= m_visible.size())
        return;
    Row &r = m_rows[m_visible.at(row)];
    r = values;
    // Missing values are padded with invalid QVariants and extra ones are cut, so the row matches
    // the loaded field count.
    r.resize(m_fields.size());
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int QueryTableModel::appendRow(const Row &row)
{
    Row full = row;
    full.resize(m_fields.size());
    // The new row is shown at the end even when the filter would refuse it; the next refilter may
    // hide it.
    const int shown = int(m_visible.size());
    beginInsertRows(QModelIndex(), shown, shown);
    m_rows.push_back(full);
    m_visible.push_back(int(m_rows.size()) - 1);
    endInsertRows();
    return shown;
}

void QueryTableModel::removeShownRow(int row)
{
    if (row < 0 || row >= m_visible.size())
        return;
    const int stored = m_visible.at(row);
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.remove(stored);
    m_visible.remove(row);
    // Stored indices above the removed one move down by one. For example, m_visible {0,2,3} with
    // shown row 1 removed drops stored row 2 and becomes {0,2}.
    for (int &v : m_visible)
        if (v > stored)
            --v;
    endRemoveRows();
}

int QueryTableModel::findRow(const QString &field, const QVariant &value) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    for (int i = 0; i < m_visible.size(); ++i)
        if (m_rows.at(m_visible.at(i)).at(f) == value)
            return i;
    return -1;
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_visible.size());
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Uses the cached field index rather than a name lookup per cell; a column with no matching
    // field shows empty.
    const int f = columnField(index.column());
    if (f < 0 || index.row() >= m_visible.size())
        return {};
    const QVariant &v = m_rows.at(m_visible.at(index.row())).at(f);
    const Column &c = m_columns.at(index.column());
    return c.text ? c.text(v) : v.toString();
}

} // namespace brym
