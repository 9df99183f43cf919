/*
 * Registers three openers with the program's opener registry: the error listing viewer, the
 * employment import and the export of employed persons. Each opener creates its window only when
 * the global pointer is still null, and the constructor fills that pointer. The window is then
 * shown through the uruchom callable, so the caller decides how it runs.
 */
#include "records/OtwarcieImportu.h"

#include "core/Openers.h"
#include "records/TfrmBlad.h"
#include "records/TfrmWczytZatr.h"
#include "records/TfrmZapZatr.h"

namespace brym {

void zarejestrujOknaImportu(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kListaBledow, [uruchom](QWidget *, const QVariantList &args) {
        // The result of new is not kept: the constructor stores the window in frmBlad, which the
        // next line uses.
        if (!frmBlad)
            new TfrmBlad; // owned by the application, like the resident windows
        frmBlad->wczytaj(args.value(0).toString());
        uruchom(frmBlad);
        return QVariant();
    });
    Openers::registerOpener(opener::kImport, [uruchom](QWidget *, const QVariantList &) {
        wypelnijSrodowiskoOsob();
        if (!frmWczytZatr)
            new TfrmWczytZatr;
        // The import dialog runs only when przygotuj reports true, and zakoncz receives the result
        // code that uruchom returned.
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
