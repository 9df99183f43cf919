#pragma once
// Colours as the program's windows and reports store them: an integer 0x00BBGGRR
// (red in the lowest byte). Every stored colour goes through these two functions.

#include <QColor>

namespace brym {

inline QColor colorFromBgr(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

inline int bgrFromColor(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace brym
