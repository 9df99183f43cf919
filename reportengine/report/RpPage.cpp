/*
 * Keeps a report's page set-up in step with its bands. Changing the column count or the paper size
 * recomputes the page width and length. It then asks the owning report to refit the bands' left
 * position and width.
 */
#include "reportengine/report/RpPage.h"

#include "reportengine/report/RpReport.h"

TRpPage::TRpPage(QObject *owner, TRpUnit units) : TRpUnitBase(7, owner, units)
{
    const bool inches = units == rpUnitInches;
    const int margin = inches ? 127 : 100; // 0.5 inch or 10 mm
    for (int i : {BottomMarginIndex, TopMarginIndex, LeftMarginIndex, RightMarginIndex})
        SetNativeValue(i, margin);
    SetPaperSize(inches ? rpPaperLetter : rpPaperA4);
}

void TRpPage::SetColumns(int columns)
{
    if (columns <= 0)
        return;
    m_columns = columns;
    refitBands();
}

void TRpPage::SetOrientation(TRpOrientation orientation)
{
    m_orientation = orientation;
    SetPaperSize(m_paperSize);
}

void TRpPage::SetPaperSize(TRpPaperSize size)
{
    m_paperSize = size;
    if (size == rpPaperDefault || size == rpPaperCustom)
        return;
    QSizeF mm = RpPaperDimensions(size);
    if (mm.isEmpty())
        return; // unknown and reserved codes have no dimensions
    if (m_orientation == rpOrientationLandscape)
        mm.transpose();
    // The paper table gives millimetres, so the units are switched to mm for the two writes and
    // then restored. The page keeps its own units afterwards.
    SaveUnits();
    SetUnits(rpUnitMM);
    SetWidth(mm.width());
    SetLength(mm.height());
    RestoreUnits();
    refitBands();
}

void TRpPage::PanelResized(double width, double length)
{
    if (m_paperSize != rpPaperCustom)
        return;
    SetWidth(width);
    SetLength(length);
}

void TRpPage::refitBands()
{
    // Only a report owner is refitted; a page owned by anything else just keeps its values.
    if (auto *report = qobject_cast<TCustomRpReport *>(parent()))
        report->RefitBands();
}
