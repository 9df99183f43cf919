#pragma once
// What the grid models of the records windows share: the columns shown (fields picked by
// name, each with its display text and its reading of typed text), the header titles, which
// cells may be edited, and the edit path (a typed value equal to the one held is no edit;
// otherwise a handler may refuse it before the value is taken). Rows are the subclass's.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace brym {

class EditableColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;                                    // query field (any case)
        QString title;
        std::function<QString(const QVariant &)> text;    // display text; default: toString
        // Value for a typed text; an invalid QVariant refuses the text (value unchanged).
        std::function<QVariant(const QString &)> value;
        bool editable = true;
    };

    using QAbstractTableModel::QAbstractTableModel;

    const QList<Column> &columns() const { return m_columns; }

    // Values of a row, by field name.
    virtual QVariant value(int row, const QString &field) const = 0;
    virtual void setValue(int row, const QString &field, const QVariant &value) = 0;

    // Edits: the handler gets the row, the field and the new value and returns false to
    // refuse it. A value equal to the one held is no edit: the handler is not asked.
    using EditHandler = std::function<bool(int row, const QString &field, const QVariant &value)>;
    void setEditHandler(EditHandler handler) { m_editHandler = std::move(handler); }
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    // Runs after an accepted edit has been taken into the row.
    virtual void edited(int row, const QString &field) {}

    QList<Column> m_columns;

private:
    EditHandler m_editHandler;
    bool m_editable = false;
};

} // namespace brym
