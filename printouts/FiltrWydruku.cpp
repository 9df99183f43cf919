/*
 * Builds WHERE text for printouts. The station filter reduces its list to integers once, in the
 * constructor. Its accessors then read that state: the inline list, or the Id table when one was
 * made.
 */
#include "printouts/FiltrWydruku.h"

#include "printouts/TabelaKolejnosci.h"

#include <QStringList>

namespace brym {

QString FragmentTypPrac(bool opcjaOperacyjni, bool cywilni, bool operacyjni)
{
    // Both boxes ticked, or neither, adds no filter. For example, cywilni true and operacyjni
    // false gives TypPrac = 0.
    if (!opcjaOperacyjni || cywilni == operacyjni)
        return QString();
    return cywilni ? QStringLiteral(" AND (ODanOs.TypPrac = 0)")
                   : QStringLiteral(" AND (ODanOs.TypPrac = 1)");
}

FiltrStanowisk::FiltrStanowisk(const QString &lista)
{
    // Only integers reach the statement text.
    QStringList czesci;
    for (int id : IdZListy(lista))
        czesci << QString::number(id);
    // An empty or non-numeric list becomes "-1", so "IN ( )" always has one element.
    if (czesci.isEmpty())
        czesci << QStringLiteral("-1");
    m_lista = czesci.join(QLatin1Char(','));
    // For example, 402 Ids give 401 commas, which is over 400, so an Id table is made.
    if (LiczPrzecinki(m_lista) > kMaksPrzecinkow)
        m_tabela = std::make_unique<TabelaTymczasowa>(m_lista);
}

FiltrStanowisk::~FiltrStanowisk() = default;

QString FiltrStanowisk::tabela() const { return m_tabela ? m_tabela->nazwa() : QString(); }

QString FiltrStanowisk::warunek() const
{
    if (m_tabela)
        return QStringLiteral(" OStrukt.Id = ") + m_tabela->nazwa() + QStringLiteral(".IdPom AND");
    return QStringLiteral(" OStrukt.Id IN ( ") + m_lista + QStringLiteral(" )  AND ");
}

QString FiltrStanowisk::doFrom() const
{
    return m_tabela ? QStringLiteral(", ") + m_tabela->nazwa() : QString();
}

} // namespace brym
