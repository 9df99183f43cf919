#include "printouts/pipeline/TabeleWydruku.h"

#include "platform/SqlRun.h"

#include <QSqlQuery>

namespace brym {

namespace {

QList<QVariantList> wierszeKolejnosci(const QList<int> &idy)
{
    QList<QVariantList> wiersze;
    wiersze.reserve(idy.size());
    int poz = 0;
    for (int id : idy)
        wiersze.append(QVariantList{id, ++poz});
    return wiersze;
}

} // namespace

TabelaKolejnosci::TabelaKolejnosci(const QList<int> &idy)
    : TabelaKolejnosci(idy, GlownaBazaDanych())
{
}

TabelaKolejnosci::TabelaKolejnosci(const QList<int> &idy, const QSqlDatabase &db)
    : m_tabela(KsztaltTabeli::IdPoz, db, wierszeKolejnosci(idy))
{
}

TabelaKolejnosci::~TabelaKolejnosci() = default;

QList<int> IdyListy(const QString &lista)
{
    QList<int> idy;
    for (const QString &czesc : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = czesc.trimmed().toInt(&ok);
        if (ok)
            idy.append(id);
    }
    return idy;
}

FiltrElementow::FiltrElementow(const QString &lista)
{
    // The list holds Ids the program made (never typed text): it may stand in the statement.
    // A list of no Id (a part of the structure without a station) names no element: "IN ()"
    // is no statement.
    if (IdyListy(lista).isEmpty()) {
        m_warunek = QStringLiteral(" OStrukt.Id IN ( -1 )  AND ");
        return;
    }
    if (LiczPrzecinki(lista) <= kNajwiecejPrzecinkow) {
        m_warunek = QStringLiteral(" OStrukt.Id IN ( ") + lista + QStringLiteral(" )  AND ");
        return;
    }
    m_tabela = std::make_unique<TabelaTymczasowa>(lista);
    m_warunek = QStringLiteral(" OStrukt.Id = ") + m_tabela->nazwa() + QStringLiteral(".IdPom AND");
}

QString FragmentTypuPracownika(bool opcjaOperacyjni, bool cywilni, bool operacyjni)
{
    if (!opcjaOperacyjni || cywilni == operacyjni)
        return QString();
    return cywilni ? QStringLiteral(" AND (ODanOs.TypPrac = 0)")
                   : QStringLiteral(" AND (ODanOs.TypPrac = 1)");
}

} // namespace brym
