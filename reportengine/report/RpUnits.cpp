/*
 * Converts report sizes between native units and the unit a size object shows, and keeps them in
 * TRpUnitBase objects. Every stored value is a native integer; Value and SetValue convert on each
 * call with a TRpUnitContext built from the object's cached screen resolution, its zoom and the
 * font size of the nearest panel above it. Writes round to whole native units and then call the
 * ValueChanged hook.
 */
#include "reportengine/report/RpUnits.h"

#include "reportengine/report/RpReport.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <cmath>

namespace {

// Millimetres per character at font size s.
double charFactor(bool horizontal, double fontSize)
{
    // A zero font size falls back to the default and a negative one counts by its magnitude, so
    // the factor never divides by zero.
    const double s = std::abs(fontSize) > 0 ? std::abs(fontSize) : kRpDefaultCharFontSize;
    return (horizontal ? 80.0 : 145.3) / s / 2.54;
}

} // namespace

double RpNativeToUnits(double v, TRpUnit u, bool horizontal, const TRpUnitContext &c)
{
    switch (u) {
    case rpUnitMM: return v / 10.0;
    case rpUnitInches: return v / kRpNativePerInch;
    // Example: 254 native at 96 pixels per inch and zoom 100 gives 254 / (254 / 96) = 96 pixels;
    // zoom 200 gives 192.
    case rpUnitPixels: return v / (kRpNativePerInch / c.screenPixelsPerInch) * c.zoom / 100.0;
    case rpUnitCharacters: return v / charFactor(horizontal, c.fontSize) / 10.0;
    case rpUnitNative: break;
    }
    return v;
}

double RpUnitsToNative(double value, TRpUnit u, bool horizontal, const TRpUnitContext &c)
{
    switch (u) {
    case rpUnitMM: return value * 10.0;
    case rpUnitInches: return value * kRpNativePerInch;
    case rpUnitPixels:
        // A zero zoom yields 0 instead of dividing by zero; SetZoom never stores one.
        return c.zoom == 0 ? 0 : value * 100.0 / c.zoom * (kRpNativePerInch / c.screenPixelsPerInch);
    case rpUnitCharacters: return value * 10.0 * charFactor(horizontal, c.fontSize);
    case rpUnitNative: break;
    }
    return value;
}

TRpUnit RpUnitsForLocale(const QLocale &locale)
{
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? rpUnitInches : rpUnitMM;
}

TRpUnit RpDefaultUnits()
{
    // Computed once per process, so a later change of the system locale leaves the default as it
    // was.
    static const TRpUnit units = RpUnitsForLocale(QLocale::system());
    return units;
}

double RpScreenPixelsPerInch()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            return screen->logicalDotsPerInchX();
    return 96.0;
}

TRpUnitBase::TRpUnitBase(int valueCount, QObject *owner, TRpUnit units)
    : QObject(owner), m_values(size_t(valueCount), 0), m_units(units), m_savedUnits(units),
      m_screenPpi(RpScreenPixelsPerInch())
{
}

void TRpUnitBase::SaveUnits()
{
    m_savedUnits = m_units;
    m_units = rpUnitPixels;
}

void TRpUnitBase::RestoreUnits()
{
    m_units = m_savedUnits;
}

void TRpUnitBase::SetZoom(int zoom)
{
    if (zoom != 0)
        m_zoom = zoom;
}

TRpUnitContext TRpUnitBase::Context() const
{
    TRpUnitContext c;
    c.screenPixelsPerInch = m_screenPpi;
    c.zoom = m_zoom;
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *panel = qobject_cast<TRpBasePanel *>(o)) {
            // The Characters unit counts with the report's font size.
            const TRpBasePanel *report = panel->ParentReportPanel();
            c.fontSize = (report ? report : panel)->FontSize();
            break;
        }
    return c;
}

double TRpUnitBase::Value(int index) const
{
    return RpNativeToUnits(m_values[size_t(index)], m_units, IsHorizontal(index), Context());
}

void TRpUnitBase::SetValue(int index, double value)
{
    // Rounds to the nearest native unit: 1.23 mm becomes 12.3, is stored as 12 and reads back as
    // 1.2 mm.
    SetNativeValue(index, int(std::lround(RpUnitsToNative(value, m_units, IsHorizontal(index),
                                                           Context()))));
}

void TRpUnitBase::SetNativeValue(int index, int value)
{
    m_values[size_t(index)] = value;
    ValueChanged(index);
}
