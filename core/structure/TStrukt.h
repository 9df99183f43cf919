#pragma once
// The data of one node of a structure tree: one OStrukt row and, for a work station,
// its TStanowisko (loaded on first use).

#include "core/structure/TStanowisko.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <memory>

class QSqlQuery;
class QSqlRecord;

class TStrukt {
public:
    // A new element: Id -1, saved parent and level -1, editor flag off.
    TStrukt();
    TStrukt(int id, int idRodzStrukt, int nrPoz, int typStrukt, int ocenaKol,
            const QString &skrotNazwa, const QString &kod, const QString &nazwa,
            const QString &gmina, const QString &miejscow, const QString &adres,
            const QString &kodPocz, const QString &telefon, const QString &fax,
            const QString &nip, const QString &nrRegon, const QString &kodEKD,
            const QString &nrPIS, const QString &branzaKGN, int usuniety,
            const QDateTime &dataUtw, const QDateTime &dataUsun, const QString &email,
            const QString &plikLogo, const QString &kodPKD);
    ~TStrukt();
    TStrukt(const TStrukt &) = delete;
    TStrukt &operator=(const TStrukt &) = delete;

    // The positions of the OStrukt columns in a query's record, selected by name (IdStrukt or
    // Id for the key; -1 when absent), found once for reading many rows of one query.
    struct Kolumny {
        explicit Kolumny(const QSqlRecord &record);
        std::array<int, 25> pozycje;
    };
    // An element from the current row of such a query (OcenaKol 0 when it is not selected).
    static TStrukt *zWiersza(const QSqlQuery &query, const Kolumny &kolumny);

    int Id = -1;
    int IDRodzStrukt = 0;
    int NrPoz = 0;
    int TypStrukt = 0;
    int OcenaKol = 0;
    QString Nazwa, SkrotNazwa, Kod, Gmina, Miejscow, Adres, KodPocz, Telefon, Fax, NIP, NrPIS,
        NrRegon, KodEKD, BranzaKGN;
    int Usuniety = 0;
    QDateTime DataUtw; // invalid = no date
    QDateTime DataUsun;
    QString Email, PlikLogo, KodPKD;
    // IDRodzStrukt and NrPoz before the structure editor moved the element; -1 when not set.
    int ZapamietanyRodzic = -1;
    int ZapamietanyPoziom = -1;
    bool FlagaEdytora = false;

    bool jestStanowiskiem() const { return TypStrukt == 1; }

    // The element's station, loaded with WczytajStanowisko on the first call.
    TStanowisko *Stanowisko();
    // (Re)loads the OStanow row; without one the element gets an empty station.
    void WczytajStanowisko();

    // Writes the element (UPDATE, else INSERT under the same Id) and, for a work station,
    // its station, in one transaction (or inside the caller's open one).
    // Throws brym::SqlFailure.
    void Zapisz();

private:
    std::unique_ptr<TStanowisko> m_stanowisko;
};
