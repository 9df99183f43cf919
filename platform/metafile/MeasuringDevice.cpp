#include "platform/metafile/MeasuringDevice.h"

#include "platform/metafile/TRpMetafile.h"

#include <QImage>

#include <vector>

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

double TextWidths::operator()(const QString &text)
{
    // Bounded: only short texts (the fields of a line) are kept, and a run of many distinct
    // texts starts afresh rather than growing without end.
    constexpr qsizetype kLongest = 200;
    constexpr qsizetype kKept = 1 << 17;
    if (text.size() > kLongest)
        return m_metrics.horizontalAdvance(text);
    const auto it = m_widths.constFind(text);
    if (it != m_widths.constEnd())
        return it.value();
    if (m_widths.size() >= kKept)
        m_widths.clear();
    const double width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

std::shared_ptr<TextWidths> MeasuringDevice::widths(const TRpMetaFont &font)
{
    // A run measures line after line in a handful of fonts: the measurers of the fonts used
    // last are kept, instead of resolving the font anew for every text. Colour and angle do
    // not change the metrics.
    struct Entry {
        TRpMetaFont font;
        std::shared_ptr<TextWidths> widths;
    };
    thread_local std::vector<Entry> cache;
    const auto sameShapes = [&font](const TRpMetaFont &kept) {
        return kept.size == font.size && kept.bold == font.bold && kept.italic == font.italic
            && kept.underline == font.underline && kept.strikeOut == font.strikeOut && kept.family == font.family;
    };
    for (auto e = cache.rbegin(); e != cache.rend(); ++e)
        if (sameShapes(e->font))
            return e->widths;
    constexpr size_t kKept = 8;
    if (cache.size() == kKept)
        cache.erase(cache.begin());
    TRpMetaFont key = font;
    key.color = Qt::black;
    key.escapement = 0;
    cache.push_back({key, std::make_shared<TextWidths>(QFontMetricsF(qfont(key), device()))});
    return cache.back().widths;
}

QFontMetricsF MeasuringDevice::metrics(const TRpMetaFont &font)
{
    return widths(font)->metrics();
}

double MeasuringDevice::textWidth(const TRpMetaFont &font, const QString &text)
{
    return (*widths(font))(text);
}

double MeasuringDevice::textHeight(const TRpMetaFont &font, const QString &text)
{
    Q_UNUSED(text);
    return widths(font)->height();
}

} // namespace brym
