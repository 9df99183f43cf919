/*
 * Builds and runs the work-station information report. The constructor registers the instance as
 * rpStanFrm, and zbuduj lays out the bands once: the title, general data, risk sessions and their
 * factors, accidents and injured persons, safety groups with their items and details, individual
 * and collective protection, and equipment chosen per body part. Each band's OnBeforePrint copies
 * the current row of its dataset from m_dane into its labels, and some bands decide from m_p
 * whether to print. Wykonaj stores the parameters, opens queries only for the ticked sections,
 * binds the datasets to the bands and runs the printout. Sub-detail queries take their parameters
 * through functions registered at the end of zbuduj.
 */
#include "printouts/station/TrpStanFrm.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "platform/SqlRun.h"
#include "printouts/pipeline/GrupyBHP.h"
#include "reportengine/print/RpPrinter.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace brym;

TrpStanFrm *rpStanFrm = nullptr;

namespace brym {

QString TekstOceny(const QVariant &ocena)
{
    // Only the codes 0, 10, 20, 30 and 40 have texts. A null value or any other code gives an
    // empty string, so 20 prints "średnia" and 15 prints nothing.
    if (ocena.isNull())
        return QString();
    switch (ocena.toInt()) {
    case 0: return QStringLiteral("nieokreślona");
    case 10: return QStringLiteral("mała");
    case 20: return QStringLiteral("średnia");
    case 30: return QStringLiteral("duża");
    case 40: return QStringLiteral("pr. wzbron.");
    default: return QString();
    }
}

QString TekstOcen(const QVariant &komp, const QVariant &konc)
{
    // The component and final assessments are joined with a slash. For example, 10 and null give
    // "mała/".
    return TekstOceny(komp) + QStringLiteral("/") + TekstOceny(konc);
}

QString TekstMierzony(const QVariant &mierzony)
{
    // A null value converts to 0 and reads "Nie". Any non-zero value reads "Tak".
    return mierzony.toInt() == 0 ? QStringLiteral("Nie") : QStringLiteral("Tak");
}

QString TekstTypuWypadku(const QVariant &typ)
{
    // Codes 0 to 4 have texts. A null value or any other code gives an empty string.
    if (typ.isNull())
        return QString();
    switch (typ.toInt()) {
    case 0: return QStringLiteral("wypadek przy pracy");
    case 1: return QStringLiteral("zrównany z wypadkiem przy pracy");
    case 2: return QStringLiteral("nie jest wypadkiem przy pracy");
    case 3: return QStringLiteral("nie jest zrównany z wypadkiem ");
    case 4: return QStringLiteral("nie jest wypadkiem przy wykonywaniu umowy agencyjnej lub umowy przy pracy");
    default: return QString();
    }
}

QString TekstCzesciCiala(const QVariant &czesc)
{
    static const char *const kNazwy[] = {"Głowa ", "Uszy ", "Twarz/oczy ", "Układ oddech. ",
                                         "Ręce ", "Tułów ", "Nogi ", "Całe ciało "};
    // Only the highest set bit of the low eight is named, and the other bits are ignored. For
    // example, 17 (bits 0 and 4) gives "Ręce ", and 0 or a value with none of bits 0 to 7 set
    // gives an empty string. The names keep their trailing space.
    const int bity = czesc.toInt();
    for (int b = 7; b >= 0; --b)
        if (bity & (1 << b))
            return QString::fromUtf8(kNazwy[b]);
    return QString();
}

QString LiniaZatrudnienia(int mezczyzni, int kobiety, int ciezarne, int mlodociani)
{
    QString linia;
    const std::pair<const char *, int> czesci[] = {{"mężczyźni : ", mezczyzni},
                                                   {"kobiety : ", kobiety},
                                                   {"kobiety w ciąży : ", ciezarne},
                                                   {"młodociani : ", mlodociani}};
    // Zero counts are left out, and each part is followed by six spaces. For example, (3, 0, 1, 0)
    // gives "mężczyźni : 3      kobiety w ciąży : 1      ". All zeros give an empty line, which
    // keeps ChildBand4 from printing.
    for (const auto &[tekst, n] : czesci)
        if (n != 0)
            linia += QString::fromUtf8(tekst) + QString::number(n) + QStringLiteral("      ");
    return linia;
}

} // namespace brym

namespace {

// The date condition pieces of the safety-equipment queries (cbOkres adds undated items).
QString warunekOkresu(bool okres, bool zamknij)
{
    // The result starts with AND and goes after a WHERE condition. It keeps equipment whose
    // validity starts before or within the period and ends within it, is open or ends after it.
    // With okres, equipment with neither date is kept too. A second condition keeps rows entered
    // before the start and not removed, or removed after the end, or entered within the period.
    // :od and :do come from the caller's parameter map.
    QString s = QStringLiteral(" AND ( ");
    if (okres)
        s += QStringLiteral(" (DataNab is null AND DataWaz is null) OR ");
    s += QStringLiteral(" ((DataNab <= :od OR (DataNab >= :od AND DataNab <= :do)) "
                        " AND ((DataWaz >=:od AND DataWaz  <= :do) OR DataWaz is null OR DataWaz >:do) ))");
    s += zamknij ? QStringLiteral(" ") : QString();
    s += QStringLiteral(" AND ((DataWpr <= :od AND DataUsun is null) "
                        " OR (DataWpr <= :od AND DataUsun > :do) OR (DataWpr >= :od AND DataWpr <= :do))");
    return s;
}

// The protective equipment of both catalogues for the rows of a table matching warunek.
QString obaKatalogi(const QString &tabela, const QString &warunek)
{
    // A union orders only by its output columns: the Polish key orders the union's rows.
    return QStringLiteral("SELECT Id, Numer, Nazwa FROM (SELECT DOchrOs.Id, CAST(DOchrOs.NrOtva AS VARCHAR(25)) AS Numer, DOchrOs.Nazwa "
                          "FROM DOchrOs, ")
           + tabela + QStringLiteral(" WHERE ") + tabela + QStringLiteral(".IdOchOs = DOchrOs.Id AND ")
           + warunek + QStringLiteral(" AND ") + tabela
           + QStringLiteral(".WersjaOchr = 0 UNION SELECT DNewOchrOs.Id, "
                            "CAST(DNewOchrOs.NrCertyf AS VARCHAR(25)) AS Numer, DNewOchrOs.NazwaTyp AS Nazwa "
                            "FROM DNewOchrOs, ")
           + tabela + QStringLiteral(" WHERE ") + tabela + QStringLiteral(".IdOchOs = DNewOchrOs.Id AND ")
           + warunek + QStringLiteral(" AND ") + tabela + QStringLiteral(".WersjaOchr = 1) ORDER BY ")
           + porzadekPolski({{QStringLiteral("Nazwa"), 255}}) + QStringLiteral(", Id");
}

QString tekstDaty(const QVariant &v)
{
    // Only the date part prints, in the program's date format. A null value gives an empty string.
    return v.isNull() ? QString() : FormatyProgramu::formatDate(v.toDateTime().date());
}

QString liczba(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // Whole values print without decimals, and others print with two. For example, 3.0 gives "3"
    // and 2.5 gives "2.50". A null value gives an empty string.
    const double d = v.toDouble();
    return d == qRound64(d) ? QString::number(qRound64(d)) : FormatyProgramu::formatNumber(d, 2);
}

// A cost always with its two decimals, so the costs of a list read alike ("378.00", "245.50").
QString kwota(const QVariant &v)
{
    return v.isNull() ? QString() : FormatyProgramu::formatNumber(v.toDouble(), 2);
}

TRpChildBand *dziecko(TRpReport &r, TRpCustomBand *rodzic, int wysokosc, const QString &nazwa)
{
    // The height is given in pixels and converted by px. The band prints under its parent band.
    auto *b = new TRpChildBand(&r);
    b->setObjectName(nazwa);
    b->Size()->SetNativeValue(TRpBandSize::HeightIndex, px(wysokosc));
    b->SetParentBand(rodzic);
    return b;
}

TRpBand *naglowek(TRpReport &r, TRpSubDetail *sub, int wysokosc, const QString &nazwa)
{
    // The band becomes the header of the sub-detail, which prints it before its rows.
    TRpBand *b = dodajPasmo(r, rbGroupHeader, wysokosc, nazwa);
    sub->SetHeaderBand(b);
    return b;
}

void rozciagaj(TRpLabel *l)
{
    // Long texts wrap, and the label grows in height to fit them.
    l->AutoStretch = true;
    l->WordWrap = true;
}

} // namespace

TrpStanFrm::TrpStanFrm() : rpStan(nullptr, rpUnitNative), czesci(rpStan)
{
    // Only the first instance registers itself, and the destructor deregisters it only if it is
    // still the registered one.
    if (!rpStanFrm)
        rpStanFrm = this;
    rpStan.ReportTitle = QString::fromUtf8(kTytul);
    zbuduj();
}

TrpStanFrm::~TrpStanFrm()
{
    if (rpStanFrm == this)
        rpStanFrm = nullptr;
}

void TrpStanFrm::zbuduj()
{
    TRpReport &r = rpStan;
    // W is the full width of a line in the report's native units, which are also used for the
    // label positions below.
    constexpr int W = 700;

    ChTitle = dziecko(r, czesci.RpBLogo, 120, QStringLiteral("ChTitle"));
    lTytul = dodajEtykiete(ChTitle, 0, 4, W, 20, QString(), 11, true);
    lTytNazw = dodajNotatke(ChTitle, 0, 30, W, 16);
    lStanowisko = dodajEtykiete(ChTitle, 0, 50, 90, 16, QStringLiteral("Stanowisko:"), 10, true);
    lKod = dodajEtykiete(ChTitle, 95, 50, 200, 16, QString(), 10, true);
    lSkrotNazwa = dodajEtykiete(ChTitle, 95, 68, 600, 16, QString(), 10, true);
    ChTitle->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lTytul->SetCaption(QStringLiteral(" Dane o stanowisku dotyczą okresu od:  ")
                           + FormatyProgramu::formatDate(m_p.od) + QStringLiteral("  do:  ")
                           + FormatyProgramu::formatDate(m_p.do_));
        // The path's lines are separated by '\r'. A trailing '\r' is dropped so that it does not
        // count as an empty last line, and an empty path still counts as one line.
        QString sciezka = m_p.sciezka;
        if (sciezka.endsWith(QLatin1Char('\r')))
            sciezka.chop(1);
        const int linie = int(sciezka.count(QLatin1Char('\r'))) + 1;
        ustawTekst(lTytNazw, sciezka);
        // The note's height is (font size + 6) per line. For example, three lines at font size 10
        // give 48. The station labels then move to 30 + 48 + 4 = 82, the short name to 100, and
        // the band grows to 48 + 91 = 139.
        const int wys = int((lTytNazw->Font.size + 6) * linie);
        lTytNazw->Size()->SetNativeValue(TRpPrintableSize::HeightIndex, px(wys));
        const int top = 30 + wys + 2 + 2;
        for (TRpLabel *l : {lStanowisko, lKod})
            l->Size()->SetNativeValue(TRpPrintableSize::TopIndex, px(top));
        lSkrotNazwa->Size()->SetNativeValue(TRpPrintableSize::TopIndex, px(top + 18));
        lKod->SetCaption(pole(m_dane.stan, QStringLiteral("KOD")));
        lSkrotNazwa->SetCaption(pole(m_dane.stan, QStringLiteral("SKROTNAZWA")));
        ChTitle->Size()->SetNativeValue(TRpBandSize::HeightIndex, px(wys + 91));
    };

    RpBand3 = dodajPasmo(r, rbDetail, 40, QStringLiteral("RpBand3"));
    dodajEtykiete(RpBand3, 0, 2, 200, 18, QStringLiteral("Dane ogólne :"), 11, true);
    dodajEtykiete(RpBand3, 0, 22, 90, 16, QStringLiteral("Opis"), 10, true);
    lOpis = dodajNotatke(RpBand3, 95, 22, 605, 16);
    lOpis->AutoStretch = true;
    RpBand3->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) {
        const QString opis = pole(m_dane.stan, QStringLiteral("OPIS"));
        ustawTekst(lOpis, opis);
        // The general description prints only with cbAdmin ticked and a description that is not
        // blank. The location and employment bands below follow the same rule with their own
        // texts.
        drukuj = m_p.admin && !opis.trimmed().isEmpty();
    };
    ChildBand1 = dziecko(r, RpBand3, 20, QStringLiteral("ChildBand1"));
    dodajEtykiete(ChildBand1, 0, 2, 90, 16, QStringLiteral("Lokalizacja"), 10, true);
    lLokalizacja = dodajEtykiete(ChildBand1, 95, 2, 605, 16);
    rozciagaj(lLokalizacja);
    ChildBand1->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) {
        const QString lok = pole(m_dane.stan, QStringLiteral("LOKALIZACJA"));
        lLokalizacja->SetCaption(lok);
        drukuj = m_p.admin && !lok.trimmed().isEmpty();
    };
    ChildBand4 = dziecko(r, ChildBand1, 22, QStringLiteral("ChildBand4"));
    dodajEtykiete(ChildBand4, 0, 3, 110, 16, QStringLiteral("Zatrudnienie : "), 10, true);
    lZatr = dodajEtykiete(ChildBand4, 115, 3, 585, 16);
    ChildBand4->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) {
        // m_zatrudnienie is computed in Wykonaj, and only when admin is ticked. Otherwise it is
        // empty.
        lZatr->SetCaption(m_zatrudnienie);
        drukuj = m_p.admin && !m_zatrudnienie.isEmpty();
    };

    // Risk assessment.
    bSesje = dodajPodszczegol(r, 40, QStringLiteral("bSesje"));
    rpSesjeHeader = naglowek(r, bSesje, 26, QStringLiteral("rpSesjeHeader"));
    dodajEtykiete(rpSesjeHeader, 0, 6, 300, 18, QStringLiteral("OCENA RYZYKA"), 11, true);
    lSesja = dodajEtykiete(bSesje, 0, 2, W, 16, QString(), 10, true);
    dodajEtykiete(bSesje, 20, 22, 330, 16, QStringLiteral("Czynnik"), 9, true);
    dodajEtykiete(bSesje, 355, 22, 170, 16, QStringLiteral("Ocena ryzyka"), 9, true);
    dodajEtykiete(bSesje, 530, 22, 90, 16, QStringLiteral("Data pomiaru"), 9, true);
    dodajEtykiete(bSesje, 625, 22, 75, 16, QStringLiteral("Mierzony"), 9, true);
    // One line per session gives its name and date, and the whole section prints only with
    // cbRyzyko ticked. Its dataset is opened only in that case too.
    bSesje->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) {
        lSesja->SetCaption(QStringLiteral("Sesja:  ") + pole(m_dane.sesje, QStringLiteral("NAZWA"))
                           + QStringLiteral("   ")
                           + tekstDaty(wartoscPola(m_dane.sesje, QStringLiteral("DATA"))));
        drukuj = m_p.ryzyko;
    };
    // The factors of the current session, bound through the :idSesji parameter, which the IDSESJI
    // function below takes from SESJE.ID.
    RpSubDetail1 = dodajPodszczegol(r, 18, QStringLiteral("RpSubDetail1"), bSesje);
    lCzynnik = dodajEtykiete(RpSubDetail1, 20, 1, 330, 16, QString(), 9);
    rozciagaj(lCzynnik);
    lOcena = dodajEtykiete(RpSubDetail1, 355, 1, 170, 16, QString(), 9);
    lDataPom = dodajEtykiete(RpSubDetail1, 530, 1, 90, 16, QString(), 9);
    lMierz = dodajEtykiete(RpSubDetail1, 625, 1, 75, 16, QString(), 9);
    RpSubDetail1->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        const RpDataSet *d = m_dane.czynniki;
        lCzynnik->SetCaption(pole(d, QStringLiteral("NAZWA")));
        lOcena->SetCaption(TekstOcen(wartoscPola(d, QStringLiteral("OCENAKOMP")),
                                     wartoscPola(d, QStringLiteral("OCENAKONC"))));
        lDataPom->SetCaption(tekstDaty(wartoscPola(d, QStringLiteral("DATAPOM"))));
        lMierz->SetCaption(TekstMierzony(wartoscPola(d, QStringLiteral("MIERZONY"))));
    };

    // Accidents.
    bWypadki = dodajPodszczegol(r, 60, QStringLiteral("bWypadki"));
    bWypadkiHeader = naglowek(r, bWypadki, 26, QStringLiteral("bWypadkiHeader"));
    dodajEtykiete(bWypadkiHeader, 0, 6, 300, 18, QStringLiteral("WYPADKI "), 11, true);
    dodajEtykiete(bWypadki, 0, 2, 160, 16, QStringLiteral("Data wypadku : "), 10, true);
    lDataWyp = dodajEtykiete(bWypadki, 165, 2, 200, 16);
    dodajEtykiete(bWypadki, 0, 20, 160, 16, QStringLiteral("Symbol wypadku :"), 10, true);
    lSymbolWyp = dodajEtykiete(bWypadki, 165, 20, 300, 16);
    dodajEtykiete(bWypadki, 0, 38, 160, 16, QStringLiteral("Miejsce wypadku :"), 10, true);
    lMscWyp = dodajEtykiete(bWypadki, 165, 38, 535, 16);
    rozciagaj(lMscWyp);
    bWypadki->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lDataWyp->SetCaption(tekstDaty(wartoscPola(m_dane.wypadki, QStringLiteral("DATA"))));
        lSymbolWyp->SetCaption(pole(m_dane.wypadki, QStringLiteral("SYMBOLWYP")));
        lMscWyp->SetCaption(pole(m_dane.wypadki, QStringLiteral("MIEJSCEWYP")));
    };
    // The "Poszkodowani :" heading prints under each accident, before the injured persons that
    // follow.
    ChildBand2 = dziecko(r, bWypadki, 20, QStringLiteral("ChildBand2"));
    dodajEtykiete(ChildBand2, 0, 2, 200, 16, QStringLiteral("Poszkodowani :"), 10, true);
    // The injured persons of the current accident, bound through the :idWypadku parameter, which
    // IDWYPADKU takes from WYPADKI.ID.
    bPoszkodowmi = dodajPodszczegol(r, 74, QStringLiteral("bPoszkodowmi"), bWypadki);
    auto etykietaPoszk = [this](int top, const char *tekst) {
        return dodajEtykiete(bPoszkodowmi, 20, top, 270, 16, QString::fromUtf8(tekst), 9, true);
    };
    etykietaPoszk(2, "Numer protokołu :");
    lNumerProt = dodajEtykiete(bPoszkodowmi, 295, 2, 405, 16, QString(), 9);
    etykietaPoszk(20, "Imie nazwisko :");
    lNazw = dodajEtykiete(bPoszkodowmi, 295, 20, 405, 16, QString(), 9);
    etykietaPoszk(38, "Typ wypadku :");
    lTypWypadku = dodajEtykiete(bPoszkodowmi, 295, 38, 405, 16, QString(), 9);
    etykietaPoszk(56, "Umiejscowienie uszczerbku na zdrowiu :");
    lUszcz = dodajEtykiete(bPoszkodowmi, 295, 56, 405, 16, QString(), 9);
    rozciagaj(lUszcz);
    ChildBand3 = dziecko(r, bPoszkodowmi, 38, QStringLiteral("ChildBand3"));
    dodajEtykiete(ChildBand3, 20, 2, 270, 16, QStringLiteral("Liczba dni absencji :"), 9, true);
    lAbs = dodajEtykiete(ChildBand3, 295, 2, 405, 16, QString(), 9);
    dodajEtykiete(ChildBand3, 20, 20, 270, 16, QStringLiteral("Przyczyny :"), 9, true);
    lPrzyczyny = dodajEtykiete(ChildBand3, 295, 20, 405, 16, QString(), 9);
    rozciagaj(lPrzyczyny);
    bPoszkodowmi->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        const RpDataSet *d = m_dane.poszkodowani;
        lNumerProt->SetCaption(pole(d, QStringLiteral("NUMERPROT")));
        lNazw->SetCaption(pole(d, QStringLiteral("IMIE")) + QStringLiteral(" ")
                          + pole(d, QStringLiteral("NAZWISKO")));
        lTypWypadku->SetCaption(TekstTypuWypadku(wartoscPola(d, QStringLiteral("TYPWYP"))));
        lAbs->SetCaption(pole(d, QStringLiteral("DNINIEZDR")));
        // URAZ2 and URAZ3 are added after a comma only when they are not empty. For example, "A",
        // "" and "C" give "A, C".
        QString uraz = pole(d, QStringLiteral("URAZ1"));
        for (const char *k : {"URAZ2", "URAZ3"})
            if (!pole(d, QLatin1String(k)).isEmpty())
                uraz += QStringLiteral(", ") + pole(d, QLatin1String(k));
        lUszcz->SetCaption(uraz);
        QString przyczyny;
        // The causes depend on the accident's WERSJASKW. Version 0 lists CZYNNIK1 to CZYNNIK4 in
        // the same way as the injuries, and any other version prints CZYNNIKCZYNNOSC.
        if (wartoscPola(m_dane.wypadki, QStringLiteral("WERSJASKW")).toInt() == 0) {
            przyczyny = pole(d, QStringLiteral("CZYNNIK1"));
            for (const char *k : {"CZYNNIK2", "CZYNNIK3", "CZYNNIK4"})
                if (!pole(d, QLatin1String(k)).isEmpty())
                    przyczyny += QStringLiteral(", ") + pole(d, QLatin1String(k));
        } else {
            przyczyny = pole(d, QStringLiteral("CZYNNIKCZYNNOSC"));
        }
        lPrzyczyny->SetCaption(przyczyny);
    };

    // Occupational safety: the heading once, then groups with their items and details,
    // individual and collective protective measures.
    bBHP_T = dodajPodszczegol(r, 0, QStringLiteral("bBHP_T"));
    RpBand1 = naglowek(r, bBHP_T, 26, QStringLiteral("RpBand1"));
    dodajEtykiete(RpBand1, 0, 6, 300, 18, QStringLiteral("BHP"), 11, true);
    // The zero-height band only carries the "BHP" heading, which prints only with cbBHP ticked.
    // Wykonaj gives it whichever safety dataset has rows.
    RpBand1->OnBeforePrint = [this](TRpCustomBand *, bool &drukuj) { drukuj = m_p.bhp; };
    bBHPG = dodajPodszczegol(r, 18, QStringLiteral("bBHPG"));
    bBHPHeader = naglowek(r, bBHPG, 22, QStringLiteral("bBHPHeader"));
    dodajEtykiete(bBHPHeader, 0, 4, 300, 16, QStringLiteral("Środki BHP:"), 10, true);
    lBhpGrp = dodajNotatke(bBHPG, 10, 1, 690, 16, 9, true);
    lBhpGrp->AutoStretch = true;
    // Each level of the group's path is indented by 4 spaces per depth. For example, a two-level
    // path gives "Grp" and "    Sub" with m_glebokoscGrupy = 2, and the items under it get 12
    // spaces. The group band prints before its items, so the depth is set by the time they use it.
    bBHPG->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        QString sciezka = SciezkaGrupyBHP(GlownaBazaDanych(),
                                          wartoscPola(m_dane.bhpg, QStringLiteral("IDRODZSTRUKT")).toInt());
        if (sciezka.endsWith(QLatin1Char('\r')))
            sciezka.chop(1);
        QStringList linie = sciezka.split(QLatin1Char('\r'));
        for (int k = 0; k < linie.size(); ++k)
            linie[k] = QString(k * 4, QLatin1Char(' ')) + linie[k];
        m_glebokoscGrupy = int(linie.size());
        lBhpGrp->SetLines(linie);
    };
    // The items of the current group, bound through the :idGrupyNadrz parameter, which
    // IDGRUPYNADRZ takes from BHPG.IDRODZSTRUKT. Each prints as "[KOD] NAZWA", one level deeper
    // than its group.
    bBHPL = dodajPodszczegol(r, 18, QStringLiteral("bBHPL"), bBHPG);
    lBhpL = dodajEtykiete(bBHPL, 10, 1, 690, 16, QString(), 9);
    bBHPL->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lBhpL->SetCaption(QString((m_glebokoscGrupy + 1) * 4, QLatin1Char(' ')) + QStringLiteral("[")
                          + pole(m_dane.bhpl, QStringLiteral("KOD")) + QStringLiteral("] ")
                          + pole(m_dane.bhpl, QStringLiteral("NAZWA")));
    };
    // The dated details of the current item, bound through the :idGrupy parameter, which IDGRUPY
    // takes from BHPL.ID.
    RpSubDetail5 = dodajPodszczegol(r, 36, QStringLiteral("RpSubDetail5"), bBHPL);
    lBhpDane1 = dodajEtykiete(RpSubDetail5, 60, 1, 640, 16, QString(), 8);
    lBhpDane2 = dodajEtykiete(RpSubDetail5, 60, 18, 640, 16, QString(), 8);
    RpSubDetail5->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        const RpDataSet *d = m_dane.bhpDane;
        lBhpDane1->SetCaption(QStringLiteral("Data ważności:  od ")
                              + tekstDaty(wartoscPola(d, QStringLiteral("DATANAB"))) + QStringLiteral("  do: ")
                              + tekstDaty(wartoscPola(d, QStringLiteral("DATAWAZ"))));
        lBhpDane2->SetCaption(QStringLiteral("Jednostka miary: ") + pole(d, QStringLiteral("JM"))
                              + QStringLiteral("   Ilość: ") + liczba(wartoscPola(d, QStringLiteral("ILOSC")))
                              + QStringLiteral("   Rozmiar: ") + pole(d, QStringLiteral("ROZMIAR"))
                              + QStringLiteral("   Koszt: ") + kwota(wartoscPola(d, QStringLiteral("KOSZT")))
                              + QStringLiteral("   Okres: ") + pole(d, QStringLiteral("OKRES")));
    };
    // The individual and collective protection are top-level sub-details, each with its own
    // heading. They are not nested in the groups.
    RpSubDetail6 = dodajPodszczegol(r, 18, QStringLiteral("RpSubDetail6"));
    bOchOs = naglowek(r, RpSubDetail6, 22, QStringLiteral("bOchOs"));
    dodajEtykiete(bOchOs, 0, 4, 400, 16, QStringLiteral("Środki ochrony indywidualnej : "), 10, true);
    lSrInNazwa = dodajEtykiete(RpSubDetail6, 20, 1, 500, 16, QString(), 9);
    lSrInNumer = dodajEtykiete(RpSubDetail6, 525, 1, 175, 16, QString(), 9);
    RpSubDetail6->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lSrInNazwa->SetCaption(pole(m_dane.srIn, QStringLiteral("NAZWA")));
        lSrInNumer->SetCaption(pole(m_dane.srIn, QStringLiteral("NUMER")));
    };
    RpSubDetail3 = dodajPodszczegol(r, 18, QStringLiteral("RpSubDetail3"));
    RpBand4 = naglowek(r, RpSubDetail3, 22, QStringLiteral("RpBand4"));
    dodajEtykiete(RpBand4, 0, 4, 400, 16, QStringLiteral("Środki ochrony zbiorowej : "), 10, true);
    lOchZb = dodajEtykiete(RpSubDetail3, 20, 1, 680, 16, QString(), 9);
    RpSubDetail3->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lOchZb->SetCaption(pole(m_dane.ochZb, QStringLiteral("NAZWAOCHRZB")));
    };

    // Protective equipment chosen per body part: on the station, then in sessions.
    bDoborSesje1 = dodajPodszczegol(r, 0, QStringLiteral("bDoborSesje1"));
    // The zero-height band only carries the "Dobór" headings. Wykonaj gives it the station's
    // selections, or the sessions when the station has none.
    bDoborHeader = naglowek(r, bDoborSesje1, 44, QStringLiteral("bDoborHeader"));
    dodajEtykiete(bDoborHeader, 0, 6, 300, 18, QStringLiteral("Dobór"), 11, true);
    dodajEtykiete(bDoborHeader, 0, 26, 500, 16,
                  QStringLiteral("Dobór - wybrane środki ochrony indywidualnej  "), 10, true);
    bDoborStanCz = dodajPodszczegol(r, 18, QStringLiteral("bDoborStanCz"));
    bDoborStanH = naglowek(r, bDoborStanCz, 20, QStringLiteral("bDoborStanH"));
    dodajEtykiete(bDoborStanH, 10, 2, 300, 16, QStringLiteral("na stanowisku :"), 10, true);
    lCzescCiala = dodajEtykiete(bDoborStanCz, 20, 1, 680, 16, QString(), 9, true);
    bDoborStanCz->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lCzescCiala->SetCaption(TekstCzesciCiala(wartoscPola(m_dane.doborStan, QStringLiteral("CZESCCIALA"))));
    };
    // The equipment chosen for the current body part on the station, bound through :czescStan,
    // which CZESCSTAN takes from DOBORSTAN.CZESCCIALA.
    RpSubDetail4 = dodajPodszczegol(r, 18, QStringLiteral("RpSubDetail4"), bDoborStanCz);
    lDoborStanSrIn = dodajEtykiete(RpSubDetail4, 40, 1, 660, 16, QString(), 9);
    RpSubDetail4->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lDoborStanSrIn->SetCaption(pole(m_dane.doborStanSrIn, QStringLiteral("NUMER")) + QStringLiteral("   ")
                                   + pole(m_dane.doborStanSrIn, QStringLiteral("NAZWA")));
    };
    bDoborSes = dodajPodszczegol(r, 18, QStringLiteral("bDoborSes"));
    bDoborSesjeH = naglowek(r, bDoborSes, 20, QStringLiteral("bDoborSesjeH"));
    dodajEtykiete(bDoborSesjeH, 10, 2, 300, 16, QStringLiteral("w sesji :"), 10, true);
    lDoborSesja = dodajEtykiete(bDoborSes, 20, 1, 680, 16, QString(), 9, true);
    bDoborSes->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lDoborSesja->SetCaption(QStringLiteral("Sesja:  ")
                                + tekstDaty(wartoscPola(m_dane.doborSesje, QStringLiteral("DATA")))
                                + QStringLiteral("   ") + pole(m_dane.doborSesje, QStringLiteral("NAZWA")));
    };
    // The body parts of the current selection session, bound through :idSesjiDoboru, which
    // IDSESJIDOBORU takes from DOBORSESJE.ID.
    bDoborSesjeCz = dodajPodszczegol(r, 18, QStringLiteral("bDoborSesjeCz"), bDoborSes);
    lCzCiala = dodajEtykiete(bDoborSesjeCz, 40, 1, 660, 16, QString(), 9, true);
    bDoborSesjeCz->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lCzCiala->SetCaption(TekstCzesciCiala(wartoscPola(m_dane.dobor, QStringLiteral("CZESCCIALA"))));
    };
    // The equipment of the current session and body part, bound through :idSesjiCzesci and
    // :czescSesji, which take DOBOR.IDSESJAPOM and DOBOR.CZESCCIALA.
    RpSubDetail2 = dodajPodszczegol(r, 18, QStringLiteral("RpSubDetail2"), bDoborSesjeCz);
    lSrInDobor = dodajEtykiete(RpSubDetail2, 60, 1, 640, 16, QString(), 9);
    RpSubDetail2->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        lSrInDobor->SetCaption(pole(m_dane.srInDobor, QStringLiteral("NUMER")) + QStringLiteral("   ")
                               + pole(m_dane.srInDobor, QStringLiteral("NAZWA")));
    };

    // Parameters the sub-details take from their master's current row.
    TRpEvEnvironment &f = rpStan.Functions();
    // Each function maps a parameter name, without the colon, to a field of the master's dataset.
    f.AddFunction(QStringLiteral("IDSESJI"), QStringLiteral("SESJE.ID"));
    f.AddFunction(QStringLiteral("IDWYPADKU"), QStringLiteral("WYPADKI.ID"));
    f.AddFunction(QStringLiteral("IDGRUPYNADRZ"), QStringLiteral("BHPG.IDRODZSTRUKT"));
    f.AddFunction(QStringLiteral("IDGRUPY"), QStringLiteral("BHPL.ID"));
    f.AddFunction(QStringLiteral("CZESCSTAN"), QStringLiteral("DOBORSTAN.CZESCCIALA"));
    f.AddFunction(QStringLiteral("IDSESJIDOBORU"), QStringLiteral("DOBORSESJE.ID"));
    f.AddFunction(QStringLiteral("IDSESJICZESCI"), QStringLiteral("DOBOR.IDSESJAPOM"));
    f.AddFunction(QStringLiteral("CZESCSESJI"), QStringLiteral("DOBOR.CZESCCIALA"));
}

QString TrpStanFrm::Zatrudnienie(const QSqlDatabase &db, int idStan, const QDate &od, const QDate &do_)
{
    // Each person once per sex, among the assignments that overlap the period.
    QSqlQuery q = sqlRun(db,
                         QStringLiteral("SELECT DISTINCT ODanOs.Plec, OPracow.IdPrac FROM OPracow, ODanOs"
                                        " WHERE OPracow.IdPrac = ODanOs.IdOsoby AND OPracow.IdStan = ?"
                                        " AND OPracow.DataZatr < ?"
                                        " AND (OPracow.DataZak IS NULL OR OPracow.DataZak >= ?)"),
                         {idStan, QDateTime(do_.addDays(1), QTime(0, 0)), QDateTime(od, QTime(0, 0))});
    std::array<int, 6> liczby{};
    while (q.next()) {
        const int plec = q.value(0).toInt();
        // Codes 1 to 5 are counted, and 4 and 5 are both shown as juveniles. Any other code,
        // including null read as 0, is not counted.
        if (plec >= 1 && plec <= 5)
            ++liczby[size_t(plec)];
    }
    return LiniaZatrudnienia(liczby[1], liczby[2], liczby[3], liczby[4] + liczby[5]);
}

bool TrpStanFrm::Wykonaj(int tryb, const Parametry &p)
{
    // The bands' OnBeforePrint handlers read m_p during the run, so it is set before anything
    // else.
    m_p = p;
    m_dane = Dane();
    QSqlDatabase db = GlownaBazaDanych();
    czesci.idFirmy = p.idFirmy;
    // od and doNast are midnights. Date-times are compared with >= od and < doNast, so anything
    // during the period's last day is included. do_ serves as :do in the safety period conditions.
    const QDateTime od(p.od, QTime(0, 0));
    const QDateTime doNast(p.do_.addDays(1), QTime(0, 0));
    const QDateTime do_(p.do_, QTime(0, 0));

    PrzebiegWydruku run(rpStan, czesci);
    // On every exit, including a failed open or an exception, the pointers from this run are
    // cleared out of m_dane.
    const auto oddaj = qScopeGuard([this] { m_dane = Dane(); });
    m_dane.stan = run.zapytanie(QStringLiteral("STAN"),
                                QStringLiteral("SELECT Kod, SkrotNazwa, Opis, Lokalizacja, datautw, OStrukt.Id"
                                               " FROM OStrukt, OStanow "
                                               " WHERE OStrukt.id = OStanow.id AND ostanow.id = :idstan"),
                                {{QStringLiteral("idstan"), p.idStan}});
    // The employment line is read only when the general data can print.
    m_zatrudnienie = p.admin ? Zatrudnienie(db, p.idStan, p.od, p.do_) : QString();

    // This is the parameter map shared by the queries that take the station or the period from it.
    const QVariantMap okres{{QStringLiteral("idstan"), p.idStan},
                            {QStringLiteral("od"), od},
                            {QStringLiteral("do"), do_},
                            {QStringLiteral("doNast"), doNast}};
    if (p.ryzyko) {
        const QString wOkresie = QStringLiteral(
            "SELECT DISTINCT OSesPom.Id,OSesPom.Nazwa,OSesPom.Data FROM OSesPom, PCzynSes"
            " WHERE OSesPom.IDStan = :idstan AND PCzynSes.IdSesjaPom = OSesPom.Id"
            " AND PCzynSes.DataPom >= :od  AND PCzynSes.DataPom < :doNast ORDER BY 3, 1");
        // If some factor of the station was measured within the period, the sessions with such
        // measurements print, ordered by date and then Id. Otherwise only the latest earlier
        // session prints.
        const bool sa = sqlRun(db, QStringLiteral("SELECT FIRST 1 PCzynSes.Id FROM OSesPom, PCzynSes"
                                                  " WHERE OSesPom.IDStan = ? AND PCzynSes.IdSesjaPom = OSesPom.Id"
                                                  " AND PCzynSes.DataPom >= ? AND PCzynSes.DataPom < ?"),
                                {p.idStan, od, doNast})
                            .next();
        if (sa) {
            m_dane.sesje = run.zapytanie(QStringLiteral("SESJE"), wOkresie, okres);
        } else {
            // The latest session before the period (by date, then by Id).
            const QVariant ostatnia = sqlScalar(
                db, QStringLiteral("SELECT FIRST 1 OSesPom.Id FROM OSesPom, PCzynSes"
                                   " WHERE OSesPom.IDStan = ? AND PCzynSes.IdSesjaPom = OSesPom.Id"
                                   " AND PCzynSes.DataPom <= ? ORDER BY OSesPom.Data DESC, OSesPom.Id DESC"),
                {p.idStan, od});
            m_dane.sesje = run.zapytanie(QStringLiteral("SESJE"),
                                         QStringLiteral("SELECT DISTINCT OSesPom.Id,OSesPom.Nazwa,OSesPom.Data"
                                                        " FROM OSesPom WHERE OSesPom.ID = :idSesjiPrzed "),
                                         {{QStringLiteral("idSesjiPrzed"), ostatnia.isValid() ? ostatnia : QVariant(-1)}});
        }
        // The factors are ordered by the Polish key of their name, then by PCzynSes.Id, so that
        // equal names keep a fixed order.
        m_dane.czynniki = run.zapytanie(
            QStringLiteral("CZYNNIKI"),
            QStringLiteral("SELECT DCzynn.Nazwa, DCzynn.Kod, PCzynSes.OcenaKomp, "
                           " PCzynSes.OcenaKonc, PCzynSes.DataPom, PCzynSes.Mierzony"
                           " FROM  PCzynSes, DCzynn"
                           " WHERE   PCzynSes.IdSesjaPom  = :idSesji AND "
                           "               PCzynSes.IdCzynn = DCzynn.Id"
                           " ORDER BY ")
                + porzadekPolski({{QStringLiteral("DCzynn.Nazwa"), 255}}) + QStringLiteral(", PCzynSes.Id"));
    }
    if (p.wypadki) {
        // Accidents with at least one injured person from this station within the period. DISTINCT
        // folds the rows repeated by several injured persons.
        m_dane.wypadki = run.zapytanie(QStringLiteral("WYPADKI"),
                                       QStringLiteral("SELECT DISTINCT SKWWypadki.* "
                                                      " FROM  SKWWypadki, SKWPoszkodowani"
                                                      " WHERE   SKWWypadki.Id = SKWPoszkodowani.IdWypadku "
                                                      " AND SKWPoszkodowani.IdStanow = :idstan "
                                                      " AND SKWWypadki.Data >= :od  "
                                                      " AND SKWWypadki.Data  < :doNast ORDER BY SKWWypadki.Data, SKWWypadki.Id"),
                                       okres);
        // The injured persons are ordered by the Polish keys of the surname (50 characters) and
        // the first name (30), then by the raw values.
        m_dane.poszkodowani = run.zapytanie(QStringLiteral("POSZKODOWANI"),
                                            QStringLiteral("SELECT *  FROM  SKWPoszkodowani "
                                                           " WHERE  SKWPoszkodowani.IdWypadku =  :idWypadku AND"
                                                           "               SKWPoszkodowani.IdStanow = :idstan"
                                                           " ORDER BY ")
                                                + porzadekPolski({{QStringLiteral("SKWPoszkodowani.Nazwisko"), 50},
                                                                  {QStringLiteral("SKWPoszkodowani.Imie"), 30}})
                                                + QStringLiteral(", SKWPoszkodowani.Nazwisko, SKWPoszkodowani.Imie"),
                                            okres);
    }
    if (p.bhp) {
        // T names the table of safety groups built for this run. Its Id matches a group's
        // IDRodzStrukt, and its Poz gives the groups' print order.
        const QString T = run.przejmijTabele(UtworzTabeleGrupBHP(db));
        m_dane.bhpg = run.zapytanie(
            QStringLiteral("BHPG"),
            QStringLiteral(" SELECT  DISTINCT BHPGrupy.IDRodzStrukt, ") + T + QStringLiteral(".Poz ")
                + QStringLiteral(" FROM BHPGrupy, BHPDane LEFT OUTER JOIN BHPDane_sz ON (BHPDane.Id = BHPDane_sz.IdBHPDane), ")
                + T + QStringLiteral(" WHERE BHPGrupy.Id = BHPDane.IdBHP")
                + QStringLiteral(" AND BHPGrupy.TypStrukt <> 0 ") + QStringLiteral(" AND BHPGrupy.IDRodzStrukt = ")
                + T + QStringLiteral(".Id") + QStringLiteral(" AND BHPDane.IdPrac =0 AND BHPDane.IdStan = :idstan")
                + warunekOkresu(p.okres, true) + QStringLiteral(" ORDER BY ") + T + QStringLiteral(".Poz "),
            okres);
        // The items of one parent group, limited to station rows (IdPrac = 0) and the period,
        // ordered by the Polish key of Kod and then Id.
        m_dane.bhpl = run.zapytanie(
            QStringLiteral("BHPL"),
            QStringLiteral(" SELECT  DISTINCT BHPGrupy.Nazwa, BHPGrupy.Kod, BHPGrupy.Id   FROM   BHPGrupy, BHPDane"
                           " LEFT OUTER JOIN BHPDane_sz ON (BHPDane.Id = BHPDane_sz.IdBHPDane)  WHERE BHPGrupy.Id = BHPDane.IdBHP"
                           "  AND BHPGrupy.IdRodzStrukt =:idGrupyNadrz  AND BHPDane.IdPrac =0 AND BHPDane.IdStan = :idstan")
                + warunekOkresu(p.okres, false) + QStringLiteral(" ORDER BY ")
                + porzadekPolski({{QStringLiteral("Kod"), 20}}) + QStringLiteral(", BHPGrupy.Id"),
            okres);
        QString dane = QStringLiteral("SELECT  BHPDANE_Sz.* FROM   BHPDANE_Sz,BHPDane WHERE IdBHPDane=BHPDane.ID AND "
                                      " BHPDANE.IDBHP=:idGrupy AND idstan=:idstan AND  IdPrac=0   ");
        // Without cbOkres, only details that have both dates are listed.
        if (!p.okres)
            dane += QStringLiteral(" AND (DataNab is not null AND DataWaz is not null) ");
        m_dane.bhpDane = run.zapytanie(QStringLiteral("BHPDANE"), dane + QStringLiteral(" ORDER BY DataNab"), okres);
        m_dane.srIn = run.zapytanie(QStringLiteral("SRIN"),
                                    obaKatalogi(QStringLiteral("BHPDane"), QStringLiteral("BHPDane.IdStan = :idstan")),
                                    okres);
        m_dane.ochZb = run.zapytanie(QStringLiteral("OCHZB"),
                                     QStringLiteral("SELECT  DISTINCT DOchrZb.NazwaOchrZb"
                                                    " FROM  DOchrZb, BHPDane"
                                                    " WHERE   BHPDane.IdStan = :idstan  AND"
                                                    "                 BHPDane.IdOchZb = DOchrZb.Id "
                                                    " ORDER BY ")
                                         + porzadekPolski({{QStringLiteral("DOchrZb.NazwaOchrZb"), 255}})
                                         + QStringLiteral(", DOchrZb.NazwaOchrZb"),
                                     okres);
    }
    if (p.dobor) {
        m_dane.doborSesje = run.zapytanie(
            QStringLiteral("DOBORSESJE"),
            QStringLiteral("SELECT DISTINCT OSesPom.Id, OSesPom.Data , OSesPom.Nazwa "
                           " FROM OSesPom, BDWYBOROCHR"
                           " WHERE IdStan = :idstan AND "
                           " OSesPom.Data >= :od  AND OSesPom.Data < :doNast AND "
                           " OSesPom.Id = BDWYBOROCHR.IdSesjaPom ORDER BY 2, 1"),
            okres);
        // This query takes its only parameter from the DOBORSESJE master through IDSESJIDOBORU, so
        // it gets no map.
        m_dane.dobor = run.zapytanie(QStringLiteral("DOBOR"),
                                     QStringLiteral("SELECT DISTINCT CzescCiala, IdSesjaPom FROM BDWYBOROCHR"
                                                    " WHERE  IdSesjaPom = :idSesjiDoboru"
                                                    " ORDER BY CzescCiala"));
        m_dane.srInDobor = run.zapytanie(
            QStringLiteral("SRINDOBOR"),
            obaKatalogi(QStringLiteral("BDWYBOROCHR"),
                        QStringLiteral("BDWYBOROCHR.IdSesjaPom = :idSesjiCzesci AND BDWYBOROCHR.CzescCiala = :czescSesji")));
        // Station-level selections are the rows with no session (IdSesjaPom = 0).
        m_dane.doborStan = run.zapytanie(QStringLiteral("DOBORSTAN"),
                                         QStringLiteral("SELECT DISTINCT CzescCiala, IdStanow FROM BDWYBOROCHR"
                                                        " WHERE  IdStanow = :idstan AND IdSesjaPom=0"
                                                        " ORDER BY CzescCiala"),
                                         okres);
        m_dane.doborStanSrIn = run.zapytanie(
            QStringLiteral("DOBORSTANSRIN"),
            obaKatalogi(QStringLiteral("BDWYBOROCHR"),
                        QStringLiteral("BDWYBOROCHR.IdStanow = :idstan AND BDWYBOROCHR.CzescCiala = :czescStan"
                                       " AND BDWYBOROCHR.IdSesjaPom=0")),
            okres);
    }
    // If the queries cannot be opened, nothing prints and false is returned. The scope guard
    // clears m_dane.
    if (!run.otworz())
        return false;

    // The station row is the report's master. Each band below gets its section's dataset, which
    // stays null when its box was not ticked.
    rpStan.SetDataSet(m_dane.stan);
    bSesje->SetDataSet(m_dane.sesje);
    RpSubDetail1->SetDataSet(m_dane.czynniki);
    bWypadki->SetDataSet(m_dane.wypadki);
    bPoszkodowmi->SetDataSet(m_dane.poszkodowani);
    // A null dataset, from a section that was not ticked, counts as having no rows.
    auto zWierszami = [](RpSqlDataSet *d) { return d && d->recordCount() > 0; };
    // The "BHP" heading follows the first safety dataset with rows. For example, with no groups
    // but two individual measures it follows srIn. When the first two are empty it follows ochZb,
    // whether or not that has rows.
    RpSqlDataSet *bhpT = zWierszami(m_dane.bhpg) ? m_dane.bhpg
                         : zWierszami(m_dane.srIn) ? m_dane.srIn
                                                   : m_dane.ochZb;
    bBHP_T->SetDataSet(bhpT);
    bBHPG->SetDataSet(m_dane.bhpg);
    bBHPL->SetDataSet(m_dane.bhpl);
    RpSubDetail5->SetDataSet(m_dane.bhpDane);
    RpSubDetail6->SetDataSet(m_dane.srIn);
    RpSubDetail3->SetDataSet(m_dane.ochZb);
    bDoborSesje1->SetDataSet(zWierszami(m_dane.doborStan) ? m_dane.doborStan : m_dane.doborSesje);
    bDoborStanCz->SetDataSet(m_dane.doborStan);
    RpSubDetail4->SetDataSet(m_dane.doborStanSrIn);
    bDoborSes->SetDataSet(m_dane.doborSesje);
    bDoborSesjeCz->SetDataSet(m_dane.dobor);
    RpSubDetail2->SetDataSet(m_dane.srInDobor);

    DokumentPodgladu dokument;
    dokument.Skrot = QString::fromLatin1(kSkrot);
    dokument.Tytul = QString::fromUtf8(kTytul);
    // The result tells Wlacz whether the run printed or previewed. The footer text goes to the run
    // together with the mode.
    return run.wykonaj(tryb, dokument, p.stopka);
}
