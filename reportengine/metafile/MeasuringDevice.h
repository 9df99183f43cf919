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
// The widths of the characters of numbers, dates and amounts ("0123456789 .,-:/") in one
// font, and whether they add up: found once for the font, shared by its measurers.
struct NumericWidths {
    enum class Sums { Unknown, AddUp, Shaped } sums = Sums::Unknown;
    double widths[128] = {};
};

class TextWidths {
public:
    // Texts longer than this are measured each time; at most twice a generation are kept.
    static constexpr qsizetype kLongest = 200;
    static constexpr qsizetype kGeneration = 1 << 16;

    explicit TextWidths(const QFontMetricsF &metrics, qsizetype generation = kGeneration,
                        std::shared_ptr<NumericWidths> numeric = std::make_shared<NumericWidths>())
        : m_metrics(metrics), m_height(metrics.height()), m_generation(generation),
          m_numeric(std::move(numeric))
    {
    }
    double operator()(const QString &text);
    const QFontMetricsF &metrics() const { return m_metrics; }
    double height() const { return m_height; }
    qsizetype kept() const { return m_recent.size() + m_older.size(); }

    // A text of only the characters of numbers is measured as the sum of their widths when
    // the font's widths of them add up (each one alone and every pair checked once for the
    // font), and is not kept.
    static bool numeric(const QString &text);
    bool numericWidthsAddUp();

private:
    // A text with its hash, taken once for the lookups in both generations and the insert
    // (the default string hash costs more than the rest of a lookup of a short text).
    struct Key {
        QString text;
        size_t hash = 0;
        explicit Key(const QString &t);
        bool operator==(const Key &o) const { return hash == o.hash && text == o.text; }
        friend size_t qHash(const Key &k, size_t seed) { return k.hash ^ seed; }
    };
    QFontMetricsF m_metrics;
    double m_height;
    qsizetype m_generation;
    QHash<Key, double> m_recent;
    QHash<Key, double> m_older;
    std::shared_ptr<NumericWidths> m_numeric;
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
