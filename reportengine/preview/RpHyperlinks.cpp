/*
 * A process-wide list of prefix handlers, kept in a function-local static, plus the router for
 * clicked links. Add appends; Handle tries the handlers in the order they were added;
 * HandleHyperlink compares the link's first four characters case-insensitively to choose between
 * the desktop and the handlers.
 */
#include "reportengine/preview/RpHyperlinks.h"

#include "platform/Dialogs.h"

#include <QList>
#include <utility>

namespace {

struct Handler {
    QString prefix;
    TRpHyperlinkMethod method;
};

QList<Handler> &handlers()
{
    static QList<Handler> list;
    return list;
}

} // namespace

void HyperlinkHandlerList::Add(const QString &prefix, TRpHyperlinkMethod method)
{
    handlers().append({prefix, std::move(method)});
}

void HyperlinkHandlerList::Clear()
{
    handlers().clear();
}

bool HyperlinkHandlerList::Handle(const QString &link)
{
    for (const Handler &h : handlers()) {
        if (link.startsWith(h.prefix)) {
            // A copy: the handler may change the list.
            const TRpHyperlinkMethod method = h.method;
            // An empty prefix matches every link and receives the whole link.
            method(link.mid(h.prefix.size()));
            return true;
        }
    }
    return false;
}

void HandleHyperlink(const QString &link)
{
    const QString kind = link.left(4).toUpper();
    if (kind == QLatin1String("EXT:")) {
        brym::Dialogs::openFile(link.mid(4));
        return;
    }
    // An "INT:" link that no handler matches is dropped and never reaches the desktop.
    if (kind == QLatin1String("INT:")) {
        HyperlinkHandlerList::Handle(link.mid(4));
        return;
    }
    if (!HyperlinkHandlerList::Handle(link))
        brym::Dialogs::openFile(link);
}
