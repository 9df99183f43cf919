#pragma once
// Where a window goes on the screens, worked out from rectangles alone: the window's frame
// (the window with the frame the window manager adds around it, none while not known) and
// the available areas of the screens. The window functions of LayoutPersistence apply it.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

namespace brym {

// The frame's place on the screens. A frame lying wholly on the available areas, also one
// spanning two of them, stays where it is. Otherwise it moves onto the nearest area (the one
// holding most of it, else the one nearest to its centre), as little as it takes, shrunk to
// that area when larger, its top-left corner on the area anyway. No areas: unchanged.
QRect ramkaNaEkranach(const QRect &ramka, const QList<QRect> &obszary);

// The frame of the given size centred on the area, shrunk to the area when larger.
QRect ramkaNaSrodku(const QSize &ramka, const QRect &obszar);

// The window's own size inside the frame placed (at least 1 x 1).
QSize rozmiarWRamce(const QRect &ramka, const QMargins &obramowanie);

} // namespace brym
