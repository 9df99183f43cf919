/*
 * Decides from the session's rights whether the user is limited to his part of the structure, and
 * turns the main tree's stations into a condition on a column, either inline or through an Id
 * table.
 */
#include "printouts/pipeline/WidoczneStanowiska.h"

#include "core/structure/StrukturaDrzewa.h"
#include "core/login/Sesja.h"
#include "printouts/pipeline/TabeleWydruku.h"

#include <QStringList>
#include <QTreeWidget>

namespace brym {

bool WidokCzesciStruktury()
{
    // When no rights are loaded, the user counts as seeing all.
    return Sesja::prawa() && Sesja::prawa()->AOsobWysw == 0;
}

QString ListaWidocznychStanowisk()
{
    QStringList lista;
    // Only the tree's top-level nodes are read, and Ids of zero or below are dropped.
    if (QTreeWidget *drzewo = StrukturaDrzewa::glowneDrzewo())
        for (int i = 0; i < drzewo->topLevelItemCount(); ++i)
            for (int id : IdyListy(StrukturaDrzewa::IdStanowiskWezla(drzewo->topLevelItem(i))))
                if (id > 0)
                    lista << QString::number(id);
    return lista.isEmpty() ? QStringLiteral("-1") : lista.join(QLatin1Char(','));
}

WarunekWidocznych::WarunekWidocznych(const QString &kolumna)
{
    if (!WidokCzesciStruktury())
        return;
    const QString lista = ListaWidocznychStanowisk();
    // This uses the same threshold as FiltrElementow: 402 stations give 401 commas and go to a
    // table.
    if (LiczPrzecinki(lista) > FiltrElementow::kNajwiecejPrzecinkow) {
        m_tabela = std::make_unique<TabelaTymczasowa>(lista);
        m_tekst = QStringLiteral(" AND (") + kolumna + QStringLiteral(" IN (SELECT IdPom FROM ")
                  + m_tabela->nazwa() + QStringLiteral("))");
    } else {
        m_tekst = QStringLiteral(" AND (") + kolumna + QStringLiteral(" IN (") + lista + QStringLiteral("))");
    }
}

} // namespace brym
