/*
 * Draws a page onto a white 32-bit image whose pixel size comes from the page's native size at
 * kExportDpi, and gives the image the same resolution.
 */
#include "printouts/export/PageRaster.h"

#include "platform/metafile/TRpMetafile.h"

#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace brym {

QImage rasterisePage(const TRpMetafile &page)
{
    // A native unit is a tenth of a millimetre: 1/254 inch.
    constexpr double kUnitsPerInch = 254;
    // For example, a page 2100 units wide gives 2100·150/254 ≈ 1240.2, rounded to 1240 pixels;
    // neither side is ever below 1.
    const QSize size(std::max(1, int(std::lround(page.Width() * kExportDpi / kUnitsPerInch))),
                     std::max(1, int(std::lround(page.Height() * kExportDpi / kUnitsPerInch))));
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        throw std::runtime_error("no memory for the picture of a page");
    // 150 dpi divided by 0.0254 m per inch is about 5905.5, which rounds to 5906 dots per metre.
    image.setDotsPerMeterX(int(std::lround(kExportDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kExportDpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    page.Play(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return image;
}

} // namespace brym
