#pragma once
// Writers of one report page as a vector picture file, fed from its display list:
// an enhanced metafile through libEMF, and a Windows metafile (placeable, 16-bit
// coordinates) by our own record writer. Both raise std::runtime_error on failure.

#include <QByteArray>

class TRpMetafile;

namespace brym {

QByteArray writeEmf(const TRpMetafile &page);
QByteArray writeWmf(const TRpMetafile &page);

} // namespace brym
