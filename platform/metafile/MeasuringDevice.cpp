#include "platform/metafile/MeasuringDevice.h"

#include "platform/metafile/TRpMetafile.h"

#include <QImage>

namespace brym {

QPaintDevice *MeasuringDevice::device()
{
    static QImage image = [] {
        QImage img(8, 8, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(kDpi / 0.0254);
        img.setDotsPerMeterX(dotsPerMeter);
        img.setDotsPerMeterY(dotsPerMeter);
        return img;
    }();
    return &image;
}

QFont MeasuringDevice::qfont(const TRpMetaFont &font, int dpi)
{
    QFont f(font.family);
    f.setPointSizeF(font.size * kDpi / dpi);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QFontMetricsF MeasuringDevice::metrics(const TRpMetaFont &font)
{
    return QFontMetricsF(qfont(font), device());
}

double MeasuringDevice::textWidth(const TRpMetaFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text);
}

double MeasuringDevice::textHeight(const TRpMetaFont &font, const QString &text)
{
    Q_UNUSED(text);
    return metrics(font).height();
}

} // namespace brym
