#include "reportengine/metafile/MeasuringDevice.h"

#include "reportengine/metafile/TRpMetafile.h"

#include <QImage>

#include <algorithm>
#include <array>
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

TextWidths::Key::Key(const QString &t) : text(t)
{
    // FNV-1a over the UTF-16 units (short texts hash in a few steps), its bits mixed at the
    // end so that the low ones a table takes depend on every unit.
    quint64 h = 14695981039346656037ull;
    for (const QChar c : t) {
        h ^= c.unicode();
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    hash = size_t(h);
}

namespace {

constexpr char16_t kNumericCharacters[] = u"0123456789 .,-:/";

bool numericCharacter(char16_t c)
{
    static const auto table = [] {
        std::array<bool, 128> t{};
        for (const char16_t *p = kNumericCharacters; *p; ++p)
            t[*p] = true;
        return t;
    }();
    return c < 128 && table[c];
}

} // namespace

bool TextWidths::numeric(const QString &text)
{
    for (const QChar c : text)
        if (!numericCharacter(c.unicode()))
            return false;
    return true;
}

bool TextWidths::numericWidthsAddUp()
{
    // Shaping may join or move characters (ligatures, kerning pairs): the sums are used only
    // when every single width and every pair measures exactly as their sum.
    NumericWidths &n = *m_numeric;
    if (n.sums == NumericWidths::Sums::Unknown) {
        n.sums = NumericWidths::Sums::AddUp;
        for (const char16_t *p = kNumericCharacters; *p; ++p)
            n.widths[*p] = m_metrics.horizontalAdvance(QString(QChar(*p)));
        for (const char16_t *a = kNumericCharacters; *a && n.sums == NumericWidths::Sums::AddUp; ++a)
            for (const char16_t *b = kNumericCharacters; *b; ++b)
                if (m_metrics.horizontalAdvance(QString(QChar(*a)) + QChar(*b)) != n.widths[*a] + n.widths[*b]) {
                    n.sums = NumericWidths::Sums::Shaped;
                    break;
                }
    }
    return n.sums == NumericWidths::Sums::AddUp;
}

double TextWidths::operator()(const QString &text)
{
    // Only short texts (the fields of a line) are kept.
    if (text.size() > kLongest)
        return m_metrics.horizontalAdvance(text);
    // Numbers, dates and amounts are most of the distinct texts of a long run (a record
    // number each): added up from their characters, they neither shape nor crowd the kept
    // texts out.
    if (numeric(text) && numericWidthsAddUp()) {
        double width = 0;
        for (const QChar c : text)
            width += m_numeric->widths[c.unicode()];
        return width;
    }
    Key key(text);
    const auto recent = m_recent.constFind(key);
    if (recent != m_recent.constEnd())
        return recent.value();
    // Two generations: when the recent one is full it becomes the older one, and what the
    // run still measures comes back from there. Texts met once (record numbers) go with
    // their generation, the ones met again stay, and the kept texts stay bounded.
    const auto older = m_older.constFind(key);
    const double width = older != m_older.constEnd() ? older.value() : m_metrics.horizontalAdvance(text);
    if (m_recent.size() >= m_generation) {
        m_older.swap(m_recent);
        m_recent.clear();
        m_recent.reserve(m_generation);
    }
    m_recent.insert(std::move(key), width);
    return width;
}

std::shared_ptr<TextWidths> MeasuringDevice::widths(const TRpMetaFont &font)
{
    // A run measures line after line in a handful of fonts: the measurers of the fonts used
    // last are kept, instead of resolving the font anew for every text (and losing the widths
    // it keeps), the one used least recently going first. Colour and angle do not change the
    // metrics.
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
        if (sameShapes(e->font)) {
            if (e != cache.rbegin())
                std::rotate(e.base() - 1, e.base(), cache.end());
            return cache.back().widths;
        }
    constexpr size_t kKept = 32;
    if (cache.size() == kKept)
        cache.erase(cache.begin());
    TRpMetaFont key = font;
    key.color = Qt::black;
    key.escapement = 0;
    // The numeric widths of a font outlive its measurer, which a run of more fonts than are
    // kept makes again and again: they are found once per font.
    thread_local std::vector<std::pair<TRpMetaFont, std::shared_ptr<NumericWidths>>> numeric;
    auto known = std::find_if(numeric.begin(), numeric.end(),
                              [&](const auto &e) { return sameShapes(e.first); });
    if (known == numeric.end()) {
        constexpr size_t kFonts = 64;
        if (numeric.size() == kFonts)
            numeric.erase(numeric.begin());
        numeric.emplace_back(key, std::make_shared<NumericWidths>());
        known = numeric.end() - 1;
    }
    cache.push_back({key, std::make_shared<TextWidths>(QFontMetricsF(qfont(key), device()),
                                                       TextWidths::kGeneration, known->second)});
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
