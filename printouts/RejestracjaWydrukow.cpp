/*
 * Registers the module's printouts with Openers. Four openers show a dialog, creating its global
 * form on first call and reusing it afterwards. The attachment report instead runs straight from
 * its arguments and returns its result.
 */
#include "printouts/RejestracjaWydrukow.h"

#include "core/settings/Openers.h"
#include "printouts/processing/TfrmAbi.h"
#include "printouts/costs/TfrmAnalizaKoszt.h"
#include "printouts/card/TfrmWydrPrac.h"
#include "printouts/lists/TfrmWydrWykPrac.h"
#include "printouts/attachment/TrpZalacznikFrm.h"

namespace brym {

void zarejestrujWydruki()
{
    Openers::registerOpener(opener::kWykazPracownikow, [](QWidget *, const QVariantList &) {
        // Created on first use and kept until the program ends.
        if (!frmWydrWykPrac)
            frmWydrWykPrac = new TfrmWydrWykPrac;
        frmWydrWykPrac->exec();
        return QVariant();
    });
    Openers::registerOpener(opener::kDanePracownika, [](QWidget *, const QVariantList &) {
        if (!frmWydrPrac)
            frmWydrPrac = new TfrmWydrPrac;
        // FormShow runs before every exec, not only on creation.
        frmWydrPrac->FormShow();
        frmWydrPrac->exec();
        return QVariant();
    });
    Openers::registerOpener(opener::kAnalizaKosztow, [](QWidget *, const QVariantList &) {
        if (!frmAnalizaKoszt)
            frmAnalizaKoszt = new TfrmAnalizaKoszt;
        frmAnalizaKoszt->exec();
        return QVariant();
    });
    Openers::registerOpener(opener::kRaportZalacznika, [](QWidget *, const QVariantList &args) {
        // With no arguments, nothing runs and the result is false.
        if (args.isEmpty())
            return QVariant(false);
        // Missing arguments default to tryb 2, zDatami true and an empty footer. For example, {5}
        // calls Wykonaj(5, 2, true, "").
        const int tryb = args.size() > 1 ? args[1].toInt() : 2;
        const bool zDatami = args.size() > 2 ? args[2].toBool() : true;
        const QString stopka = args.size() > 3 ? args[3].toString() : QString();
        return QVariant(TrpZalacznikFrm::Wykonaj(args[0].toInt(), tryb, zDatami, stopka));
    });
    Openers::registerOpener(opener::kRaportPrzetwarzania, [](QWidget *, const QVariantList &) {
        if (!frmAbi)
            frmAbi = new TfrmAbi;
        frmAbi->Pokaz();
        return QVariant();
    });
}

} // namespace brym
