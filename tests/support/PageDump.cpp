/*
 * Converts a recorded page's text records into PageText values, in the order Texts() yields them.
 * The list, dump and lookup helpers all build on that conversion.
 */
#include "support/PageDump.h"

namespace brym::test {

std::vector<PageText> pageTexts(const TRpMetafile &page)
{
    std::vector<PageText> texts;
    for (const TRpMetaText &t : page.Texts())
        texts.push_back({t.text, t.pos.x(), t.pos.y()});
    return texts;
}

QStringList pageTextList(const TRpMetafile &page)
{
    QStringList list;
    for (const PageText &t : pageTexts(page))
        list.append(t.text);
    return list;
}

QString dumpPage(const TRpMetafile &page)
{
    QString out;
    for (const PageText &t : pageTexts(page))
        out += QStringLiteral("%1,%2 %3\n").arg(t.x).arg(t.y).arg(t.text);
    return out;
}

// Returns a pointer into texts, so it is valid only while that vector lives unchanged.
const PageText *findText(const std::vector<PageText> &texts, const QString &text)
{
    for (const PageText &t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}

} // namespace brym::test
