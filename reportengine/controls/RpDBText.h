#pragma once
// A report control that prints a field of the current record of a dataset, through a mask.

#include "reportengine/controls/RpLabel.h"

class TRpDBText : public TRpCustomLabel {
    Q_OBJECT
public:
    explicit TRpDBText(TRpBasePanel *parent = nullptr) : TRpCustomLabel(parent, true) {}

    brym::RpDataSet *DataSet = nullptr;
    QString Mask;
    QString DataField() const { return m_dataField; }
    // Shows the field's name as the caption (the control's name when it is empty).
    void SetDataField(const QString &field);
    // Index of the field found at preparation; -1 for none.
    int FieldIndex() const { return m_fieldIndex; }
    // The field found is a memo or blob: its whole text prints as lines.
    bool MemoField() const { return m_memoField; }

    void Prepare(TRpPrinter *printer) override;
    void Unprepare() override;
    // The height the field's value needs, fetched as at print time.
    std::optional<int> StretchHeight() const override;

protected:
    void FetchText() override;

private:
    QString fieldText() const;
    bool hasValue() const;
    QString m_dataField;
    int m_fieldIndex = -1;
    bool m_memoField = false;
};
