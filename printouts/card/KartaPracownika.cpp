/*
 * Prints an employee card for a chosen period. TrpPracFrm lays out the bands: a header, general
 * BHP groups, one band per employment with its station, risk sessions and factors, accidents,
 * station BHP equipment and protective measures, accidents at other stations, and commuting
 * accidents. KartaPracownika links detail queries to master rows through named functions.
 * przygotuj stores the choice, fills the fixed captions, opens the query for each chosen section,
 * binds it to its band and sets before-print handlers that write the captions from the current
 * rows. zakoncz, also called at the start of przygotuj and on destruction, removes those handlers
 * and closes the queries.
 */
#include "printouts/card/KartaPracownika.h"

#include "core/formats/FormatowanieLiczb.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"
#include "printouts/card/TekstyKartyPracownika.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDateTime>

namespace brym {

namespace {

QVariant wartosc(const RpDataSet *ds, const char *pole)
{
    // Every field reader returns a null QVariant when there is no dataset, the dataset is inactive
    // or past its last row, or the field is missing. Captions then come out empty instead of
    // failing.
    if (!ds || !ds->active() || ds->eof())
        return QVariant();
    const int i = ds->fieldIndex(QString::fromLatin1(pole));
    return i < 0 ? QVariant() : ds->fieldValue(i);
}
QString tekst(const RpDataSet *ds, const char *pole)
{
    return wartosc(ds, pole).toString().trimmed();
}
QString liczba(const RpDataSet *ds, const char *pole)
{
    const QVariant v = wartosc(ds, pole);
    // A null number gives an empty string, not "0", so missing quantities and costs print blank.
    return v.isNull() ? QString() : LiczbaNaTekst(v.toDouble());
}
QDate data(const RpDataSet *ds, const char *pole)
{
    const QVariant v = wartosc(ds, pole);
    return v.isNull() ? QDate() : v.toDateTime().date();
}
QString dataTekst(const RpDataSet *ds, const char *pole)
{
    const QDate d = data(ds, pole);
    return d.isValid() ? FormatyProgramu::formatDate(d) : QString();
}

// A group's path, line k indented by 4 × (k + 1) blanks; lines joined by CR (a caption's line break).
QString wcietaSciezka(const QString &sciezka, int *glebokosc = nullptr)
{
    QStringList linie = sciezka.split(QLatin1Char('\r'));
    // Trailing empty lines are removed, so a path ending in CR does not add a blank indented line.
    while (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    for (int k = 0; k < linie.size(); ++k)
        linie[k] = QString(4 * (k + 1), QLatin1Char(' ')) + linie[k];
    if (glebokosc)
        *glebokosc = int(linie.size());
    return linie.join(QLatin1Char('\r'));
}

QString pozycjaBHP(const RpDataSet *ds)
{
    // One equipment item on one line. Dates and values that are missing leave their place after
    // the heading empty.
    return QStringLiteral("Data ważności:  od ") + dataTekst(ds, "DATANAB")
           + QStringLiteral(" do: ") + dataTekst(ds, "DATAWAZ")
           + QStringLiteral("   Jednostka miary: ") + tekst(ds, "JM")
           + QStringLiteral("   Ilość: ") + liczba(ds, "ILOSC")
           + QStringLiteral("   Rozmiar: ") + tekst(ds, "ROZMIAR")
           + QStringLiteral("   Koszt: ") + liczba(ds, "KOSZT")
           + QStringLiteral("   Okres: ") + tekst(ds, "OKRES");
}

} // namespace

TrpPracFrm::TrpPracFrm(QObject *owner) : TRpRaportModulu(owner, rpOrientationPortrait)
{
    TytulPodgladu = QStringLiteral("Raport - Informacje o pracowniku");
    PrintIfEmpty = true;
    const double w = Szerokosc();
    // Each sub-detail is tied to its master, stays hidden when its dataset is empty, and has a
    // need-data handler that reports no further data.
    const auto pod = [this](TRpBasePanel *master, double h) {
        auto *b = new TRpSubDetail(this);
        b->Size()->SetHeight(h);
        b->SetPrintIfEmpty(false);
        b->SetMaster(master);
        b->OnNeedData() = [](QObject *, bool &wiecej) { wiecej = false; };
        return b;
    };
    // A header band of height 7 with a bold label across the width. It is attached as the
    // sub-detail's header band.
    const auto naglowek = [this, w](TRpSubDetail *b, const QString &tekst) {
        TRpBand *n = CreateBand(rbGroupHeader);
        n->Size()->SetHeight(7);
        Etykieta(n, 0, 1.5, w, tekst, 10, true);
        b->SetHeaderBand(n);
        return n;
    };
    // A label with no caption that grows with its text. The before-print handlers fill it with
    // captions that can run over several lines.
    const auto rozciagana = [this](TRpCustomBand *b, double left, double top, double width,
                                   double size = 10, bool bold = false) {
        TRpLabel *l = Etykieta(b, left, top, width, QString(), size, bold);
        l->AutoStretch = true;
        return l;
    };

    RpBand1 = new TRpChildBand(this);
    RpBand1->SetParentBand(Czesci.RpBLogo);
    RpBand1->Size()->SetHeight(22);
    lTytul = Etykieta(RpBand1, 0, 1, w, QString(), 11, true);
    lNazwiskoImie = Etykieta(RpBand1, 0, 8, w, QString(), 12, true);
    lPlec = Etykieta(RpBand1, 0, 15, 50);
    lPESEL = Etykieta(RpBand1, 60, 15, 60);

    // The general BHP chain hangs off the report itself: groups, then lines, then items. So it
    // prints once, not once per employment.
    bBHPG2 = pod(this, 5);
    RpBand8 = naglowek(bBHPG2, QStringLiteral("ŚRODKI BHP - OGÓLNE"));
    lBhpGrp2 = rozciagana(bBHPG2, 0, 0.5, w);
    bBHPL2 = pod(bBHPG2, 5);
    lBhpL2 = Etykieta(bBHPL2, 0, 0.5, w);
    RpSubDetail6 = pod(bBHPL2, 5);
    lPozycja2 = Etykieta(RpSubDetail6, 10, 0.5, w - 10, QString(), 8);

    // bStanowisko repeats once for each employment row. Sessions, accidents, station BHP and
    // protective measures below all hang off it, and their queries follow its current station.
    bStanowisko = pod(this, 6);
    lZatrudnienie = rozciagana(bStanowisko, 0, 2, w);
    // The station under its path, however many lines the path takes.
    ChildBand2 = new TRpChildBand(this);
    ChildBand2->SetParentBand(bStanowisko);
    ChildBand2->Size()->SetHeight(6);
    lStanowisko = Etykieta(ChildBand2, 0, 0.5, w, QString(), 10, true);
    lStanowisko->Font.underline = true;

    bSesje = pod(bStanowisko, 10);
    RpBand2 = naglowek(bSesje, QStringLiteral("OCENA RYZYKA"));
    lSesja = Etykieta(bSesje, 5, 0.5, w - 5, QString(), 10, true);
    Etykieta(bSesje, 10, 5.5, 80, QStringLiteral("Czynnik"), 8, true);
    Etykieta(bSesje, 95, 5.5, 45, QStringLiteral("Ocena"), 8, true);
    Etykieta(bSesje, 145, 5.5, 15, QStringLiteral("Pomiar"), 8, true);
    rplKrotnosc = Etykieta(bSesje, 165, 5.5, 25, QStringLiteral("Krotność"), 8, true);
    RpSubDetail7 = pod(bSesje, 5);
    lCzynnik = rozciagana(RpSubDetail7, 10, 0.5, 83, 9);
    lOcena = Etykieta(RpSubDetail7, 95, 0.5, 48, QString(), 9);
    lMierz = Etykieta(RpSubDetail7, 145, 0.5, 15, QString(), 9);
    rpKrotn = Etykieta(RpSubDetail7, 165, 0.5, 25, QString(), 9);

    bWyp = pod(bStanowisko, 11);
    bWypH = naglowek(bWyp, QStringLiteral("WYPADKI "));
    lWyp = Etykieta(bWyp, 5, 0.5, w - 5, QString(), 10, true);
    lMscWyp = rozciagana(bWyp, 5, 5.5, w - 5, 9);
    bPoszkodowmi = pod(bWyp, 20);
    lTypWypadku = Etykieta(bPoszkodowmi, 10, 0.5, w - 10, QString(), 9);
    lAbs = Etykieta(bPoszkodowmi, 10, 5, w - 10, QString(), 9);
    lUszcz = rozciagana(bPoszkodowmi, 10, 9.5, w - 10, 9);
    lPrzyczyny = rozciagana(bPoszkodowmi, 10, 14.5, w - 10, 9);

    bBHPG = pod(bStanowisko, 5);
    bOchOs = naglowek(bBHPG, QStringLiteral("ŚRODKI BHP - STANOWISKOWE"));
    lBhpGrp = rozciagana(bBHPG, 0, 0.5, w);
    bBHPL = pod(bBHPG, 5);
    lBhpL = Etykieta(bBHPL, 0, 0.5, w);
    RpSubDetail8 = pod(bBHPL, 5);
    lPozycja = Etykieta(RpSubDetail8, 10, 0.5, w - 10, QString(), 8);

    RpSubDetail9 = pod(bStanowisko, 5);
    RpBand3 = naglowek(RpSubDetail9, QStringLiteral("Środki ochrony indywidualnej :"));
    lSrIn = rozciagana(RpSubDetail9, 10, 0.5, w - 10, 9);
    RpSubDetail10 = pod(bStanowisko, 5);
    RpBand4 = naglowek(RpSubDetail10, QStringLiteral("Środki ochrony zbiorowej :"));
    lOchrZb = rozciagana(RpSubDetail10, 10, 0.5, w - 10, 9);

    // Accidents at other stations and commuting accidents hang off the report, so they print once
    // for the whole card.
    bWypOg = pod(this, 11);
    bWypOgH = naglowek(bWypOg, QStringLiteral("WYPADKI NA INNYCH STANOWISKACH"));
    lWypOg = Etykieta(bWypOg, 5, 0.5, w - 5, QString(), 10, true);
    lMscWypOg = rozciagana(bWypOg, 5, 5.5, w - 5, 9);
    RpSubDetail11 = pod(bWypOg, 29);
    lZatrudnionyWOg = Etykieta(RpSubDetail11, 10, 0.5, w - 10, QString(), 9);
    lStanowiskoOg = Etykieta(RpSubDetail11, 10, 5, w - 10, QString(), 9);
    lTypWypOg = Etykieta(RpSubDetail11, 10, 9.5, w - 10, QString(), 9);
    lAbsOg = Etykieta(RpSubDetail11, 10, 14, w - 10, QString(), 9);
    lUszczOg = rozciagana(RpSubDetail11, 10, 18.5, w - 10, 9);
    lPrzyczynyOg = rozciagana(RpSubDetail11, 10, 23.5, w - 10, 9);

    RpSubDetail12 = pod(this, 10);
    bWypZDo = naglowek(RpSubDetail12, QStringLiteral("WYPADKI W DRODZE DO PRACY LUB Z PRACY"));
    lWypZDo = Etykieta(RpSubDetail12, 5, 0.5, 60, QString(), 9, true);
    lWypRz = Etykieta(RpSubDetail12, 65, 0.5, 30, QString(), 9);
    lMiejsceWyp = rozciagana(RpSubDetail12, 95, 0.5, w - 95, 9);
    lAbsencja = Etykieta(RpSubDetail12, 5, 5, 80, QString(), 9);
}

// ---- the run ----

KartaPracownika::KartaPracownika(TrpPracFrm &raport) : m_r(raport), m_zapytania(raport)
{
    // Each function maps a parameter name to a field of its master query, e.g. :IDSTAN to the
    // current QRYOSOBA.ID. The detail queries then follow the row being printed.
    TRpEvEnvironment &env = m_r.Functions();
    const QList<std::pair<const char *, const char *>> powiazania = {
        {"IDSTAN", "QRYOSOBA.ID"},         {"IDSESJI", "QRYPOM.ID"},
        {"IDWYPADKU", "QRYWYPADKI.ID"},    {"IDWYPOG", "QRYWYPOG.ID"},
        {"IDRODZ", "QRYBHPG.IDRODZSTRUKT"}, {"IDBHP", "QRYBHPL.ID"},
        {"IDRODZOG", "QRYBHPGOG.IDRODZSTRUKT"}, {"IDBHPOG", "QRYBHPLOG.ID"},
    };
    for (const auto &[nazwa, wyrazenie] : powiazania)
        env.AddFunction(QString::fromLatin1(nazwa), QString::fromLatin1(wyrazenie));
}

KartaPracownika::~KartaPracownika() { zakoncz(); }

RpSqlDataSet *KartaPracownika::zapytanie(const QString &nazwa, const QString &sql)
{
    // Two forms of the period: the plain days at midnight, and a full range from 00:00:00 of the
    // first day to 23:59:59 of the last.
    const QDateTime od(m_w.od, QTime(0, 0)), doDnia(m_w.doDnia, QTime(0, 0));
    const QDateTime odPoczatku(m_w.od, QTime(0, 0, 0)), doKonca(m_w.doDnia, QTime(23, 59, 59));
    // Only queries whose name contains WYP take the full-day range: QRYWYPADKI, QRYWYPOG and
    // QRYWYPZDO. An accident late on the last day still counts there, while the other queries
    // compare at midnight.
    const bool wypadki = nazwa.contains(QLatin1String("WYP"));
    const int idOsoby = m_w.idOsoby;
    RpSqlDataSet *ds = m_zapytania.otworzTeraz(nazwa, sql, [=](const QString &p) -> QVariant {
        // Parameter names are compared in upper case, so :idprac, :IdPrac and :pIdPrac all get the
        // person's Id.
        const QString n = p.toUpper();
        if (n == "PIDPRAC" || n == "IDPRAC")
            return idOsoby;
        if (n == "DATAOD2") // employment dates compare at midnight
            return od;
        if (n == "DATADO2")
            return doDnia;
        if (n == "DATAOD" || n == "OD")
            return wypadki ? odPoczatku : od;
        if (n == "DATADO" || n == "DO")
            return wypadki ? doKonca : doDnia;
        return -1; // taken from the current row of the master when the section runs
    });
    // A failed open keeps the query set's error text in m_blad. The caller sees only a null
    // dataset.
    if (!ds)
        m_blad = m_zapytania.blad();
    return ds;
}

QString KartaPracownika::tekstBHP(bool ogolne, int czesc) const
{
    const QString &t = m_tabelaGrup;
    // General equipment has IdStan 0. Station equipment takes the current station through :IDSTAN.
    const QString warunek = ogolne ? QStringLiteral(" AND BHPDane.IdPrac = :idprac AND BHPDane.IdStan = 0 ")
                                   : QStringLiteral(" AND BHPDane.IdPrac = :idprac AND BHPDane.IdStan = :IDSTAN");
    // When m_w.okres is set, records with neither a purchase nor an expiry date also pass the
    // period test.
    const QString opcja =
        m_w.okres ? QStringLiteral(" (DataNab is null AND DataWaz is null) OR ") : QString();
    // A record passes when its validity reaches into the period and it was entered before or
    // during the period and not deleted before its end.
    const QString okres =
        QStringLiteral(" ((DataNab <= :od OR (DataNab >= :od AND DataNab <= :do)) ")
        + QStringLiteral(" AND ((DataWaz >=:od AND DataWaz  <= :do) OR DataWaz is null OR DataWaz >:do) )) ")
        + QStringLiteral(" AND ((DataWpr <= :od AND DataUsun is null) ")
        + QStringLiteral(" OR (DataWpr <= :od AND DataUsun > :do) OR (DataWpr >= :od AND DataWpr <= :do))");
    switch (czesc) {
    case 0:
        // Part 0 lists each group kind that has equipment, joined to the group table and sorted by
        // its Poz. This keeps the kinds in tree order.
        return QStringLiteral(" SELECT  DISTINCT BHPGrupy.IDRodzStrukt, ") + t + QStringLiteral(".Poz ")
               + QStringLiteral(" FROM BHPGrupy, BHPDane LEFT OUTER JOIN BHPDane_sz ON (BHPDane.Id = "
                                "BHPDane_sz.IdBHPDane), ")
               + t + QStringLiteral(" WHERE BHPGrupy.Id = BHPDane.IdBHP")
               + QStringLiteral(" AND BHPGrupy.TypStrukt <> 0 ")
               + QStringLiteral(" AND BHPGrupy.IDRodzStrukt = ") + t + QStringLiteral(".Id") + warunek
               + QStringLiteral(" AND ( ") + opcja + okres + QStringLiteral(" ORDER BY ") + t
               + QStringLiteral(".Poz ");
    case 1:
        // Part 1 lists the groups of the current kind. They are ordered with Polish collation by
        // name or by code, as chosen, and then by Id so equal keys keep a fixed order.
        return QStringLiteral(" SELECT  DISTINCT BHPGrupy.Nazwa, BHPGrupy.Kod, BHPGrupy.Id   FROM   "
                              "BHPGrupy, BHPDane LEFT OUTER JOIN BHPDane_sz ON (BHPDane.Id = "
                              "BHPDane_sz.IdBHPDane)  WHERE BHPGrupy.Id = BHPDane.IdBHP  AND "
                              "BHPGrupy.IdRodzStrukt =")
               + (ogolne ? QStringLiteral(":IDRODZOG ") : QStringLiteral(":IDRODZ ")) + warunek
               + QStringLiteral(" AND ( ") + opcja + okres
               + QStringLiteral(" ORDER BY ")
               + (m_w.bhpWgNazw ? porzadekPolski({{QStringLiteral("Nazwa"), 255}})
                                : porzadekPolski({{QStringLiteral("Kod"), 20}}))
               + QStringLiteral(", BHPGrupy.Id");
    default:
        // Part 2 lists the items of the current group. Without m_w.okres, only items with both
        // dates are listed.
        return QStringLiteral("SELECT  BHPDANE_Sz.* FROM   BHPDANE_Sz,BHPDane  WHERE IdBHPDane=BHPDane.ID AND  "
                              "BHPDANE.IDBHP=")
               + (ogolne ? QStringLiteral(":IDBHPOG AND idstan=0") : QStringLiteral(":IDBHP AND idstan=:IDSTAN"))
               + QStringLiteral(" AND  IdPrac=:idprac   ")
               + (m_w.okres ? QString()
                            : QStringLiteral(" AND (DataNab is not null AND DataWaz is not null) "));
    }
}

bool KartaPracownika::przygotuj(const Wybor &wybor)
{
    // Whatever an earlier preparation left is released first, so handlers and queries of two runs
    // never mix.
    zakoncz();
    m_w = wybor;
    m_blad.clear();
    TrpPracFrm &r = m_r;
    r.Czesci.idFirmy = wybor.idKorzenia;
    r.lTytul->SetCaption(QStringLiteral(" Dane pracownika dotyczą okresu od: ")
                         + FormatyProgramu::formatDate(wybor.od) + QStringLiteral(" do: ")
                         + FormatyProgramu::formatDate(wybor.doDnia));
    r.lNazwiskoImie->SetCaption(wybor.nazwisko + QStringLiteral(" ") + wybor.imie);
    r.lPlec->SetCaption(karta::Plec(wybor.plec));
    r.lPESEL->SetCaption(wybor.pesel);
    // The multiplicity column and its heading show only when multiplicities were asked for.
    r.rplKrotnosc->Enabled = r.rpKrotn->Enabled = wybor.krotnosci;

    // A user who sees part of the structure gets only the person's stations in his part:
    // a station outside it shows neither its path nor its sessions, accidents or equipment.
    const WarunekWidocznych &widoczne = m_zapytania.widoczne(QStringLiteral("OPracow.IdStan"));
    // The employment query lists the person's employments that began by the period's end and were
    // still open, ended within the period, or ended after it. They are ordered by start date, and
    // limited to visible stations.
    RpSqlDataSet *osoba = zapytanie(
        "QRYOSOBA",
        QStringLiteral(
            "SELECT OStrukt.Kod, OStrukt.SkrotNazwa, OStrukt.Id, OStrukt.IdRodzStrukt, ODanOs.Plec, "
            "ODanOs.PESEL, OPracow.DataZatr,OPracow.Datazak, OPracow.IdPrac FROM ODanOs,OPracow,OStrukt "
            "WHERE ( ODanOs.IdOsoby = :pIdPrac) AND ODanOs.IdOsoby = OPracow.IdPrac AND "
            "(OPracow.DataZatr <= :dataDo AND (  (OPracow.DataZak < :dataDo AND OPracow.DataZak >= "
            ":dataOd) OR  OPracow.DataZak is null or OPracow.DataZak >= :dataDo)) AND "
            "(Opracow.IdStan = OStrukt.Id)")
            + widoczne.tekst() + QStringLiteral(" ORDER BY OPracow.DataZatr "));
    // Each section returns false on its first failed query. Queries opened before the failure stay
    // with m_zapytania until zakoncz.
    if (!osoba)
        return false;
    r.bStanowisko->SetDataSet(osoba);

    if (wybor.ryzyko) {
        RpSqlDataSet *pom = zapytanie(
            "QRYPOM",
            "SELECT DISTINCT OSesPom.Id, OSesPom.Nazwa, OSesPom.Data FROM OSesPom, PCzynSes "
            "WHERE  OSesPom.IDstan = :IDSTAN  AND OSesPom.Id = PCzynSes.IdSesjaPom  AND "
            "PCzynSes.DataPom >= :DataOd  AND PCzynSes.DataPom <= :DataDo ORDER BY OSesPom.Data");
        // Factors without a multiplicity row stay on the card.
        RpSqlDataSet *czynniki = zapytanie(
            "QRYCZYNNIKI",
            "SELECT DCzynn.Nazwa, DCzynn.Kod, PCzynSes.OcenaKomp, PCzynSes.OcenaKonc, "
            "PCzynSes.DataPom, PCzynSes.Mierzony, PCZYNSES.OCENAM, PCZYNSES.OCENAK, "
            "PCZYNSES.OCENAKC, PCZYNSES.OCENAML, PCzynSesKrotn.Maks_M, PCzynSesKrotn.Maks_K, "
            "PCzynSesKrotn.Maks_Kc, PCzynSesKrotn.Maks_Ml FROM PCzynSes JOIN DCzynn ON "
            "PCzynSes.IdCzynn = DCzynn.Id LEFT OUTER JOIN PCzynSesKrotn ON PCzynSes.Id = "
            "PCzynSesKrotn.Id WHERE PCzynSes.IdSesjaPom = :IDSESJI ORDER BY "
                + porzadekPolski({{QStringLiteral("DCzynn.Nazwa"), 255}}) + QStringLiteral(", PCzynSes.Id"));
        if (!pom || !czynniki)
            return false;
        r.bSesje->SetDataSet(pom);
        r.RpSubDetail7->SetDataSet(czynniki);
        r.bSesje->OnBeforePrint = [pom, &r](TRpCustomBand *, bool &) {
            r.lSesja->SetCaption(QStringLiteral("Sesja: ") + dataTekst(pom, "DATA")
                                 + QStringLiteral("  ") + tekst(pom, "NAZWA"));
        };
        const int plec = wybor.plec;
        // plec is copied into the handler, so the handler does not read the choice later.
        r.RpSubDetail7->OnBeforePrint = [czynniki, &r, plec](TRpCustomBand *, bool &) {
            const RpDataSet *c = czynniki;
            r.lCzynnik->SetCaption(tekst(c, "NAZWA"));
            r.lOcena->SetCaption(karta::Ocena(wartosc(c, "OCENAKOMP").toInt(),
                                              wartosc(c, "OCENAKONC").toInt()));
            const bool zData = data(c, "DATAPOM").isValid();
            r.lMierz->SetCaption(karta::Mierzony(zData, wartosc(c, "MIERZONY").toInt()));
            static const char *const maks[] = {"MAKS_M", "MAKS_K", "MAKS_KC", "MAKS_ML", "MAKS_ML"};
            static const char *const oceny[] = {"OCENAM", "OCENAK", "OCENAKC", "OCENAML", "OCENAML"};
            karta::Krotnosc k;
            // Values 1–5 pick the column pair at plec − 1. For example, 2 uses MAKS_K and OCENAK,
            // and both 4 and 5 use the ML pair. Any other value leaves k default-constructed.
            if (plec >= 1 && plec <= 5)
                k = karta::KrotnoscCzynnika(plec, zData, wartosc(c, maks[plec - 1]),
                                            wartosc(c, oceny[plec - 1]).toInt());
            r.rpKrotn->SetCaption(k.tekst);
            r.rpKrotn->Font.color = k.kolor;
        };
    }

    if (wybor.wypadki) {
        RpSqlDataSet *wyp = zapytanie(
            "QRYWYPADKI",
            "SELECT SKWWypadki.* FROM  SKWWypadki, SKWPoszkodowani WHERE   SKWWypadki.Id = "
            "SKWPoszkodowani.IdWypadku AND SKWPoszkodowani.IdPracownika = :idprac AND "
            "SKWPoszkodowani.IdStanow = :IDSTAN AND SKWWypadki.Data >= :dataOd AND "
            "SKWWypadki.Data  <= :dataDo ORDER BY SKWWypadki.Data");
        RpSqlDataSet *poszk = zapytanie(
            "QRYPOSZKODOWANI",
            "SELECT *  FROM  SKWPoszkodowani WHERE  SKWPoszkodowani.IdWypadku = :IDWYPADKU AND "
            "SKWPoszkodowani.IdPracownika = :idprac");
        // Accidents at the person's stations of the period stay out of this list: the
        // stations are those of the employment query, by the same condition.
        RpSqlDataSet *wypOg = zapytanie(
            "QRYWYPOG",
            "SELECT DISTINCT SKWWypadki.* FROM  SKWWypadki, SKWPoszkodowani WHERE  "
            "SKWPoszkodowani.IdPracownika = :idprac AND ((SKWPoszkodowani.IdStanow NOT IN ("
            "SELECT OPracow.IdStan FROM OPracow WHERE OPracow.IdPrac = :idprac AND "
            "(OPracow.DataZatr <= :dataDo2 AND ((OPracow.DataZak < :dataDo2 AND OPracow.DataZak "
            ">= :dataOd2) OR OPracow.DataZak is null or OPracow.DataZak >= :dataDo2)))) OR "
            "(SKWPoszkodowani.IdStanow is null)) AND SKWPoszkodowani.IdWypadku =SKWWypadki.Id "
            "AND SKWWypadki.Data >= :dataOd AND SKWWypadki.Data  <= :dataDo ORDER BY SKWWypadki.Data");
        RpSqlDataSet *poszkOg = zapytanie(
            "QRYPOSZKOG",
            "SELECT SKWPoszkodowani.* FROM  SKWPoszkodowani WHERE  "
            "SKWPoszkodowani.IdPracownika = :IdPrac AND SKWPoszkodowani.IdWypadku = :IDWYPOG");
        RpSqlDataSet *wZDo = zapytanie(
            "QRYWYPZDO",
            "SELECT DISTINCT SKWWypadkiWDrodze.* FROM  SKWWypadkiWDrodze WHERE  "
            "SKWWypadkiWDrodze.IdPracownika = :idprac AND SKWWypadkiWDrodze.Data >= :dataOd AND "
            "SKWWypadkiWDrodze.Data  <= :dataDo");
        if (!wyp || !poszk || !wypOg || !poszkOg || !wZDo)
            return false;
        r.bWyp->SetDataSet(wyp);
        r.bPoszkodowmi->SetDataSet(poszk);
        r.bWypOg->SetDataSet(wypOg);
        r.RpSubDetail11->SetDataSet(poszkOg);
        r.RpSubDetail12->SetDataSet(wZDo);
        const auto wypadek = [](const RpDataSet *w, TRpLabel *naglowek, TRpLabel *miejsce) {
            naglowek->SetCaption(QStringLiteral("Data wypadku : ") + dataTekst(w, "DATA")
                                 + QStringLiteral("      Symbol wypadku : ") + tekst(w, "SYMBOLWYP"));
            miejsce->SetCaption(QStringLiteral("Miejsce wypadku : ") + tekst(w, "MIEJSCEWYP"));
        };
        const auto skutki = [](const RpDataSet *p, int wersja, TRpLabel *abs, TRpLabel *uszcz,
                               TRpLabel *przyczyny) {
            abs->SetCaption(QStringLiteral("Dni niezdolności do pracy : ") + tekst(p, "DNINIEZDR"));
            uszcz->SetCaption(QStringLiteral("Urazy : ")
                              + karta::Urazy(tekst(p, "URAZ1"), tekst(p, "URAZ2"), tekst(p, "URAZ3")));
            przyczyny->SetCaption(QStringLiteral("Przyczyny : ")
                                  + karta::Przyczyny(wersja, tekst(p, "CZYNNIKCZYNNOSC"),
                                                     tekst(p, "CZYNNIK1"), tekst(p, "CZYNNIK2"),
                                                     tekst(p, "CZYNNIK3"), tekst(p, "CZYNNIK4")));
        };
        // A station held twice in the period shows its accidents under the first
        // employment only.
        const auto pierwsze = [this, osoba] {
            // Records, for each station, the start day of the first employment row seen, and
            // reports whether the current row is that one.
            const int stan = wartosc(osoba, "ID").toInt();
            const qint64 wiersz = data(osoba, "DATAZATR").toJulianDay();
            if (!m_pierwszyWiersz.contains(stan))
                m_pierwszyWiersz.insert(stan, wiersz);
            // If station 7 has employments starting on days J1 and J2, the first row stores J1 and
            // gets true; the row for J2 gets false, so its accident header and bands are
            // suppressed.
            return m_pierwszyWiersz.value(stan) == wiersz;
        };
        // The header, the accident band and the injured-person band all use the same test, so
        // nothing of a later employment's accidents prints.
        r.bWypH->OnBeforePrint = [pierwsze](TRpCustomBand *, bool &drukuj) { drukuj = pierwsze(); };
        r.bWyp->OnBeforePrint = [wyp, &r, wypadek, pierwsze](TRpCustomBand *, bool &drukuj) {
            drukuj = pierwsze();
            wypadek(wyp, r.lWyp, r.lMscWyp);
        };
        r.bPoszkodowmi->OnBeforePrint = [wyp, poszk, &r, skutki, pierwsze](TRpCustomBand *,
                                                                          bool &drukuj) {
            drukuj = pierwsze();
            r.lTypWypadku->SetCaption(QStringLiteral("Rodzaj wypadku : ")
                                      + karta::TypWypadkuStanowiska(wartosc(poszk, "TYPWYP").toInt()));
            // The accident's own card version decides how the causes are read.
            skutki(poszk, wartosc(wyp, "WERSJASKW").toInt(), r.lAbs, r.lUszcz, r.lPrzyczyny);
        };
        // Accidents at other stations are not filtered by employment. Their query already excludes
        // the person's stations of the period.
        r.bWypOg->OnBeforePrint = [wypOg, &r, wypadek](TRpCustomBand *, bool &) {
            wypadek(wypOg, r.lWypOg, r.lMscWypOg);
        };
        r.RpSubDetail11->OnBeforePrint = [wypOg, poszkOg, &r, skutki](TRpCustomBand *, bool &) {
            r.lZatrudnionyWOg->SetCaption(QStringLiteral("Zatrudniony w : ") + tekst(poszkOg, "STRUKTSKROT"));
            r.lStanowiskoOg->SetCaption(QStringLiteral("Stanowisko : [") + tekst(poszkOg, "STANOWKOD")
                                        + QStringLiteral("] ") + tekst(poszkOg, "STANOWSKROT"));
            r.lTypWypOg->SetCaption(QStringLiteral("Rodzaj wypadku : ")
                                    + karta::TypWypadkuOgolny(wartosc(poszkOg, "TYPWYP").toInt()));
            // The general accident's own card version.
            skutki(poszkOg, wartosc(wypOg, "WERSJASKW").toInt(), r.lAbsOg, r.lUszczOg, r.lPrzyczynyOg);
        };
        r.RpSubDetail12->OnBeforePrint = [wZDo, &r](TRpCustomBand *, bool &) {
            r.lWypZDo->SetCaption(QStringLiteral("Data wypadku : ") + dataTekst(wZDo, "DATA"));
            r.lWypRz->SetCaption(karta::RozpoczynalKonczyl(wartosc(wZDo, "WYPRZ").toInt()));
            r.lMiejsceWyp->SetCaption(karta::MiejsceWypadkuWDrodze(wartosc(wZDo, "MIEJSCEWYP").toInt()));
            // Absence days come from the two incapacity dates of the commuting accident.
            r.lAbsencja->SetCaption(QStringLiteral("Dni absencji : ")
                                    + karta::DniAbsencji(data(wZDo, "DATANIEZDOD"),
                                                         data(wZDo, "DATANIEZDDO")));
        };
    }

    if (wybor.bhp) {
        // One group table for both equipment sections of the run.
        m_tabelaGrup = m_zapytania.przejmijTabele(UtworzTabeleGrupBHP(GlownaBazaDanych()));
        // The group handler writes the indented path and stores its depth in the variable given.
        // The line handler then reads that depth to indent its entries.
        const auto grupy = [](RpSqlDataSet *g, TRpLabel *sciezka, int *glebokosc) {
            return [g, sciezka, glebokosc](TRpCustomBand *, bool &) {
                sciezka->SetCaption(wcietaSciezka(
                    SciezkaGrupyBHP(GlownaBazaDanych(), wartosc(g, "IDRODZSTRUKT").toInt()),
                    glebokosc));
            };
        };
        const auto linie = [](RpSqlDataSet *l, TRpLabel *linia, const int *glebokosc) {
            return [l, linia, glebokosc](TRpCustomBand *, bool &) {
                // Lines sit one step deeper than the last path line. With depth 2 that is 4 × 3 =
                // 12 blanks before "[code] name".
                linia->SetCaption(QString(4 * (*glebokosc + 1), QLatin1Char(' ')) + QStringLiteral("[")
                                  + tekst(l, "KOD") + QStringLiteral("] ") + tekst(l, "NAZWA"));
            };
        };
        if (wybor.bhpStanowiskowe) {
            RpSqlDataSet *g = zapytanie("QRYBHPG", tekstBHP(false, 0));
            RpSqlDataSet *l = zapytanie("QRYBHPL", tekstBHP(false, 1));
            RpSqlDataSet *d = zapytanie("QRYBHPDANE", tekstBHP(false, 2));
            RpSqlDataSet *srIn = zapytanie(
                "QRYSRIN",
                // A union orders only by its output columns: the Polish key orders the union's rows.
                "SELECT Id, Numer, Nazwa FROM (SELECT DISTINCT DOchrOs.Id, cast(DOchrOs.NrOtva AS VARCHAR(25)) AS Numer, "
                "DOchrOs.Nazwa AS Nazwa FROM DOchrOs, BHPDane WHERE BHPDane.IdOchOs = DOchrOs.Id "
                "AND BHPDane.IdStan = :IDSTAN AND BHPDane.IdPrac = :idprac AND BHPDane.WersjaOchr "
                "= 0 UNION SELECT DISTINCT DNewOchrOs.Id, cast(DNewOchrOs.NrCertyf AS VARCHAR(25)) "
                "AS Numer, DNewOchrOs.NazwaTyp AS Nazwa FROM DNewOchrOs, BHPDane WHERE "
                "BHPDane.IdOchOs = DNewOchrOs.Id AND BHPDane.IdStan = :IDSTAN AND BHPDane.IdPrac "
                "= :idprac  AND BHPDane.WersjaOchr = 1) ORDER BY "
                    + porzadekPolski({{QStringLiteral("Nazwa"), 255}}) + QStringLiteral(", Id"));
            RpSqlDataSet *zb = zapytanie(
                "QRYOCHRZB",
                "SELECT  DISTINCT DOchrZb.NazwaOchrZb FROM  DOchrZb, BHPDane WHERE   "
                "BHPDane.IdOchZb = DOchrZb.Id AND BHPDane.IdStan = :IDSTAN AND BHPDane.IdPrac = "
                ":idprac");
            if (!g || !l || !d || !srIn || !zb)
                return false;
            r.bBHPG->SetDataSet(g);
            r.bBHPL->SetDataSet(l);
            r.RpSubDetail8->SetDataSet(d);
            r.RpSubDetail9->SetDataSet(srIn);
            r.RpSubDetail10->SetDataSet(zb);
            // The station and general sections keep separate depth variables, so one section's
            // path does not set the other's indent.
            r.bBHPG->OnBeforePrint = grupy(g, r.lBhpGrp, &m_glebokoscStan);
            r.bBHPL->OnBeforePrint = linie(l, r.lBhpL, &m_glebokoscStan);
            r.RpSubDetail8->OnBeforePrint = [d, &r](TRpCustomBand *, bool &) {
                r.lPozycja->SetCaption(pozycjaBHP(d));
            };
            r.RpSubDetail9->OnBeforePrint = [srIn, &r](TRpCustomBand *, bool &) {
                r.lSrIn->SetCaption(tekst(srIn, "NAZWA") + QStringLiteral("   ") + tekst(srIn, "NUMER"));
            };
            r.RpSubDetail10->OnBeforePrint = [zb, &r](TRpCustomBand *, bool &) {
                r.lOchrZb->SetCaption(tekst(zb, "NAZWAOCHRZB"));
            };
        }
        if (wybor.bhpOgolne) {
            RpSqlDataSet *g = zapytanie("QRYBHPGOG", tekstBHP(true, 0));
            RpSqlDataSet *l = zapytanie("QRYBHPLOG", tekstBHP(true, 1));
            RpSqlDataSet *d = zapytanie("QRYBHPDANEOG", tekstBHP(true, 2));
            if (!g || !l || !d)
                return false;
            r.bBHPG2->SetDataSet(g);
            r.bBHPL2->SetDataSet(l);
            r.RpSubDetail6->SetDataSet(d);
            r.bBHPG2->OnBeforePrint = grupy(g, r.lBhpGrp2, &m_glebokoscOg);
            r.bBHPL2->OnBeforePrint = linie(l, r.lBhpL2, &m_glebokoscOg);
            r.RpSubDetail6->OnBeforePrint = [d, &r](TRpCustomBand *, bool &) {
                r.lPozycja2->SetCaption(pozycjaBHP(d));
            };
        }
    }

    // The station's structure path is shown without its trailing CR, and the station's code and
    // short name go under it on the child band.
    r.bStanowisko->OnBeforePrint = [osoba, &r](TRpCustomBand *, bool &) {
        QString sciezka = StrukturaDrzewa::SciezkaStruktury(
            wartosc(osoba, "IDRODZSTRUKT").toInt(), GlownaBazaDanych());
        if (sciezka.endsWith(QLatin1Char('\r')))
            sciezka.chop(1);
        r.lZatrudnienie->SetCaption(sciezka);
        r.lStanowisko->SetCaption(QStringLiteral("[") + tekst(osoba, "KOD") + QStringLiteral("] ")
                                  + tekst(osoba, "SKROTNAZWA"));
    };
    // The first-employment map is emptied before each printing pass, so a preview followed by a
    // print decides the same way.
    r.PrzedWydrukiem = [this] { m_pierwszyWiersz.clear(); };
    return true;
}

// The handlers hold pointers to this object's members and to its datasets. Clearing them before
// the queries close leaves no band reading a closed dataset.
void KartaPracownika::zakoncz()
{
    // The sections' handlers read the queries: they go with them.
    for (TRpSubDetail *b : {m_r.bBHPG2, m_r.bBHPL2, m_r.RpSubDetail6, m_r.bStanowisko, m_r.bSesje,
                            m_r.RpSubDetail7, m_r.bWyp, m_r.bPoszkodowmi, m_r.bBHPG, m_r.bBHPL,
                            m_r.RpSubDetail8, m_r.RpSubDetail9, m_r.RpSubDetail10, m_r.bWypOg,
                            m_r.RpSubDetail11, m_r.RpSubDetail12})
        b->OnBeforePrint = nullptr;
    m_zapytania.zamknij();
    // The group table has gone with the queries, so its name is cleared too.
    m_tabelaGrup.clear();
}

} // namespace brym
