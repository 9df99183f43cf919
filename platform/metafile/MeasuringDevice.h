#pragma once
// The one device every report run measures text on: a 254-dots-per-inch image, so that
// one device pixel is one native unit (1/254 inch), with unhinted fonts. Counting,
// preview and print therefore break lines and pages identically on every machine.

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QString>

#include <memory>

class QPaintDevice;
struct TRpMetaFont;

namespace brym {

// The widths of the texts measured in one font, each shaped once: a run measures the same
// texts again and again (a counting run, then the run shown; a name on many lines).
class TextWidths {
public:
    explicit TextWidths(const QFontMetricsF &metrics) : m_metrics(metrics), m_height(metrics.height()) {}
    double operator()(const QString &text);
    const QFontMetricsF &metrics() const { return m_metrics; }
    double height() const { return m_height; }

private:
    QFontMetricsF m_metrics;
    double m_height;
    QHash<QString, double> m_widths;
};

class MeasuringDevice {
public:
    static constexpr int kDpi = 254;

    static QPaintDevice *device();
    // The Qt font of a metafile font, sized for a device of dpi dots per inch so that
    // its pixel height there equals its height in native units.
    static QFont qfont(const TRpMetaFont &font, int dpi = kDpi);
    static QFontMetricsF metrics(const TRpMetaFont &font);
    // The width measurer of the font, shared by every measure in it.
    static std::shared_ptr<TextWidths> widths(const TRpMetaFont &font);

    // Width and height of text in native units.
    static double textWidth(const TRpMetaFont &font, const QString &text);
    static double textHeight(const TRpMetaFont &font, const QString &text);
};

} // namespace brym
