#pragma once
// Page set-up of a report: paper, orientation, margins and columns, in the report's units.

#include "reportengine/print/RpPrinterSettings.h"
#include "reportengine/report/RpUnits.h"

class TRpPage : public TRpUnitBase {
    Q_OBJECT
public:
    enum {
        BottomMarginIndex = 0, LengthIndex = 1, TopMarginIndex = 2, WidthIndex = 3,
        LeftMarginIndex = 4, RightMarginIndex = 5, ColumnSpaceIndex = 6
    };

    // Inch units start with Letter and 0.5 inch margins, every other unit with A4 and
    // 10 mm margins.
    TRpPage(QObject *owner, TRpUnit units);

    double BottomMargin() const { return Value(BottomMarginIndex); }
    void SetBottomMargin(double v) { SetValue(BottomMarginIndex, v); }
    double Length() const { return Value(LengthIndex); }
    void SetLength(double v) { SetValue(LengthIndex, v); }
    double TopMargin() const { return Value(TopMarginIndex); }
    void SetTopMargin(double v) { SetValue(TopMarginIndex, v); }
    double Width() const { return Value(WidthIndex); }
    void SetWidth(double v) { SetValue(WidthIndex, v); }
    double LeftMargin() const { return Value(LeftMarginIndex); }
    void SetLeftMargin(double v) { SetValue(LeftMarginIndex, v); }
    double RightMargin() const { return Value(RightMarginIndex); }
    void SetRightMargin(double v) { SetValue(RightMarginIndex, v); }
    double ColumnSpace() const { return Value(ColumnSpaceIndex); }
    void SetColumnSpace(double v) { SetValue(ColumnSpaceIndex, v); }

    int Columns() const { return m_columns; }
    // A positive count is stored and the bands refitted; 0 and negative counts are ignored.
    void SetColumns(int columns);
    TRpOrientation Orientation() const { return m_orientation; }
    // Stores the orientation and applies the paper size again.
    void SetOrientation(TRpOrientation orientation);
    TRpPaperSize PaperSize() const { return m_paperSize; }
    // A standard size sets Width and Length from the paper table (swapped in landscape)
    // and refits the bands; the default (0) and custom (69) sizes change neither.
    void SetPaperSize(TRpPaperSize size);
    bool Ruler = true;

    // The panel was resized at design time to width × length (current units): a custom
    // paper takes them as its dimensions.
    void PanelResized(double width, double length);

protected:
    bool IsHorizontal(int index) const override { return index >= WidthIndex; }

private:
    void refitBands();

    int m_columns = 1;
    TRpOrientation m_orientation = rpOrientationPortrait;
    TRpPaperSize m_paperSize = rpPaperDefault;
};
