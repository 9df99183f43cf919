#pragma once
// The one device every report run measures text on: a 254-dots-per-inch image, so that
// one device pixel is one native unit (1/254 inch), with unhinted fonts. Counting,
// preview and print therefore break lines and pages identically on every machine.

#include <QFont>
#include <QFontMetricsF>
#include <QString>

class QPaintDevice;
struct TRpMetaFont;

namespace brym {

class MeasuringDevice {
public:
    static constexpr int kDpi = 254;

    static QPaintDevice *device();
    // The Qt font of a metafile font, sized for a device of dpi dots per inch so that
    // its pixel height there equals its height in native units.
    static QFont qfont(const TRpMetaFont &font, int dpi = kDpi);
    static QFontMetricsF metrics(const TRpMetaFont &font);

    // Width and height of text in native units.
    static double textWidth(const TRpMetaFont &font, const QString &text);
    static double textHeight(const TRpMetaFont &font, const QString &text);
};

} // namespace brym
