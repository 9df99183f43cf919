/*
 * Registers the opener of the work-station attachments. The window is created on first use and run
 * with the "AZAKL" program state and the owner's two keys from arguments 0 and 1. Its title takes
 * the short name of the node chosen in the stations window, or nothing when there is none.
 */
#include "records/OtwarcieZalacznikow.h"

#include "core/Openers.h"
#include "core/StrukturaDrzewa.h"
#include "core/TStrukt.h"
#include "core/TfrmStanowiska.h"
#include "records/TfrmZalaczniki.h"

namespace brym {

void zarejestrujZalaczniki(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kZalaczniki, [uruchom](QWidget *, const QVariantList &args) {
        if (!frmZalaczniki)
            new TfrmZalaczniki;
        QString nazwa;
        if (frmStanowiska)
            if (const TStrukt *s = StrukturaDrzewa::strukt(frmStanowiska->wybranyWezel()))
                nazwa = s->SkrotNazwa;
        // A missing argument reads as 0.
        frmZalaczniki->WykonajForm(srodowiskoProgramu("AZAKL"), args.value(0).toInt(), args.value(1).toInt(), nazwa,
                                   uruchom);
        return QVariant();
    });
}

} // namespace brym
