#pragma once
// What one printout run reads through: its element filter, its order tables, the condition
// of the stations the user sees, and its queries on the shared connection. Every printout
// opens its queries here, so they all bind, open and report a failure the same way, and
// they all go the same way on every path: the report forgets the queries, the queries go
// (their statements are freed), and only then are the tables they read dropped.
//
// The common run (PrzebiegWydruku) owns one; a printout whose queries are prepared before
// the run (the lists, the card, the cost analysis, the attachment) keeps one for the
// preparation, and the processing report's window one for its list, the report's source.

#include "printouts/pipeline/TabeleWydruku.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <QSqlError>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class TRpReport;

namespace brym {

class ZapytaniaWydruku {
public:
    // The value bound to a named parameter of a query (the name as the statement spells it).
    using WartoscParametru = std::function<QVariant(const QString &parametr)>;

    // The report whose bands are given the queries: it forgets them when they go.
    explicit ZapytaniaWydruku(TRpReport &raport);
    ~ZapytaniaWydruku();
    ZapytaniaWydruku(const ZapytaniaWydruku &) = delete;
    ZapytaniaWydruku &operator=(const ZapytaniaWydruku &) = delete;

    // The element filter of a station list (an Id table beyond 400 commas). Throws SqlFailure.
    const FiltrElementow &filtr(const QString &listaIdStanowisk);
    // A new order table of the Ids; returns its name. Throws SqlFailure.
    QString tabelaKolejnosci(const QList<int> &idy);
    // Takes over a table made elsewhere (the safety-group table); its name.
    QString przejmijTabele(std::unique_ptr<TabelaKolejnosci> tabela);
    // The condition on a station column of a user who sees part of the structure. Throws
    // SqlFailure.
    const WarunekWidocznych &widoczne(const QString &kolumna);

    // A query, prepared now and opened by otworz() with the values of its named parameters
    // (names in any case; parameters left out are bound as null). A statement that cannot
    // be prepared fails at the opening.
    RpSqlDataSet *zapytanie(const QString &nazwa, const QString &sql, const QVariantMap &wartosci = {});
    // Opens the queries of zapytanie in the order they were made; false at the first that
    // fails, its error in blad().
    bool otworz();

    // A query prepared and opened at once, each named parameter bound to wartosc(name).
    // Null when it cannot be prepared or opened: then nothing of it stays and its error is
    // in blad().
    RpSqlDataSet *otworzTeraz(const QString &nazwa, const QString &sql, const WartoscParametru &wartosc);

    // The error of the last query that failed.
    QString blad() const { return m_bladSql.text(); }
    // The same as the engine's error, for a caller that hands the failure to the guard (a
    // busy server and a lost link then keep their own messages), a row that could not be
    // fetched included.
    const QSqlError &bladSql() const { return m_bladSql; }

    // The report forgets the queries, the queries go, then the tables are dropped. The
    // destructor does it too.
    void zamknij();

private:
    struct Zapytanie {
        std::unique_ptr<RpSqlDataSet> dane;
        WartoscParametru wartosc;
    };
    // Binds every named parameter of the query and runs it; false with its error kept.
    bool otworz(Zapytanie &z);

    TRpReport &m_raport;
    std::vector<Zapytanie> m_zapytania;
    std::vector<std::unique_ptr<TabelaKolejnosci>> m_tabele;
    std::unique_ptr<FiltrElementow> m_filtr;
    std::unique_ptr<WarunekWidocznych> m_widoczne;
    QSqlError m_bladSql;
};

} // namespace brym
