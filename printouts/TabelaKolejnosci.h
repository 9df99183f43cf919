#pragma once
// The order table of a printout: Temp<n> (Id Integer, Poz Integer), one row per chosen
// structure element in the order of the list it was built from, Poz counting from 1. The
// main query of a printout joins it and ends with " ORDER BY Poz".
//
// The table lives on the auto-committing table connection (outside any transaction of a
// window); the owner drops it when destroyed, so it goes on every path. The queries that
// read it must be let go first: a DROP waits for them.

#include <QList>
#include <QString>

namespace brym {

class TabelaKolejnosci {
public:
    TabelaKolejnosci();
    ~TabelaKolejnosci();
    TabelaKolejnosci(const TabelaKolejnosci &) = delete;
    TabelaKolejnosci &operator=(const TabelaKolejnosci &) = delete;

    // "Temp" + the digits of the fraction of the day × 1 000 000, made unique to this
    // process; fixed when the printout window is shown.
    const QString &nazwa() const { return m_nazwa; }
    // A fresh name (the previous table is dropped first).
    void nadajNazwe();

    // Drops a table of this name (errors ignored), creates it and inserts the Ids in order
    // with Poz from 1. Throws SqlFailure; a half-made table is dropped.
    void utworz(const QList<int> &ids);
    // Drops the table; errors ignored (nothing to drop).
    void usun();

private:
    QString m_nazwa;
};

// The Ids of a comma list ("12,15,3"); entries that are not integers are left out.
QList<int> IdZListy(const QString &lista);

} // namespace brym
