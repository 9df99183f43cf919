#include "records/attachments/OtwarcieZalacznikow.h"

#include "core/settings/Openers.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/structure/TfrmStanowiska.h"
#include "records/attachments/TfrmZalaczniki.h"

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
        frmZalaczniki->WykonajForm(srodowiskoProgramu("AZAKL"), args.value(0).toInt(), args.value(1).toInt(), nazwa,
                                   uruchom);
        return QVariant();
    });
}

} // namespace brym
