// The demo's restricted user "technik" (the technical division only, AOsobWysw 0) logs in with
// the demo's own rows and meets that division alone: in the structure tree, in the person
// list and on every printout, read from the pages.

#include "printouts/card/KartaPracownika.h"
#include "printouts/costs/AnalizaKosztow.h"
#include "printouts/lists/WykazPracownikow.h"
#include "printouts/processing/TfrmAbi.h"
#include "printouts/station/TrpStanFrm.h"

#include "ui_TfrmAbi.h"

#include "PrintoutFixture.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TStrukt.h"
#include "platform/Messages.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "support/Login.h"
#include "support/SkladnikFormy.h"

#include <QSet>
#include <QStandardItemModel>
#include <QTreeWidget>

using namespace brym;

namespace {

// Initialised once when the test program starts, so every query, printout and comparison in these
// tests uses the same day.
const QDate kDzis = QDate::currentDate(); // the demo's employment is dated from today
constexpr int kPion = 3;                  // "Pion Techniczny", the division technik sees

// Stations and persons as the database places them: a station belongs to the division whose
// Id is the parent of its department.
QString stanowiskaPionu()
{
    // Gives SQL text, not Ids: a station's Id qualifies when its parent's parent is kPion. It is
    // spliced into other queries inside IN (...), so only a station sitting two levels below the
    // division matches.
    return QStringLiteral("SELECT s.Id FROM OStrukt s JOIN OStrukt w ON w.Id = s.IDRodzStrukt "
                          "WHERE s.TypStrukt = 1 AND w.IDRodzStrukt = %1").arg(kPion);
}

class DemoTechnik : public brym::test::PrintoutFixture {
protected:
    // The fixture is built on the demo script, so the user technik and the demo's structure and
    // persons exist.
    DemoTechnik() : PrintoutFixture(brym::test::TestDatabase::demoScript()) {}
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        naDzien(kDzis);
        ASSERT_TRUE(brym::test::logIn(logowanie, "technik", "technik")) << komunikaty.texts().join('|').toStdString();
        ASSERT_EQ(frmLogowanie->prawa()->AOsobWysw, 0);
        // The user's hidden elements are loaded before the main tree is built; the assertion after
        // checks that a single top-level element results.
        StrukturaDrzewa::wczytajUkryte(frmLogowanie->idUzytkownika(), GlownaBazaDanych());
        budujGlowneDrzewo(glowne);
        ASSERT_EQ(glowne.topLevelItemCount(), 1);
        // What he must never read: the other divisions, their stations and the persons who
        // never worked in his division (by surname and first name, as the printouts write them).
        for (const QVariantList &r : brym::test::TestDatabase::rows(fx, QStringLiteral(
                 "SELECT Nazwa FROM OStrukt s WHERE s.TypStrukt = 1 AND s.Id NOT IN (%1) "
                 "UNION SELECT SkrotNazwa FROM OStrukt WHERE NrPoz = 1 AND Id <> %2")
                                                   .arg(stanowiskaPionu())
                                                   .arg(kPion)))
            ukryte << r.at(0).toString();
        // Counts anyone with an employment row on a division station, on any date. Names shared
        // with such a person are then dropped from the hidden list, so a namesake outside the
        // division is not reported as a leak.
        const QString wPionie = QStringLiteral("SELECT p.IdPrac FROM OPracow p WHERE p.IdStan IN (%1)")
                                    .arg(stanowiskaPionu());
        for (const QVariantList &r : brym::test::TestDatabase::rows(fx, QStringLiteral(
                 "SELECT Nazwisko || ' ' || Imie FROM ODanOs o WHERE o.IdOsoby NOT IN (%1) AND "
                 "Nazwisko || ' ' || Imie NOT IN (SELECT Nazwisko || ' ' || Imie FROM ODanOs WHERE IdOsoby IN (%1))")
                                                   .arg(wPionie)))
            ukryte << r.at(0).toString();
        // Guards the absence checks in tylkoPion: with few hidden texts they would pass without
        // proving anything.
        ASSERT_GT(ukryte.size(), 100);
    }
    // The person environment and the login pointer are cleared before the form is destroyed and
    // the base fixture tears down, so nothing from this login reaches the next test.
    void TearDown() override
    {
        srodowiskoOsob() = SrodowiskoOsob{};
        frmLogowanie = nullptr;
        logowanie.reset();
        PrintoutFixture::TearDown();
    }

    // Comma-separated station Ids under the one top-level element, in the form
    // Wybor::listaStanowisk takes.
    QString stanowiska() { return StrukturaDrzewa::IdStanowiskWezla(glowne.topLevelItem(0)); }
    QString sciezka() { return StrukturaDrzewa::SciezkaStruktury(1, GlownaBazaDanych()); }
    // The persons employed today on the stations of his division.
    QSet<int> osobyPionu()
    {
        QSet<int> ids;
        for (const QVariantList &r : brym::test::TestDatabase::rows(fx, QStringLiteral(
                 "SELECT DISTINCT IdPrac FROM OPracow WHERE IdStan IN (%1) AND DataZatr <= ? "
                 "AND (DataZak IS NULL OR DataZak > ?)")
                                                   .arg(stanowiskaPionu()),
                                               {kDzis, kDzis}))
            ids << r.at(0).toInt();
        return ids;
    }
    // Each hidden text is matched as a substring of all pages joined with '|', so one inside a
    // longer line also fails. An empty printout fails at once, so the absence checks cannot pass
    // on nothing.
    void tylkoPion(const QStringList &strony, const char *wPionie)
    {
        const QString tekst = strony.join('|');
        ASSERT_FALSE(tekst.isEmpty());
        for (const QString &u : ukryte)
            EXPECT_FALSE(tekst.contains(u)) << u.toStdString();
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(wPionie))) << wPionie << " in " << tekst.toStdString();
    }

    MessageRecorder komunikaty;
    std::unique_ptr<TfrmLogowanie> logowanie;
    QTreeWidget glowne;
    QStringList ukryte;
};

// The tree must hold exactly one child under the company, the division. Its stations, compared as
// sorted strings because tree order differs from query order, must equal the division's stations
// not marked deleted.
TEST_F(DemoTechnik, TreeHoldsHisDivisionOnly)
{
    QTreeWidgetItem *firma = glowne.topLevelItem(0);
    ASSERT_EQ(firma->childCount(), 1);
    EXPECT_EQ(StrukturaDrzewa::strukt(firma->child(0))->Id, kPion);
    EXPECT_EQ(StrukturaDrzewa::strukt(firma->child(0))->SkrotNazwa, "Pion Techniczny");
    QStringList wszystkie = stanowiska().split(',');
    std::sort(wszystkie.begin(), wszystkie.end());
    QStringList wPionie;
    for (const QVariantList &r : brym::test::TestDatabase::rows(fx, stanowiskaPionu() + " AND s.Usuniety = 0"))
        wPionie << r.at(0).toString();
    std::sort(wPionie.begin(), wPionie.end());
    EXPECT_EQ(wszystkie, wPionie);
}

// Only two lists are offered, and the first, chosen by ustawListe(0), must show exactly the
// persons employed today in the division. More than ten keeps the comparison from being trivial.
TEST_F(DemoTechnik, PersonListHoldsThePersonsOfHisDivisionWithoutTheListOfAll)
{
    wypelnijSrodowiskoOsob();
    srodowiskoOsob().drzewo = wezlyDrzewa(&glowne, nullptr, &srodowiskoOsob().wybranyWezel);
    TfrmDanOs okno;
    okno.przygotujListe(false);
    okno.FormShow();
    EXPECT_EQ(okno.pozycjeListy(), (QStringList{"zatrudnione", "ze struktury"}));
    okno.ustawListe(0);
    QSet<int> pokazane;
    for (int w = 0; w < okno.modelWidoczny()->rowCount(); ++w)
        pokazane << okno.modelWidoczny()->value(w, QStringLiteral("IDOSOBY")).toInt();
    EXPECT_EQ(pokazane, osobyPionu());
    EXPECT_GT(pokazane.size(), 10);
    EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
}

TEST_F(DemoTechnik, EveryPrintoutShowsHisDivisionOnly)
{
    {
        SCOPED_TRACE("employee lists");
        TRpWykPracow wgStanowisk{false}, bez{true};
        TRpWykPracowWgNazw wgNazw;
        WykazPracownikow lista{wgStanowisk, bez, wgNazw};
        // Each variant prints all stations from the tree for today, with the root's path as
        // header.
        for (const auto wariant : {WykazPracownikow::WgStanowisk, WykazPracownikow::WgNazw, WykazPracownikow::BezPrzydzialu}) {
            SCOPED_TRACE(int(wariant));
            WykazPracownikow::Wybor x;
            x.wariant = wariant;
            x.data = kDzis;
            x.listaStanowisk = stanowiska();
            x.idKorzenia = 1;
            x.sciezkaElementu = sciezka();
            const QStringList t = uruchomWydruk(lista, x);
            // Only the absence check runs here, so this variant may also print nothing.
            if (wariant == WykazPracownikow::BezPrzydzialu) {
                for (const QString &u : ukryte)
                    EXPECT_FALSE(t.join('|').contains(u)) << u.toStdString();
            } else {
                tylkoPion(t, "Magazynier");
            }
        }
    }
    // Any person employed today in the division will do; the set's first element is taken.
    const int osoba = *osobyPionu().cbegin();
    {
        SCOPED_TRACE("data card");
        TrpPracFrm raport;
        KartaPracownika karta(raport);
        KartaPracownika::Wybor x;
        x.idOsoby = osoba;
        x.nazwisko = scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = ?"), {osoba}).toString();
        x.imie = scalar(QStringLiteral("SELECT Imie FROM ODanOs WHERE IdOsoby = ?"), {osoba}).toString();
        x.plec = scalar(QStringLiteral("SELECT Plec FROM ODanOs WHERE IdOsoby = ?"), {osoba}).toInt();
        x.idKorzenia = 1;
        // A thirty-year period so the whole employment history of the person falls inside it.
        x.od = kDzis.addYears(-30);
        x.doDnia = kDzis;
        ASSERT_TRUE(karta.przygotuj(x)) << karta.blad().toStdString();
        const QStringList t = przygotuj(raport);
        karta.zakoncz();
        tylkoPion(t, x.nazwisko.toUtf8().constData());
    }
    {
        SCOPED_TRACE("station printout");
        TrpStanFrm formularz;
        TrpStanFrm::Parametry p;
        p.idStan = 43;
        p.idFirmy = 1;
        p.sciezka = StrukturaDrzewa::SciezkaStruktury(43, GlownaBazaDanych());
        p.od = kDzis.addYears(-1);
        p.do_ = kDzis;
        // The PDF text is split into lines so tylkoPion can join and scan it like page texts.
        const QString t = wydrukPdf([&] { EXPECT_TRUE(formularz.Wykonaj(1, p)); });
        tylkoPion(t.split('\n'), "Magazynier");
    }
    {
        SCOPED_TRACE("cost analysis");
        TRpAnalizaKoszt raport;
        AnalizaKosztow analiza(raport);
        AnalizaKosztow::Wybor w;
        w.od = kDzis.addYears(-1);
        w.doDnia = kDzis;
        w.dataOdniesienia = kDzis;
        w.listaStanowisk = stanowiska();
        w.idKorzenia = 1;
        w.sciezkaElementu = sciezka();
        ASSERT_TRUE(analiza.przygotuj(w)) << analiza.blad().toStdString();
        const QStringList t = przygotuj(raport);
        analiza.zakoncz();
        tylkoPion(t, "Pion Techniczny");
    }
    {
        SCOPED_TRACE("personal data processing");
        TfrmAbi okno;
        // Index 1 is checked first against the division's persons by surname in column 3; both
        // indexes then go through the printout check.
        for (const int wybor : {1, 0}) {
            SCOPED_TRACE(wybor);
            SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(wybor);
            okno.rgWyborClick();
            QStringList nazwiska;
            for (int r = 0; r < okno.model()->rowCount(); ++r)
                nazwiska << okno.model()->item(r, 3)->text();
            ASSERT_GT(nazwiska.size(), 10);
            if (wybor == 1) {
                QStringList wPionie;
                for (const int id : osobyPionu())
                    wPionie << scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = ?"), {id}).toString();
                std::sort(nazwiska.begin(), nazwiska.end());
                std::sort(wPionie.begin(), wPionie.end());
                EXPECT_EQ(nazwiska, wPionie);
            }
            TfrmRpDaneABI &r = okno.raport();
            // The source is set only for this printout and detached afterwards.
            r.UstawZrodlo(okno.osoby());
            const QStringList t = przygotuj(r);
            r.UstawZrodlo(nullptr);
            tylkoPion(t, scalar(QStringLiteral("SELECT Nazwisko FROM ODanOs WHERE IdOsoby = ?"), {osoba})
                               .toString().toUtf8().constData());
        }
    }
    // Any message raised during the printouts, even one that did not stop them, fails the test.
    EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
}

} // namespace
