#pragma once
// A recorded page read as data: its text records with their positions, in drawing order.
//
//   for (const brym::test::PageText &t : brym::test::pageTexts(*printer.GetPage(1)))
//       qDebug() << t.x << t.y << t.text;
//   EXPECT_EQ(brym::test::pageTextList(*page), QStringList({"Title", "A"}));

#include "reportengine/metafile/TRpMetafile.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brym::test {

struct PageText {
    QString text;
    int x = 0; // reference point of the text record, native units
    int y = 0;
};

std::vector<PageText> pageTexts(const TRpMetafile &page);
// The texts alone, in drawing order.
QStringList pageTextList(const TRpMetafile &page);
// One line per text: "x,y text" (for failure messages).
QString dumpPage(const TRpMetafile &page);
// The first text record equal to text; null when the page has none.
const PageText *findText(const std::vector<PageText> &texts, const QString &text);

} // namespace brym::test
