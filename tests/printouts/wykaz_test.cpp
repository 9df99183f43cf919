// Employee lists on a real database: who is listed on the date in each variant, the
// identifier column, the structure headings, and the long station list through an Id table.

#include "printouts/WykazPracownikow.h"

#include "PrintoutFixture.h"

#include <QRegularExpression>

using namespace brym;

namespace {

const QDate kDzien(2024, 6, 15);

class WykazTest : public brym::test::PrintoutFixture {
protected:
    void SetUp() override
    {
        PrintoutFixture::SetUp();
        element(1, 0, 0, 0, "F", QStringLiteral("Firma"));
        element(2, 1, 1, 0, "W", QStringLiteral("Wydział"));
        element(3, 2, 2, 0, "O", QStringLiteral("Oddział"));
        element(10, 3, 3, 1, "S1", QStringLiteral("Tokarz"));
        element(11, 3, 3, 1, "S2", QStringLiteral("Frezer"));
        element(12, 2, 2, 1, "S3", QStringLiteral("Magazyn"));
        osoba(100, "ADAMSKI", "Jan", "111", 0, "N1");
        osoba(101, "BOREK", "Ewa", "", 1);         // operational, no PESEL
        osoba(102, "CEGLARZ", "Olek", "333");      // ends on the date
        osoba(103, "DUDEK", "Piotr", "444");       // starts on the date, on two stations
        osoba(104, "EKIERT", "Anna", "555");       // starts after the date
        przydzial(100, 10, QDate(2020, 1, 1));
        przydzial(101, 11, QDate(2020, 1, 1));
        przydzial(102, 10, QDate(2020, 1, 1), kDzien);
        przydzial(103, 11, kDzien);
        przydzial(103, 12, QDate(2021, 1, 1), kDzien.addDays(1));
        przydzial(104, 12, kDzien.addDays(1));
    }

    WykazPracownikow::Wybor wybor(WykazPracownikow::Wariant w)
    {
        WykazPracownikow::Wybor x;
        x.wariant = w;
        x.data = kDzien;
        x.listaStanowisk = "10,11,12";
        x.idKorzenia = 1;
        x.sciezkaElementu = QStringLiteral("Firma\rWydział\r");
        return x;
    }
    QStringList uruchom(const WykazPracownikow::Wybor &x)
    {
        EXPECT_TRUE(wykaz.przygotuj(x)) << wykaz.blad().toStdString();
        QStringList t = przygotuj(wykaz.raport());
        delete wykaz.raport().RpPrinter;
        wykaz.raport().RpPrinter = nullptr;
        wykaz.zakoncz();
        return t;
    }
    // The lines after the headings, without the page's date and footer.
    static QStringList tresc(const QStringList &t)
    {
        const int od = t.indexOf(QStringLiteral("stan na dzień: "));
        QStringList out = t.mid(od + 2);
        out.removeIf([](const QString &s) {
            return s.isEmpty() || s.startsWith("Strona") || s.startsWith(" / ");
        });
        return out;
    }

    TRpWykPracow wgStanowisk{false};
    TRpWykPracow bez{true};
    TRpWykPracowWgNazw wgNazw;
    WykazPracownikow wykaz{wgStanowisk, bez, wgNazw};
};

TEST_F(WykazTest, ByStationListsThoseEmployedOnTheDateUnderOneHeadingPerElement)
{
    const QStringList t = uruchom(wybor(WykazPracownikow::WgStanowisk));
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz pracowników zatrudnionych w")));
    // The chosen element's path, one line each.
    EXPECT_EQ(t.indexOf("Firma") + 1, t.indexOf(QStringLiteral("Wydział")));
    EXPECT_EQ(t.mid(t.indexOf("Nazwisko, imię pracownika") + 1, 2),
              QStringList({"PESEL / NEP", "Data zatrudnienia"}));
    // CEGLARZ ends on the date (out), DUDEK starts on it (in), EKIERT later (out).
    EXPECT_EQ(tresc(t), QStringList({"Oddział", "S1, Tokarz", "ADAMSKI Jan", "111 / N1",
                                     "2020-01-01", "S2, Frezer", "BOREK Ewa", "- / -",
                                     "2020-01-01", "DUDEK Piotr", "444 / -", "2024-06-15",
                                     "S3, Magazyn", "DUDEK Piotr", "444 / -", "2021-01-01"}))
        << t.join('|').toStdString();
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

TEST_F(WykazTest, VariantsAndPersonTypeBoxes)
{
    struct Case {
        WykazPracownikow::Wariant wariant;
        bool cywilni, operacyjni, wiele;
        QStringList osoby;
    } cases[] = {
        {WykazPracownikow::WgNazw, true, true, false,
         {"ADAMSKI Jan", "BOREK Ewa", "DUDEK Piotr", "DUDEK Piotr"}},
        {WykazPracownikow::WgNazw, true, false, false,
         {"ADAMSKI Jan", "DUDEK Piotr", "DUDEK Piotr"}},
        {WykazPracownikow::WgNazw, false, true, false, {"BOREK Ewa"}},
        {WykazPracownikow::WgNazw, false, false, false,
         {"ADAMSKI Jan", "BOREK Ewa", "DUDEK Piotr", "DUDEK Piotr"}},
        // Only persons with two or more assignments valid on the date, once per station.
        {WykazPracownikow::WgNazw, true, true, true, {"DUDEK Piotr", "DUDEK Piotr"}},
        {WykazPracownikow::WgStanowisk, false, true, false, {"BOREK Ewa"}},
    };
    for (const Case &c : cases) {
        WykazPracownikow::Wybor x = wybor(c.wariant);
        x.opcjaOperacyjni = true;
        x.cywilni = c.cywilni;
        x.operacyjni = c.operacyjni;
        x.wieloStanowisk = c.wiele;
        const QStringList t = uruchom(x);
        QStringList osoby;
        for (const QString &s : t)
            if (QRegularExpression("^[A-Z]{3,} [A-Z][a-z]+$").match(s).hasMatch())
                osoby << s;
        EXPECT_EQ(osoby, c.osoby) << c.wariant << c.cywilni << c.operacyjni << c.wiele;
    }
    // The option off: the boxes are ignored.
    WykazPracownikow::Wybor x = wybor(WykazPracownikow::WgNazw);
    x.cywilni = false;
    EXPECT_TRUE(uruchom(x).contains("BOREK Ewa"));
}

TEST_F(WykazTest, ByNameShowsStationAndIdentifiersOnLandscapePages)
{
    WykazPracownikow::Wybor x = wybor(WykazPracownikow::WgNazw);
    x.identyfikatory = {false, false, false};
    x.dataZatrudnienia = false;
    const QStringList t = uruchom(x);
    EXPECT_EQ(wgNazw.Page()->Orientation(), rpOrientationLandscape);
    ASSERT_TRUE(t.contains("S1, Tokarz")) << t.join('|').toStdString();
    EXPECT_EQ(t.indexOf("S1, Tokarz") + 1, t.indexOf("ADAMSKI Jan"));
    EXPECT_LT(t.indexOf("ADAMSKI Jan"), t.indexOf("BOREK Ewa"));
    EXPECT_EQ(t.count("DUDEK Piotr"), 2);
    EXPECT_FALSE(t.contains("Data zatrudnienia"));
    EXPECT_FALSE(t.contains("2020-01-01"));
}

TEST_F(WykazTest, WithoutAssignmentMeansNoAssignmentValidOnTheDate)
{
    // Employed in the enterprise on the date: ADAMSKI (assigned), CEGLARZ (his assignment
    // ended on the date), FILIP (never assigned), GRAB (assignment starts later); HENRYK
    // left the enterprise before the date.
    osoba(105, "FILIP", "Kuba", "666");
    osoba(106, "GRAB", "Ola", "777");
    osoba(107, "HENRYK", "Lis", "888");
    przydzial(106, 12, kDzien.addDays(3));
    const auto okres = [this](int id, QDate od, QDate doDnia) {
        ASSERT_TRUE(insert("OStanZatr", {{"IdPrac", id}, {"DataZatr", o(od)},
                                         {"DataZwol", doDnia.isValid() ? QVariant(o(doDnia)) : brak()}}));
    };
    okres(100, QDate(2020, 1, 1), {});
    okres(102, QDate(2020, 1, 1), {});
    okres(105, QDate(2022, 1, 1), kDzien.addDays(1));
    okres(106, QDate(2022, 1, 1), {});
    okres(107, QDate(2022, 1, 1), kDzien);
    const QStringList t = uruchom(wybor(WykazPracownikow::BezPrzydzialu));
    EXPECT_TRUE(t.contains(QStringLiteral("Wykaz pracowników bez przydziału")));
    EXPECT_FALSE(t.contains("Kod, nazwa stanowiska"));
    EXPECT_EQ(tresc(t), QStringList({"CEGLARZ Olek", "333 / -", "2020-01-01", "FILIP Kuba",
                                     "666 / -", "2022-01-01", "GRAB Ola", "777 / -",
                                     "2022-01-01"}))
        << t.join('|').toStdString();
}

TEST_F(WykazTest, IdentifierTexts)
{
    struct Case {
        IdentyfikatoryWykazu wybor;
        const char *naglowek, *wartosci;
    } cases[] = {
        {{true, false, true}, "PESEL / NEP", "111 / -"},
        {{true, true, true}, "PESEL / NIP / NEP", "111 / 22 / -"},
        {{false, true, false}, "NIP", "22"},
        {{false, false, false}, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NaglowekIdentyfikatorow(c.wybor), c.naglowek);
        EXPECT_EQ(IdentyfikatoryOsoby(c.wybor, "111", "22", " "), c.wartosci);
    }
}

TEST_F(WykazTest, StructureHeadingCutsTheChosenPathAndTheStation)
{
    EXPECT_EQ(NaglowekStruktury("Firma\rWydział\r", "Firma\rWydział\rOddział\rSekcja\rTokarz\r"),
              "Oddział\r    Sekcja");
    EXPECT_EQ(NaglowekStruktury("Firma\rWydział\r", "Firma\rWydział\rMagazyn\r"), "");
    EXPECT_EQ(NaglowekStruktury("Firma\rWydział\rTokarz\r", "Firma\rWydział\rTokarz\r"), "");
}

TEST_F(WykazTest, LongStationListGoesThroughAnIdTableWithTheSameResult)
{
    QList<QVariantList> stanowiska;
    QStringList lista{"10", "11", "12"};
    for (int i = 0; i < 402; ++i) {
        stanowiska.append({1000 + i, 3, 3, 1, QString("X%1").arg(i), QString("Pusty %1").arg(i),
                           o(QDate(2000, 1, 1))});
        lista << QString::number(1000 + i);
    }
    for (const QVariantList &r : stanowiska)
        ASSERT_TRUE(exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, "
                         "SkrotNazwa, DataUtw) VALUES (?,?,?,?,?,?,?)",
                         r));
    WykazPracownikow::Wybor krotka = wybor(WykazPracownikow::WgNazw);
    WykazPracownikow::Wybor dluga = krotka;
    dluga.listaStanowisk = lista.join(',');
    ASSERT_GT(LiczPrzecinki(dluga.listaStanowisk), FiltrElementow::kNajwiecejPrzecinkow);
    EXPECT_EQ(tresc(uruchom(dluga)), tresc(uruchom(krotka)));
    WykazPracownikow::Wybor stan = wybor(WykazPracownikow::WgStanowisk);
    const QStringList krotko = tresc(uruchom(stan));
    stan.listaStanowisk = dluga.listaStanowisk;
    EXPECT_EQ(tresc(uruchom(stan)), krotko);
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

} // namespace
