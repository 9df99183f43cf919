/*
 * Registers the two dictionary openers. Each creates its window when the global pointer is still
 * null, then runs WykonajForm with the program environment named by its key and the uruchom given
 * at registration (modal by default).
 */
#include "records/dictionaries/OtwarcieSlownikow.h"

#include "core/settings/Openers.h"
#include "records/dictionaries/TfrmAdminOchr.h"
#include "records/dictionaries/TfrmAdminZawody.h"

namespace brym {

void zarejestrujSlowniki(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kZawody, [uruchom](QWidget *, const QVariantList &) {
        if (!frmAdminZawody)
            new TfrmAdminZawody;
        frmAdminZawody->WykonajForm(srodowiskoProgramu("AZAWODY"), uruchom);
        return QVariant();
    });
    Openers::registerOpener(opener::kSlownikiOchron, [uruchom](QWidget *, const QVariantList &) {
        if (!frmAdminOchr)
            new TfrmAdminOchr;
        frmAdminOchr->WykonajForm(srodowiskoProgramu("AOCHRONY"), uruchom);
        return QVariant();
    });
}

} // namespace brym
