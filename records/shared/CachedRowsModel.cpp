/*
 * An editable table model that keeps a query's rows in memory, each with its current values, its
 * loaded originals and a state (unchanged, modified or new). loadNamed fills it; setValue,
 * appendRow and removeRow change rows and mark them; zmiany reports the pending deletions,
 * modifications and inserts; zatwierdz then accepts the current values as the new originals.
 * Fields are looked up by upper-cased name, so lookups ignore case.
 */
#include "records/shared/CachedRowsModel.h"

#include "platform/SqlRun.h"

#include <QSqlRecord>

namespace brym {

CachedRowsModel::CachedRowsModel(QObject *parent) : EditableColumnsModel(parent) {}

void CachedRowsModel::setColumns(const QList<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// All rows are read before the reset starts, so views keep the old rows until the new ones are
// ready. Each row's original equals its values.
void CachedRowsModel::loadNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values)
{
    QSqlQuery query = sqlRunNamed(db, sql, values);
    const QSqlRecord record = query.record();
    QStringList fields;
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i).toUpper();
    QVector<Wiersz> rows;
    const int n = int(fields.size());
    while (query.next()) {
        Wiersz w;
        w.wartosci.resize(n);
        for (int i = 0; i < n; ++i)
            w.wartosci[i] = query.value(i);
        w.oryginal = w.wartosci;
        rows.push_back(std::move(w));
    }
    beginResetModel();
    m_fields = fields;
    m_rows = std::move(rows);
    m_usuniete.clear();
    endResetModel();
}

void CachedRowsModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_usuniete.clear();
    endResetModel();
}

int CachedRowsModel::fieldIndex(const QString &field) const
{
    return int(m_fields.indexOf(field.toUpper()));
}

QVariant CachedRowsModel::value(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return {};
    return m_rows.at(row).wartosci.at(f);
}

// Rows added by appendRow have no original and return an invalid value.
QVariant CachedRowsModel::original(int row, const QString &field) const
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || f < 0 || m_rows.at(row).stan == Stan::Nowy)
        return {};
    return m_rows.at(row).oryginal.at(f);
}

void CachedRowsModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int f = fieldIndex(field);
    if (row < 0 || row >= m_rows.size() || f < 0)
        return;
    Wiersz &w = m_rows[row];
    const QVariant &held = w.wartosci.at(f);
    // Null-ness is compared as well, so a switch between null and a non-null value that compares
    // equal still counts as a change.
    if (held.isNull() == value.isNull() && held == value)
        return;
    w.wartosci[f] = value;
    // Only an unchanged row becomes modified; a new row stays new.
    if (w.stan == Stan::Niezmieniony)
        w.stan = Stan::Zmieniony;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Keys that match no field are ignored, and fields not given stay invalid. Returns the index of
// the added row.
int CachedRowsModel::appendRow(const QVariantMap &values)
{
    Wiersz w;
    w.wartosci.resize(m_fields.size());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const int f = fieldIndex(it.key());
        if (f >= 0)
            w.wartosci[f] = it.value();
    }
    w.stan = Stan::Nowy;
    const int n = int(m_rows.size());
    beginInsertRows(QModelIndex(), n, n);
    m_rows.push_back(std::move(w));
    endInsertRows();
    return n;
}

// A new row vanishes without a trace. Any other row keeps its original values, not its edited
// ones, for the deletion entry.
void CachedRowsModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    if (m_rows.at(row).stan != Stan::Nowy)
        m_usuniete.push_back(m_rows.at(row).oryginal);
    m_rows.remove(row);
    endRemoveRows();
}

// Compares current values and returns the first match; an unknown field or no match gives -1.
int CachedRowsModel::findRow(const QString &field, const QVariant &value) const
{
    const int f = fieldIndex(field);
    if (f < 0)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).wartosci.at(f) == value)
            return i;
    return -1;
}

bool CachedRowsModel::hasChanges() const
{
    if (!m_usuniete.isEmpty())
        return true;
    for (const Wiersz &w : m_rows)
        if (w.stan != Stan::Niezmieniony)
            return true;
    return false;
}

// Order: deletions, then modifications, then inserts. A deletion carries its original values in
// both places.
QList<CachedRowsModel::Zmiana> CachedRowsModel::zmiany() const
{
    QList<Zmiana> out;
    for (const Row &r : m_usuniete)
        out.append({Zmiana::Usuniecie, r, r});
    for (const Wiersz &w : m_rows)
        if (w.stan == Stan::Zmieniony)
            out.append({Zmiana::Modyfikacja, w.wartosci, w.oryginal});
    for (const Wiersz &w : m_rows)
        if (w.stan == Stan::Nowy)
            out.append({Zmiana::Wstawienie, w.wartosci, {}});
    return out;
}

// Only resets the bookkeeping; no rows change and no signals are emitted.
void CachedRowsModel::zatwierdz()
{
    for (Wiersz &w : m_rows) {
        w.oryginal = w.wartosci;
        w.stan = Stan::Niezmieniony;
    }
    m_usuniete.clear();
}

int CachedRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void CachedRowsModel::edited(int row, const QString &field)
{
    if (m_postHandler)
        m_postHandler(row, field);
}

} // namespace brym
