#pragma once
// A framed group of mutually exclusive choices given as a list of texts, with the index of
// the chosen one (-1 for none). Forms use it through Qt Designer as a promoted QGroupBox
// (header "core/widgets/RadioGroup.h") with the properties Items and Columns.

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

namespace brym {

class RadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList Items READ items WRITE setItems)
    Q_PROPERTY(int ItemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int Columns READ columns WRITE setColumns)
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // Replaces the choices; nothing is chosen afterwards.
    void setItems(const QStringList &items);
    void addItem(const QString &text);
    void clear() { setItems({}); }
    int count() const { return int(m_items.size()); }

    int itemIndex() const;
    // Chooses the item (-1 or an index out of range: none); emits nothing.
    void setItemIndex(int index);
    // Text of the chosen item, empty when none.
    QString currentText() const;

    int columns() const { return m_columns; }
    void setColumns(int columns);

    // The button of an item (tests press it as the user would).
    QRadioButton *button(int index) const;

signals:
    // The user chose an item.
    void clicked(int index);

private:
    void rebuild();

    QStringList m_items;
    int m_columns = 1;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_buttons;
};

} // namespace brym
