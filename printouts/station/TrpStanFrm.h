#pragma once
// Report form of the work-station information printout "Raport - Informacje o stanowisku":
// the station's description, location and staffing, its risk-assessment sessions with their
// factors, accidents with the injured, occupational-safety equipment and protective
// measures, and the protective equipment chosen per body part, for a period.

#include "printouts/pipeline/CzesciRaportu.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "reportengine/report/RpReport.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <array>

namespace brym {

// Value tables of the report.
// Assessment 0 "nieokreślona", 10 "mała", 20 "średnia", 30 "duża", 40 "pr. wzbron.", else "".
QString TekstOceny(const QVariant &ocena);
// "proposed/approved".
QString TekstOcen(const QVariant &komp, const QVariant &konc);
// 0 "Nie", otherwise "Tak".
QString TekstMierzony(const QVariant &mierzony);
// The accident type of an injured person (0..4), otherwise "".
QString TekstTypuWypadku(const QVariant &typ);
// The text of the highest bit set of a body-part set ("" for none).
QString TekstCzesciCiala(const QVariant &czesc);
// "mężczyźni : n      kobiety : n      ..." for the non-zero counts of men (Plec 1), women
// (2), pregnant women (3), juveniles (4 and 5).
QString LiniaZatrudnienia(int mezczyzni, int kobiety, int ciezarne, int mlodociani);

} // namespace brym

class TrpStanFrm : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kTytul = "Raport - Informacje o stanowisku";
    static constexpr const char *kSkrot = "WydrStan";

    // The choices of the parameter window.
    struct Parametry {
        int idStan = 0;
        int idFirmy = 0;
        QString sciezka;   // structure path, one line per level, each ended by "\r"
        QDate od, do_;
        bool admin = true, ryzyko = true, wypadki = true, bhp = true, dobor = true, okres = true;
        QString stopka;
    };

    TrpStanFrm();
    ~TrpStanFrm() override;

    TRpReport rpStan;
    brym::CzesciRaportu czesci;

    // Builds the queries and runs the report: mode 1 prints, another mode previews. The
    // queries and the group table live for this call. False when nothing was printed or
    // previewed (the reason was shown). Throws SqlFailure for a database error outside the
    // guarded opening.
    bool Wykonaj(int tryb, const Parametry &p);
    // The staffing line of the station for the period (persons whose assignment overlaps it).
    static QString Zatrudnienie(const QSqlDatabase &db, int idStan, const QDate &od, const QDate &do_);

    // Bands and controls, by their names in the form.
    TRpChildBand *ChTitle = nullptr;
    TRpLabel *lTytul = nullptr, *lStanowisko = nullptr, *lKod = nullptr, *lSkrotNazwa = nullptr;
    TRpMemo *lTytNazw = nullptr;
    TRpBand *RpBand3 = nullptr;
    TRpMemo *lOpis = nullptr;
    TRpChildBand *ChildBand1 = nullptr;
    TRpLabel *lLokalizacja = nullptr;
    TRpChildBand *ChildBand4 = nullptr;
    TRpLabel *lZatr = nullptr;
    TRpBand *rpSesjeHeader = nullptr;
    TRpSubDetail *bSesje = nullptr;
    TRpLabel *lSesja = nullptr;
    TRpSubDetail *RpSubDetail1 = nullptr;
    TRpLabel *lCzynnik = nullptr, *lOcena = nullptr, *lDataPom = nullptr, *lMierz = nullptr;
    TRpBand *bWypadkiHeader = nullptr;
    TRpSubDetail *bWypadki = nullptr;
    TRpLabel *lDataWyp = nullptr, *lSymbolWyp = nullptr, *lMscWyp = nullptr;
    TRpChildBand *ChildBand2 = nullptr;
    TRpSubDetail *bPoszkodowmi = nullptr;
    TRpLabel *lNumerProt = nullptr, *lNazw = nullptr, *lTypWypadku = nullptr, *lUszcz = nullptr;
    TRpChildBand *ChildBand3 = nullptr;
    TRpLabel *lAbs = nullptr, *lPrzyczyny = nullptr;
    TRpBand *RpBand1 = nullptr;
    TRpSubDetail *bBHP_T = nullptr;
    TRpBand *bBHPHeader = nullptr;
    TRpSubDetail *bBHPG = nullptr;
    TRpMemo *lBhpGrp = nullptr;
    TRpSubDetail *bBHPL = nullptr;
    TRpLabel *lBhpL = nullptr;
    TRpSubDetail *RpSubDetail5 = nullptr;
    TRpLabel *lBhpDane1 = nullptr, *lBhpDane2 = nullptr;
    TRpBand *bOchOs = nullptr;
    TRpSubDetail *RpSubDetail6 = nullptr;
    TRpLabel *lSrInNazwa = nullptr, *lSrInNumer = nullptr;
    TRpBand *RpBand4 = nullptr;
    TRpSubDetail *RpSubDetail3 = nullptr;
    TRpLabel *lOchZb = nullptr;
    TRpBand *bDoborHeader = nullptr;
    TRpSubDetail *bDoborSesje1 = nullptr;
    TRpBand *bDoborStanH = nullptr;
    TRpSubDetail *bDoborStanCz = nullptr;
    TRpLabel *lCzescCiala = nullptr;
    TRpSubDetail *RpSubDetail4 = nullptr;
    TRpLabel *lDoborStanSrIn = nullptr;
    TRpBand *bDoborSesjeH = nullptr;
    TRpSubDetail *bDoborSes = nullptr;
    TRpLabel *lDoborSesja = nullptr;
    TRpSubDetail *bDoborSesjeCz = nullptr;
    TRpLabel *lCzCiala = nullptr;
    TRpSubDetail *RpSubDetail2 = nullptr;
    TRpLabel *lSrInDobor = nullptr;

private:
    void zbuduj();
    // The datasets of the running report (null outside a run or for a section left out).
    struct Dane {
        brym::RpSqlDataSet *stan = nullptr, *sesje = nullptr, *czynniki = nullptr,
                           *wypadki = nullptr, *poszkodowani = nullptr, *bhpg = nullptr,
                           *bhpl = nullptr, *bhpDane = nullptr, *srIn = nullptr, *ochZb = nullptr,
                           *doborStan = nullptr, *doborStanSrIn = nullptr, *doborSesje = nullptr,
                           *dobor = nullptr, *srInDobor = nullptr;
    } m_dane;
    Parametry m_p;
    QString m_zatrudnienie;
    int m_glebokoscGrupy = 0;
};

extern TrpStanFrm *rpStanFrm;
