// The cost analysis on a real database: which stations are listed, the amounts and totals
// read from the pages, accident losses counted once with the collective-accident star, the
// equipment filters, and no temporary table left behind.

#include "printouts/costs/AnalizaKosztow.h"
#include "platform/SqlRun.h"

#include "PrintoutFixture.h"

#include <algorithm>
#include <array>

using namespace brym;

namespace {

const QDate kOd(2024, 1, 1), kDo(2024, 12, 31);

class AnalizaTest : public brym::test::PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        element(1, 0, 0, 0, "F", QStringLiteral("Firma"));
        element(2, 1, 1, 0, "W", QStringLiteral("Wydział"));
        element(10, 2, 2, 1, "S1", QStringLiteral("Tokarz"));
        element(11, 2, 2, 1, "S2", QStringLiteral("Frezer"));
        element(12, 1, 1, 1, "S3", QStringLiteral("Magazyn"));
        element(13, 1, 1, 1, "S4", QStringLiteral("Bez kosztów"));
        // Prevention at S1: session with trainings 100 + 50, benefits 20, technical planned
        // 1000 and real 400. At S2 only organisational costs (no technical row).
        sesja(1, 10, QDate(2024, 3, 1));
        ASSERT_TRUE(insert("OProfOrg", {{"Id", 1}, {"IdSesja", 1}, {"IdStan", 10}, {"SzkOkrKoszt", 100.0},
                                        {"SzkWstKoszt", 50.0}, {"NapojeKoszt", 20.0}}));
        ASSERT_TRUE(insert("OProfTch", {{"IdProf", 1}, {"KosztPrzew", 1000.0}, {"KosztRzecz", 400.0}}));
        sesja(2, 11, QDate(2024, 4, 1));
        ASSERT_TRUE(insert("OProfOrg", {{"Id", 2}, {"IdSesja", 2}, {"IdStan", 11}, {"SzkOkrKoszt", 1234567.8}}));
        // Benefits at S3 in 2024 (the general column alone does not count).
        ASSERT_TRUE(insert("OZ10", {{"IdStan", 12}, {"Rok", 2024}, {"WKoszZasZak", 300.0}, {"CKoszZasWyr", 45.5}}));
        ASSERT_TRUE(insert("OZ10", {{"IdStan", 13}, {"Rok", 2024}, {"WKoszZasOgl", 999.0}}));
        // Accident 1: two injured, card 1 at S2 and card 2 at S1: losses 2.5 (thousands)
        // count at S2 only. Accident 2: one injured at S1, losses 1.
        wypadek(1, QDate(2024, 5, 5), 2.5);
        poszkodowany(1, 11, 1, 2);
        poszkodowany(1, 10, 2, 2);
        wypadek(2, QDate(2024, 6, 6), 1.0);
        poszkodowany(2, 10, 1, 1);
        // Measurement at S3: 80.
        sesja(3, 12, QDate(2024, 2, 2));
        ASSERT_TRUE(insert("PCzynSes", {{"Id", 1}, {"IdSesjaPom", 3}, {"DataPom", o(QDate(2024, 2, 2))},
                                        {"Mierzony", 1}, {"KosztPom", 80.0}}));
        // Equipment: group G (item I) issued at S3 to the station (30) and to a person (70).
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 1}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 0},
                                        {"Kod", "G"}, {"Nazwa", "Odzież"}}));
        ASSERT_TRUE(insert("BHPGrupy", {{"Id", 2}, {"IDRodzStrukt", 1}, {"NrPoz", 1}, {"TypStrukt", 1},
                                        {"Kod", "I"}, {"Nazwa", "Kurtka"}}));
        bhp(1, 12, 0, 30.0);
        bhp(2, 12, 7, 70.0);
    }
    void sesja(int id, int stan, QDate d)
    {
        ASSERT_TRUE(insert("OSesPom", {{"Id", id}, {"IdStan", stan}, {"Data", o(d)}}));
    }
    void wypadek(int id, QDate d, double straty)
    {
        ASSERT_TRUE(insert("SKWWypadki", {{"Id", id}, {"Data", o(d)}, {"StratyZl", straty}}));
    }
    void poszkodowany(int wypadek, int stan, int karta, int ilu)
    {
        ASSERT_TRUE(insert("SKWPoszkodowani", {{"IdWypadku", wypadek}, {"IdStanow", stan},
                                               {"NumerKarty", karta}, {"Poszkodowani", ilu}}));
    }
    void bhp(int id, int stan, int prac, double koszt)
    {
        ASSERT_TRUE(insert("BHPDane", {{"Id", id}, {"IdBHP", 2}, {"IdStan", stan}, {"IdPrac", prac},
                                       {"DataWpr", o(QDate(2023, 1, 1))}}));
        ASSERT_TRUE(insert("BHPDane_sz", {{"IdBHPDane", id}, {"Koszt", koszt}}));
    }
    AnalizaKosztow::Wybor wybor()
    {
        AnalizaKosztow::Wybor w;
        w.od = kOd;
        w.doDnia = kDo;
        w.dataOdniesienia = QDate(2024, 12, 31);
        w.listaStanowisk = "10,11,12,13";
        w.idKorzenia = 1;
        w.sciezkaElementu = QStringLiteral("Firma\r");
        return w;
    }
    QStringList uruchom(const AnalizaKosztow::Wybor &w) { return uruchomWydruk(analiza, w); }
    // The texts of the one page of a run, with their positions.
    std::vector<brym::test::PageText> strona(const AnalizaKosztow::Wybor &w)
    {
        EXPECT_TRUE(analiza.przygotuj(w)) << analiza.blad().toStdString();
        przygotuj(raport);
        std::vector<brym::test::PageText> t;
        if (raport.RpPrinter && raport.RpPrinter->PageCount() == 1)
            t = brym::test::pageTexts(*raport.RpPrinter->GetPage(1));
        else
            ADD_FAILURE() << "not one page";
        delete raport.RpPrinter;
        raport.RpPrinter = nullptr;
        analiza.zakoncz();
        return t;
    }
    // The amount printed right after a caption (the n-th occurrence).
    static QString po(const QStringList &t, const QString &napis, int ktory = 0)
    {
        int i = -1;
        for (int n = 0; n <= ktory; ++n)
            i = t.indexOf(napis, i + 1);
        return i < 0 || i + 1 >= t.size() ? QStringLiteral("<brak>") : t[i + 1].trimmed();
    }

    TRpAnalizaKoszt raport;
    AnalizaKosztow analiza{raport};
};

TEST(KwotaTekst, PercentFifteenPointTwoN)
{
    EXPECT_EQ(KwotaTekst(1234567.8), "   1 234 567.80");
    EXPECT_EQ(KwotaTekst(0), "           0.00");
    EXPECT_EQ(KwotaTekst(999.996), "       1 000.00");
    EXPECT_EQ(KwotaTekst(-1500.5), "      -1 500.50");
    EXPECT_EQ(KwotaTekst(12.3).size(), 15);
}

TEST_F(AnalizaTest, StationsWithCostsInTreeOrderWithAmountsAndTotals)
{
    const QStringList t = uruchom(wybor());
    const QString dump = t.join('|');
    // S4 has only a general insurance column, which no sum counts: not listed.
    EXPECT_FALSE(t.contains(QStringLiteral("S4 Bez kosztów"))) << dump.toStdString();
    const int s1 = t.indexOf("S1 Tokarz"), s2 = t.indexOf("S2 Frezer"), s3 = t.indexOf("S3 Magazyn");
    ASSERT_TRUE(s1 > 0 && s2 > s1 && s3 > s2) << dump.toStdString();
    EXPECT_EQ(t[s1 - 1], QStringLiteral("Wydział"));
    EXPECT_EQ(t.count(QStringLiteral("Wydział")), 1);
    // S1: prevention and the single-injured accident.
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów profilaktyki organizacyjnej - szkolenia : ")), "150.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów przewidywanych profilaktyki technicznej : ")), "1 000.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów rzeczywistych profilaktyki technicznej : ")), "400.00");
    // S2: only organisational prevention, still listed; the collective accident's losses
    // once, with the star on this first station.
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów profilaktyki organizacyjnej - szkolenia : "), 1),
              "1 234 567.80");
    EXPECT_EQ(po(t, QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy:")),
              "1 000.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy*:")),
              "2 500.00");
    EXPECT_EQ(t.count(QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy*:")), 1);
    // S3: benefits, measurement, equipment per group.
    EXPECT_EQ(po(t, QStringLiteral("Suma świadczeń z tytułu wypadków przy pracy:")), "300.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma świadczeń z tytułu chorób zawodowych: ")), "45.50");
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów pomiarów czynników :")), "80.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów świadczeń BHP ogółem")), "100.00");
    EXPECT_EQ(po(t, QStringLiteral("Odzież G")), "100.00");
    // Totals: losses 3 500, grand total without the planned technical prevention.
    EXPECT_EQ(po(t, QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy:"), 1),
              "3 500.00");
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów świadczeń BHP :")), "100.00");
    const double suma = 150 + 20 + 400 + 1234567.8 + 300 + 45.5 + 3500 + 80 + 100;
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów")), KwotaTekst(suma).trimmed());
    EXPECT_TRUE(t.last().startsWith("* W przypadku wypadku zbiorowego") || t.contains(
        QStringLiteral("* W przypadku wypadku zbiorowego szacunkowe straty materialne wykazane "
                       "zostały na stanowisku pierwszego poszkodowanego.")));
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(AnalizaTest, LastDayOfThePeriodCountsWholeAndCollectiveLossesStayOnOneStation)
{
    // An accident at 10:15 on the period's last day belongs to the period.
    ASSERT_TRUE(insert("SKWWypadki", {{"Id", 4}, {"Data", QDateTime(kDo, QTime(10, 15))}, {"StratyZl", 6.0}}));
    poszkodowany(4, 12, 1, 1);
    // A collective accident whose two injured persons share card number 1, entered with the
    // higher station first: the losses go to the lower station Id (S1, Id 10).
    wypadek(3, QDate(2024, 7, 7), 4.0);
    poszkodowany(3, 11, 1, 2);
    poszkodowany(3, 10, 1, 2);
    AnalizaKosztow::Wybor w = wybor();
    w.profilaktyka = w.swiadczenia = w.kosztPom = w.bhp = false;
    for (int run = 0; run < 3; ++run) {
        const QStringList t = uruchom(w);
        const QString gwiazdka = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy*:");
        const QString zwykle = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy:");
        ASSERT_LT(t.indexOf("S1 Tokarz"), t.indexOf("S2 Frezer")) << t.join('|').toStdString();
        // The star marks the first station with a collective accident only.
        EXPECT_EQ(po(t, gwiazdka, 0), "5 000.00") << t.join('|').toStdString(); // S1: 1 + 4
        EXPECT_EQ(po(t, zwykle, 0), "2 500.00");                                // S2
        EXPECT_EQ(po(t, zwykle, 1), "6 000.00");                                // S3, the last day
        EXPECT_EQ(po(t, zwykle, 2), "13 500.00");                               // the report's total
    }
}

TEST_F(AnalizaTest, PrintedToPdf)
{
    ASSERT_TRUE(analiza.przygotuj(wybor()));
    const QString t = wydrukPdf([this] { EXPECT_TRUE(WykonajWydruk(raport, 1, {}, "AnalKoszt")); });
    analiza.zakoncz();
    EXPECT_TRUE(t.contains(QStringLiteral("Analiza kosztów w okresie od 2024-01-01 do 2024-12-31"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 234 567.80")));
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(AnalizaTest, NothingChosenPrintsNoPagesAndLeavesNoTable)
{
    AnalizaKosztow::Wybor w = wybor();
    w.profilaktyka = w.swiadczenia = w.wypadki = w.kosztPom = w.bhp = false;
    EXPECT_TRUE(uruchom(w).isEmpty());
    w = wybor();
    w.listaStanowisk = "13";
    EXPECT_TRUE(uruchom(w).isEmpty());
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(AnalizaTest, EquipmentFilterAndGrouping)
{
    struct Case {
        bool stanowisk, pracownikow, grupy;
        const char *razem;
        bool zGrupa;
    } cases[] = {
        {true, true, true, "100.00", true},
        {true, false, true, "30.00", true},
        {false, true, true, "70.00", true},
        {false, false, false, "100.00", false},
    };
    for (const Case &c : cases) {
        AnalizaKosztow::Wybor w = wybor();
        w.profilaktyka = w.swiadczenia = w.wypadki = w.kosztPom = false;
        w.bhpStanowisk = c.stanowisk;
        w.bhpPracownikow = c.pracownikow;
        w.bhpGrupy = c.grupy;
        const QStringList t = uruchom(w);
        EXPECT_EQ(po(t, QStringLiteral("Suma kosztów świadczeń BHP ogółem")), c.razem) << t.join('|').toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Odzież G")), c.zGrupa);
        EXPECT_FALSE(t.contains("S1 Tokarz"));
    }
}

// Without "by groups" neither the station nor the summary prints its band of groups, not even
// empty: what follows moves up by exactly the bands printed with the groups.
TEST_F(AnalizaTest, WithoutGroupsNoGroupBandTakesRoom)
{
    AnalizaKosztow::Wybor w = wybor();
    w.profilaktyka = w.swiadczenia = w.wypadki = w.kosztPom = false;
    w.bhpStanowisk = w.bhpPracownikow = true;
    const auto odstepy = [](const std::vector<brym::test::PageText> &t) {
        const auto y = [&t](const QString &napis) {
            const brym::test::PageText *p = brym::test::findText(t, napis);
            return p ? p->y : -100000;
        };
        const int stanowisko = y(QStringLiteral("Suma kosztów świadczeń BHP ogółem"));
        const int suma = y(QStringLiteral("Suma kosztów świadczeń BHP :"));
        return std::array<int, 2>{suma - stanowisko, y(QStringLiteral("Suma kosztów")) - suma};
    };
    w.bhpGrupy = true;
    const auto zGrupami = strona(w);
    ASSERT_TRUE(brym::test::findText(zGrupami, QStringLiteral("Odzież G")));
    w.bhpGrupy = false;
    const auto bezGrup = strona(w);
    EXPECT_FALSE(brym::test::findText(bezGrup, QStringLiteral("Odzież G")));
    const auto wysokosc = [](TRpChildBand *b) { return b->Size()->NativeValue(TRpBandSize::HeightIndex); };
    EXPECT_EQ(odstepy(bezGrup), (std::array<int, 2>{odstepy(zGrupami)[0] - wysokosc(raport.bBHPStanGr),
                                                    odstepy(zGrupami)[1] - wysokosc(raport.bBHPOgGr)}));
}

TEST_F(AnalizaTest, CostsAreReadAfreshForEveryRun)
{
    AnalizaKosztow::Wybor w = wybor();
    w.profilaktyka = w.swiadczenia = w.wypadki = w.kosztPom = false;
    EXPECT_EQ(po(uruchom(w), QStringLiteral("Suma kosztów świadczeń BHP ogółem")), "100.00");
    ASSERT_TRUE(insert("BHPGrupy", {{"Id", 3}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 0},
                                    {"Kod", "H"}, {"Nazwa", "Obuwie"}}));
    ASSERT_TRUE(insert("BHPGrupy", {{"Id", 4}, {"IDRodzStrukt", 3}, {"NrPoz", 1}, {"TypStrukt", 1},
                                    {"Kod", "J"}, {"Nazwa", "Buty"}}));
    ASSERT_TRUE(insert("BHPDane", {{"Id", 9}, {"IdBHP", 4}, {"IdStan", 11}, {"IdPrac", 0},
                                   {"DataWpr", o(QDate(2023, 1, 1))}}));
    ASSERT_TRUE(insert("BHPDane_sz", {{"IdBHPDane", 9}, {"Koszt", 12.25}}));
    const QStringList t = uruchom(w);
    EXPECT_EQ(po(t, QStringLiteral("Obuwie H")), "12.25") << t.join('|').toStdString();
    EXPECT_EQ(po(t, QStringLiteral("Suma kosztów świadczeń BHP :")), "112.25");
}

} // namespace

#include "printouts/costs/TfrmAnalizaKoszt.h"
#include "ui_TfrmAnalizaKoszt.h"
#include "support/SkladnikFormy.h"
#include "core/login/Sesja.h"

#include <QTreeWidget>

namespace {

TEST_F(AnalizaTest, WindowTakesThePeriodTheElementAndTheBoxes)
{
    brym::Sesja::setDataOdniesienia(QDate(2024, 12, 31));
    QTreeWidget glowne;
    budujGlowneDrzewo(glowne);
    TfrmAnalizaKoszt okno;
    okno.FormShow();
    EXPECT_EQ(SKLADNIK(&okno, TfrmAnalizaKoszt, dtOd)->date(), QDate(2023, 12, 31));
    SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHP)->setChecked(false);
    okno.cbBHPClick();
    EXPECT_FALSE(SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHPGr)->isEnabled() || SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHPStanow)->isEnabled()
                 || SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHPPracow)->isEnabled());
    SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHP)->setChecked(true);
    okno.cbBHPClick();
    EXPECT_TRUE(SKLADNIK(&okno, TfrmAnalizaKoszt, cbBHPPracow)->isEnabled());
    SKLADNIK(&okno, TfrmAnalizaKoszt, dtOd)->setDate(kOd);
    const AnalizaKosztow::Wybor w = okno.wybor();
    // Tree order: siblings by short name.
    EXPECT_EQ(w.listaStanowisk, "13,12,11,10");
    EXPECT_EQ(w.sciezkaElementu, "Firma\r");
    EXPECT_EQ(w.od, kOd);
    ASSERT_TRUE(okno.analiza().przygotuj(w));
    const QStringList t = przygotuj(okno.analiza().raport());
    okno.analiza().zakoncz();
    EXPECT_LT(t.indexOf("S3 Magazyn"), t.indexOf("S2 Frezer")) << t.join('|').toStdString();
    EXPECT_LT(t.indexOf("S2 Frezer"), t.indexOf("S1 Tokarz"));
    okno.FormClose();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

} // namespace

namespace {

// A run broken off right after its order and cost tables are filled (as a killed program
// would stop there) leaves no rows and no table, closes its transaction, and the next run
// of the window prints.
TEST_F(AnalizaTest, RunBrokenOffAfterItsTablesAreFilledLeavesNothing)
{
    brym::Sesja::setDataOdniesienia(QDate(2024, 12, 31));
    QTreeWidget glowne;
    budujGlowneDrzewo(glowne);
    TfrmAnalizaKoszt okno;
    okno.FormShow();
    SKLADNIK(&okno, TfrmAnalizaKoszt, dtOd)->setDate(kOd);
    QStringList wypelnione;
    ustawPoWypelnieniuTabeli([&](const QString &nazwa) {
        wypelnione << nazwa;
        if (wypelnione.size() == 2) {
            EXPECT_EQ(brym::test::TestDatabase::scalar(GlownaBazaDanych(), "SELECT COUNT(*) FROM " + nazwa).toInt(), 3)
                << "the stations with costs";
            throw SqlFailure(QSqlError("przerwano", {}, QSqlError::UnknownError), {});
        }
    });
    EXPECT_THROW(okno.Wlacz(0), SqlFailure);
    ustawPoWypelnieniuTabeli(nullptr);
    ASSERT_EQ(wypelnione.size(), 2);
    EXPECT_EQ(tabeleTymczasowe(), 0);
    EXPECT_FALSE(hasOpenTransaction(GlownaBazaDanych()));
    EXPECT_EQ(brym::test::persistentTempTables(fx), QStringList());

    ASSERT_TRUE(okno.analiza().przygotuj(okno.wybor()));
    const QStringList t = przygotuj(okno.analiza().raport());
    okno.analiza().zakoncz();
    EXPECT_TRUE(t.contains("S3 Magazyn")) << t.join('|').toStdString();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

} // namespace

namespace {

// Persons of one collective accident sharing a card number, entered in every order of their
// four stations, so that for some accidents the rows come with a higher station first: the
// losses of each still land on the lowest station Id of them, on every run.
TEST_F(AnalizaTest, CollectiveLossesGoToTheLowestStationWhateverTheRowOrder)
{
    std::array<int, 4> stany{10, 11, 12, 13};
    int id = 10;
    do {
        wypadek(id, QDate(2024, 7, 7), 1.0);
        for (int stan : stany)
            poszkodowany(id, stan, 1, 4);
        ++id;
    } while (std::next_permutation(stany.begin(), stany.end()));
    AnalizaKosztow::Wybor w = wybor();
    w.profilaktyka = w.swiadczenia = w.kosztPom = w.bhp = false;
    const QString gwiazdka = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy*:");
    const QString zwykle = QStringLiteral("Suma szacunkowych strat materialnych przy wypadkach w pracy:");
    for (int run = 0; run < 3; ++run) {
        const QStringList t = uruchom(w);
        EXPECT_EQ(po(t, gwiazdka, 0), "25 000.00") << t.join('|').toStdString();   // S1: 1 + 24
        EXPECT_EQ(po(t, zwykle, 0), "2 500.00") << t.join('|').toStdString();      // S2: accident 1 only
        EXPECT_EQ(po(t, zwykle, 1), "27 500.00") << t.join('|').toStdString();     // the report's total
    }
}

} // namespace
