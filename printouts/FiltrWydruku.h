#pragma once
// The WHERE pieces every printout builds from its choices: the person-type fragment and
// the work-station filter of a structure element (inline Id list, or a temporary Id table
// joined in the FROM list when the list is long).

#include "core/GlownaBazaDanych.h"

#include <QString>
#include <memory>

namespace brym {

// " AND (ODanOs.TypPrac = 0)" with only civil employees ticked, " AND (ODanOs.TypPrac = 1)"
// with only operational ones, nothing otherwise or when the operational-persons option is
// off.
QString FragmentTypPrac(bool opcjaOperacyjni, bool cywilni, bool operacyjni);

// The station filter of a comma list of station Ids (integers made by the program).
class FiltrStanowisk {
public:
    // Lists of up to kMaksPrzecinkow commas stay inline; a longer one goes into an Id
    // table, dropped with this object. Throws SqlFailure when the table cannot be made.
    static constexpr int kMaksPrzecinkow = 400;
    explicit FiltrStanowisk(const QString &lista);
    ~FiltrStanowisk();

    bool zTabela() const { return m_tabela != nullptr; }
    // The Id table's name; empty when inline.
    QString tabela() const;
    // " OStrukt.Id IN ( list )  AND " or " OStrukt.Id = T.IdPom AND".
    QString warunek() const;
    // ", T" to append to a FROM list; empty when inline.
    QString doFrom() const;
    const QString &lista() const { return m_lista; }
    // Drops the Id table now (before the object goes).
    void usun() { m_tabela.reset(); }

private:
    QString m_lista;
    std::unique_ptr<TabelaTymczasowa> m_tabela;
};

} // namespace brym
