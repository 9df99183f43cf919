/*
 * Plays a page's display list onto a GdiTarget and turns images into 24-bit device-independent
 * bitmaps. walkPage remembers the pen, brush and font last sent and forwards a change only when it
 * differs. It also stacks that state on Save and pops it on Restore, so its comparisons stay in
 * step with the target. dib24 writes a BITMAPINFOHEADER followed by bottom-up BGR rows.
 */
#include "reportengine/export/GdiPageWalker.h"

#include <QtEndian>
#include <vector>

namespace brym {

namespace {

// The pen, brush and font the target currently has selected; it is also the unit that Save pushes.
struct Selected {
    TRpMetaPen pen;
    TRpMetaBrush brush;
    TRpMetaFont font;
};

} // namespace

void walkPage(const TRpMetafile &page, GdiTarget &target)
{
    // The display list starts with the player's defaults; so does the target.
    Selected current;
    // Sending the defaults first makes the target's state match current before any comparison.
    target.pen(current.pen);
    target.brush(current.brush);
    target.font(current.font);
    std::vector<Selected> saved;
    for (const TRpMetaRecord &rec : page.Records()) {
        switch (rec.op) {
        case TRpMetaOp::Pen:
            // A record equal to what is already selected sends nothing to the target.
            if (!(rec.pen == current.pen)) {
                current.pen = rec.pen;
                target.pen(rec.pen);
            }
            break;
        case TRpMetaOp::Brush:
            if (!(rec.brush == current.brush)) {
                current.brush = rec.brush;
                target.brush(rec.brush);
            }
            break;
        case TRpMetaOp::Font:
            if (!(rec.font == current.font)) {
                current.font = rec.font;
                target.font(rec.font);
            }
            break;
        case TRpMetaOp::Text:
            target.text(rec);
            break;
        case TRpMetaOp::Line:
            target.line(rec.p1, rec.p2);
            break;
        case TRpMetaOp::Rectangle:
            target.rectangle(rec.rect);
            break;
        case TRpMetaOp::Ellipse:
            target.ellipse(rec.rect);
            break;
        case TRpMetaOp::RoundRect:
            target.roundRect(rec.rect, rec.corner);
            break;
        case TRpMetaOp::FillRect:
            target.fillRect(rec.rect);
            break;
        case TRpMetaOp::Image:
            // Null images are skipped here, so the target never receives one.
            if (!rec.image.isNull())
                target.image(rec.rect, rec.image);
            break;
        case TRpMetaOp::Save:
            saved.push_back(current);
            target.save();
            break;
        case TRpMetaOp::Restore:
            // A Restore without a matching Save is ignored, so the target is never restored more
            // often than it was saved.
            if (!saved.empty()) {
                // The restored state becomes current again, so the next pen, brush or font is
                // compared with what the target now has.
                current = saved.back();
                saved.pop_back();
                target.restore();
            }
            break;
        case TRpMetaOp::ClipRect:
            target.clip(rec.rect);
            break;
        }
    }
    // Saves left open at the end are restored, so the target ends at the depth it started from.
    while (!saved.empty()) {
        saved.pop_back();
        target.restore();
    }
}

QByteArray dib24(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // Each row is padded to a multiple of four bytes; a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int stride = (width * 3 + 3) & ~3;
    QByteArray dib(40 + qsizetype(stride) * height, '\0');
    char *h = dib.data();
    qToLittleEndian<quint32>(40, h);
    qToLittleEndian<qint32>(width, h + 4);
    // A positive height marks the rows as stored bottom-up; compression 0 (BI_RGB) means they are
    // uncompressed.
    qToLittleEndian<qint32>(height, h + 8);
    qToLittleEndian<quint16>(1, h + 12);
    qToLittleEndian<quint16>(24, h + 14);
    qToLittleEndian<quint32>(0, h + 16);
    qToLittleEndian<quint32>(quint32(stride * height), h + 20);
    for (int y = 0; y < height; ++y) {
        const uchar *src = rgb.constScanLine(y);
        // Source row y goes to slot height-1-y, so the top image row lands last, as a bottom-up
        // DIB needs.
        uchar *dst = reinterpret_cast<uchar *>(h + 40 + qsizetype(stride) * (height - 1 - y));
        for (int x = 0; x < width; ++x) {
            // RGB888 stores red, green, blue; the DIB wants blue, green, red, so the outer bytes
            // swap.
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return dib;
}

} // namespace brym
