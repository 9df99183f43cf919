#pragma once
// A table model over the rows of a query, held in memory: the columns shown are fields of
// the query picked by name, each with its own display text and, when editable, its own
// reading of typed text. A row filter hides rows without reloading. Edits go to a handler
// that may refuse them; the model itself never writes to the database.

#include "records/shared/EditableColumnsModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace brym {

class QueryTableModel : public EditableColumnsModel {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

    explicit QueryTableModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);

    // Replaces the rows by those of the statement (values bound in the order of its
    // placeholders). Throws SqlFailure; the old rows stay on failure.
    void load(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // The same with named placeholders (keys without the colon).
    void loadNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values);
    void clear();

    // Field names of the loaded statement, upper-cased.
    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;

    // Rows shown: those the filter accepts (all without a filter). A filter makes the test
    // of one row for the model's fields as loaded, so that it looks its columns up once
    // per filtering and not once per row.
    using RowTest = std::function<bool(const Row &)>;
    using Filter = std::function<RowTest(const QueryTableModel &)>;
    void setFilter(Filter filter);
    // A filter that accepts no row the current one refuses (a longer prefix of the same
    // field): only the rows shown now are tested.
    void narrowFilter(Filter filter);

    // Values of a shown row.
    QVariant value(int row, const QString &field) const override;
    const Row &rowAt(int row) const { return m_rows.at(m_visible.at(row)); }
    void setValue(int row, const QString &field, const QVariant &value) override;
    // Puts back all values of a shown row (as rowAt gave them).
    void setRow(int row, const Row &values);
    // Appends a row (shown whatever the filter) and returns its index among the shown rows.
    int appendRow(const Row &row);
    void removeShownRow(int row);
    // The shown row whose field holds value, or -1.
    int findRow(const QString &field, const QVariant &value) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    void take(QSqlQuery &query);
    void refilter();
    int columnField(int column) const;

    QVector<int> m_columnFields;
    QStringList m_fields;
    QVector<Row> m_rows;
    QVector<int> m_visible;
    Filter m_filter;
};

} // namespace brym
