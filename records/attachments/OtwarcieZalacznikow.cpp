/*
 * Registers the attachments opener. The window is created on first use and run with the "AZAKL"
 * program state and the owner's keys and station name from arguments 0, 1 and 2. Missing arguments
 * read as 0 or as an empty name.
 */
#include "records/attachments/OtwarcieZalacznikow.h"

#include "core/settings/Openers.h"
#include "records/attachments/TfrmZalaczniki.h"

namespace brym {

void zarejestrujZalaczniki(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kZalaczniki, [uruchom](QWidget *, const QVariantList &args) {
        if (!frmZalaczniki)
            new TfrmZalaczniki;
        frmZalaczniki->WykonajForm(srodowiskoProgramu("AZAKL"), args.value(0).toInt(), args.value(1).toInt(),
                                   args.value(2).toString(), uruchom);
        return QVariant();
    });
}

} // namespace brym
