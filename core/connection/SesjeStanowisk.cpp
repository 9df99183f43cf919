/*
 * Takes edit sessions of stations one by one and releases them in reverse order; m_wziete records
 * each id taken, so zwolnij, whether called directly or from the destructor, undoes only what
 * zablokuj took.
 */
#include "core/connection/SesjeStanowisk.h"

#include "core/connection/Blokady.h"
#include "platform/SqlRun.h"

#include <QtGlobal>

namespace brym {

SesjeStanowisk::~SesjeStanowisk()
{
    // An exception escaping a destructor would terminate the program, so failures here are only
    // logged.
    try {
        zwolnij();
    } catch (const SqlFailure &blad) {
        // Left for this computer's next start, which closes its sessions.
        qWarning("edit session not released: %s", qPrintable(blad.text()));
    } catch (const std::exception &blad) {
        qWarning("edit session not released: %s", blad.what());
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
