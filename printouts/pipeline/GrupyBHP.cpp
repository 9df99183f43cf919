/*
 * Builds the safety-group tree from BHPGrupy one level at a time, linking each row to a parent
 * node through an Id-to-node index. It then walks the tree depth first to list the Ids of groups
 * that have subgroups, and that list feeds an order table. SciezkaGrupyBHP climbs the parent links
 * with one query per level, prepending each line so the root comes first.
 */
#include "printouts/pipeline/GrupyBHP.h"

#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace brym {

DrzewoGrupBHP DrzewoGrupBHP::wczytaj(const QSqlDatabase &db)
{
    DrzewoGrupBHP d;
    QHash<int, int> indeks; // group Id -> node (the group index list)
    // The loop has no upper bound and stops at the first NrPoz level that returns no rows, so a
    // gap in the levels cuts off every deeper level.
    for (int poziom = 0;; ++poziom) {
        QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT  ID, IDRodzStrukt,  Kod, Nazwa  FROM  BHPGrupy"
                                                " WHERE  NrPoz = ? ORDER BY ")
                                 + porzadekPolski({{QStringLiteral("Kod"), 20}}) + QStringLiteral(", ID"),
                             {poziom});
        bool wiersze = false;
        while (q.next()) {
            wiersze = true;
            const int id = q.value(0).toInt();
            const int idRodzica = q.value(1).toInt();
            int rodzic = -1;
            // Level 0 rows become roots whatever their parent column holds. On deeper levels, a
            // row whose parent was not added on an earlier level is skipped, but that level still
            // counts as having rows.
            if (poziom > 0) {
                rodzic = indeks.value(idRodzica, -1);
                if (rodzic < 0)
                    continue;
            }
            Wezel w;
            w.id = id;
            w.rodzic = rodzic;
            w.tekst = QStringLiteral("[") + q.value(2).toString() + QStringLiteral("] ")
                      + q.value(3).toString();
            d.m_wezly.append(w);
            const int n = int(d.m_wezly.size()) - 1;
            if (rodzic < 0)
                d.m_korzenie.append(n);
            else
                d.m_wezly[rodzic].dzieci.append(n);
            // With a duplicate Id, the index keeps the first node, so later children attach to it,
            // although every row still gets its own node.
            if (!indeks.contains(id))
                indeks.insert(id, n);
        }
        if (!wiersze)
            break;
    }
    return d;
}

QList<int> DrzewoGrupBHP::kolejnosc() const
{
    QList<int> wynik;
    QList<int> stos;
    // Roots and children are pushed in reverse so that takeLast pops them in their original order,
    // which gives a pre-order walk. For example, roots A and B, where A has children a1 and a2,
    // yield A, a1, a2, B.
    for (auto it = m_korzenie.crbegin(); it != m_korzenie.crend(); ++it)
        stos.append(*it);
    while (!stos.isEmpty()) {
        const int n = stos.takeLast();
        wynik.append(n);
        const QList<int> &dzieci = m_wezly[n].dzieci;
        for (auto it = dzieci.crbegin(); it != dzieci.crend(); ++it)
            stos.append(*it);
    }
    return wynik;
}

QString DrzewoGrupBHP::ListaGrupNadrzednych() const
{
    QString lista = QStringLiteral("0,");
    for (int n : kolejnosc()) {
        const Wezel &w = m_wezly[n];
        if (w.dzieci.isEmpty())
            continue;
        const QString id = QString::number(w.id);
        // Commas are put around both the list and the Id, so Id 1 is not matched inside 12 or 21.
        // Because the list starts with "0,", a group with Id 0 is never added a second time.
        if (!(QStringLiteral(",") + lista).contains(QLatin1Char(',') + id + QLatin1Char(',')))
            lista += id + QLatin1Char(',');
    }
    return lista + QStringLiteral("-1");
}

int DrzewoGrupBHP::ZnajdzWezel(int idGrupy) const
{
    for (int n = 0; n < m_wezly.size(); ++n)
        if (m_wezly[n].id == idGrupy)
            return n;
    return -1;
}

std::unique_ptr<TabelaKolejnosci> UtworzTabeleGrupBHP(const QSqlDatabase &db)
{
    return std::make_unique<TabelaKolejnosci>(IdyListy(DrzewoGrupBHP::wczytaj(db).ListaGrupNadrzednych()), db);
}

QString SciezkaGrupyBHP(const QSqlDatabase &db, int idGrupy)
{
    QStringList linie;
    QSet<int> odwiedzone;
    int biezacy = idGrupy;
    // The visited set ends the walk on a cycle: reaching an Id already seen stops without adding
    // its line again.
    while (!odwiedzone.contains(biezacy)) {
        odwiedzone.insert(biezacy);
        QSqlQuery q = sqlRun(db, QStringLiteral("SELECT Id,IdRodzStrukt,Nazwa,Kod FROM BHPGrupy WHERE Id = ?"),
                             {biezacy});
        // An Id with no row adds an empty line, which becomes a lone CR after joining, and ends
        // the walk because its parent is unknown.
        if (!q.next()) {
            linie.prepend(QString());
            break;
        }
        linie.prepend(QStringLiteral("[") + q.value(3).toString() + QStringLiteral("] ")
                      + q.value(2).toString());
        biezacy = q.value(1).toInt();
        // A parent Id of 0 marks the top of the path.
        if (biezacy == 0)
            break;
    }
    QString sciezka;
    for (const QString &l : linie)
        sciezka += l + QLatin1Char('\r');
    return sciezka;
}

} // namespace brym
