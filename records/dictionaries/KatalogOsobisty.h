#pragma once
// The two catalogues of personal protective equipment, the old one (DOchrOs, linked to hazard
// groups by DOchOsGr) and the certified one (DNewOchrOs, DNewOchOsGr), behind one adapter:
// the protective-measures window lists, adds, changes and unlinks items of either through it.
// Their item classes and loaders keep the rows as each catalogue holds them.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QSqlQuery;

// One link of an old-catalogue item to a group; DataWaz is the validity date in the
// program's short date format, empty when there is none.
struct TmpRodzOchrOsob {
    int Id = 0;
    int IdGrup = 0;
    QString NrOtva, Nazwa, Przeznacz, Przeciwsk, DataWaz;
};

// One link of a certified item to a group; Status 1 = valid.
struct TmpRodzNewOchrOsob {
    int Id = 0;
    int IdGrup = 0;
    QString NrCertyf, NazwaTyp, ParamOchr, Znak, WymNorm;
    qint16 Status = 1;
};

// The links of the group given (0: of every group), in the order of the item names.
// Throw brym::SqlFailure.
void WczytajOchronyOsobiste(const QSqlDatabase &db, QList<TmpRodzOchrOsob> &lista, int idGrupy);
void WczytajNoweOchronyOsobiste(const QSqlDatabase &db, QList<TmpRodzNewOchrOsob> &lista, int idGrupy);

namespace brym {

// An item of either catalogue as its tab shows and edits it.
struct PozycjaOsobista {
    int Id = 0;
    int IdGrup = 0;
    QString numer;          // NrOtva / NrCertyf
    QString nazwa;          // Nazwa / NazwaTyp
    QStringList teksty;     // Przeznacz, Przeciwsk / ParamOchr, Znak, WymNorm
    QDate dataWaz;          // old catalogue: validity (invalid: none)
    bool status = true;     // certified catalogue: valid
    bool operator==(const PozycjaOsobista &) const = default;
};

class KatalogOsobisty {
public:
    explicit KatalogOsobisty(bool certyfikowany);

    bool certyfikowany() const { return m_certyfikowany; }
    // The refusal of an add with neither number nor name.
    QString brakDanych() const;

    // Every link of the catalogue, all groups. Throws brym::SqlFailure.
    QList<PozycjaOsobista> wczytaj(const QSqlDatabase &db) const;
    // Current on the day: an old item valid on or after it, a certified item of status 1.
    bool aktualna(const PozycjaOsobista &p, const QDate &dzien) const;

    // Writing (each throws brym::SqlFailure; the caller holds the transaction).
    // The first catalogue item with this number and name (the certified catalogue compares
    // them in upper case), with its stored values.
    std::optional<PozycjaOsobista> znajdz(const QSqlDatabase &db, const QString &numer, const QString &nazwa) const;
    // Whether an item with this number and name is linked to the group (or to group 0).
    bool wGrupie(const QSqlDatabase &db, const QString &numer, const QString &nazwa, int grupa) const;
    // Groups the item is linked to.
    QList<int> grupy(const QSqlDatabase &db, int id) const;
    void powiaz(const QSqlDatabase &db, int id, int grupa) const;
    // Removes the item's links to every group; the catalogue row stays.
    void usunPowiazania(const QSqlDatabase &db, int id) const;
    // A new catalogue row under a key from the catalogue's generator; returns the key.
    int wstaw(const QSqlDatabase &db, const PozycjaOsobista &p) const;
    void zmien(const QSqlDatabase &db, const PozycjaOsobista &p) const;

private:
    QString rowne(const QString &kolumna) const;
    QString tekstPorownania(const QString &tekst) const;
    QString kolumny() const;
    QVariantList wartosci(const PozycjaOsobista &p) const;
    PozycjaOsobista zWiersza(const QSqlQuery &q) const;

    bool m_certyfikowany;
    QString m_tabela, m_powiazania, m_kolumnaPowiazania, m_generator, m_numer, m_nazwa, m_dodatkowa;
    QStringList m_teksty;
};

} // namespace brym
