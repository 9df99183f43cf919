/*
 * Binds a label to a field of a dataset's current record. Prepare looks the field up once and
 * notes whether it is a memo or blob. FetchText and StretchHeight then read the value through
 * fieldText, and Unprepare restores the caption that shows the field's name. A memo field switches
 * the base label from caption text to source lines, so its value prints as split lines.
 */
#include "reportengine/controls/RpDBText.h"

using namespace brym;

void TRpDBText::SetDataField(const QString &field)
{
    m_dataField = field;
    SetCaption(field.isEmpty() ? objectName() : field);
}

void TRpDBText::Prepare(TRpPrinter *printer)
{
    TRpCustomLabel::Prepare(printer);
    // With no dataset or an unknown field the index is -1, and fieldText then returns an empty
    // string.
    m_fieldIndex = DataSet ? DataSet->fieldIndex(m_dataField) : -1;
    if (m_fieldIndex >= 0) {
        const RpFieldKind kind = DataSet->fieldKind(m_fieldIndex);
        m_memoField = kind == RpFieldKind::Memo || kind == RpFieldKind::Blob;
    }
    if (m_memoField) {
        // A memo prints from its lines: the caption source is switched off and the print text is
        // cleared so the field-name caption does not print.
        SetCaptionSource(false);
        SetPrintText(QString());
    }
}

void TRpDBText::Unprepare()
{
    m_fieldIndex = -1;
    m_memoField = false;
    SetCaptionSource(true);
    // Reapplying the data field puts the field-name caption back as the print text.
    SetDataField(m_dataField);
    TRpCustomLabel::Unprepare();
}

bool TRpDBText::hasValue() const
{
    // At end of file there is no current record, so the value is printed empty.
    return DataSet && m_fieldIndex >= 0 && m_fieldIndex < DataSet->fieldCount()
           && !DataSet->eof();
}

QString TRpDBText::fieldText() const
{
    if (!hasValue())
        return QString();
    if (m_memoField)
        return DataSet->fieldValue(m_fieldIndex).toString();
    // Only a mask reads the value; without one the display text is printed.
    if (Mask.isEmpty())
        return DataSet->fieldText(m_fieldIndex);
    return RpFieldText(DataSet->fieldKind(m_fieldIndex), DataSet->fieldValue(m_fieldIndex),
                       DataSet->fieldText(m_fieldIndex), Mask);
}

void TRpDBText::FetchText()
{
    if (m_memoField)
        SetLines(RpSplitMemoText(fieldText()));
    else
        SetPrintText(fieldText());
}

std::optional<int> TRpDBText::StretchHeight() const
{
    // The memo's height comes from the same split lines that FetchText hands to SetLines.
    if (m_memoField)
        return LinesHeight(RpSplitMemoText(fieldText()));
    return LinesHeight(fieldText());
}
