/*
 * Builds and runs a cost analysis printout: per station, over a period, the sums of organisational
 * and technical prevention, accident and occupational disease benefits, accident material losses,
 * measurement costs and BHP costs by group, followed by report-wide totals. The TRpAnalizaKoszt
 * constructor lays out the bands: a title, a structure heading detail, a station sub-detail with
 * its group header, a chain of child bands for the station's cost lines, and a summary chain for
 * the totals. AnalizaKosztow::przygotuj reads all costs into m_koszty, keyed by station Id, before
 * anything prints. It then opens QRYASTRUKT and QRYASTAN limited to stations that have costs, and
 * installs OnBeforePrint handlers that pick the lines to print and add them into m_suma.
 * drukujeLinie is the one rule both the line handlers and pierwszaLinia use, so a heading is
 * always linked to the line that actually prints first.
 */
#include "printouts/costs/AnalizaKosztow.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"
#include "printouts/lists/WykazPracownikow.h"
#include "reportengine/controls/RpShape.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDateTime>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>

namespace brym {

namespace {

// Returns the named field of the current record, or a null QVariant when the data set is null,
// closed, past its end or lacks the field; toInt and toString then give 0 or an empty text.
QVariant pole(const RpDataSet *ds, const char *nazwa)
{
    if (!ds || !ds->active() || ds->eof())
        return QVariant();
    const int i = ds->fieldIndex(QString::fromLatin1(nazwa));
    return i < 0 ? QVariant() : ds->fieldValue(i);
}

// The label texts are shared by the station lines and the summary lines, so both read alike;
// kStratyGw differs only by the star that refers to kUwaga.
const QString kOrgS = QStringLiteral("Suma kosztów profilaktyki organizacyjnej - szkolenia : ");
const QString kOrgP = QStringLiteral(
    "Suma kosztów profilaktyki organizacyjnej - świadczenia profilaktyczne i rekompensujące : ");
const QString kTchP = QStringLiteral("Suma kosztów przewidywanych profilaktyki technicznej : ");
const QString kTchR = QStringLiteral("Suma kosztów rzeczywistych profilaktyki technicznej : ");
const QString kSwWyp = QStringLiteral("Suma świadczeń z tytułu wypadków przy pracy:");
const QString kSwChor = QStringLiteral("Suma świadczeń z tytułu chorób zawodowych: ");
const QString kStraty = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy:");
const QString kStratyGw = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy*:");
const QString kPomiary = QStringLiteral("Suma kosztów pomiarów czynników :");
const QString kBHPStan = QStringLiteral("Suma kosztów świadczeń BHP ogółem");
const QString kBHPOg = QStringLiteral("Suma kosztów świadczeń BHP :");
const QString kSuma = QStringLiteral("Suma kosztów");
const QString kUwaga = QStringLiteral(
    "* W przypadku wypadku zbiorowego szacunkowe straty materialne wykazane zostały na "
    "stanowisku pierwszego poszkodowanego.");

} // namespace

// Formats an amount with two decimals, a space between each group of three digits, right-justified
// to 15 characters. Example: -1234567.891 gives grosze 123456789 and integer part "1234567";
// spaces are inserted at index 4 and then 1, giving "1 234 567"; the text "-1 234 567.89" (13
// characters) is padded with two leading spaces.
QString KwotaTekst(double kwota)
{
    const bool ujemna = kwota < 0;
    // Rounding the absolute value rounds halves away from zero for both signs; an amount such as
    // -0.004 becomes 0 grosze and prints "0.00" without a minus sign.
    const qint64 grosze = qint64(std::llround(std::fabs(kwota) * 100.0));
    QString calosc = QString::number(grosze / 100);
    // Inserting from the right end towards the left keeps the lower insertion indexes valid.
    for (int i = int(calosc.size()) - 3; i > 0; i -= 3)
        calosc.insert(i, QLatin1Char(' '));
    const QString tekst = (ujemna && grosze != 0 ? QStringLiteral("-") : QString()) + calosc
                          + QLatin1Char('.')
                          + QStringLiteral("%1").arg(grosze % 100, 2, 10, QLatin1Char('0'));
    return tekst.rightJustified(15, QLatin1Char(' '));
}

// Adds the costs of every group held for the station, whether or not group lines are printed.
double KosztyStanowiska::bhpRazem() const
{
    double s = 0;
    for (double k : bhp)
        s += k;
    return s;
}

// The zbiorowy flag does not count; czytajKoszty uses this to drop stations that would print
// nothing.
bool KosztyStanowiska::niezerowe() const
{
    return szkolenia != 0 || swiadczeniaProf != 0 || techPrzewidywane != 0 || techRzeczywiste != 0
           || swiadczeniaWyp != 0 || swiadczeniaChor != 0 || straty != 0 || pomiary != 0
           || bhpRazem() != 0;
}

// Amounts sit in a column of width kw at the right edge (left at w - kw); each description fills
// the width to its left, indented by 5 under a station and not indented in the summary.
TRpAnalizaKoszt::TRpAnalizaKoszt(QObject *owner) : TRpRaportModulu(owner, rpOrientationPortrait)
{
    TytulPodgladu = QStringLiteral("Raport - Analiza kosztów");
    const double w = Szerokosc();
    const double kw = 40; // the amount column
    // The title hangs under the logo band of the shared report parts.
    Title = new TRpChildBand(this);
    Title->SetParentBand(Czesci.RpBLogo);
    Title->Size()->SetHeight(14);
    lTytul = Etykieta(Title, 0, 1, w, QString(), 12, true);
    lTytNazw = Etykieta(Title, 0, 8, w);
    lTytNazw->AutoStretch = true;

    bStrukt = CreateBand(rbDetail);
    bStrukt->Size()->SetHeight(6);
    lSkrotNazwa = Etykieta(bStrukt, 0, 1, w, QString(), 10, true);
    lSkrotNazwa->AutoStretch = true;
    // The station's lines hang on the sub-detail; its name is the header of the one record,
    // printed again at the top of a page its lines go on to.
    bStan = new TRpSubDetail(this);
    bStan->Size()->SetHeight(0);
    bStan->SetPrintIfEmpty(false);
    bStanNagl = new TRpGroup(this);
    bStanNagl->SetMaster(bStan);
    bStanNagl->Expression = QStringLiteral("QRYASTAN.ID");
    bStanNagl->ReprintOnNewPage = true;
    bStanNagl->Size()->SetHeight(6);
    lStan = Etykieta(bStanNagl, 0, 1, w, QString(), 10, true);
    lStan->Font.underline = true;
    // A structure heading goes to the next page with its station and the station's first
    // line rather than stand alone at the foot of a page; the station's name likewise (the
    // run links it to the line that prints first).
    bStrukt->SetLinkBand(bStanNagl);

    // Each band that linia creates becomes the child of the one made before it, so the order of
    // the linia calls below is the print order of a station's lines; LinieStanowiska repeats that
    // order.
    TRpCustomBand *poprzedni = bStan;
    const auto linia = [&](double wysokosc) {
        auto *b = new TRpChildBand(this);
        b->SetParentBand(poprzedni);
        b->Size()->SetHeight(wysokosc);
        poprzedni = b;
        return b;
    };
    // A right-aligned fixed-pitch font keeps the digits of amounts on successive lines in columns.
    const auto kwota = [&](TRpCustomBand *b, double top) {
        TRpLabel *l = Etykieta(b, w - kw, top, kw, QString(), 9);
        l->Font.family = QStringLiteral("Courier New");
        l->SetAlignment(rpAlignRight);
        return l;
    };
    bProfOrgS = linia(5);
    Etykieta(bProfOrgS, 5, 0.5, w - kw - 5, kOrgS, 9);
    lProfOrgS = kwota(bProfOrgS, 0.5);
    bProfOrgP = linia(5);
    Etykieta(bProfOrgP, 5, 0.5, w - kw - 5, kOrgP, 8);
    lProfOrgP = kwota(bProfOrgP, 0.5);
    // This band is 9.5 high because it holds two rows, at tops 0.5 and 5; the planned amount is
    // italic.
    bProfTch = linia(9.5);
    TRpLabel *tchP = Etykieta(bProfTch, 5, 0.5, w - kw - 5, kTchP, 8);
    tchP->Font.italic = true;
    lTchP = kwota(bProfTch, 0.5);
    lTchP->Font.italic = true;
    Etykieta(bProfTch, 5, 5, w - kw - 5, kTchR, 9);
    lTchR = kwota(bProfTch, 5);
    bSwiadczenia = linia(9.5);
    Etykieta(bSwiadczenia, 5, 0.5, w - kw - 5, kSwWyp, 9);
    lSwWyp = kwota(bSwiadczenia, 0.5);
    Etykieta(bSwiadczenia, 5, 5, w - kw - 5, kSwChor, 9);
    lSwChor = kwota(bSwiadczenia, 5);
    RpSubDetail1 = linia(5);
    lStratyOpis = Etykieta(RpSubDetail1, 5, 0.5, w - kw - 5, kStraty, 9);
    lStraty = kwota(RpSubDetail1, 0.5);
    bKosztPom = linia(5);
    Etykieta(bKosztPom, 5, 0.5, w - kw - 5, kPomiary, 9);
    lKosztPom = kwota(bKosztPom, 0.5);
    bBHPStan = linia(5);
    Etykieta(bBHPStan, 5, 0.5, w - kw - 5, kBHPStan, 9);
    lBHP = kwota(bBHPStan, 0.5);
    // Group names and amounts are joined with carriage returns into two labels; AutoStretch lets
    // both grow by the same number of rows.
    bBHPStanGr = linia(4.5);
    lBHPGrupy = Etykieta(bBHPStanGr, 10, 0.25, w - kw - 10, QString(), 8);
    lBHPGrupy->AutoStretch = true;
    lBHPGrupyKoszt = kwota(bBHPStanGr, 0.25);
    lBHPGrupyKoszt->AutoStretch = true;
    lBHPGrupyKoszt->Font.size = 8;

    RpBand1 = CreateBand(rbSummary);
    RpBand1->Size()->SetHeight(3);
    auto *kreska = new TRpShape(RpBand1);
    kreska->Shape = rpsHorLine;
    kreska->Size()->SetLeft(0);
    kreska->Size()->SetTop(1);
    kreska->Size()->SetWidth(w);
    kreska->Size()->SetHeight(1);
    // The chain restarts under the summary band, so the total lines follow the dividing line and
    // do not hang off the station.
    poprzedni = RpBand1;
    // This band holds the four prevention totals at tops 0.5, 5, 9.5 and 14, which is why it is 19
    // high.
    bUwaga = linia(19);
    Etykieta(bUwaga, 0, 0.5, w - kw, kOrgS, 9);
    lSumaOrgS = kwota(bUwaga, 0.5);
    Etykieta(bUwaga, 0, 5, w - kw, kOrgP, 8);
    lSumaOrgP = kwota(bUwaga, 5);
    Etykieta(bUwaga, 0, 9.5, w - kw, kTchP, 8)->Font.italic = true;
    lSumaTchP = kwota(bUwaga, 9.5);
    Etykieta(bUwaga, 0, 14, w - kw, kTchR, 9);
    lSumaTchR = kwota(bUwaga, 14);
    ChildBand1 = linia(9.5);
    Etykieta(ChildBand1, 0, 0.5, w - kw, kSwWyp, 9);
    lSumaSwWyp = kwota(ChildBand1, 0.5);
    Etykieta(ChildBand1, 0, 5, w - kw, kSwChor, 9);
    lSumaSwChor = kwota(ChildBand1, 5);
    ChildBand2 = linia(5);
    Etykieta(ChildBand2, 0, 0.5, w - kw, kStraty, 9);
    lSumaSzStrat = kwota(ChildBand2, 0.5);
    ChildBand3 = linia(5);
    Etykieta(ChildBand3, 0, 0.5, w - kw, kPomiary, 9);
    lSumaKosztPom = kwota(ChildBand3, 0.5);
    bBHPOg = linia(5);
    Etykieta(bBHPOg, 0, 0.5, w - kw, kBHPOg, 9);
    lSumaBHP = kwota(bBHPOg, 0.5);
    bBHPOgGr = linia(4.5);
    lSumaBHPGrupy = Etykieta(bBHPOgGr, 5, 0.25, w - kw - 5, QString(), 8);
    lSumaBHPGrupy->AutoStretch = true;
    lSumaBHPGrupyKoszt = kwota(bBHPOgGr, 0.25);
    lSumaBHPGrupyKoszt->AutoStretch = true;
    lSumaBHPGrupyKoszt->Font.size = 8;
    ChildBand5 = linia(7);
    Etykieta(ChildBand5, 0, 1.5, w - kw, kSuma, 10, true);
    lSuma = kwota(ChildBand5, 1.5);
    lSuma->Font.bold = true;
    // The footnote for the starred losses line; its handler prints it only when the star was used.
    ChildBand6 = linia(9);
    Etykieta(ChildBand6, 0, 1, w, kUwaga, 8)->AutoStretch = true;
}

// The station's lines in chain order; pierwszaLinia relies on this order to find the line that
// prints first.
QList<TRpChildBand *> TRpAnalizaKoszt::LinieStanowiska() const
{
    return {bProfOrgS, bProfOrgP, bProfTch, bSwiadczenia, RpSubDetail1, bKosztPom, bBHPStan, bBHPStanGr};
}

// ---- the run ----

AnalizaKosztow::AnalizaKosztow(TRpAnalizaKoszt &raport) : m_r(raport), m_zapytania(raport)
{
}

// Closes the open queries so that no data set outlives the run.
AnalizaKosztow::~AnalizaKosztow() { zakoncz(); }

// Builds an SQL "IN" test restricting the column to the chosen stations. If the filter provides a
// table, a subselect on its IdPom is used; otherwise the Ids are listed, for example 3 and 7 give
// " OSesPom.IdStan IN ( 3,7 ) ". An empty list becomes "IN ( -1 )", which is valid SQL that
// matches nothing. m_filtr must already be set.
QString AnalizaKosztow::warunekStanowisk(const QString &kolumna) const
{
    if (!m_filtr->tabela().isEmpty())
        return QStringLiteral(" ") + kolumna + QStringLiteral(" IN (SELECT IdPom FROM ")
               + m_filtr->tabela() + QStringLiteral(") ");
    QStringList lista;
    for (int id : IdyListy(m_w.listaStanowisk))
        lista << QString::number(id);
    if (lista.isEmpty())
        lista << QStringLiteral("-1");
    return QStringLiteral(" ") + kolumna + QStringLiteral(" IN ( ") + lista.join(QLatin1Char(','))
           + QStringLiteral(" ) ");
}

// A line prints only when its section is chosen and at least one of its amounts is nonzero. The
// group line also needs group lines to be chosen and a nonzero cost in some group in m_grupy. Any
// band not in this list gets false.
bool AnalizaKosztow::drukujeLinie(const TRpCustomBand *linia, const KosztyStanowiska &k) const
{
    const TRpAnalizaKoszt &r = m_r;
    if (linia == r.bProfOrgS)
        return m_w.profilaktyka && k.szkolenia != 0;
    if (linia == r.bProfOrgP)
        return m_w.profilaktyka && k.swiadczeniaProf != 0;
    if (linia == r.bProfTch)
        return m_w.profilaktyka && (k.techPrzewidywane != 0 || k.techRzeczywiste != 0);
    if (linia == r.bSwiadczenia)
        return m_w.swiadczenia && (k.swiadczeniaWyp != 0 || k.swiadczeniaChor != 0);
    if (linia == r.RpSubDetail1)
        return m_w.wypadki && k.straty != 0;
    if (linia == r.bKosztPom)
        return m_w.kosztPom && k.pomiary != 0;
    if (linia == r.bBHPStan)
        return m_w.bhp && k.bhpRazem() != 0;
    if (linia == r.bBHPStanGr && m_w.bhp && m_w.bhpGrupy)
        for (const TBHPGr &gr : m_grupy)
            if (k.bhp.value(gr.Id) != 0)
                return true;
    return false;
}

// Stations absent from m_koszty get a zeroed KosztyStanowiska, so they return nullptr and leave
// the heading with no line to link to.
TRpCustomBand *AnalizaKosztow::pierwszaLinia(int idStanowiska) const
{
    const KosztyStanowiska k = m_koszty.value(idStanowiska);
    for (TRpChildBand *linia : m_r.LinieStanowiska())
        if (drukujeLinie(linia, k))
            return linia;
    return nullptr;
}

// Collects the top groups (TypStrukt 0), sorted by Kod in Polish order with ID as the tie-break,
// and names each "Nazwa Kod". The items are then read in NRPOZ order, and each item's Id is
// appended to the IdPozycji of a group that is its parent or already holds its parent. A nested
// item is therefore only found if its parent came earlier in NRPOZ order. The colons around the
// parent Id keep, for example, 1 from matching 12.
void AnalizaKosztow::czytajGrupy()
{
    // Read for every run: groups added or renamed since the last one count.
    m_grupy.clear();
    const QSqlDatabase db = GlownaBazaDanych();
    QSqlQuery g = sqlRun(db, QStringLiteral("SELECT ID,Kod,Nazwa FROM BHPGrupy WHERE TypStrukt = 0 "
                                            " ORDER BY ")
                                 + porzadekPolski({{QStringLiteral("Kod"), 20}}) + QStringLiteral(", ID"));
    while (g.next()) {
        TBHPGr gr;
        gr.Id = g.value(0).toInt();
        gr.Nazwa = g.value(2).toString() + QStringLiteral(" ") + g.value(1).toString();
        m_grupy.append(gr);
    }
    QSqlQuery p = sqlRun(db, QStringLiteral("SELECT ID,IDRODZSTRUKT FROM BHPGrupy WHERE TypStrukt "
                                            "<> 0 ORDER BY NRPOZ  "));
    while (p.next()) {
        const QString id = p.value(0).toString();
        const QString rodzic = p.value(1).toString();
        for (TBHPGr &gr : m_grupy)
            if (QString::number(gr.Id) == rodzic
                || gr.IdPozycji.contains(QLatin1Char(':') + rodzic + QLatin1Char(':')))
                gr.IdPozycji += id + QLatin1Char(':');
    }
}

// Each chosen section adds its per-station sums into m_koszty, and operator[] creates a zeroed
// entry for a new station. Sections that are not chosen stay zero, and the last loop removes
// stations with nothing left.
void AnalizaKosztow::czytajKoszty()
{
    m_koszty.clear();
    const QSqlDatabase db = GlownaBazaDanych();
    // The period takes in the whole of its last day: an accident or a session recorded with
    // its hour on that day belongs to it.
    const QVariantMap okres{{"od", QDateTime(m_w.od, QTime(0, 0))},
                            {"do", QDateTime(m_w.doDnia, QTime(23, 59, 59, 999))}};
    // The session period test is shared by the prevention and measurement queries, all bound to
    // the :od and :do values of okres.
    const QString sesje = QStringLiteral(" (OSesPom.Data >= :od  AND OSesPom.Data <= :do ) ");
    if (m_w.profilaktyka) {
        QSqlQuery org = sqlRunNamed(
            db,
            QStringLiteral("SELECT OSesPom.IdStan, SUM(COALESCE(SZKOKRKOSZT, 0) + COALESCE(SZKWSTKOSZT, 0)), "
                           "SUM(COALESCE(POSPROFKOSZT, 0) + COALESCE(DODKOSZT, 0) + COALESCE(DODURLKOSZT, 0) "
                           "+ COALESCE(INNESRKOSZT, 0) + COALESCE(SKRCZASKOSZT, 0) + COALESCE(UPRAWKOSZT, 0) "
                           "+ COALESCE(NAPOJEKOSZT, 0)) FROM OSesPom, OProfOrg WHERE ")
                + sesje + QStringLiteral(" AND OSesPom.Id = OProfOrg.IdSesja AND OProfOrg.IdStan = "
                                         "OSesPom.IdStan AND ")
                + warunekStanowisk(QStringLiteral("OSesPom.IdStan"))
                + QStringLiteral(" GROUP BY OSesPom.IdStan"),
            okres);
        // Organisational prevention splits into the training sum (column 1) and the benefits sum
        // (column 2).
        while (org.next()) {
            KosztyStanowiska &k = m_koszty[org.value(0).toInt()];
            k.szkolenia += org.value(1).toDouble();
            k.swiadczeniaProf += org.value(2).toDouble();
        }
        QSqlQuery tch = sqlRunNamed(
            db,
            QStringLiteral("SELECT OSesPom.IdStan, SUM(COALESCE(KOSZTPRZEW, 0)), SUM(COALESCE(KOSZTRZECZ, 0)) "
                           "FROM OSesPom, OProfOrg, OProfTch WHERE ")
                + sesje + QStringLiteral(" AND OSesPom.Id = OProfOrg.IdSesja AND OProfOrg.IdStan = "
                                         "OSesPom.IdStan AND OProfOrg.Id = OProfTch.IdProf AND ")
                + warunekStanowisk(QStringLiteral("OSesPom.IdStan"))
                + QStringLiteral(" GROUP BY OSesPom.IdStan"),
            okres);
        while (tch.next()) {
            KosztyStanowiska &k = m_koszty[tch.value(0).toInt()];
            k.techPrzewidywane += tch.value(1).toDouble();
            k.techRzeczywiste += tch.value(2).toDouble();
        }
    }
    // Builds a SUM of six cost columns with a prefix: suma("W") gives "SUM(COALESCE(WKOSZZASZAK,
    // 0) + COALESCE(WKOSZODSZWYP, 0) + ...)", with "W" for accidents and "C" for diseases.
    if (m_w.swiadczenia) {
        const auto suma = [](const char *p) {
            QStringList s;
            for (const char *c : {"ZASZAK", "ODSZWYP", "SWIADWYR", "DODWYR", "ZASWYR", "POZSWIAD"})
                s << QStringLiteral("COALESCE(%1KOSZ%2, 0)").arg(QLatin1String(p), QLatin1String(c));
            return QStringLiteral("SUM(") + s.join(QStringLiteral(" + ")) + QStringLiteral(")");
        };
        // Benefits are filtered by year only, from the year of od to the year of doDnia, so a
        // period lying inside one year takes in that year's full rows.
        QSqlQuery q = sqlRun(db,
                             QStringLiteral("SELECT IdStan, ") + suma("W") + QStringLiteral(", ")
                                 + suma("C") + QStringLiteral(" FROM OZ10 WHERE Rok >= ? AND Rok <= ? AND ")
                                 + warunekStanowisk(QStringLiteral("OZ10.IdStan"))
                                 + QStringLiteral(" GROUP BY IdStan"),
                             {m_w.od.year(), m_w.doDnia.year()});
        while (q.next()) {
            KosztyStanowiska &k = m_koszty[q.value(0).toInt()];
            k.swiadczeniaWyp += q.value(1).toDouble();
            k.swiadczeniaChor += q.value(2).toDouble();
        }
    }
    if (m_w.wypadki) {
        // Each accident once, at its first injured person's station among the chosen ones:
        // by card number, and between persons of the same card number the lowest station
        // Id, so the losses land on the same station on every run.
        QSqlQuery q = sqlRunNamed(
            db,
            QStringLiteral("SELECT SKWWYPADKI.Id, SKWWYPADKI.STRATYZL, SKWPOSZKODOWANI.IdStanow, "
                           "SKWPOSZKODOWANI.POSZKODOWANI, (SELECT COUNT(*) FROM SKWPOSZKODOWANI P2 "
                           "WHERE P2.IDWYPADKU = SKWWYPADKI.Id) FROM SKWWYPADKI, SKWPOSZKODOWANI "
                           "WHERE (SKWWYPADKI.DATA >= :od  AND SKWWYPADKI.DATA <= :do ) AND "
                           "SKWWYPADKI.STRATYZL <> 0 AND SKWPOSZKODOWANI.IDWYPADKU = SKWWYPADKI.Id AND ")
                + warunekStanowisk(QStringLiteral("SKWPOSZKODOWANI.IdStanow"))
                + QStringLiteral(" ORDER BY SKWWYPADKI.Id, SKWPOSZKODOWANI.NUMERKARTY, SKWPOSZKODOWANI.IdStanow"),
            okres);
        // Rows arrive sorted by accident Id, so only the first row of each accident is kept. The
        // pierwszy flag lets any Id, even -1, count as new on the first row.
        int poprzedni = -1;
        bool pierwszy = true;
        while (q.next()) {
            const int wypadek = q.value(0).toInt();
            if (!pierwszy && wypadek == poprzedni)
                continue;
            pierwszy = false;
            poprzedni = wypadek;
            KosztyStanowiska &k = m_koszty[q.value(2).toInt()];
            k.straty += q.value(1).toDouble() * 1000.0;
            // An accident counts as collective when its injured row covers more than one person or
            // the accident has more than one injured row. The subquery counts all injured rows,
            // not only those at the chosen stations.
            if (q.value(3).toInt() > 1 || q.value(4).toInt() > 1)
                k.zbiorowy = true;
        }
    }
    if (m_w.kosztPom) {
        QSqlQuery q = sqlRunNamed(
            db,
            QStringLiteral(" SELECT OSesPom.IdStan, SUM(KosztPom)  FROM OSesPom, PCzynSes  WHERE ")
                + sesje
                + QStringLiteral(" AND OSesPom.ID = PCzynSes.IdSesjaPom  AND (PCzynSes.DataPom >= :od  "
                                 "AND PCzynSes.DataPom <= :do )  AND PCzynSes.Mierzony = 1 AND  "
                                 "PCzynSes.KosztPom <>0 AND ")
                + warunekStanowisk(QStringLiteral("OSesPom.IdStan"))
                + QStringLiteral(" GROUP BY OSesPom.IdStan"),
            okres);
        while (q.next())
            m_koszty[q.value(0).toInt()].pomiary += q.value(1).toDouble();
    }
    // Groups are read first because each cost is placed by group membership. When only employee
    // items or only station items are chosen, IdPrac restricts to that kind; with both or neither
    // there is no restriction.
    if (m_w.bhp) {
        czytajGrupy();
        QString filtr;
        if (m_w.bhpPracownikow && !m_w.bhpStanowisk)
            filtr = QStringLiteral(" IdPrac <> 0 AND");
        else if (m_w.bhpStanowisk && !m_w.bhpPracownikow)
            filtr = QStringLiteral(" IdPrac = 0 AND");
        // A row counts if it has neither DataNab nor DataWaz, or if the DataNab/DataWaz span
        // overlaps the period. Its DataWpr/DataUsun must also show it present at the period start
        // or entered within the period.
        QSqlQuery q = sqlRunNamed(
            db,
            QStringLiteral(" SELECT BHPDane.IdStan, IdBHP,Koszt  FROM BHPDane LEFT OUTER JOIN BHPDane_sz ON "
                           "(BHPDane.Id = BHPDane_sz.IdBHPDane)  WHERE BHPDane.IdBHP <> 0 AND ")
                + warunekStanowisk(QStringLiteral("BHPDane.IdStan")) + QStringLiteral(" AND ") + filtr
                + QStringLiteral(" Koszt <> 0 AND ( (DataNab is null AND DataWaz is null) OR ")
                + QStringLiteral(" (((DataNab <= :od OR (DataNab >= :od AND DataNab <= :do)) ")
                + QStringLiteral(" AND ((DataWaz >=:od AND DataWaz  <= :do) OR DataWaz is null OR DataWaz >:do) )) ")
                + QStringLiteral(" AND ((DataWpr <= :od AND DataUsun is null) ")
                + QStringLiteral(" OR (DataWpr <= :od AND DataUsun > :do) OR (DataWpr >= :od AND DataWpr <= :do)))"),
            okres);
        // The cost goes to the first group in m_grupy whose IdPozycji holds ":IdBHP:"; items
        // belonging to no group are not counted.
        while (q.next()) {
            const QString klucz = QLatin1Char(':') + q.value(1).toString() + QLatin1Char(':');
            for (const TBHPGr &gr : m_grupy)
                if (gr.IdPozycji.contains(klucz)) {
                    m_koszty[q.value(0).toInt()].bhp[gr.Id] += q.value(2).toDouble();
                    break;
                }
        }
    }
    // Stations with all amounts zero are dropped, so the table of stations with costs built in
    // przygotuj lists only stations that print something.
    for (auto it = m_koszty.begin(); it != m_koszty.end();)
        it = it->niezerowe() ? std::next(it) : m_koszty.erase(it);
}

// Call this before each run: it closes the previous data sets and rereads the costs. It returns
// false, with the message in m_blad, if either query fails to open. m_filtr is set before
// czytajKoszty because warunekStanowisk reads it.
bool AnalizaKosztow::przygotuj(const Wybor &wybor)
{
    zakoncz();
    m_w = wybor;
    m_blad.clear();
    m_filtr = &m_zapytania.filtr(wybor.listaStanowisk);
    m_sciezki.clear();
    czytajKoszty();

    TRpAnalizaKoszt &r = m_r;
    r.Czesci.idFirmy = wybor.idKorzenia;
    r.lTytul->SetCaption(QStringLiteral(" Analiza kosztów w okresie od ")
                         + FormatyProgramu::formatDate(wybor.od) + QStringLiteral(" do ")
                         + FormatyProgramu::formatDate(wybor.doDnia) + QStringLiteral(" w :"));
    // The element path is split on carriage returns with empty lines dropped, then rejoined for
    // the stretching title label.
    QStringList sciezka = wybor.sciezkaElementu.split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    r.lTytNazw->SetCaption(sciezka.join(QLatin1Char('\r')));

    // e orders the chosen stations and c holds the stations that have costs (Ids sorted). Joining
    // both limits QRYASTRUKT to stations with costs, in the Poz order of e.
    const QString e = m_zapytania.tabelaKolejnosci(IdyListy(wybor.listaStanowisk));
    QList<int> zKosztami = m_koszty.keys();
    std::sort(zKosztami.begin(), zKosztami.end());
    const QString c = m_zapytania.tabelaKolejnosci(zKosztami);

    const QString waznosc = QStringLiteral(" (OStrukt.DataUtw <= :nowdata AND (OStrukt.DataUsun >= "
                                           ":nowdata OR OStrukt.DataUsun is null)) ");
    const QDateTime odniesienie(wybor.dataOdniesienia, QTime(0, 0));
    // The parameter binder gives ID -1 and every other parameter the reference date at midnight,
    // which is how :nowdata selects structure valid on that day.
    const auto otworz = [&](const QString &nazwa, const QString &sql) {
        RpSqlDataSet *ds = m_zapytania.otworzTeraz(nazwa, sql, [odniesienie](const QString &p) {
            return p == QLatin1String("ID") ? QVariant(-1) : QVariant(odniesienie);
        });
        if (!ds)
            m_blad = m_zapytania.blad();
        return ds;
    };
    m_struktura = otworz(QStringLiteral("QRYASTRUKT"),
                         QStringLiteral(" SELECT DISTINCT OStrukt.Id, ") + e + QStringLiteral(".Poz ")
                             + QStringLiteral(" FROM  OStrukt , ") + e
                             + (m_filtr->tabela().isEmpty() ? QString()
                                                            : QStringLiteral(", ") + m_filtr->tabela())
                             + QStringLiteral(" , ") + c + QStringLiteral(" WHERE ") + m_filtr->warunek()
                             + waznosc + QStringLiteral(" AND OStrukt.Id = ") + e
                             + QStringLiteral(".Id ") + QStringLiteral(" AND ") + e
                             + QStringLiteral(".Id = ") + c + QStringLiteral(".Id")
                             + QStringLiteral(" ORDER BY Poz"));
    // Reopened for each structure record through :ID; it yields the station only if it is in c and
    // valid on the reference date.
    m_stan = otworz(QStringLiteral("QRYASTAN"),
                    QStringLiteral("SELECT DISTINCT OStrukt.SkrotNazwa,OStrukt.Kod, OStrukt.ID  FROM "
                                   "OStrukt, ")
                        + c + QStringLiteral(" WHERE OStrukt.Id =:ID AND ") + waznosc
                        + QStringLiteral(" AND OStrukt.Id = ") + c + QStringLiteral(".Id ")
                        + QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("OStrukt.Kod"), 50}}));
    if (!m_struktura || !m_stan)
        return false;
    r.SetDataSet(m_struktura);
    r.bStan->SetDataSet(m_stan);
    // The function is added only when it is missing, because the same report object serves
    // repeated runs.
    if (!r.Functions().Find(QStringLiteral("ID")))
        r.Functions().AddFunction(QStringLiteral("ID"), QStringLiteral("QRYASTRUKT.ID"));

    // ---- the bands ----
    r.PrzedWydrukiem = [this] {
        m_suma = KosztyStanowiska();
        m_gwiazdka = false;
        m_poprzedniNaglowek.clear();
    };
    r.bStrukt->OnBeforePrint = [this, &r](TRpCustomBand *, bool &drukuj) {
        const int id = pole(m_struktura, "ID").toInt();
        // A station's path is read once per preparation (the counting run and the print
        // run print the same stations).
        if (!m_sciezki.contains(id))
            m_sciezki.insert(id, StrukturaDrzewa::SciezkaStruktury(id, GlownaBazaDanych()));
        const QString tekst = NaglowekStruktury(m_w.sciezkaElementu, m_sciezki.value(id));
        // A heading prints only when it is nonempty and differs from the last one, so consecutive
        // stations under the same path share one heading; an empty text leaves the last heading
        // unchanged.
        drukuj = !tekst.isEmpty() && tekst != m_poprzedniNaglowek;
        if (!tekst.isEmpty())
            m_poprzedniNaglowek = tekst;
        r.lSkrotNazwa->SetCaption(tekst);
        // Set before this heading is fitted to the page: its chain goes down to the line.
        r.bStanNagl->SetLinkBand(pierwszaLinia(id));
    };
    // Returns a copy of the costs of the current QRYASTAN station, or zeros if it has none.
    const auto biezace = [this]() -> KosztyStanowiska {
        return m_koszty.value(pole(m_stan, "ID").toInt());
    };
    r.bStanNagl->OnBeforePrint = [this, &r](TRpCustomBand *, bool &) {
        r.lStan->SetCaption(pole(m_stan, "KOD").toString() + QStringLiteral(" ")
                            + pole(m_stan, "SKROTNAZWA").toString());
    };
    // Adds the station's amount to the report total and shows it on the line's label.
    const auto dodaj = [](double &suma, double kwota, TRpLabel *l) {
        suma += kwota;
        l->SetCaption(KwotaTekst(kwota));
    };
    r.bProfOrgS->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bProfOrgS, k);
        if (d)
            dodaj(m_suma.szkolenia, k.szkolenia, r.lProfOrgS);
    };
    r.bProfOrgP->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bProfOrgP, k);
        if (d)
            dodaj(m_suma.swiadczeniaProf, k.swiadczeniaProf, r.lProfOrgP);
    };
    r.bProfTch->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bProfTch, k);
        if (d) {
            dodaj(m_suma.techPrzewidywane, k.techPrzewidywane, r.lTchP);
            dodaj(m_suma.techRzeczywiste, k.techRzeczywiste, r.lTchR);
        }
    };
    r.bSwiadczenia->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bSwiadczenia, k);
        if (d) {
            dodaj(m_suma.swiadczeniaWyp, k.swiadczeniaWyp, r.lSwWyp);
            dodaj(m_suma.swiadczeniaChor, k.swiadczeniaChor, r.lSwChor);
        }
    };
    r.RpSubDetail1->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.RpSubDetail1, k);
        if (!d)
            return;
        dodaj(m_suma.straty, k.straty, r.lStraty);
        // The star marks the first station with a collective accident only.
        const bool gwiazdka = k.zbiorowy && !m_gwiazdka;
        if (gwiazdka)
            m_gwiazdka = true;
        r.lStratyOpis->SetCaption(gwiazdka ? kStratyGw : kStraty);
    };
    r.bKosztPom->OnBeforePrint = [this, &r, biezace, dodaj](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bKosztPom, k);
        if (d)
            dodaj(m_suma.pomiary, k.pomiary, r.lKosztPom);
    };
    // Lists one row per group with a nonzero cost, in m_grupy order, with names and amounts joined
    // by carriage returns so both labels stretch to the same rows. It returns whether any row was
    // listed, and lists nothing when group lines are not chosen.
    const auto listaGrup = [this](const QHash<int, double> &koszty, TRpLabel *nazwy,
                                  TRpLabel *kwoty) {
        QStringList n, k;
        if (m_w.bhpGrupy)
            for (const TBHPGr &gr : m_grupy)
                if (koszty.value(gr.Id) != 0) {
                    n << gr.Nazwa;
                    k << KwotaTekst(koszty.value(gr.Id));
                }
        nazwy->SetCaption(n.join(QLatin1Char('\r')));
        kwoty->SetCaption(k.join(QLatin1Char('\r')));
        return !n.isEmpty();
    };
    r.bBHPStan->OnBeforePrint = [this, &r, biezace, listaGrup](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bBHPStan, k);
        if (!d)
            return;
        // Group costs are added into the total here, on the station's BHP line, not on the group
        // line, so the totals stay correct when group lines are off.
        r.lBHP->SetCaption(KwotaTekst(k.bhpRazem()));
        for (auto it = k.bhp.cbegin(); it != k.bhp.cend(); ++it)
            m_suma.bhp[it.key()] += it.value();
    };
    r.bBHPStanGr->OnBeforePrint = [this, &r, biezace, listaGrup](TRpCustomBand *, bool &d) {
        const KosztyStanowiska k = biezace();
        d = drukujeLinie(r.bBHPStanGr, k);
        if (d)
            listaGrup(k.bhp, r.lBHPGrupy, r.lBHPGrupyKoszt);
    };
    // The summary handlers always set their captions, but each line prints only if its section was
    // chosen.
    r.bUwaga->OnBeforePrint = [this, &r](TRpCustomBand *, bool &d) {
        d = m_w.profilaktyka;
        r.lSumaOrgS->SetCaption(KwotaTekst(m_suma.szkolenia));
        r.lSumaOrgP->SetCaption(KwotaTekst(m_suma.swiadczeniaProf));
        r.lSumaTchP->SetCaption(KwotaTekst(m_suma.techPrzewidywane));
        r.lSumaTchR->SetCaption(KwotaTekst(m_suma.techRzeczywiste));
    };
    r.ChildBand1->OnBeforePrint = [this, &r](TRpCustomBand *, bool &d) {
        d = m_w.swiadczenia;
        r.lSumaSwWyp->SetCaption(KwotaTekst(m_suma.swiadczeniaWyp));
        r.lSumaSwChor->SetCaption(KwotaTekst(m_suma.swiadczeniaChor));
    };
    r.ChildBand2->OnBeforePrint = [this, &r](TRpCustomBand *, bool &d) {
        d = m_w.wypadki;
        r.lSumaSzStrat->SetCaption(KwotaTekst(m_suma.straty));
    };
    r.ChildBand3->OnBeforePrint = [this, &r](TRpCustomBand *, bool &d) {
        d = m_w.kosztPom;
        r.lSumaKosztPom->SetCaption(KwotaTekst(m_suma.pomiary));
    };
    r.bBHPOg->OnBeforePrint = [this, &r, listaGrup](TRpCustomBand *, bool &d) {
        d = m_w.bhp;
        r.lSumaBHP->SetCaption(KwotaTekst(m_suma.bhpRazem()));
    };
    r.bBHPOgGr->OnBeforePrint = [this, &r, listaGrup](TRpCustomBand *, bool &d) {
        // The group totals print only when some group has a nonzero total.
        d = m_w.bhp && listaGrup(m_suma.bhp, r.lSumaBHPGrupy, r.lSumaBHPGrupyKoszt);
    };
    r.ChildBand5->OnBeforePrint = [this, &r](TRpCustomBand *, bool &) {
        // The planned technical prevention is not a cost borne.
        const KosztyStanowiska &s = m_suma;
        // Example: training 100, planned technical 50 and actual technical 30, with nothing else,
        // give a total of 130.
        r.lSuma->SetCaption(KwotaTekst(s.szkolenia + s.swiadczeniaProf + s.techRzeczywiste
                                       + s.swiadczeniaWyp + s.swiadczeniaChor + s.straty
                                       + s.pomiary + s.bhpRazem()));
    };
    // The footnote prints only if a starred losses line printed during this pass.
    r.ChildBand6->OnBeforePrint = [this](TRpCustomBand *, bool &d) { d = m_gwiazdka; };
    return true;
}

// Clears the data set and filter pointers after closing the queries, so a handler run afterwards
// reads null fields through pole.
void AnalizaKosztow::zakoncz()
{
    m_zapytania.zamknij();
    m_struktura = m_stan = nullptr;
    m_filtr = nullptr;
}

} // namespace brym
