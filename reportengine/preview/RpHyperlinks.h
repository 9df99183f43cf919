#pragma once
// Where a clicked hyperlink of a page goes: "EXT:" links to the desktop's program for them,
// "INT:" links to the handlers the program installs by prefix, any other link to the
// handlers and, when none takes it, to the desktop.

#include <QString>
#include <functional>

using TRpHyperlinkMethod = std::function<void(const QString &rest)>;

class HyperlinkHandlerList {
public:
    // Adds a handler for links that begin with prefix (the first added that matches wins).
    static void Add(const QString &prefix, TRpHyperlinkMethod method);
    static void Clear();
    // Calls the first handler whose prefix begins link with the text after the prefix;
    // false when none matches.
    static bool Handle(const QString &link);
};

void HandleHyperlink(const QString &link);
