/*
 * Locks the given stations one by one and remembers each lock taken. The first refusal (a true
 * result from ZablokujStanowisko) releases all taken locks in reverse order and returns false. The
 * destructor releases whatever remains and logs an SqlFailure rather than letting it escape.
 */
#include "core/SesjeStanowisk.h"

#include "core/Blokady.h"
#include "platform/SqlRun.h"

#include <QtGlobal>

namespace brym {

SesjeStanowisk::~SesjeStanowisk()
{
    try {
        zwolnij();
    } catch (const SqlFailure &blad) {
        qWarning("edit session not released: %s", qPrintable(blad.text()));
    }
}

bool SesjeStanowisk::zablokuj(const QList<int> &idStanowisk)
{
    for (int id : idStanowisk) {
        if (ZablokujStanowisko(id)) {
            zwolnij();
            return false;
        }
        m_wziete.append(id);
    }
    return true;
}

void SesjeStanowisk::zwolnij()
{
    while (!m_wziete.isEmpty()) {
        const int id = m_wziete.takeLast();
        OdblokujStanowisko(id);
    }
}

} // namespace brym
