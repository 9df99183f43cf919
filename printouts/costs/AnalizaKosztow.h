#pragma once
// The cost analysis: for the work stations under a structure element, what occupational
// safety cost in a period (prevention, benefits, accident losses, measurements, safety
// equipment), per station in tree order, with the report totals.
//
// The costs are read afresh for every run, per category by one statement over all chosen
// stations; the stations listed are exactly those with a non-zero amount in a chosen
// category (the same predicates decide both). An accident's losses count once, at the
// station of its injured person with the lowest card number among the chosen stations.

#include "printouts/pipeline/RaportModulu.h"
#include "printouts/pipeline/TabeleWydruku.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace brym {

// An amount as "%15.2n" prints it: two decimals after ".", thousands separated by a space,
// right-aligned in 15 characters.
QString KwotaTekst(double kwota);

// A top-level equipment group: its Id, the Ids of its items (":12:15:"), and its costs
// for the current station and for the whole report.
class TBHPGr {
public:
    int Id = 0;
    QString Nazwa;  // Nazwa + " " + Kod
    QString IdPozycji = QStringLiteral(":");
    double KosztStanowiska = 0;
    double KosztRaportu = 0;
};

// The costs of one station in the chosen categories.
struct KosztyStanowiska {
    double szkolenia = 0;          // organisational prevention: trainings
    double swiadczeniaProf = 0;    // organisational prevention: benefits
    double techPrzewidywane = 0;
    double techRzeczywiste = 0;
    double swiadczeniaWyp = 0;     // benefits for accidents at work
    double swiadczeniaChor = 0;    // benefits for occupational diseases
    double straty = 0;             // material losses × 1000
    bool zbiorowy = false;         // a counted accident had more than one injured person
    double pomiary = 0;
    QHash<int, double> bhp;        // group Id -> equipment cost
    double bhpRazem() const;
    bool niezerowe() const;
};

class TRpAnalizaKoszt : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TRpAnalizaKoszt(QObject *owner = nullptr);

    TRpChildBand *Title;
    TRpLabel *lTytul;
    TRpLabel *lTytNazw;
    TRpBand *bStrukt;
    TRpLabel *lSkrotNazwa;
    TRpSubDetail *bStan;
    TRpGroup *bStanNagl;   // the station's name, again on every page its lines go on to
    TRpLabel *lStan;
    // One line band per amount of a station, each a child of the one before.
    TRpChildBand *bProfOrgS, *bProfOrgP, *bProfTch, *bSwiadczenia, *RpSubDetail1, *bKosztPom,
        *bBHPStan, *bBHPStanGr;
    // The station's line bands, in print order.
    QList<TRpChildBand *> LinieStanowiska() const;
    TRpLabel *lProfOrgS, *lProfOrgP, *lTchP, *lTchR, *lSwWyp, *lSwChor, *lStratyOpis, *lStraty,
        *lKosztPom, *lBHP, *lBHPGrupy, *lBHPGrupyKoszt;
    TRpBand *RpBand1; // summary
    TRpChildBand *bUwaga, *ChildBand1, *ChildBand2, *ChildBand3, *bBHPOg, *bBHPOgGr, *ChildBand5, *ChildBand6;
    TRpLabel *lSumaOrgS, *lSumaOrgP, *lSumaTchP, *lSumaTchR, *lSumaSwWyp, *lSumaSwChor,
        *lSumaSzStrat, *lSumaKosztPom, *lSumaBHP, *lSumaBHPGrupy, *lSumaBHPGrupyKoszt, *lSuma;
};

class AnalizaKosztow {
public:
    struct Wybor {
        QDate od, doDnia;
        QDate dataOdniesienia;
        QString listaStanowisk;
        int idKorzenia = 0;
        QString sciezkaElementu;
        bool profilaktyka = true, swiadczenia = true, wypadki = true, kosztPom = true, bhp = true;
        bool bhpGrupy = true, bhpStanowisk = true, bhpPracownikow = true;
    };

    explicit AnalizaKosztow(TRpAnalizaKoszt &raport);
    ~AnalizaKosztow();

    // Reads the costs, fills the tables and opens the report's queries. Throws SqlFailure
    // when a statement fails (the tables are cleared by zakoncz).
    bool przygotuj(const Wybor &wybor);
    // Lets the queries go and clears every temporary table.
    void zakoncz();

    // The stations with costs (after przygotuj), in no particular order.
    const QHash<int, KosztyStanowiska> &koszty() const { return m_koszty; }
    const QList<TBHPGr> &grupy() const { return m_grupy; }
    QString blad() const { return m_blad; }
    TRpAnalizaKoszt &raport() { return m_r; }

private:
    void czytajKoszty();
    void czytajGrupy();
    QString warunekStanowisk(const QString &kolumna) const;
    // Whether a station's line band prints, by the choice and the station's costs.
    bool drukujeLinie(const TRpCustomBand *linia, const KosztyStanowiska &k) const;
    // The first line band a station prints (none for a station without costs).
    TRpCustomBand *pierwszaLinia(int idStanowiska) const;

    TRpAnalizaKoszt &m_r;
    Wybor m_w;
    // The tables of the run (the element filter, the stations in tree order, the stations
    // with costs) and its queries.
    ZapytaniaWydruku m_zapytania;
    const FiltrElementow *m_filtr = nullptr;
    QHash<int, KosztyStanowiska> m_koszty;
    QList<TBHPGr> m_grupy;
    RpSqlDataSet *m_struktura = nullptr;
    RpSqlDataSet *m_stan = nullptr;
    QString m_blad;
    QString m_poprzedniNaglowek;
    QHash<int, QString> m_sciezki; // station -> structure path
    bool m_gwiazdka = false;
    KosztyStanowiska m_suma;
};

} // namespace brym
