// Windows metafile writer: a placeable metafile of 16-bit records in native units (scaled
// down when the page is too large for 16-bit coordinates).

#include "platform/Cp1250.h"
#include "reportengine/export/GdiPageWalker.h"
#include "reportengine/export/PageWriters.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace brym {

namespace {

// Record function numbers, written as the third word of each record by record().
enum : quint16 {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_RECTANGLE = 0x041B,
    META_ROUNDRECT = 0x061C,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHDIB = 0x0F43,
};

// Values used by the records below: anisotropic mapping, transparent background, the text-out
// options, the copy raster operation and the east-European charset given to every font.
constexpr quint16 kMapAnisotropic = 8;
constexpr quint16 kTransparent = 1;
constexpr quint16 kEtoClipped = 0x0004;
constexpr quint16 kEtoRtlReading = 0x0080;
constexpr quint32 kSrcCopy = 0x00CC0020;
constexpr quint8 kEastEuropeCharset = 238;

// One record's parameters, as 16-bit words.
class Params {
public:
    // Keeps the low 16 bits as two's complement: -1 becomes 0xFFFF, and values beyond 16 bits
    // wrap.
    Params &w(int v)
    {
        m_words.push_back(quint16(qint16(v)));
        return *this;
    }
    // Low word first: 0x00CC0020 gives 0x0020, then 0x00CC.
    Params &dw(quint32 v)
    {
        m_words.push_back(quint16(v & 0xffff));
        m_words.push_back(quint16(v >> 16));
        return *this;
    }
    // Packs bytes two per word, low byte first; an odd count gets a zero high byte, so "abc" fills
    // two words.
    Params &bytes(const QByteArray &b)
    {
        for (qsizetype i = 0; i < b.size(); i += 2) {
            const quint8 lo = quint8(b[i]);
            const quint8 hi = i + 1 < b.size() ? quint8(b[i + 1]) : 0;
            m_words.push_back(quint16(lo | (hi << 8)));
        }
        return *this;
    }
    const std::vector<quint16> &words() const { return m_words; }

private:
    std::vector<quint16> m_words;
};

class WmfTarget : public GdiTarget {
public:
    explicit WmfTarget(const TRpMetafile &page)
    {
        // Coordinates must fit 16 signed bits. A longest side of 70000 gives scale ceil(2.1875) =
        // 3, so 70000 maps to 23333.
        const int longest = std::max(page.Width(), page.Height());
        m_scale = longest > 32000 ? std::ceil(longest / 32000.0) : 1.0;
        m_width = x(page.Width());
        m_height = x(page.Height());
        record(META_SETMAPMODE, Params().w(kMapAnisotropic));
        record(META_SETWINDOWORG, Params().w(0).w(0));
        // Records take their parameters in reverse, y before x; every point and box below follows
        // the same order.
        record(META_SETWINDOWEXT, Params().w(m_height).w(m_width));
        record(META_SETBKMODE, Params().w(kTransparent));
        // The white paper first: readers that size the picture by what is drawn see the
        // whole page.
        m_state.pen = create(META_CREATEPENINDIRECT, Params().w(5).w(0).w(0).dw(0));
        record(META_SELECTOBJECT, Params().w(m_state.pen));
        m_state.brush = create(META_CREATEBRUSHINDIRECT, Params().w(0).dw(0xFFFFFF).w(0));
        record(META_SELECTOBJECT, Params().w(m_state.brush));
        record(META_RECTANGLE, Params().w(m_height + 1).w(m_width + 1).w(0).w(0));
    }

    QByteArray finish()
    {
        // Appends the end record, then emits the placeable header, the metafile header and the
        // records, all little-endian.
        record(META_EOF, Params());
        QByteArray out;
        auto put16 = [&](quint16 v) {
            char b[2];
            qToLittleEndian(v, b);
            out.append(b, 2);
        };
        auto put32 = [&](quint32 v) {
            char b[4];
            qToLittleEndian(v, b);
            out.append(b, 4);
        };
        // Placeable header: key, handle, bounding box, units per inch, reserved, checksum.
        const quint16 header[10] = {0xCDD7, 0x9AC6, 0, 0, 0, quint16(m_width), quint16(m_height),
                                    quint16(std::lround(254 / m_scale)), 0, 0};
        // The key is written as two words, low first. Units per inch shrink with the coordinates
        // so the page keeps its size: at scale 3, 254 / 3 rounds to 85. The checksum is the XOR of
        // all ten words.
        quint16 checksum = 0;
        for (quint16 v : header)
            checksum ^= v;
        for (quint16 v : header)
            put16(v);
        put16(checksum);
        // Metafile header: on disk, 9 words, version 3.0, size, objects, largest record.
        put16(1);
        put16(9);
        put16(0x0300);
        // Size in words of the 9-word header plus the records, which already end with the EOF
        // record.
        put32(quint32(9 + m_records.size()));
        // The object count is the size of the slot table, at least 1; freed slots are reused, so
        // it can be smaller than the number of objects made.
        put16(quint16(std::max<size_t>(m_slots.size(), 1)));
        // The largest record in words, tracked by record().
        put32(m_maxRecord);
        put16(0);
        for (quint16 v : m_records)
            put16(v);
        return out;
    }

    void pen(const TRpMetaPen &p) override
    {
        // Qt styles map to pen styles 0 to 5; any style not listed, solid included, maps to 0. A
        // cosmetic pen gets width 0, and any other pen at least 1 after scaling.
        int style = 0;
        switch (p.style) {
        case Qt::NoPen: style = 5; break;
        case Qt::DashLine: style = 1; break;
        case Qt::DotLine: style = 2; break;
        case Qt::DashDotLine: style = 3; break;
        case Qt::DashDotDotLine: style = 4; break;
        default: break;
        }
        const int width = p.cosmetic ? 0 : std::max(1, x(p.width));
        replace(m_state.pen, create(META_CREATEPENINDIRECT,
                                    Params().w(style).w(width).w(0).dw(colorRef(p.color))));
    }

    void brush(const TRpMetaBrush &b) override
    {
        // NoBrush gives style 1, the six line patterns style 2 with hatch 0 to 5, and every other
        // style a solid brush.
        int style = 0, hatch = 0;
        switch (b.style) {
        case Qt::NoBrush: style = 1; break;
        case Qt::HorPattern: style = 2; hatch = 0; break;
        case Qt::VerPattern: style = 2; hatch = 1; break;
        case Qt::FDiagPattern: style = 2; hatch = 2; break;
        case Qt::BDiagPattern: style = 2; hatch = 3; break;
        case Qt::CrossPattern: style = 2; hatch = 4; break;
        case Qt::DiagCrossPattern: style = 2; hatch = 5; break;
        default: break;
        }
        replace(m_state.brush,
                create(META_CREATEBRUSHINDIRECT, Params().w(style).dw(colorRef(b.color)).w(hatch)));
    }

    void font(const TRpMetaFont &f) override
    {
        // The face name takes at most 31 bytes plus its zero, padded to whole words: "Tahoma" is 6
        // bytes, 7 with the zero, 8 after padding.
        QByteArray face = toWindows1250(f.family).left(31);
        face.append('\0');
        if (face.size() % 2)
            face.append('\0');
        Params params;
        // The height is scaled like the coordinates, and escapement fills two words. Italic and
        // underline share one word, strikeout and the charset another, each with the first in the
        // low byte.
        params.w(int(std::lround(fontHeight(f) / m_scale))).w(0).w(f.escapement).w(f.escapement)
            .w(f.bold ? 700 : 400)
            .w(int(f.italic ? 1 : 0) | (int(f.underline ? 1 : 0) << 8))
            .w(int(f.strikeOut ? 1 : 0) | (int(kEastEuropeCharset) << 8))
            .w(0)          // output and clip precision
            .w(0)          // quality, pitch and family
            .bytes(face);
        replace(m_state.font, create(META_CREATEFONTINDIRECT, params));
        // The text colour comes from the font, so every font change also sets it.
        record(META_SETTEXTCOLOR, Params().dw(colorRef(f.color)));
    }

    void text(const TRpMetaRecord &rec) override
    {
        int align = 0;
        // Alignment bits: right 2, centre 6, baseline 24, bottom 8 and right-to-left reading 256;
        // left and top add nothing.
        switch (rec.flags & rpTextHorzMask) {
        case rpTextRight: align |= 2; break;
        case rpTextCenter: align |= 6; break;
        default: break;
        }
        switch (rec.flags & rpTextVertMask) {
        case rpTextBaseline: align |= 24; break;
        case rpTextBottom: align |= 8; break;
        default: break;
        }
        if (rec.flags & rpTextRtlReading)
            align |= 256;
        record(META_SETTEXTALIGN, Params().w(align));
        // Capped at 32000 bytes so the count fits its signed 16-bit word.
        const QByteArray bytes = toWindows1250(rec.text).left(32000);
        quint16 options = (rec.flags & rpTextRtlReading) ? kEtoRtlReading : 0;
        Params params;
        params.w(y(rec.p1.y())).w(x(rec.p1.x())).w(int(bytes.size()));
        // The clip box, in left, top, right, bottom order, is present only when the clipped option
        // is set.
        if (rec.flags & rpTextClipped) {
            options |= kEtoClipped;
            params.w(options);
            box(params, rec.rect, false);
        } else {
            params.w(options);
        }
        params.bytes(bytes);
        record(META_EXTTEXTOUT, params);
    }

    void line(const QPoint &from, const QPoint &to) override
    {
        record(META_MOVETO, Params().w(y(from.y())).w(x(from.x())));
        record(META_LINETO, Params().w(y(to.y())).w(x(to.x())));
    }

    void rectangle(const QRect &rect) override { shape(META_RECTANGLE, rect); }
    void ellipse(const QRect &rect) override { shape(META_ELLIPSE, rect); }

    void roundRect(const QRect &rect, const QSize &corner) override
    {
        Params params;
        params.w(y(corner.height())).w(x(corner.width()));
        box(params, rect, true);
        record(META_ROUNDRECT, params);
    }

    void fillRect(const QRect &rect) override
    {
        // Drawn with an invisible pen, which is then put back.
        const int previous = m_state.pen;
        const int none = create(META_CREATEPENINDIRECT, Params().w(5).w(0).w(0).dw(0));
        record(META_SELECTOBJECT, Params().w(none));
        Params params;
        QRect r = rect.normalized();
        // Right and bottom grow by one after scaling, as in the constructor's paper rectangle.
        params.w(y(r.y() + r.height()) + 1).w(x(r.x() + r.width()) + 1).w(y(r.y())).w(x(r.x()));
        record(META_RECTANGLE, params);
        record(META_SELECTOBJECT, Params().w(previous));
        record(META_DELETEOBJECT, Params().w(none));
        // The temporary pen is deleted at once, so it never joins a save level's list; freeing its
        // slot lets the next object reuse it.
        m_slots[size_t(none)] = false;
    }

    void image(const QRect &rect, const QImage &image) override
    {
        const QByteArray dib = dib24(image);
        const QRect r = rect.normalized();
        Params params;
        // Parameters in reverse: raster operation, a zero word, the whole image as source (height,
        // width, y 0, x 0), then the destination height, width, y and x, then the bytes from
        // dib24.
        params.dw(kSrcCopy).w(0).w(image.height()).w(image.width()).w(0).w(0)
            .w(y(r.height())).w(x(r.width())).w(y(r.y())).w(x(r.x())).bytes(dib);
        record(META_STRETCHDIB, params);
    }

    void save() override
    {
        record(META_SAVEDC, Params());
        // Saves the selected objects together with an empty list of the objects this level will
        // make.
        m_saved.push_back({m_state, {}});
    }

    void restore() override
    {
        // A restore without a matching save writes nothing.
        if (m_saved.empty())
            return;
        // -1 restores the most recent save.
        record(META_RESTOREDC, Params().w(-1));
        Level level = std::move(m_saved.back());
        m_saved.pop_back();
        m_state = level.state;
        // What this level made is selected no longer: delete it.
        for (int object : level.created)
            remove(object);
    }

    void clip(const QRect &rect) override
    {
        Params params;
        box(params, rect, true);
        record(META_INTERSECTCLIPRECT, params);
    }

private:
    struct State {
        // -1 means nothing is selected yet.
        int pen = -1, brush = -1, font = -1;
    };
    struct Level {
        State state;
        std::vector<int> created;
    };

    // Rounds to nearest after scaling: at scale 3, 100 becomes 33.
    int x(int v) const { return int(std::lround(v / m_scale)); }
    int y(int v) const { return int(std::lround(v / m_scale)); }

    // Bottom, right, top, left (as the shape records take them).
    void box(Params &params, const QRect &rect, bool bottomFirst)
    {
        // Normalized first, so the box is ordered even when the rectangle has a negative size.
        const QRect r = rect.normalized();
        const int l = x(r.x()), t = y(r.y()), rr = x(r.x() + r.width()), b = y(r.y() + r.height());
        // bottomFirst gives the order the shape records take; false gives left, top, right,
        // bottom, used for the text clip box.
        if (bottomFirst)
            params.w(b).w(rr).w(t).w(l);
        else
            params.w(l).w(t).w(rr).w(b);
    }

    void shape(quint16 function, const QRect &rect)
    {
        Params params;
        box(params, rect, true);
        record(function, params);
    }

    void record(quint16 function, const Params &params)
    {
        // The size counts the two size words and the function word: MOVETO with two parameters is
        // 5 words.
        const quint32 size = quint32(3 + params.words().size());
        m_records.push_back(quint16(size & 0xffff));
        m_records.push_back(quint16(size >> 16));
        m_records.push_back(function);
        m_records.insert(m_records.end(), params.words().begin(), params.words().end());
        m_maxRecord = std::max(m_maxRecord, size);
    }

    // A new object takes the lowest free slot of the object table.
    int create(quint16 function, const Params &params)
    {
        record(function, params);
        // Slots freed by remove are taken first: slots {used, free, used} give the new object 1.
        auto free = std::find(m_slots.begin(), m_slots.end(), false);
        if (free == m_slots.end()) {
            m_slots.push_back(true);
            return int(m_slots.size() - 1);
        }
        *free = true;
        return int(free - m_slots.begin());
    }

    void remove(int object)
    {
        record(META_DELETEOBJECT, Params().w(object));
        m_slots[size_t(object)] = false;
    }

    // Selects object in place of current; the replaced one is deleted unless a saved
    // state still refers to it.
    void replace(int &current, int object)
    {
        record(META_SELECTOBJECT, Params().w(object));
        const int old = current;
        current = object;
        // Objects made inside a save level are listed there, so restore deletes them.
        if (!m_saved.empty())
            m_saved.back().created.push_back(object);
        if (old < 0)
            return;
        // With no save level the old object is deleted at once. Inside a level it is deleted only
        // if this level made it, because an older object is what a saved state reselects on
        // restore.
        if (m_saved.empty()) {
            remove(old);
            return;
        }
        auto &created = m_saved.back().created;
        auto it = std::find(created.begin(), created.end(), old);
        if (it != created.end()) {
            created.erase(it);
            remove(old);
        }
    }

    double m_scale = 1;
    int m_width = 0;
    int m_height = 0;
    State m_state;
    std::vector<Level> m_saved;
    std::vector<bool> m_slots;
    std::vector<quint16> m_records;
    quint32 m_maxRecord = 0;
};

} // namespace

QByteArray writeWmf(const TRpMetafile &page)
{
    // Rejects pages of zero or negative size; then walkPage drives the target's callbacks over the
    // page, and finish assembles the bytes.
    if (page.Width() <= 0 || page.Height() <= 0)
        throw std::runtime_error("a page without a size cannot be a Windows metafile");
    WmfTarget target(page);
    walkPage(page, target);
    return target.finish();
}

} // namespace brym
