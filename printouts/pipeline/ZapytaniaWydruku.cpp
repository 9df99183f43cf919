/*
 * Holds the tables, conditions and queries of one printout run and frees them in a fixed order.
 * zapytanie stores prepared queries for a later otworz(), while otworzTeraz prepares and opens one
 * at once; both bind parameters through a function from name to value. zamknij detaches the
 * queries from the report, destroys them, and then drops the tables.
 */
#include "printouts/pipeline/ZapytaniaWydruku.h"

#include "core/connection/GlownaBazaDanych.h"
#include "reportengine/report/RpBand.h"
#include "reportengine/report/RpReport.h"

#include <QSqlError>
#include <QSqlQuery>

namespace brym {

namespace {

std::unique_ptr<RpSqlDataSet> przygotowane(const QString &nazwa, const QString &sql, bool *ok)
{
    QSqlQuery q(GlownaBazaDanych());
    q.setForwardOnly(true);
    *ok = q.prepare(sql);
    // The query is kept even when prepare failed, so the failure shows up when it is opened.
    return std::make_unique<RpSqlDataSet>(nazwa, std::move(q));
}

} // namespace

ZapytaniaWydruku::ZapytaniaWydruku(TRpReport &raport) : m_raport(raport)
{
}

ZapytaniaWydruku::~ZapytaniaWydruku() { zamknij(); }

const FiltrElementow &ZapytaniaWydruku::filtr(const QString &lista)
{
    // The previous filter and its Id table go before the new one is made; if the constructor
    // throws, no filter is held.
    m_filtr.reset();
    m_filtr = std::make_unique<FiltrElementow>(lista);
    return *m_filtr;
}

QString ZapytaniaWydruku::tabelaKolejnosci(const QList<int> &idy)
{
    m_tabele.push_back(std::make_unique<TabelaKolejnosci>(idy));
    return m_tabele.back()->nazwa();
}

QString ZapytaniaWydruku::przejmijTabele(std::unique_ptr<TabelaKolejnosci> tabela)
{
    m_tabele.push_back(std::move(tabela));
    return m_tabele.back()->nazwa();
}

const WarunekWidocznych &ZapytaniaWydruku::widoczne(const QString &kolumna)
{
    m_widoczne.reset();
    m_widoczne = std::make_unique<WarunekWidocznych>(kolumna);
    return *m_widoczne;
}

RpSqlDataSet *ZapytaniaWydruku::zapytanie(const QString &nazwa, const QString &sql,
                                          const QVariantMap &wartosci)
{
    bool ok = false;
    // A statement that cannot be prepared fails at the opening.
    auto dane = przygotowane(nazwa, sql, &ok);
    // The map is copied into the function. A name matches any key regardless of case, the last
    // matching key in map order wins, and no match gives a null QVariant.
    const auto wartosc = [wartosci](const QString &parametr) {
        QVariant v;
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            if (it.key().compare(parametr, Qt::CaseInsensitive) == 0)
                v = it.value();
        return v;
    };
    m_zapytania.push_back({std::move(dane), wartosc});
    return m_zapytania.back().dane.get();
}

bool ZapytaniaWydruku::otworz(Zapytanie &z)
{
    QList<std::pair<QString, QVariant>> wartosci;
    for (const QString &nazwa : z.dane->parameterNames())
        wartosci.emplaceBack(nazwa, z.wartosc(nazwa));
    if (z.dane->reopen(wartosci))
        return true;
    // The failed query's error is kept for blad() and bladSql().
    m_bladSql = z.dane->error();
    return false;
}

bool ZapytaniaWydruku::otworz()
{
    // Queries after the first failure stay unopened.
    for (Zapytanie &z : m_zapytania)
        if (!otworz(z))
            return false;
    return true;
}

RpSqlDataSet *ZapytaniaWydruku::otworzTeraz(const QString &nazwa, const QString &sql,
                                            const WartoscParametru &wartosc)
{
    bool ok = false;
    Zapytanie z{przygotowane(nazwa, sql, &ok), wartosc};
    // On failure z goes out of scope here, which frees its statement.
    if (!ok) {
        m_bladSql = z.dane->error();
        return nullptr;
    }
    if (!otworz(z))
        return nullptr;
    m_zapytania.push_back(std::move(z));
    return m_zapytania.back().dane.get();
}

void ZapytaniaWydruku::zamknij()
{
    // The report forgets the queries before they go.
    for (TRpCustomBand *b : m_raport.AllBands())
        if (auto *sub = qobject_cast<TRpSubDetail *>(b))
            for (const Zapytanie &z : m_zapytania)
                if (sub->DataSet() == z.dane.get())
                    sub->SetDataSet(nullptr);
    // The report's own dataset and its DataSets list drop each query too, not only the subdetail
    // bands.
    for (const Zapytanie &z : m_zapytania) {
        if (m_raport.DataSet() == z.dane.get())
            m_raport.SetDataSet(nullptr);
        m_raport.DataSets.removeAll(z.dane.get());
    }
    m_zapytania.clear();
    m_tabele.clear();
    // The filter and the visible-station condition drop their Id tables after the order tables.
    m_filtr.reset();
    m_widoczne.reset();
}

} // namespace brym
