/*
 * Fills the shared environment of the person windows from the connection, the session, the main
 * tree and the module options, and registers the opener that shows the personal-data window. Each
 * opening refills the environment for the element given in its arguments, creates the window on
 * first use and reuses it afterwards, prepares its list and runs it through the given uruchom.
 * wezlyDrzewa flattens the tree into nodes, parents first, and reports where the selected node
 * landed.
 */
#include "records/persons/OtwarcieDanychOsobowych.h"

#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace brym {

namespace {

// The node of the element in the tree (each element has one); nullptr for none.
const QTreeWidgetItem *wezelElementu(QTreeWidget *drzewo, int id)
{
    // A negative Id stands for no selection, so the tree is not searched. Otherwise every item is
    // walked and the first match is returned.
    if (!drzewo || id < 0)
        return nullptr;
    for (QTreeWidgetItemIterator it(drzewo); *it; ++it)
        if (const TStrukt *s = StrukturaDrzewa::strukt(*it); s && s->Id == id)
            return *it;
    return nullptr;
}

} // namespace

QList<WezelStruktury> wezlyDrzewa(const QTreeWidget *drzewo, const QTreeWidgetItem *wybrany,
                                  int *indeksWybranego)
{
    QList<WezelStruktury> wezly;
    // Set to -1 first, so it stays -1 when the tree is null or the selected item is missing or has
    // no TStrukt.
    if (indeksWybranego)
        *indeksWybranego = -1;
    if (!drzewo)
        return wezly;
    // Depth first, so every parent precedes its children.
    QList<const QTreeWidgetItem *> stos;
    // Items are pushed in reverse so that takeLast pops them in tree order. With top items A and B
    // the stack is [B, A], so A and all its children come out before B.
    for (int i = drzewo->topLevelItemCount() - 1; i >= 0; --i)
        stos << drzewo->topLevelItem(i);
    while (!stos.isEmpty()) {
        const QTreeWidgetItem *item = stos.takeLast();
        for (int i = item->childCount() - 1; i >= 0; --i)
            stos << item->child(i);
        const TStrukt *s = StrukturaDrzewa::strukt(item);
        // An item without a TStrukt adds no node, but its children are already queued and still
        // appear.
        if (!s)
            continue;
        // Read before the append, so it is the index the new node gets.
        if (item == wybrany && indeksWybranego)
            *indeksWybranego = int(wezly.size());
        wezly.append({s->Id, s->IDRodzStrukt, s->NrPoz, s->TypStrukt, s->Kod, s->SkrotNazwa,
                      item->text(0)});
    }
    return wezly;
}

void wypelnijSrodowiskoOsob(int idWybranego)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e.db = GlownaBazaDanych();
    e.dataOdniesienia = Sesja::dataOdniesienia();
    QTreeWidget *drzewo = StrukturaDrzewa::glowneDrzewo();
    e.drzewo = wezlyDrzewa(drzewo, wezelElementu(drzewo, idWybranego), &e.wybranyWezel);
    e.uzytkownik = Sesja::nazwaUzytkownika();
    // With no rights object, the two access fields are not assigned and keep whatever the shared
    // environment already held.
    if (const TPrawaDostepu *prawa = Sesja::prawa()) {
        e.aOsobWysw = prawa->AOsobWysw;
        e.aOsob = prawa->AOSOB;
    }
    const OpcjeModulu &opcje = brym::opcjeModulu();
    e.identPracow = opcje.IdentPracow;
    e.unikPracow = opcje.UnikPracow;
    e.operacyjni = opcje.Operacyjni;
    // The lock functions are reached through the environment, so the person windows call them
    // without knowing where they come from.
    e.zablokujOsobe = [](int id) { return ZablokujOsobe(id); };
    e.odblokujOsobe = [](int id) { OdblokujOsobe(id); };
}

void zarejestrujOknaDanychOsobowych(UruchomOkno uruchom)
{
    Openers::registerOpener(opener::kDaneOsobowe, [uruchom](QWidget *, const QVariantList &args) {
        // args[1] is the selected element's Id, -1 when absent. args[0] goes to przygotujListe as
        // a bool, false when absent. The environment is refilled on every opening, so it follows
        // the current session and tree.
        wypelnijSrodowiskoOsob(args.value(1, -1).toInt());
        if (!frmDanOs)
            new TfrmDanOs; // kept until exit, like the resident windows
        frmDanOs->przygotujListe(args.value(0).toBool());
        uruchom(frmDanOs);
        // The result is an empty QVariant, however the window ends.
        return QVariant();
    });
}

} // namespace brym
