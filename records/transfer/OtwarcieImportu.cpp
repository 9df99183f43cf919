#include "records/transfer/OtwarcieImportu.h"

#include "core/settings/Openers.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/transfer/TfrmBlad.h"
#include "records/transfer/TfrmWczytZatr.h"
#include "records/transfer/TfrmZapZatr.h"

namespace brym {

void zarejestrujOknaImportu(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kListaBledow, [uruchom](QWidget *, const QVariantList &args) {
        if (!frmBlad)
            new TfrmBlad; // kept until the end of the program
        frmBlad->wczytaj(args.value(0).toString());
        // The caller may name the help context the listing is shown under (the structure
        // import has one per line layout); else the import's own.
        frmBlad->setProperty("HelpContext", args.size() > 1 ? args.value(1).toInt() : 33000);
        uruchom(frmBlad);
        return QVariant();
    });
    Openers::registerOpener(opener::kImport, [uruchom](QWidget *, const QVariantList &) {
        wypelnijSrodowiskoOsob();
        if (!frmWczytZatr)
            new TfrmWczytZatr;
        if (frmWczytZatr->przygotuj())
            frmWczytZatr->zakoncz(uruchom(frmWczytZatr));
        return QVariant();
    });
    Openers::registerOpener(opener::kEksportZatrudnionych, [uruchom](QWidget *, const QVariantList &) {
        wypelnijSrodowiskoOsob();
        if (!frmZapZatr)
            new TfrmZapZatr;
        frmZapZatr->przygotuj();
        uruchom(frmZapZatr);
        return QVariant();
    });
}

} // namespace brym
