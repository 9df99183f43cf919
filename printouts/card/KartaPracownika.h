#pragma once
// The employee data card: one person over a period, the work stations held with their
// structure paths and, as chosen, their risk-assessment sessions and factors, the person's
// accidents there, the safety equipment issued at each station and in general, the
// protective items and measures of the station, the person's accidents at other stations
// and on the way to or from work.
//
// KartaPracownika builds the queries of a run from the choices and owns what the run made
// (datasets, the safety-group table).

#include "printouts/pipeline/GrupyBHP.h"
#include "printouts/pipeline/RaportModulu.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <QDate>
#include <QHash>
#include <memory>

namespace brym {

class TrpPracFrm : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TrpPracFrm(QObject *owner = nullptr);

    TRpChildBand *RpBand1;          // title: the person
    TRpLabel *lTytul;
    TRpLabel *lNazwiskoImie;
    TRpLabel *lPlec;
    TRpLabel *lPESEL;
    // General equipment.
    TRpSubDetail *bBHPG2;
    TRpLabel *lBhpGrp2;
    TRpSubDetail *bBHPL2;
    TRpLabel *lBhpL2;
    TRpSubDetail *RpSubDetail6;
    // One employment.
    TRpSubDetail *bStanowisko;
    TRpLabel *lZatrudnienie;
    TRpChildBand *ChildBand2;
    TRpLabel *lStanowisko;
    TRpSubDetail *bSesje;
    TRpLabel *lSesja;
    TRpSubDetail *RpSubDetail7;
    TRpLabel *lCzynnik;
    TRpLabel *lOcena;
    TRpLabel *lMierz;
    TRpLabel *rplKrotnosc;
    TRpLabel *rpKrotn;
    TRpSubDetail *bWyp;
    TRpLabel *lWyp;
    TRpLabel *lMscWyp;
    TRpSubDetail *bPoszkodowmi;
    TRpLabel *lTypWypadku;
    TRpLabel *lAbs;
    TRpLabel *lUszcz;
    TRpLabel *lPrzyczyny;
    TRpSubDetail *bBHPG;
    TRpLabel *lBhpGrp;
    TRpSubDetail *bBHPL;
    TRpLabel *lBhpL;
    TRpSubDetail *RpSubDetail8;
    TRpSubDetail *RpSubDetail9;
    TRpLabel *lSrIn;
    TRpSubDetail *RpSubDetail10;
    TRpLabel *lOchrZb;
    // Accidents elsewhere and on the way.
    TRpSubDetail *bWypOg;
    TRpLabel *lWypOg;
    TRpLabel *lMscWypOg;
    TRpSubDetail *RpSubDetail11;
    TRpLabel *lZatrudnionyWOg;
    TRpLabel *lStanowiskoOg;
    TRpLabel *lTypWypOg;
    TRpLabel *lAbsOg;
    TRpLabel *lUszczOg;
    TRpLabel *lPrzyczynyOg;
    TRpSubDetail *RpSubDetail12;
    TRpLabel *lWypZDo;
    TRpLabel *lWypRz;
    TRpLabel *lMiejsceWyp;
    TRpLabel *lAbsencja;
    // Item lines of both equipment sections.
    TRpLabel *lPozycja2;
    TRpLabel *lPozycja;

    // Header bands of the sections (switched by the choices).
    TRpBand *RpBand8, *bOchOs, *RpBand2, *bWypH, *RpBand3, *RpBand4, *bWypOgH, *bWypZDo;
};

class KartaPracownika {
public:
    struct Wybor {
        int idOsoby = 0;
        QString nazwisko, imie, pesel;
        int plec = 0;
        int idKorzenia = 0;
        QDate od, doDnia;
        bool ryzyko = true, wypadki = true, bhp = true, okres = true, krotnosci = false;
        bool bhpStanowiskowe = true, bhpOgolne = true;
        bool bhpWgNazw = false; // equipment groups ordered by name, else by code
    };

    explicit KartaPracownika(TrpPracFrm &raport);
    ~KartaPracownika();

    // Builds and opens the queries; false (the query's error kept) when one fails.
    // Throws SqlFailure when the group table cannot be made.
    bool przygotuj(const Wybor &wybor);
    void zakoncz();
    QString blad() const { return m_blad; }
    TrpPracFrm &raport() { return m_r; }

private:
    RpSqlDataSet *zapytanie(const QString &nazwa, const QString &sql);
    QString tekstBHP(bool ogolne, int czesc) const;

    TrpPracFrm &m_r;
    Wybor m_w;
    // The queries of the run, the safety-group order table (tabelaGrup) and the stations of
    // the user's part.
    ZapytaniaWydruku m_zapytania;
    QString m_tabelaGrup;
    QString m_blad;
    // Station -> start (Julian day) of its first employment row of the run.
    QHash<int, qint64> m_pierwszyWiersz;
    int m_glebokoscStan = 0;
    int m_glebokoscOg = 0;
};

} // namespace brym
