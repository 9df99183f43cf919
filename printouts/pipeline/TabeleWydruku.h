#pragma once
// Temporary tables of a printout run and the SQL fragments built from the choices: the
// order table (Id, Poz) that fixes the order of the chosen elements, the element filter
// (inline Id list or an Id table), and the fragment of the kind of employee.

#include "core/connection/GlownaBazaDanych.h"
#include "core/connection/TabeleTymczasowe.h"

#include <QList>
#include <QString>
#include <memory>

namespace brym {

// An order table "Temp..." (Id Integer, Poz Integer): one row per Id of the list, Poz
// counting from 1 in the order of the list, on the shared connection (or the one given)
// where the printout's queries join it: a global temporary table whose rows that
// connection alone sees (core/connection/TabeleTymczasowe.h). Cleared by its owner on every path.
class TabelaKolejnosci {
public:
    // Throws SqlFailure (nothing is left in the table).
    explicit TabelaKolejnosci(const QList<int> &idy);
    TabelaKolejnosci(const QList<int> &idy, const QSqlDatabase &db);
    ~TabelaKolejnosci();
    TabelaKolejnosci(const TabelaKolejnosci &) = delete;
    TabelaKolejnosci &operator=(const TabelaKolejnosci &) = delete;
    const QString &nazwa() const { return m_tabela.nazwa(); }
    void usun() { m_tabela.zwolnij(); }

private:
    ZajetaTabela m_tabela;
};

// The Ids of a comma list in its order ("12, 7,3" -> 12, 7, 3); entries that are not
// integers are left out.
QList<int> IdyListy(const QString &lista);

// The element filter of a printout's main query over OStrukt. Up to 400 commas the list
// stands inline: " OStrukt.Id IN ( <list> )  AND "; a longer list goes into an Id table
// joined in the FROM list: " OStrukt.Id = <table>.IdPom AND".
class FiltrElementow {
public:
    static constexpr int kNajwiecejPrzecinkow = 400;

    // Throws SqlFailure when the Id table cannot be made.
    explicit FiltrElementow(const QString &listaIdStanowisk);
    const QString &warunek() const { return m_warunek; }
    // The Id table's name for the FROM list; empty when the list stands inline.
    QString tabela() const { return m_tabela ? m_tabela->nazwa() : QString(); }
    // Drops the Id table (the destructor does it too).
    void usun() { m_tabela.reset(); }

private:
    QString m_warunek;
    std::unique_ptr<TabelaTymczasowa> m_tabela;
};

// With the operational-persons option on: " AND (ODanOs.TypPrac = 0)" when only civil
// employees are ticked, " AND (ODanOs.TypPrac = 1)" when only operational ones are, else
// (and with the option off) nothing.
QString FragmentTypuPracownika(bool opcjaOperacyjni, bool cywilni, bool operacyjni);

} // namespace brym
