#include "records/OtwarcieImportu.h"

#include "core/Openers.h"
#include "records/TfrmBlad.h"

namespace brym {

void zarejestrujOknaImportu(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kListaBledow, [uruchom](QWidget *, const QVariantList &args) {
        if (!frmBlad)
            new TfrmBlad; // owned by the application, like the resident windows
        frmBlad->wczytaj(args.value(0).toString());
        uruchom(frmBlad);
        return QVariant();
    });
}

} // namespace brym
