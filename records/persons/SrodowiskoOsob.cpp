/*
 * Gives the personal-data windows one shared environment, created on first use, and answers two
 * questions about its structure tree: which work stations lie under a node, and at which index an
 * element's node sits. The tree keeps parents before children, so a single forward pass gathers a
 * subtree.
 */
#include "records/persons/SrodowiskoOsob.h"

#include "core/connection/GlownaBazaDanych.h"

#include <QSet>

namespace brym {

SrodowiskoOsob &srodowiskoOsob()
{
    // Built on the first call. The static flag below is initialised during that same first call
    // only, so the close hook is registered once.
    static SrodowiskoOsob s;
    // Its copy of the shared connection goes before the connection is removed.
    [[maybe_unused]] static const bool zwalniane =
        (przyZamykaniuPolaczenia([] { s.db = QSqlDatabase(); }), true);
    return s;
}

QList<int> SrodowiskoOsob::stanowiskaWezla(int indeks) const
{
    QList<int> wynik;
    if (indeks < 0 || indeks >= drzewo.size())
        return wynik;
    // Parents come first, so one pass collects the subtree.
    QSet<int> poddrzewo{drzewo.at(indeks).id};
    if (drzewo.at(indeks).typ == 1)
        wynik << drzewo.at(indeks).id;
    for (int i = indeks + 1; i < drzewo.size(); ++i) {
        const WezelStruktury &w = drzewo.at(i);
        // A node whose parent is not yet in the set lies outside the subtree. For example, nodes 5
        // (top), 7 (parent 5, station) and 9 (parent 3) give [7] from index 0.
        if (!poddrzewo.contains(w.idRodzica))
            continue;
        poddrzewo.insert(w.id);
        if (w.typ == 1)
            wynik << w.id;
    }
    return wynik;
}

int SrodowiskoOsob::indeksElementu(int id) const
{
    for (int i = 0; i < drzewo.size(); ++i)
        if (drzewo.at(i).id == id)
            return i;
    return -1;
}

QString nazwaIdentyfikatora(int unikPracow)
{
    switch (unikPracow) {
    case 1: return QStringLiteral("PESEL");
    case 2: return QStringLiteral("NIP");
    case 3: return QStringLiteral("NEP");
    default: return {};
    }
}

} // namespace brym
