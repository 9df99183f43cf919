#pragma once
// Walks the records of a page display list for a writer of GDI-like drawing calls (the
// enhanced and Windows metafile writers): it keeps the current pen, brush and font across
// save and restore and hands each drawing call with what it needs.

#include "reportengine/metafile/TRpMetafile.h"

#include <QPolygon>

namespace brym {

class GdiTarget {
public:
    virtual ~GdiTarget() = default;
    virtual void pen(const TRpMetaPen &pen) = 0;
    virtual void brush(const TRpMetaBrush &brush) = 0;
    virtual void font(const TRpMetaFont &font) = 0;
    virtual void text(const TRpMetaRecord &record) = 0;
    virtual void line(const QPoint &from, const QPoint &to) = 0;
    virtual void rectangle(const QRect &rect) = 0;
    virtual void ellipse(const QRect &rect) = 0;
    // A rounded rectangle; corner is the corner ellipse's width and height.
    virtual void roundRect(const QRect &rect, const QSize &corner) = 0;
    // rect filled with the current brush, no outline.
    virtual void fillRect(const QRect &rect) = 0;
    virtual void image(const QRect &rect, const QImage &image) = 0;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void clip(const QRect &rect) = 0;
};

// Calls target for every record of page, pen, brush and font only when they differ from
// what the target has selected.
void walkPage(const TRpMetafile &page, GdiTarget &target);

// Windows colour (0x00BBGGRR) of a colour.
inline quint32 colorRef(const QColor &c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

// Font height in native units for a size in points (negative: the em height).
inline int fontHeight(const TRpMetaFont &font) { return -int(font.size * 254.0 / 72.0 + 0.5); }

// The pixels of image as a bottom-up 24-bit device-independent bitmap: the 40-byte info
// header followed by the rows, each padded to 4 bytes.
QByteArray dib24(const QImage &image);

} // namespace brym
