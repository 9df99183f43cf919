#pragma once
// The occupational-safety groups (BHPGrupy) as the printouts list them: the tree built
// level by level, the order table of the groups that have subgroups in tree order (0
// first, -1 last), and the path of a group from its root.

#include "printouts/TabelaKolejnosci.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace brym {

// The parent groups in tree order: "0", each group with subgroups once, "-1". A group
// whose parent is missing or sits on a later level is left out with its subtree. Throws
// SqlFailure.
QList<int> ListaGrupNadrzednych(const QSqlDatabase &db);

// "[Kod] Nazwa" + CR for each group from the root down to the group; a lone CR for an Id
// that is not found. Throws SqlFailure.
QString SciezkaGrupyBHP(int id, const QSqlDatabase &db);

// The order table of the parent groups, built once per run and dropped once (with the
// object at the latest).
class TabelaGrupBHP {
public:
    // Builds the table. Throws SqlFailure.
    void utworz(const QSqlDatabase &db);
    void usun() { m_tabela.usun(); }
    const QString &nazwa() const { return m_tabela.nazwa(); }

private:
    TabelaKolejnosci m_tabela;
};

} // namespace brym
