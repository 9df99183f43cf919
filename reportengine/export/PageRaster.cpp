/*
 * Turns a page display list into a raster picture and reduces such a picture to an 8-bit palette.
 * rasterisePage sizes a white RGB32 image from the page's native units at kExportDpi and lets the
 * page play into it. reduceTo8Bits counts the picture's colours and builds a palette of either
 * exactly those colours or a 216-colour cube plus the 40 most frequent off-cube colours. It then
 * maps each pixel to its exact entry or to the nearest cube colour.
 */
#include "reportengine/export/PageRaster.h"

#include "reportengine/metafile/TRpMetafile.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>
#include <stdexcept>

namespace brym {

QImage rasterisePage(const TRpMetafile &page)
{
    // A native unit is a tenth of a millimetre: 1/254 inch.
    constexpr double kUnitsPerInch = 254;
    // Example: a width of 2100 units (210 mm) gives 2100 * 150 / 254 = 1240.2, rounded to 1240
    // pixels; a zero-sized page still gets one pixel.
    const QSize size(std::max(1, int(std::lround(page.Width() * kExportDpi / kUnitsPerInch))),
                     std::max(1, int(std::lround(page.Height() * kExportDpi / kUnitsPerInch))));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("no memory for the picture of a page");
    // 150 / 0.0254 = 5905.5, rounded to 5906 dots per metre, so saved files carry the export
    // resolution.
    image.setDotsPerMeterX(int(std::lround(kExportDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kExportDpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

QImage reduceTo8Bits(const QImage &picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int width = source.width();
    const int height = source.height();

    // Colours by the number of their pixels; a run of one colour is looked up once.
    std::unordered_map<QRgb, qint64> counts;
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        int x = 0;
        while (x < width) {
            // Alpha is forced to opaque so that colours differing only in the alpha byte count as
            // one.
            const QRgb c = row[x] | 0xff000000;
            int run = 1;
            while (x + run < width && (row[x + run] | 0xff000000) == c)
                ++run;
            counts[c] += run;
            x += run;
        }
    }

    QList<QRgb> palette;
    std::unordered_map<QRgb, uchar> exact;
    // With at most 256 colours each gets its own entry, in hash order, so every pixel maps
    // exactly.
    if (counts.size() <= 256) {
        for (const auto &entry : counts) {
            exact[entry.first] = uchar(palette.size());
            palette << entry.first;
        }
    } else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette << qRgb(r * 51, g * 51, b * 51);
        std::vector<std::pair<qint64, QRgb>> byCount;
        byCount.reserve(counts.size());
        for (const auto &entry : counts) {
            const QRgb c = entry.first;
            // Cube colours (every channel a multiple of 51) are already in the palette, so only
            // the others compete for the 40 remaining entries.
            if (qRed(c) % 51 || qGreen(c) % 51 || qBlue(c) % 51)
                byCount.emplace_back(entry.second, c);
        }
        const size_t keep = std::min<size_t>(byCount.size(), 256 - 216);
        std::partial_sort(byCount.begin(), byCount.begin() + qsizetype(keep), byCount.end(),
                          [](const auto &a, const auto &b) { return a.first > b.first; });
        for (size_t i = 0; i < keep; ++i) {
            exact[byCount[i].second] = uchar(palette.size());
            palette << byCount[i].second;
        }
    }
    // Rounds each channel to the nearest cube level: a red of 200 gives (200 + 25) / 51 = 4, i.e.
    // 204. The index r * 36 + g * 6 + b matches the order in which the cube was appended.
    auto cubeIndex = [](QRgb c) {
        return uchar(((qRed(c) + 25) / 51) * 36 + ((qGreen(c) + 25) / 51) * 6
                     + (qBlue(c) + 25) / 51);
    };

    QImage reduced(width, height, QImage::Format_Indexed8);
    if (reduced.isNull())
        throw std::runtime_error("no memory for the picture of a page");
    reduced.setColorTable(palette);
    reduced.setDotsPerMeterX(source.dotsPerMeterX());
    reduced.setDotsPerMeterY(source.dotsPerMeterY());
    for (int y = 0; y < height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *out = reduced.scanLine(y);
        QRgb last = 0;
        uchar lastIndex = 0;
        bool haveLast = false;
        for (int x = 0; x < width; ++x) {
            const QRgb c = row[x] | 0xff000000;
            // A run of equal pixels reuses the last index, sparing a hash lookup per pixel.
            if (!haveLast || c != last) {
                const auto found = exact.find(c);
                lastIndex = found != exact.end() ? found->second : cubeIndex(c);
                last = c;
                haveLast = true;
            }
            out[x] = lastIndex;
        }
    }
    return reduced;
}

} // namespace brym
