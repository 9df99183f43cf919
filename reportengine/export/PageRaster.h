#pragma once
// Every exported page becomes one picture at a fixed resolution, drawn by the page
// display list's player on white.

#include <QImage>

class TRpMetafile;

namespace brym {

inline constexpr double kExportDpi = 150;

// The page as a 32-bit picture of its paper size at kExportDpi. Raises std::runtime_error
// when the picture cannot be made.
QImage rasterisePage(const TRpMetafile &page);

// The picture with 8 bits per pixel: its own colours when it has at most 256; otherwise a
// palette of a 6 x 6 x 6 colour cube (black, white and the pure colours among them) and
// the 40 most frequent other colours (the page's fills keep their colour exactly), every
// other pixel the nearest cube colour. No dithering: its noise would defeat deflate.
QImage reduceTo8Bits(const QImage &picture);

} // namespace brym
