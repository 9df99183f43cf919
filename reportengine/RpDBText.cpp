/*
 * Report label that prints the value of one dataset field: the field's position is resolved at
 * Prepare, and the current record's value is formatted with the mask.
 */
#include "reportengine/RpDBText.h"

using namespace brym;

void TRpDBText::SetDataField(const QString &field)
{
    m_dataField = field;
    SetCaption(field.isEmpty() ? objectName() : field);
}

void TRpDBText::Prepare(TRpPrinter *printer)
{
    TRpCustomLabel::Prepare(printer);
    // Resolved once per run; -1 makes fieldText empty.
    m_fieldIndex = DataSet ? DataSet->fieldIndex(m_dataField) : -1;
}

void TRpDBText::Unprepare()
{
    m_fieldIndex = -1;
    SetDataField(m_dataField);
    TRpCustomLabel::Unprepare();
}

QString TRpDBText::fieldText() const
{
    if (!DataSet || m_fieldIndex < 0 || m_fieldIndex >= DataSet->fieldCount()
        || DataSet->eof())
        return QString();
    return RpFieldText(DataSet->fieldKind(m_fieldIndex), DataSet->fieldValue(m_fieldIndex),
                       DataSet->fieldText(m_fieldIndex), Mask);
}

void TRpDBText::FetchText()
{
    SetPrintText(fieldText());
}

// Measures the same text that FetchText prints.
std::optional<int> TRpDBText::StretchHeight() const
{
    return LinesHeight(fieldText());
}
