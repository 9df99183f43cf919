/*
 * Registers the openers of the occupations dictionary, the protective-measures dictionaries and
 * the work-station attachments. Each opener creates its window on first use, and the constructor
 * stores it in the global pointer. WykonajForm then gets the program state for that window's own
 * key, together with uruchom.
 */
#include "records/OtwarcieSlownikow.h"

#include "core/Openers.h"
#include "core/StrukturaDrzewa.h"
#include "core/TStrukt.h"
#include "core/TfrmStanowiska.h"
#include "records/TfrmAdminOchr.h"
#include "records/TfrmAdminZawody.h"
#include "records/TfrmZalaczniki.h"

namespace brym {

void zarejestrujSlownikiIZalaczniki(UruchomOkno uruchom)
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
    Openers::registerOpener(opener::kZalaczniki, [uruchom](QWidget *, const QVariantList &args) {
        if (!frmZalaczniki)
            new TfrmZalaczniki;
        // The attachments title uses the short name of the node selected in the stations window.
        // With no stations window, or no structure behind the node, the name stays empty.
        QString nazwa;
        if (frmStanowiska)
            if (const TStrukt *s = StrukturaDrzewa::strukt(frmStanowiska->wybranyWezel()))
                nazwa = s->SkrotNazwa;
        // Arguments 0 and 1 are the owner's IdTyp and Typ. A missing argument reads as 0 through
        // QVariantList::value.
        frmZalaczniki->WykonajForm(srodowiskoProgramu("AZAKL"), args.value(0).toInt(), args.value(1).toInt(), nazwa,
                                   uruchom);
        return QVariant();
    });
}

} // namespace brym
