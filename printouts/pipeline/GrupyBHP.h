#pragma once
// The occupational-safety (BHP) groups as a tree: built level by level from BHPGrupy (each
// level ordered by code, a group added only under a parent already added), its order table
// of the groups that have subgroups, and the path of a group from its root.

#include "printouts/pipeline/TabeleWydruku.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace brym {

class DrzewoGrupBHP {
public:
    struct Wezel {
        int id = 0;
        int rodzic = -1;        // index of the parent node, -1 at the top
        QString tekst;          // "[Kod] Nazwa"
        QList<int> dzieci;      // indexes of the child nodes in order
    };

    // Reads the tree: " SELECT  ID, IDRodzStrukt,  Kod, Nazwa  FROM  BHPGrupy WHERE  NrPoz = "
    // level, ordered by Kod in Polish order, for level 0, 1, ... up to the first level without rows. A group
    // whose parent is missing or sits on a later level is left out. Throws SqlFailure.
    static DrzewoGrupBHP wczytaj(const QSqlDatabase &db);

    const QList<Wezel> &wezly() const { return m_wezly; }
    // Node indexes in tree order (each node before its children, siblings in order).
    QList<int> kolejnosc() const;
    // "0," then the Id of every node with children in tree order (each once), then "-1".
    QString ListaGrupNadrzednych() const;
    // The node of the group Id; -1 when it was not added.
    int ZnajdzWezel(int idGrupy) const;

private:
    QList<Wezel> m_wezly;
    QList<int> m_korzenie;
};

// The order table of the groups that have subgroups (ListaGrupNadrzednych, 0 first and -1
// last). Throws SqlFailure.
std::unique_ptr<TabelaKolejnosci> UtworzTabeleGrupBHP(const QSqlDatabase &db);

// The path of a group from its root: one line "[Kod] Nazwa" + CR per level from the top; an
// Id not found gives a lone CR at its place; a cycle in the parents ends the walk.
// Throws SqlFailure.
QString SciezkaGrupyBHP(const QSqlDatabase &db, int idGrupy);

} // namespace brym
