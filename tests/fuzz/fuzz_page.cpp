// Fuzz target: a serialised page from outside is read and, when accepted, drawn and
// searched.
#include "FuzzSupport.h"
#include "reportengine/metafile/TRpMetafile.h"

#include <QImage>
#include <QPainter>
#include <QtEndian>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    brym::fuzz::ensureGuiApplication();
    brym::fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The total size in the header is made right, so that mutations reach the records
    // instead of failing that first check.
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (size >= 12 && data[0] == 'R')
        qToLittleEndian<quint32>(quint32(size), bytes.data() + 8);
    TRpMetafile page;
    if (!page.Deserialize(bytes))
        return 0;
    // A target whose sides are not in the paper's proportion, as a preview zoomed to width.
    static QImage target(160, 120, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::white);
    QPainter painter(&target);
    page.Play(painter, QRectF(0, 0, target.width(), target.height()));
    painter.end();
    page.Texts();
    page.ContainsText(QStringLiteral("a"), false);
    return 0;
}
