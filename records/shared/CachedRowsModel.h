#pragma once
// A grid model over the rows of a query whose changes are held in memory until they are
// applied: each row keeps its values as loaded (its original key for the writes), a row
// may be changed, appended or removed, and the changes come out in the order of their
// writes (removals, then changes, then appended rows). The model never writes itself.

#include "records/shared/EditableColumnsModel.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace brym {

class CachedRowsModel : public EditableColumnsModel {
    Q_OBJECT
public:
    using Row = QVector<QVariant>;

    enum class Stan { Niezmieniony, Zmieniony, Nowy };

    struct Zmiana {
        enum Rodzaj { Usuniecie, Modyfikacja, Wstawienie } rodzaj;
        Row wartosci;    // values now (of a removed row: as loaded)
        Row oryginal;    // values as loaded (empty for an appended row)
    };

    explicit CachedRowsModel(QObject *parent = nullptr);

    void setColumns(const QList<Column> &columns);

    // Replaces the rows by those of the statement and forgets every change. Throws
    // SqlFailure; the old rows stay on failure.
    void loadNamed(const QSqlDatabase &db, const QString &sql, const QVariantMap &values);
    void clear();

    const QStringList &fields() const { return m_fields; }
    int fieldIndex(const QString &field) const;

    QVariant value(int row, const QString &field) const override;
    // The value as loaded (invalid for an appended row).
    QVariant original(int row, const QString &field) const;
    Stan stan(int row) const { return m_rows.at(row).stan; }
    // Sets a value; the row counts as changed when the value differs from the one held.
    void setValue(int row, const QString &field, const QVariant &value) override;
    // Appends a row (values by field name; the others NULL) and returns its index.
    int appendRow(const QVariantMap &values);
    void removeRow(int row);
    int findRow(const QString &field, const QVariant &value) const;

    bool hasChanges() const;
    QList<Zmiana> zmiany() const;
    // The changes were written: the rows as they are now become the loaded ones.
    void zatwierdz();
    // Rows removed since loading, as loaded.
    const QVector<Row> &usuniete() const { return m_usuniete; }

    // Edits typed in the grid: the handler may refuse (false); after an accepted edit the
    // post handler runs with the row and the field.
    using PostHandler = std::function<void(int row, const QString &field)>;
    void setPostHandler(PostHandler h) { m_postHandler = std::move(h); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
protected:
    void edited(int row, const QString &field) override;

private:
    struct Wiersz {
        Row wartosci;
        Row oryginal;
        Stan stan = Stan::Niezmieniony;
    };

    QStringList m_fields;
    QVector<Wiersz> m_rows;
    QVector<Row> m_usuniete;
    PostHandler m_postHandler;
};

} // namespace brym
