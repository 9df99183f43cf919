/*
 * Builds the three employee-list report forms and the run that feeds one of them. The constructors
 * lay out a title band under the logo band, a column-heading band and the detail bands of each
 * variant. WykazPracownikow::przygotuj releases the previous run, builds the statement texts for
 * the chosen variant and opens them through a ZapytaniaWydruku made on that variant's form. It
 * then sets the captions all variants share and installs before-print handlers that copy the
 * current rows into the labels. zakoncz, also run by the destructor, lets the queries go.
 */
#include "printouts/lists/WykazPracownikow.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace brym {

namespace {

// The Id table of a long station list joins the FROM list.
QString doFrom(const FiltrElementow &filtr)
{
    // Empty when the filter has no table of its own; otherwise ", table", ready to append to a
    // FROM list that already has entries.
    return filtr.tabela().isEmpty() ? QString() : QStringLiteral(", ") + filtr.tabela();
}

// Each name ends in "\r", so the split leaves a trailing empty entry, which is dropped: "A\rB\r"
// gives ["A","B"], and an empty path gives an empty list.
QStringList liniePrzedNazwami(const QString &sciezka)
{
    QStringList linie = sciezka.split(QLatin1Char('\r'));
    while (!linie.isEmpty() && linie.last().isEmpty())
        linie.removeLast();
    return linie;
}

// Trimmed field text; empty when there is no dataset or no such field.
QString pole(const RpDataSet *ds, const char *nazwa)
{
    if (!ds)
        return QString();
    const int i = ds->fieldIndex(QString::fromLatin1(nazwa));
    return i < 0 ? QString() : ds->fieldValue(i).toString().trimmed();
}

// Only the date part is formatted; a null value, a missing field or no dataset all give an empty
// string.
QString poleDaty(const RpDataSet *ds, const char *nazwa)
{
    if (!ds)
        return QString();
    const int i = ds->fieldIndex(QString::fromLatin1(nazwa));
    const QVariant v = i < 0 ? QVariant() : ds->fieldValue(i);
    return v.isNull() ? QString() : FormatyProgramu::formatDate(v.toDateTime().date());
}

// The column headings of a variant, printed under the title on the first page and at the
// top of every further page: "stan na dzień:" with the date on the first line, the headings
// under it (with the station column, for the list by station the station heading above the
// indented person headings, as its lines print).
TRpBand *naglowki(TRpRaportModulu &r, bool zeStanowiskiem, bool stanowiskoNadOsobami, double lewa,
                  TRpLabel *&numery, TRpLabel *&dataNagl, TRpLabel *&czas)
{
    auto *band = r.CreateBand(rbColumnHeader);
    const double w = r.Szerokosc();
    r.Etykieta(band, w - 60, 0, 30, QStringLiteral("stan na dzień: "), 8);
    czas = r.Etykieta(band, w - 30, 0, 30, QString(), 8);
    const double wiersz = 6;
    if (zeStanowiskiem)
        r.Etykieta(band, 0, wiersz, stanowiskoNadOsobami ? 80 : 90, QStringLiteral("Kod, nazwa stanowiska"), 9,
                   true);
    // With the station heading above the persons, the person headings drop one row to 12, so the
    // band is 18 high; otherwise they share row 6 and the band is 12.
    const double top = stanowiskoNadOsobami ? wiersz + 6 : wiersz;
    r.Etykieta(band, lewa, top, 70, QStringLiteral("Nazwisko, imię pracownika"), 9, true);
    numery = r.Etykieta(band, lewa + 70, top, 70, QString(), 9, true);
    dataNagl = r.Etykieta(band, w - 35, top, 35, QStringLiteral("Data zatrudnienia"), 9, true);
    band->Size()->SetHeight(top + 6);
    return band;
}

// A child of the logo band, so the title prints right under the company block; the second label
// stretches to hold the several lines of a structure path.
TRpChildBand *tytul(TRpRaportModulu &r, TRpLabel *&lTytul, TRpLabel *&lTytNazw)
{
    auto *band = new TRpChildBand(&r);
    band->SetParentBand(r.Czesci.RpBLogo);
    band->Size()->SetHeight(14);
    lTytul = r.Etykieta(band, 0, 1, r.Szerokosc(), QString(), 12, true);
    lTytNazw = r.Etykieta(band, 0, 8, r.Szerokosc(), QString(), 10);
    lTytNazw->AutoStretch = true;
    return band;
}

} // namespace

// The defaults (PESEL and NEP chosen) give "PESEL / NEP"; with nothing chosen the heading is
// empty.
QString NaglowekIdentyfikatorow(const IdentyfikatoryWykazu &wybor)
{
    QStringList nazwy;
    if (wybor.pesel)
        nazwy << QStringLiteral("PESEL");
    if (wybor.nip)
        nazwy << QStringLiteral("NIP");
    if (wybor.nep)
        nazwy << QStringLiteral("NEP");
    return nazwy.join(QStringLiteral(" / "));
}

// Values follow the same PESEL, NIP, NEP order as the heading, so each value stands under its
// name; a chosen but blank value prints "-", as in "value / -" when NEP is empty.
QString IdentyfikatoryOsoby(const IdentyfikatoryWykazu &wybor, const QString &pesel,
                            const QString &nip, const QString &nep)
{
    QStringList wartosci;
    const auto dodaj = [&](bool wybrany, const QString &wartosc) {
        if (wybrany)
            wartosci << (wartosc.trimmed().isEmpty() ? QStringLiteral("-") : wartosc.trimmed());
    };
    dodaj(wybor.pesel, pesel);
    dodaj(wybor.nip, nip);
    dodaj(wybor.nep, nep);
    return wartosci.join(QStringLiteral(" / "));
}

// Example: element "Firma\rDział\r" and station "Firma\rDział\rWydział\rSekcja\rStan\r" share two
// lines, leaving [Wydział, Sekcja, Stan]; dropping "Stan" and indenting gives "Wydział\r
// Sekcja".
QString NaglowekStruktury(const QString &sciezkaElementu, const QString &sciezkaStanowiska)
{
    const QStringList element = liniePrzedNazwami(sciezkaElementu);
    QStringList stanowisko = liniePrzedNazwami(sciezkaStanowiska);
    // Cut the element's own path off in front (when the station lies under it).
    int wspolne = 0;
    // Only the leading lines that match one for one are cut, so a station outside the element
    // keeps its whole path after the point where the two differ.
    while (wspolne < element.size() && wspolne < stanowisko.size()
           && element[wspolne] == stanowisko[wspolne])
        ++wspolne;
    stanowisko = stanowisko.mid(wspolne);
    // Guards the case where nothing is left, such as a station whose path lies wholly inside the
    // element's; the result is then empty and the structure band does not print.
    if (!stanowisko.isEmpty())
        stanowisko.removeLast(); // the station's own line
    for (int k = 0; k < stanowisko.size(); ++k)
        stanowisko[k] = QString(4 * k, QLatin1Char(' ')) + stanowisko[k];
    return stanowisko.join(QLatin1Char('\r'));
}

TRpWykPracow::TRpWykPracow(bool bezPrzydzialu, QObject *owner)
    : TRpRaportModulu(owner, rpOrientationPortrait), BezPrzydzialu(bezPrzydzialu)
{
    TytulPodgladu = QStringLiteral("Raport - Wykaz pracowników");
    childBandTyt = tytul(*this, lTytul, lTytNazw);
    const double w = Szerokosc();
    if (!bezPrzydzialu) {
        // Person headings start at 10 to line up with the indented person labels of bPracow below.
        ChildBandPrac = naglowki(*this, true, true, 10, rplNumery, rplDataZatrNagl, rpCzas);
        bStrukt = CreateBand(rbDetail);
        bStrukt->Size()->SetHeight(6);
        lSkrotNazwa = Etykieta(bStrukt, 0, 1, w, QString(), 10, true);
        lSkrotNazwa->AutoStretch = true;
        bStanow = new TRpSubDetail(this);
        bStanow->Size()->SetHeight(6);
        // The station band is set not to print when its dataset is empty; bPracow below gets the
        // same setting.
        bStanow->SetPrintIfEmpty(false);
        lNazwaStan = Etykieta(bStanow, 0, 1, w, QString(), 10, true);
        lNazwaStan->Font.underline = true;
        bPracow = new TRpSubDetail(this);
        bPracow->Size()->SetHeight(5);
        bPracow->SetPrintIfEmpty(false);
        bPracow->SetMaster(bStanow);
        // A structure heading goes to the next page with its station and the station's first
        // person rather than stand alone at the foot of a page; a station line likewise.
        bStrukt->SetLinkBand(bStanow);
        bStanow->SetLinkBand(bPracow);
        // Columns match the headings made with lewa 10: name at 10 (width 70), identifiers at 80,
        // date in the last 35.
        lNazwa = Etykieta(bPracow, 10, 0.5, 70);
        rplIdentPracow = Etykieta(bPracow, 80, 0.5, 70);
        rpdbDataZAtr = Etykieta(bPracow, w - 35, 0.5, 35);
    } else {
        ChildBandPrac = naglowki(*this, false, false, 0, rplNumery, rplDataZatrNagl, rpCzas);
        // Without assignment there is one plain detail band and no station column, so person
        // columns start at 0 and identifiers at 70.
        bPracowBez = CreateBand(rbDetail);
        bPracowBez->Size()->SetHeight(5);
        lNazwa = Etykieta(bPracowBez, 0, 0.5, 70);
        rplIdentPracow = Etykieta(bPracowBez, 70, 0.5, 70);
        rpdbDataZAtr = Etykieta(bPracowBez, w - 35, 0.5, 35);
    }
}

TRpWykPracowWgNazw::TRpWykPracowWgNazw(QObject *owner)
    : TRpRaportModulu(owner, rpOrientationLandscape)
{
    TytulPodgladu = QStringLiteral("Raport - Wykaz pracowników");
    childBandTyt = tytul(*this, lTytul, lTytNazw);
    const double w = Szerokosc();
    // Landscape; the station column takes 0 to 88, and persons start at 90 with identifiers at 160
    // (90 + 70), as in the headings.
    ChildBandPrac = naglowki(*this, true, false, 90, rplNumery, rplDataZatrNagl, rpCzas);
    bPracow = CreateBand(rbDetail);
    bPracow->Size()->SetHeight(5);
    lNazwaStan = Etykieta(bPracow, 0, 0.5, 88);
    lNazwa = Etykieta(bPracow, 90, 0.5, 70);
    rplIdentPracow = Etykieta(bPracow, 160, 0.5, 70);
    rpdbDataZAtr = Etykieta(bPracow, w - 35, 0.5, 35);
}

// ---- the run ----

WykazPracownikow::WykazPracownikow(TRpWykPracow &wgStanowisk, TRpWykPracow &bez,
                                   TRpWykPracowWgNazw &wgNazw)
    : m_wgStanowisk(wgStanowisk), m_bez(bez), m_wgNazw(wgNazw)
{
}

// Releases the queries of a run still prepared when the object goes.
WykazPracownikow::~WykazPracownikow() { zakoncz(); }

// One row per station that exists on the date and has at least one person employed there on it,
// ordered by the order table's Poz. filtr.warunek() goes straight before the parenthesised date
// test with no AND between them, and typPrac follows "IdOsoby " the same way.
QString WykazPracownikow::sqlStanPracow(const QString &tabelaKolejnosci,
                                        const FiltrElementow &filtr, const QString &typPrac)
{
    const QString &t = tabelaKolejnosci;
    return QStringLiteral(" SELECT DISTINCT OStrukt.Id, ") + t + QStringLiteral(".Poz ")
           + QStringLiteral(" FROM OStrukt,") + t + QStringLiteral(", Opracow, ODanOs")
           + doFrom(filtr) + QStringLiteral(" WHERE ") + filtr.warunek()
           + QStringLiteral(" (OStrukt.DataUtw <= :nowdata AND ( OStrukt.DataUsun >= :nowdata "
                            "OR OStrukt.DataUsun is null)) ")
           + QStringLiteral(" AND OStrukt.Id = ") + t + QStringLiteral(".Id ")
           + QStringLiteral(" AND OStrukt.Id = OPracow.IdStan AND DataZatr <= :nowdata AND "
                            "(DataZak is null or DataZak > :nowdata)")
           + QStringLiteral(" AND OPracow.IDPrac = ODanOs.IdOsoby ") + typPrac
           + QStringLiteral(" ORDER BY Poz");
}

// One station row for :Id, returned only while the station exists on the date and has someone
// employed there matching typPrac.
QString WykazPracownikow::sqlStanow(const QString &typPrac)
{
    return QStringLiteral(
               "SELECT DISTINCT ID ,SkrotNazwa, Kod FROM OStrukt, OPracow, ODanOs WHERE ID = :Id "
               "AND(OStrukt.DataUtw <= :nowdata AND (OStrukt.DataUsun >= :nowdata OR "
               "OStrukt.DataUsun is null)) AND OStrukt.Id = OPracow.IdStan AND DataZatr <= "
               ":nowdata AND (DataZak is null or DataZak > :nowdata) AND OPracow.IDPrac = "
               "ODanOs.IdOsoby ")
           + typPrac;
}

// Persons of station :Id on the date, in Polish order of surname and first name, with IDPrac as
// the last key so equal names keep a fixed order.
QString WykazPracownikow::sqlPracowStanowiska(const QString &typPrac)
{
    return QStringLiteral("SELECT IDPrac, Nazwisko,Imie, Plec, PESEL, DataZatr, NIP, NEP FROM "
                          "Opracow,Odanos  WHERE IDStan = :Id AND IdPrac = IdOsoby  AND "
                          "DataZatr <= :data AND (DataZak is null or DataZak > :data)")
           + typPrac + QStringLiteral(" ORDER BY ")
           + porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
           + QStringLiteral(", IDPrac");
}

// One row per person and station, sorted by person and then station, so a person on two stations
// prints two adjacent lines.
QString WykazPracownikow::sqlPracowWgNazw(const FiltrElementow &filtr, const QString &typPrac,
                                          bool wieloStanowisk)
{
    // With wieloStanowisk, COUNT(*) counts every current assignment row of the person across the
    // whole structure, not only stations under the filter, and two rows on the same station count
    // twice.
    const QString osoby =
        wieloStanowisk
            ? QStringLiteral("(SELECT IDPrac FROM Opracow, OStrukt WHERE OPracow.IdStan = "
                             "OStrukt.Id AND DataZatr <= :nowdata AND (DataZak is null or DataZak "
                             "> :nowdata) GROUP BY IDPrac HAVING COUNT(*) > 1 )")
            : QStringLiteral("(SELECT IDPrac FROM Opracow WHERE OPracow.IdStan = OStrukt.Id AND "
                             "DataZatr <= :nowdata AND (DataZak is null or DataZak > :nowdata))");
    // NIP is a column of the structure too: the person's is meant.
    return QStringLiteral(" SELECT IDPrac, Nazwisko,Imie, Plec, PESEL, DataZatr, ODanOs.NIP, "
                          "NEP,SkrotNazwa, Kod FROM OStrukt, Opracow, ODanOs")
           + doFrom(filtr) + QStringLiteral(" WHERE ") + filtr.warunek()
           + QStringLiteral(" (OStrukt.DataUtw <= :nowdata AND ( OStrukt.DataUsun >= :nowdata "
                            "OR OStrukt.DataUsun is null)) ")
           + QStringLiteral(" AND OStrukt.Id = OPracow.IdStan AND DataZatr <= :nowdata AND "
                            "(DataZak is null or DataZak > :nowdata)")
           + QStringLiteral(" AND OPracow.IDPrac = ODanOs.IdOsoby ") + typPrac
           + QStringLiteral(" AND OPracow.IDPrac IN ") + osoby
           + QStringLiteral(" ORDER BY ")
           + porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30},
                             {QStringLiteral("Kod"), 50}, {QStringLiteral("SkrotNazwa"), 100}})
           + QStringLiteral(", IDPrac, OStrukt.Id");
}

// Employment comes from OStanZatr valid on :data, so the printed employment date is OStanZatr's.
// Ordering is by surname and then IdPrac only, so equal surnames are not ordered by first name.
QString WykazPracownikow::sqlPracowBez(const QString &typPrac, const QString &widoczne)
{
    // Without assignment: no work-station assignment valid on the date (an assignment that
    // ended before it, or starts after it, does not count). A user who sees part of the
    // structure sees of them those once assigned to one of his stations: the others belong
    // to no part of it.
    const QString czesc = widoczne.isEmpty()
                              ? QString()
                              : QStringLiteral(" AND EXISTS (SELECT P.IdPrac FROM OPracow P WHERE "
                                               "P.IdPrac = ODanOs.IdOsoby")
                                    + widoczne + QStringLiteral(")");
    return QStringLiteral(
               "SELECT  DISTINCT Nazwisko, Imie, IdPrac, Plec, Pesel, DataZatr, NIP, NEP FROM "
               "ODanOs,OStanZatr WHERE ((ODanOs.IdOsoby=OStanZatr.IdPrac) AND "
               "(OStanZatr.DataZatr <= :data) AND  ((OStanZatr.DataZwol IS NULL) OR   "
               "(OStanZatr.DataZwol > :data)) AND  (NOT EXISTS (SELECT IdPrac FROM OPracow "
               "WHERE OPracow.IdPrac = ODanOs.IdOsoby AND OPracow.DataZatr <= :data AND "
               "(OPracow.DataZak IS NULL OR OPracow.DataZak > :data)))) ")
           + czesc + typPrac + QStringLiteral(" ORDER BY ")
           + porzadekPolski({{QStringLiteral("Nazwisko"), 50}}) + QStringLiteral(", IdPrac");
}

// Every parameter binds to the chosen date at midnight except one named Id in any case, which gets
// -1; so :data and :nowdata receive the same value. On failure the error text is kept for blad()
// and null is returned.
RpSqlDataSet *WykazPracownikow::zapytanie(const QString &nazwa, const QString &sql)
{
    const QDateTime data(m_wybor.data, QTime(0, 0));
    RpSqlDataSet *ds = m_zapytania->otworzTeraz(nazwa, sql, [data](const QString &p) {
        return p.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0 ? QVariant(-1) : QVariant(data);
    });
    if (!ds)
        m_blad = m_zapytania->blad();
    return ds;
}

// idFirmy selects the company whose data the logo band shows. The employment-date heading and its
// column are switched together, and with zeSciezka the element's path lines ("Firma\rDział\r"
// becomes "Firma\rDział") form the second title line.
void WykazPracownikow::ustawWspolne(TRpRaportModulu &raport, TRpLabel *lTytul,
                                    TRpLabel *lTytNazw, TRpLabel *rplNumery,
                                    TRpLabel *rplDataZatrNagl, TRpLabel *rpCzas,
                                    TRpLabel *rpdbDataZAtr, const QString &tytul,
                                    bool zeSciezka)
{
    raport.Czesci.idFirmy = m_wybor.idKorzenia;
    lTytul->SetCaption(tytul);
    lTytNazw->SetCaption(zeSciezka ? liniePrzedNazwami(m_wybor.sciezkaElementu).join(QLatin1Char('\r'))
                                   : QString());
    rplNumery->SetCaption(NaglowekIdentyfikatorow(m_wybor.identyfikatory));
    rplDataZatrNagl->Enabled = m_wybor.dataZatrudnienia;
    rpdbDataZAtr->Enabled = m_wybor.dataZatrudnienia;
    rpCzas->SetCaption(FormatyProgramu::formatDate(m_wybor.data));
}

bool WykazPracownikow::przygotuj(const Wybor &wybor)
{
    // The previous run's queries must go first. m_wybor is then set before m_zapytania is made
    // because raport() reads m_wybor.wariant to pick the form the queries attach to.
    zakoncz();
    m_wybor = wybor;
    m_zapytania = std::make_unique<ZapytaniaWydruku>(raport());
    m_poprzedniNaglowek.clear();
    m_sciezki.clear();
    const QString typPrac = FragmentTypuPracownika(wybor.opcjaOperacyjni, wybor.cywilni,
                                                  wybor.operacyjni);
    const IdentyfikatoryWykazu ident = wybor.identyfikatory;
    // The choice is captured by value, so the handlers do not depend on the caller's Wybor after
    // this returns.
    const auto osoba = [ident](TRpLabel *nazwa, TRpLabel *numery, TRpLabel *data,
                               const RpDataSet *ds) {
        nazwa->SetCaption(pole(ds, "NAZWISKO") + QStringLiteral(" ") + pole(ds, "IMIE"));
        numery->SetCaption(IdentyfikatoryOsoby(ident, pole(ds, "PESEL"), pole(ds, "NIP"),
                                               pole(ds, "NEP")));
        data->SetCaption(poleDaty(ds, "DATAZATR"));
    };

    switch (wybor.wariant) {
    case WgStanowisk: {
        TRpWykPracow &r = m_wgStanowisk;
        const FiltrElementow &filtr = m_zapytania->filtr(wybor.listaStanowisk);
        const QString tabela = m_zapytania->tabelaKolejnosci(IdyListy(wybor.listaStanowisk));
        // All three queries are opened before the check, so when several fail m_blad holds the
        // error of the last failure.
        m_stanPracow = zapytanie(QStringLiteral("QSTANPRACOW"), sqlStanPracow(tabela, filtr, typPrac));
        m_stanow = zapytanie(QStringLiteral("QSTANOW"), sqlStanow(typPrac));
        m_pracow = zapytanie(QStringLiteral("QPRACOW"), sqlPracowStanowiska(typPrac));
        if (!m_stanPracow || !m_stanow || !m_pracow)
            return false;
        ustawWspolne(r, r.lTytul, r.lTytNazw, r.rplNumery, r.rplDataZatrNagl, r.rpCzas,
                     r.rpdbDataZAtr, QStringLiteral("Wykaz pracowników zatrudnionych w"), true);
        r.SetDataSet(m_stanPracow);
        r.bStanow->SetDataSet(m_stanow);
        r.bPracow->SetDataSet(m_pracow);
        // The forms outlive a run, so the report function is added only on the first preparation
        // and not duplicated later.
        if (!r.Functions().Find(QStringLiteral("ID")))
            r.Functions().AddFunction(QStringLiteral("ID"), QStringLiteral("QSTANPRACOW.ID"));
        // Example: stations S1 and S2 under "Wydział A", then S3 under "Wydział B" print the
        // heading before S1, skip it for S2 and print it again before S3.
        r.bStrukt->OnBeforePrint = [this, &r](TRpCustomBand *, bool &drukuj) {
            const int id = m_stanPracow->fieldValue(m_stanPracow->fieldIndex("ID")).toInt();
            // Read once per preparation: the counting run and the print run need the same.
            if (!m_sciezki.contains(id))
                m_sciezki.insert(id, StrukturaDrzewa::SciezkaStruktury(id, GlownaBazaDanych()));
            const QString tekst = NaglowekStruktury(m_wybor.sciezkaElementu, m_sciezki.value(id));
            drukuj = !tekst.isEmpty() && tekst != m_poprzedniNaglowek;
            if (!tekst.isEmpty())
                m_poprzedniNaglowek = tekst;
            r.lSkrotNazwa->SetCaption(tekst);
        };
        r.bStanow->OnBeforePrint = [this, &r](TRpCustomBand *, bool &) {
            r.lNazwaStan->SetCaption(pole(m_stanow, "KOD") + QStringLiteral(", ")
                                     + pole(m_stanow, "SKROTNAZWA"));
        };
        r.bPracow->OnBeforePrint = [this, &r, osoba](TRpCustomBand *, bool &) {
            osoba(r.lNazwa, r.rplIdentPracow, r.rpdbDataZAtr, m_pracow);
        };
        // Resets the remembered heading before each pass, so every pass prints the first heading
        // and skips the same repeats.
        r.PrzedWydrukiem = [this] { m_poprzedniNaglowek.clear(); };
        return true;
    }
    case WgNazw: {
        TRpWykPracowWgNazw &r = m_wgNazw;
        const FiltrElementow &filtr = m_zapytania->filtr(wybor.listaStanowisk);
        m_pracow = zapytanie(QStringLiteral("QPRACOW"),
                             sqlPracowWgNazw(filtr, typPrac, wybor.wieloStanowisk));
        if (!m_pracow)
            return false;
        ustawWspolne(r, r.lTytul, r.lTytNazw, r.rplNumery, r.rplDataZatrNagl, r.rpCzas,
                     r.rpdbDataZAtr, QStringLiteral("Wykaz pracowników zatrudnionych w"), true);
        r.SetDataSet(m_pracow);
        // The station column is filled from the same row as the person, since by-name rows carry
        // both.
        r.bPracow->OnBeforePrint = [this, &r, osoba](TRpCustomBand *, bool &) {
            r.lNazwaStan->SetCaption(pole(m_pracow, "KOD") + QStringLiteral(", ")
                                     + pole(m_pracow, "SKROTNAZWA"));
            osoba(r.lNazwa, r.rplIdentPracow, r.rpdbDataZAtr, m_pracow);
        };
        return true;
    }
    case BezPrzydzialu: {
        TRpWykPracow &r = m_bez;
        // "P.IdStan" names the alias inside the EXISTS subquery that sqlPracowBez builds around
        // this condition.
        const WarunekWidocznych &widoczne = m_zapytania->widoczne(QStringLiteral("P.IdStan"));
        m_pracow = zapytanie(QStringLiteral("QPRACOW"), sqlPracowBez(typPrac, widoczne.tekst()));
        if (!m_pracow)
            return false;
        // No structure element applies to this list, so no path line goes under the title.
        ustawWspolne(r, r.lTytul, r.lTytNazw, r.rplNumery, r.rplDataZatrNagl, r.rpCzas,
                     r.rpdbDataZAtr, QStringLiteral("Wykaz pracowników bez przydziału"), false);
        r.SetDataSet(m_pracow);
        r.bPracowBez->OnBeforePrint = [this, &r, osoba](TRpCustomBand *, bool &) {
            osoba(r.lNazwa, r.rplIdentPracow, r.rpdbDataZAtr, m_pracow);
        };
        return true;
    }
    }
    // Reached only with a wariant value outside the three enumerators.
    return false;
}

TRpRaportModulu &WykazPracownikow::raport() const
{
    switch (m_wybor.wariant) {
    case WgNazw:
        return m_wgNazw;
    case BezPrzydzialu:
        return m_bez;
    // WgStanowisk and any value outside the enumerators use the by-station form.
    default:
        return m_wgStanowisk;
    }
}

void WykazPracownikow::zakoncz()
{
    // The report lets the datasets go before the queries do, and the queries before the
    // tables they read are dropped.
    m_zapytania.reset();
    // The dataset pointers belonged to the released queries, so they are cleared rather than left
    // dangling.
    m_stanPracow = m_stanow = m_pracow = nullptr;
}

} // namespace brym
