#pragma once
// The part of the structure a user sees on paper. A user whose right AOsobWysw is 0 sees
// only the persons employed on the work stations of his part of the structure, which is
// what the main window's tree holds for him; every other user sees all.

#include "core/connection/GlownaBazaDanych.h"

#include <QString>
#include <memory>

namespace brym {

// True when the logged-in user sees only his part of the structure (AOsobWysw 0).
bool WidokCzesciStruktury();

// The stations of the main tree as a comma list ("-1" when it has none).
QString ListaWidocznychStanowisk();

// A condition keeping a column of station Ids to the stations the user sees: empty for a
// user who sees all, else " AND (<column> IN (<list>))", a long list through an Id table
// (" AND (<column> IN (SELECT IdPom FROM <table>))"), dropped with this object.
class WarunekWidocznych {
public:
    // Throws SqlFailure when the Id table cannot be made.
    explicit WarunekWidocznych(const QString &kolumna);
    const QString &tekst() const { return m_tekst; }

private:
    std::unique_ptr<TabelaTymczasowa> m_tabela;
    QString m_tekst;
};

} // namespace brym
