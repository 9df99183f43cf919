#pragma once
// Measurement units of report forms. Every size is kept in native units (1/254 inch,
// 0.1 mm) and read or written in the units its owner currently shows.

#include <QObject>
#include <vector>

class QLocale;
class TRpBasePanel;

enum TRpUnit { rpUnitMM = 0, rpUnitInches = 1, rpUnitPixels = 2, rpUnitCharacters = 3,
               rpUnitNative = 4 };

// Native units per inch.
inline constexpr double kRpNativePerInch = 254.0;
// Font size the Characters unit counts with when no panel gives one.
inline constexpr double kRpDefaultCharFontSize = 12.0;

// What a conversion needs besides the value.
struct TRpUnitContext {
    double screenPixelsPerInch = 96.0;
    int zoom = 100;
    double fontSize = kRpDefaultCharFontSize;
};

// A native value v shown in unit u; horizontal tells which way a Characters value counts.
double RpNativeToUnits(double v, TRpUnit u, bool horizontal, const TRpUnitContext &c);
// The inverse: a value in unit u as native units.
double RpUnitsToNative(double value, TRpUnit u, bool horizontal, const TRpUnitContext &c);

// Inches under the U.S. measurement system, millimetres under every other one.
TRpUnit RpUnitsForLocale(const QLocale &locale);
// The default units of new size objects: the system locale's, decided on first use.
TRpUnit RpDefaultUnits();

// The screen's logical pixels per inch (96 without a screen).
double RpScreenPixelsPerInch();

// Base of the size objects: a fixed number of values, kept native, read and written in
// the current units.
class TRpUnitBase : public QObject {
    Q_OBJECT
public:
    TRpUnitBase(int valueCount, QObject *owner, TRpUnit units);

    TRpUnit Units() const { return m_units; }
    void SetUnits(TRpUnit units) { m_units = units; }
    // Remembers the units and switches to Pixels (the caller may set another unit next).
    void SaveUnits();
    // Switches back to the units remembered by SaveUnits.
    void RestoreUnits();

    int Zoom() const { return m_zoom; }
    void SetZoom(int zoom);
    double ScreenPixelsPerInch() const { return m_screenPpi; }
    bool Resizing() const { return m_resizing; }
    void SetResizing(bool on) { m_resizing = on; }
    QObject *Owner() const { return parent(); }

    // Value index in the current units, and written in them.
    double Value(int index) const;
    void SetValue(int index, double value);
    // Value index in native units.
    int NativeValue(int index) const { return m_values[size_t(index)]; }
    void SetNativeValue(int index, int value);

protected:
    // True when value index counts across the page (Characters use the horizontal factor).
    virtual bool IsHorizontal(int index) const = 0;
    // Called after a value changed.
    virtual void ValueChanged(int index) {}
    TRpUnitContext Context() const;

private:
    std::vector<int> m_values;
    TRpUnit m_units;
    TRpUnit m_savedUnits;
    double m_screenPpi;
    bool m_resizing = false;
    int m_zoom = 100;
};

// Height [0] and Width [1] of a band.
class TRpBandSize : public TRpUnitBase {
    Q_OBJECT
public:
    enum { HeightIndex = 0, WidthIndex = 1 };
    TRpBandSize(QObject *owner, TRpUnit units) : TRpUnitBase(2, owner, units) {}
    double Height() const { return Value(HeightIndex); }
    void SetHeight(double v) { SetValue(HeightIndex, v); }
    double Width() const { return Value(WidthIndex); }
    void SetWidth(double v) { SetValue(WidthIndex, v); }

protected:
    bool IsHorizontal(int index) const override { return index == WidthIndex; }
};

// Height [0], Left [1], Top [2] and Width [3] of a printable.
class TRpPrintableSize : public TRpUnitBase {
    Q_OBJECT
public:
    enum { HeightIndex = 0, LeftIndex = 1, TopIndex = 2, WidthIndex = 3 };
    TRpPrintableSize(QObject *owner, TRpUnit units) : TRpUnitBase(4, owner, units) {}
    double Height() const { return Value(HeightIndex); }
    void SetHeight(double v) { SetValue(HeightIndex, v); }
    double Left() const { return Value(LeftIndex); }
    void SetLeft(double v) { SetValue(LeftIndex, v); }
    double Top() const { return Value(TopIndex); }
    void SetTop(double v) { SetValue(TopIndex, v); }
    double Width() const { return Value(WidthIndex); }
    void SetWidth(double v) { SetValue(WidthIndex, v); }

protected:
    bool IsHorizontal(int index) const override
    {
        return index == LeftIndex || index == WidthIndex;
    }
};
