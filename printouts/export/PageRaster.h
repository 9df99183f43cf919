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

} // namespace brym
