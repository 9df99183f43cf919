/*
 * Reads the BHPGrupy tree. ListaGrupNadrzednych first maps each parent to its children, one NrPoz
 * level per query. It then walks that map depth-first to list the groups that have children, and
 * TabelaGrupBHP stores the result in an order table. SciezkaGrupyBHP instead follows parent links
 * upward, one query per group.
 */
#include "printouts/GrupyBHP.h"

#include "platform/SqlRun.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace brym {

QList<int> ListaGrupNadrzednych(const QSqlDatabase &db)
{
    // The tree level by level (siblings by Kod), stopping at the first empty level.
    QHash<int, QList<int>> dzieci; // parent (0: the top) -> children in order
    QSet<int> dodane;
    // The loop stops at the first level with no rows at all, even when every row of the previous
    // level was skipped.
    for (int poziom = 0;; ++poziom) {
        QSqlQuery q = sqlRun(db,
                             QStringLiteral(" SELECT  ID, IDRodzStrukt,  Kod, Nazwa  FROM  BHPGrupy "
                                            "WHERE  NrPoz = ? ORDER BY Kod "),
                             {poziom});
        bool jest = false;
        while (q.next()) {
            jest = true;
            const int id = q.value(0).toInt();
            const int rodzic = poziom == 0 ? 0 : q.value(1).toInt();
            // A row whose parent was never added is skipped. Its own Id then never enters dodane,
            // so its whole subtree drops out.
            if (poziom > 0 && !dodane.contains(rodzic))
                continue;
            dzieci[rodzic].append(id);
            dodane.insert(id);
        }
        if (!jest)
            break;
    }
    QList<int> lista{0};
    const std::function<void(int)> idz = [&](int rodzic) {
        for (int id : dzieci.value(rodzic)) {
            // Only Ids that have children are listed. For example, with 0→{5,7} and 5→{9}, the
            // result is {0,5,-1}.
            if (dzieci.contains(id) && !lista.contains(id))
                lista.append(id);
            idz(id);
        }
    };
    idz(0);
    lista.append(-1);
    return lista;
}

QString SciezkaGrupyBHP(int id, const QSqlDatabase &db)
{
    QString sciezka;
    QSet<int> odwiedzone;
    int biezacy = id;
    // odwiedzone stops a cycle of parent links, returning the path gathered so far.
    while (!odwiedzone.contains(biezacy)) {
        odwiedzone.insert(biezacy);
        QSqlQuery q = sqlRun(db,
                             QStringLiteral("SELECT Id,IdRodzStrukt,Nazwa,Kod FROM BHPGrupy WHERE Id = ?"),
                             {biezacy});
        // A missing row prepends a lone CR. An unknown start Id gives "\r"; a missing ancestor
        // gives "\r" plus the partial path.
        if (!q.next())
            return QStringLiteral("\r") + sciezka;
        sciezka.prepend(QStringLiteral("[") + q.value(3).toString() + QStringLiteral("] ")
                        + q.value(2).toString() + QStringLiteral("\r"));
        biezacy = q.value(1).toInt();
        // Parent 0 marks the root.
        if (biezacy == 0)
            break;
    }
    return sciezka;
}

void TabelaGrupBHP::utworz(const QSqlDatabase &db)
{
    m_tabela.nadajNazwe();
    m_tabela.utworz(ListaGrupNadrzednych(db));
}

} // namespace brym
