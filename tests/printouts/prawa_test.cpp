// A user who sees part of the structure (AOsobWysw 0) sees on paper only the persons
// employed in his part and no name or path of a station outside it: one case per printout,
// on a structure with a hidden department, its station, its people and their data.

#include "printouts/costs/AnalizaKosztow.h"
#include "printouts/card/KartaPracownika.h"
#include "printouts/processing/TfrmAbi.h"
#include "printouts/station/TrpStanFrm.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "printouts/lists/WykazPracownikow.h"

#include "ui_TfrmAbi.h"

#include "PrintoutFixture.h"
#include "core/login/PolitykaHasel.h"
#include "core/login/Sesja.h"
#include "core/login/TfrmLogowanie.h"
#include "support/Login.h"
#include "platform/Messages.h"
#include "support/SkladnikFormy.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTreeWidget>

using namespace brym;

namespace {

// The reference day of every printout: on it JAWNY, UKRYTA and OBYDWA hold open assignments, the
// assignments of WOLNY and ZNIKNIETY ended in 2023, and NIGDZIE has none.
const QDate kDzien(2024, 6, 15);

// What the restricted user must never find on a page.
const QStringList kUkryte = {"UKRYTA", "ZNIKNIETY", "NIGDZIE", QStringLiteral("Dział Tajny"), "Spawacz",
                             "S2", "Sesja tajna"};

// Each test starts logged in as user "jan". His tree has department 3 hidden, so his visible part
// holds station 10 only.
class PrawaTest : public brym::test::PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        naDzien(kDzien);
        element(1, 0, 0, 0, "F", QStringLiteral("Firma"));
        element(2, 1, 1, 0, "DJ", QStringLiteral("Dział Jawny"));
        element(3, 1, 1, 0, "DT", QStringLiteral("Dział Tajny"));
        // Station 10 hangs under the open department 2 and station 20 under the hidden department
        // 3. Hiding "3," below therefore leaves "10" as the only visible station, as the SetUp
        // asserts confirm.
        element(10, 2, 2, 1, "S1", QStringLiteral("Tokarz"));
        element(20, 3, 2, 1, "S2", QStringLiteral("Spawacz"));
        ASSERT_TRUE(insert("OStanow", {{"Id", 10}, {"Lokalizacja", "Hala 1"}}));
        ASSERT_TRUE(insert("OStanow", {{"Id", 20}, {"Lokalizacja", "Hala 2"}}));
        // Each of the six persons stands for one case: at station 10 only, at 20 only, at both,
        // formerly at 10, formerly at 20, and never assigned.
        osoba(100, "JAWNY", "Jan", "111");
        osoba(101, "UKRYTA", "Anna", "222");
        osoba(102, "OBYDWA", "Piotr", "333");
        osoba(103, "WOLNY", "Olek", "444");
        osoba(104, "ZNIKNIETY", "Ewa", "555");
        osoba(105, "NIGDZIE", "Adam", "666");
        przydzial(100, 10, QDate(2020, 1, 1));
        przydzial(101, 20, QDate(2020, 1, 1));
        przydzial(102, 10, QDate(2020, 1, 1));
        // OBYDWA belongs to the user's part through station 10, yet his second station, 20, is
        // hidden. His pages may show him but never Spawacz or S2.
        przydzial(102, 20, QDate(2021, 1, 1));
        przydzial(103, 10, QDate(2020, 1, 1), QDate(2023, 1, 1)); // once in his part
        przydzial(104, 20, QDate(2020, 1, 1), QDate(2023, 1, 1)); // once in the hidden one
        // Every person gets the same employment start, so the persons differ only in their station
        // assignments.
        for (int id = 100; id <= 105; ++id)
            ASSERT_TRUE(insert("OStanZatr", {{"IdPrac", id}, {"DataZatr", o(QDate(2019, 1, 1))}}));
        // A session of the hidden station with a factor, and costs on both stations.
        ASSERT_TRUE(insert("OSesPom", {{"Id", 1}, {"IdStan", 20}, {"Data", o(QDate(2024, 1, 10))},
                                       {"Nazwa", "Sesja tajna"}}));
        // The session of the hidden station carries a measured factor, so the session name "Sesja
        // tajna" is a value that kUkryte forbids.
        ASSERT_TRUE(insert("DCzynn", {{"Id", 1}, {"Kod", "H"}, {"Nazwa", QStringLiteral("Hałas")}}));
        ASSERT_TRUE(insert("PCzynSes", {{"Id", 1}, {"IdSesjaPom", 1}, {"IdCzynn", 1}, {"OcenaKomp", 20},
                                        {"OcenaKonc", 30}, {"DataPom", o(QDate(2024, 1, 10))}, {"Mierzony", 1}}));
        // Costs of 300 fall on the visible station and 700 on the hidden one. The analysis must
        // list S1 Tokarz and nothing of S2.
        ASSERT_TRUE(insert("OZ10", {{"IdStan", 10}, {"Rok", 2024}, {"WKoszZasZak", 300.0}}));
        ASSERT_TRUE(insert("OZ10", {{"IdStan", 20}, {"Rok", 2024}, {"WKoszZasZak", 700.0}}));

        // The user of the department in view: the other one is hidden from him.
        ASSERT_TRUE(exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                         "AZAKL, AOSOB, AZAWODY, AWydruk, AOsobWysw) "
                         "VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, 2, 2, 2, 2, 0)",
                         {ZakodujHaslo("Tajne123"), QDateTime::currentDateTime()}));
        // The account row stores the password encoded by ZakodujHaslo, while the login is given
        // the plain one. AOsobWysw 0 is what makes this user see only a part of the structure.
        ASSERT_TRUE(brym::test::logIn(logowanie, "jan", "Tajne123"));
        // The hidden list is set before the tree is built. The three asserts then pin the state
        // every test relies on: one top item, partial view, and station list "10".
        StrukturaDrzewa::listaUkrytych() = QStringList{QStringLiteral("3,")};
        budujGlowneDrzewo(glowne);
        ASSERT_EQ(glowne.topLevelItemCount(), 1);
        ASSERT_TRUE(WidokCzesciStruktury());
        ASSERT_EQ(ListaWidocznychStanowisk(), "10");
    }
    void TearDown() override
    {
        frmLogowanie = nullptr;
        logowanie.reset();
        PrintoutFixture::TearDown();
    }

    // The part of the structure the user prints: the top element of his tree.
    QString stanowiska() { return StrukturaDrzewa::IdStanowiskWezla(glowne.topLevelItem(0)); }

    // Joining all pages with '|' lets one search per forbidden word cover the whole printout. The
    // failing word is reported together with the text.
    static void bezUkrytych(const QStringList &strony)
    {
        const QString tekst = strony.join('|');
        for (const QString &u : kUkryte)
            EXPECT_FALSE(tekst.contains(u)) << u.toStdString() << " in " << tekst.toStdString();
    }

    // The cost analysis of 2024 over his part of the structure.
    AnalizaKosztow::Wybor wyborKosztow()
    {
        AnalizaKosztow::Wybor w;
        w.od = QDate(2024, 1, 1);
        w.doDnia = QDate(2024, 12, 31);
        w.dataOdniesienia = kDzien;
        // The stations come from the visible top node of the user's tree, not from a fixed list.
        w.listaStanowisk = stanowiska();
        w.idKorzenia = 1;
        // An element path is a chain of names, each ended by '\r', as in the station printout's
        // path "Firma\rDział Jawny\rTokarz\r".
        w.sciezkaElementu = QStringLiteral("Firma\r");
        return w;
    }

    QStringList wykaz(WykazPracownikow::Wariant wariant, bool wieloStanowisk = false)
    {
        WykazPracownikow::Wybor x;
        x.wariant = wariant;
        x.data = kDzien;
        x.listaStanowisk = stanowiska();
        x.idKorzenia = 1;
        x.sciezkaElementu = QStringLiteral("Firma\r");
        x.wieloStanowisk = wieloStanowisk;
        // The list printout runs with the chosen variant, and its page texts are returned for the
        // checks.
        return uruchomWydruk(lista, x);
    }

    MessageRecorder komunikaty;
    std::unique_ptr<TfrmLogowanie> logowanie;
    QTreeWidget glowne;
    TRpWykPracow wgStanowisk{false};
    TRpWykPracow bez{true};
    TRpWykPracowWgNazw wgNazw;
    // lista is declared after the three report objects, so C++ member order constructs them before
    // lista receives them.
    WykazPracownikow lista{wgStanowisk, bez, wgNazw};
};

TEST_F(PrawaTest, EmployeeListByStationAndByName)
{
    for (auto [wariant, wiele] : {std::pair{WykazPracownikow::WgStanowisk, false},
                                  std::pair{WykazPracownikow::WgNazw, false},
                                  std::pair{WykazPracownikow::WgNazw, true}}) {
        // The trace packs both inputs into one number: the tens digit is the variant and the unit
        // digit is the multi-station flag.
        SCOPED_TRACE(int(wariant) * 10 + wiele);
        const QStringList t = wykaz(wariant, wiele);
        bezUkrytych(t);
        EXPECT_TRUE(t.join('|').contains("OBYDWA Piotr")) << t.join('|').toStdString();
        // JAWNY holds a single station, so he may appear only when the list is not limited to
        // persons with several stations. OBYDWA, at stations 10 and 20, appears in all three
        // cases.
        EXPECT_EQ(t.join('|').contains("JAWNY Jan"), !wiele);
    }
}

TEST_F(PrawaTest, EmployeeListWithoutAssignmentHoldsOnlyPersonsOfHisPart)
{
    const QStringList t = wykaz(WykazPracownikow::BezPrzydzialu);
    // Of those without a current station, only WOLNY was ever in this user's part. ZNIKNIETY (once
    // at the hidden station) and NIGDZIE (never assigned) are both in kUkryte.
    bezUkrytych(t);
    EXPECT_TRUE(t.join('|').contains("WOLNY Olek")) << t.join('|').toStdString();
    // A user who sees all gets every person without a station.
    brym::Sesja::wyloguj();
    const QString wszyscy = wykaz(WykazPracownikow::BezPrzydzialu).join('|');
    for (const char *n : {"WOLNY Olek", "ZNIKNIETY Ewa", "NIGDZIE Adam"})
        EXPECT_TRUE(wszyscy.contains(QString::fromLatin1(n))) << n << " in " << wszyscy.toStdString();
}

TEST_F(PrawaTest, DataCardShowsOnlyTheStationsOfHisPart)
{
    TrpPracFrm raport;
    KartaPracownika karta(raport);
    KartaPracownika::Wybor x;
    x.idOsoby = 102;
    x.nazwisko = "OBYDWA";
    x.imie = "Piotr";
    x.plec = 1;
    x.idKorzenia = 1;
    x.od = QDate(2024, 1, 1);
    x.doDnia = kDzien;
    // The card covers OBYDWA over 2024, the period in which he holds both stations.
    ASSERT_TRUE(karta.przygotuj(x)) << karta.blad().toStdString();
    const QStringList t = przygotuj(raport);
    // zakoncz runs only after the pages are taken. The count check below proves it leaves no
    // temporary table behind.
    karta.zakoncz();
    bezUkrytych(t);
    EXPECT_TRUE(t.join('|').contains("Tokarz")) << t.join('|').toStdString();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(PrawaTest, StationPrintoutOfAStationOfHisPart)
{
    TrpStanFrm formularz;
    TrpStanFrm::Parametry p;
    p.idStan = 10;
    p.idFirmy = 1;
    p.sciezka = QStringLiteral("Firma\rDział Jawny\rTokarz\r");
    p.od = QDate(2024, 1, 1);
    p.do_ = kDzien;
    // The station printout runs into a PDF, and its text is split into lines for the
    // forbidden-word check.
    const QString t = wydrukPdf([&] { EXPECT_TRUE(formularz.Wykonaj(1, p)); });
    bezUkrytych(t.split('\n'));
    EXPECT_TRUE(t.contains("Tokarz")) << t.toStdString();
}

TEST_F(PrawaTest, CostAnalysisOfHisPart)
{
    TRpAnalizaKoszt raport;
    AnalizaKosztow analiza(raport);
    ASSERT_TRUE(analiza.przygotuj(wyborKosztow())) << analiza.blad().toStdString();
    const QStringList t = przygotuj(raport);
    analiza.zakoncz();
    bezUkrytych(t);
    // The check uses contains on the list, not on the joined text, so it needs one whole text "S1
    // Tokarz" with code and name together.
    EXPECT_TRUE(t.contains("S1 Tokarz")) << t.join('|').toStdString();
}

TEST_F(PrawaTest, PersonalDataProcessingReportListsThePersonsOfHisPart)
{
    TfrmAbi okno;
    struct Przypadek {
        int wybor;
        QStringList osoby;
    } przypadki[] = {
        {1, {"JAWNY", "OBYDWA"}},           // employed on the date
        {0, {"JAWNY", "OBYDWA", "WOLNY"}},  // all ever employed in his part
    };
    for (const Przypadek &p : przypadki) {
        // Each case selects one option of the form's rgWybor group, then calls the click handler
        // to reload the model.
        SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(p.wybor);
        okno.rgWyborClick();
        QStringList nazwiska;
        for (int r = 0; r < okno.model()->rowCount(); ++r)
            nazwiska << okno.model()->item(r, 3)->text();
        EXPECT_EQ(nazwiska, p.osoby) << p.wybor;
        TfrmRpDaneABI &r = okno.raport();
        // The report is given the person source only for the print. It is reset to nullptr before
        // the next case reloads the model.
        r.UstawZrodlo(okno.osoby());
        const QStringList t = przygotuj(r);
        r.UstawZrodlo(nullptr);
        bezUkrytych(t);
    }
}

// A user whose part of the structure holds no station (elements only, or nothing at all)
// gets every rights-filtered printout without a person on it, and no statement naming an
// empty list of stations reaches the engine.
TEST_F(PrawaTest, PartWithoutAStationPrintsNobody)
{
    // The first set hides both departments, leaving the company with elements but no station. The
    // second hides the root itself.
    for (const QStringList &ukryte : {QStringList{"2,", "3,"}, QStringList{"1,"}}) {
        SCOPED_TRACE(ukryte.join(' ').toStdString());
        StrukturaDrzewa::listaUkrytych() = ukryte;
        budujGlowneDrzewo(glowne);
        // In both cases the visible station list is "-1", which is what the printouts receive
        // instead of an empty list.
        ASSERT_EQ(ListaWidocznychStanowisk(), "-1");
        // Messages are cleared, so the check at the end sees only what these printouts report.
        komunikaty.clear();
        QStringList strony;
        for (auto wariant : {WykazPracownikow::WgStanowisk, WykazPracownikow::WgNazw, WykazPracownikow::BezPrzydzialu})
            strony += wykaz(wariant);
        TRpAnalizaKoszt raport;
        AnalizaKosztow analiza(raport);
        // przygotuj may refuse a part without stations; in that case nothing is printed. Either
        // way blad must stay empty, so a refusal never counts as an error.
        if (analiza.przygotuj(wyborKosztow())) {
            strony += przygotuj(raport);
            analiza.zakoncz();
        }
        EXPECT_EQ(analiza.blad(), QString());
        TfrmAbi okno;
        for (int wybor : {0, 1}) {
            SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(wybor);
            okno.rgWyborClick();
            EXPECT_EQ(okno.model()->rowCount(), 0) << wybor;
        }
        // An empty station list reaching the engine would surface as an SQL error message, so the
        // list of messages must stay empty.
        EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
        for (const char *osoba : {"JAWNY", "UKRYTA", "OBYDWA", "WOLNY", "ZNIKNIETY", "NIGDZIE"})
            EXPECT_FALSE(strony.join('|').contains(QString::fromLatin1(osoba))) << osoba;
    }
}

} // namespace
