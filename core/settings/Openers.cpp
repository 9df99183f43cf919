/*
 * Keeps one process-wide table from window name to opener function. Registering a name adds or
 * replaces its entry, and open runs that entry with the parent and arguments or shows the
 * not-available box and returns an invalid QVariant.
 */
#include "core/settings/Openers.h"

#include "platform/Messages.h"

#include <QHash>

namespace brym {

const QString Openers::kNotAvailableText =
    QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu.");

namespace {
QHash<QString, Openers::Opener> &registry()
{
    // Built on its first use, so an opener registered before any other code here runs still finds
    // the table.
    static QHash<QString, Openers::Opener> openers;
    return openers;
}
} // namespace

void Openers::registerOpener(const QString &name, Opener opener)
{
    registry().insert(name, std::move(opener));
}

void Openers::unregisterOpener(const QString &name)
{
    registry().remove(name);
}

bool Openers::isRegistered(const QString &name)
{
    return registry().contains(name);
}

QVariant Openers::open(const QString &name, QWidget *parent, const QVariantList &args)
{
    const auto it = registry().constFind(name);
    if (it == registry().constEnd()) {
        Messages::information(kNotAvailableText);
        return {};
    }
    return (*it)(parent, args);
}

} // namespace brym
