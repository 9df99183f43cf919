#pragma once
// The dense page of the benchmarks: 80 lines of text, each in a frame, on an A4 page.

#include "reportengine/metafile/TRpMetafile.h"

#include <QString>

inline void drawDensePage(TRpMetafileCanvas &c, int pageNumber)
{
    TRpMetaFont font;
    font.size = 8;
    c.SetFont(font);
    for (int line = 0; line < 80; ++line) {
        const int y = 100 + line * 34;
        c.SetPen({Qt::black, Qt::SolidLine, 0, true});
        c.SetBrush({Qt::white, Qt::NoBrush});
        c.Rectangle(QRect(100, y, 1900, 34));
        c.TextOut(120, y + 4,
                  QStringLiteral("%1. Kowalski Jan, stanowisko %2 - operator obrabiarek, "
                                 "wydział mechaniczny, od 2019-03-%3")
                      .arg(line + 1)
                      .arg(pageNumber * 80 + line)
                      .arg(10 + line % 20));
    }
}
