#pragma once
// JPEG coding of a page picture with libjpeg (baseline, the library's default quality).

#include <QByteArray>
#include <QImage>

namespace brym {

// The image as a JPEG file image (RGB; any format is converted first). Raises
// std::runtime_error when libjpeg fails.
QByteArray encodeJpeg(const QImage &image, int quality = 75);

} // namespace brym
