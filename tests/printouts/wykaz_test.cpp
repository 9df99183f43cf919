// Employee lists on a real database: who is listed on the date in each variant, the
// identifier column, the structure headings, and the long station list through an Id table.

#include "printouts/lists/WykazPracownikow.h"

#include "PrintoutFixture.h"
#include "support/PolishOrder.h"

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
    QStringList uruchom(const WykazPracownikow::Wybor &x) { return uruchomWydruk(wykaz, x); }
    // The column headings, every one of them on every page.
    static bool naglowek(const QString &s)
    {
        static const QRegularExpression identyfikatory(QStringLiteral("^(PESEL|NIP|NEP)( / (PESEL|NIP|NEP))*$"));
        return s == QStringLiteral("Kod, nazwa stanowiska") || s == QStringLiteral("Nazwisko, imię pracownika")
               || s == QStringLiteral("Data zatrudnienia") || identyfikatory.match(s).hasMatch();
    }
    // The lines after the date and the headings, without the page's date and footer.
    static QStringList tresc(const QStringList &t)
    {
        const int od = t.indexOf(QStringLiteral("stan na dzień: "));
        QStringList out = t.mid(od + 2);
        out.removeIf([](const QString &s) {
            return s.isEmpty() || s.startsWith("Strona") || s.startsWith(" / ") || naglowek(s);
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

// The list by name prints the persons in Polish order (the table every list by name gives).
TEST_F(WykazTest, ByNamePrintsThePolishOrder)
{
    QStringList wstawiane = brym::test::kNazwiskaPolskie;
    std::reverse(wstawiane.begin(), wstawiane.end());
    for (int i = 0; i < wstawiane.size(); ++i) {
        osoba(200 + i, wstawiane.at(i), "Jan", QString::number(900 + i));
        przydzial(200 + i, 12, QDate(2020, 1, 1));
    }
    const QStringList t = uruchom(wybor(WykazPracownikow::WgNazw));
    QStringList wydruk;
    for (const QString &s : t)
        if (s.endsWith(QStringLiteral(" Jan")) && wstawiane.contains(s.chopped(4)))
            wydruk << s.chopped(4);
    EXPECT_EQ(wydruk, brym::test::kNazwiskaPolskie) << wydruk.join(", ").toStdString();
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

// Page after page of the list by station while the station of the first element grows by
// one person: wherever the next element's heading would fall, it never ends a page, it
// starts the next one with its station and first person, and every page carries the date
// above the column headings.
TEST_F(WykazTest, HeadingsStayWithTheirRowsAndEveryPageHasTheColumnHeadings)
{
    element(4, 2, 2, 0, "B", QStringLiteral("Dział B"));
    element(13, 4, 3, 1, "S4", QStringLiteral("Spawacz"));
    osoba(200, "ZYGMUNT", "Adam", "900");
    przydzial(200, 13, QDate(2020, 1, 1));
    WykazPracownikow::Wybor x = wybor(WykazPracownikow::WgStanowisk);
    x.listaStanowisk = "10,11,13,12";
    int naPoczatkuStrony = 0;
    for (int n = 0; n < 100; ++n) {
        osoba(300 + n, QStringLiteral("OSOBA%1").arg(n, 3, 10, QLatin1Char('0')), "Jan");
        przydzial(300 + n, 10, QDate(2020, 1, 1));
        if (n < 40)
            continue;
        ASSERT_TRUE(wykaz.przygotuj(x)) << wykaz.blad().toStdString();
        TRpReport &r = wykaz.raport();
        delete r.RpPrinter;
        r.RpPrinter = nullptr;
        ASSERT_TRUE(r.Prepare());
        const int strony = r.RpPrinter->PageCount();
        for (int p = 1; p <= strony; ++p) {
            const QStringList t = brym::test::pageTextList(*r.RpPrinter->GetPage(p));
            SCOPED_TRACE(QStringLiteral("%1 osób, strona %2: %3").arg(n + 1).arg(p).arg(t.join('|')).toStdString());
            const int data = t.indexOf(QStringLiteral("stan na dzień: "));
            ASSERT_GE(data, 0);
            EXPECT_LT(data, t.indexOf(QStringLiteral("Kod, nazwa stanowiska")));
            EXPECT_LT(t.indexOf(QStringLiteral("Kod, nazwa stanowiska")), t.indexOf(QStringLiteral("Nazwisko, imię pracownika")));
            const QStringList body = tresc(t);
            ASSERT_FALSE(body.isEmpty());
            // A heading or a station line is never the last line of a page.
            for (const QString &naglowekStruktury : {QStringLiteral("Oddział"), QStringLiteral("Dział B")})
                EXPECT_NE(body.last(), naglowekStruktury);
            EXPECT_FALSE(body.last().startsWith(QLatin1Char('S')) && body.last().contains(QStringLiteral(", ")));
            const int b = body.indexOf(QStringLiteral("Dział B"));
            if (b >= 0) {
                EXPECT_EQ(body.mid(b, 3), QStringList({QStringLiteral("Dział B"), "S4, Spawacz", "ZYGMUNT Adam"}));
            }
            if (p > 1 && b == 0)
                ++naPoczatkuStrony;
        }
        delete r.RpPrinter;
        r.RpPrinter = nullptr;
        wykaz.zakoncz();
    }
    // Some of the runs put the heading where it would have stood alone: it moved.
    EXPECT_GT(naPoczatkuStrony, 0);
    EXPECT_EQ(tabeleTymczasowe(), 0);
}

// The footer reads "Strona n / total" as one phrase on paper.
TEST_F(WykazTest, FooterReadsPageOfTotal)
{
    for (int n = 0; n < 70; ++n) {
        osoba(300 + n, QStringLiteral("OSOBA%1").arg(n, 3, 10, QLatin1Char('0')), "Jan");
        przydzial(300 + n, 10, QDate(2020, 1, 1));
    }
    brym::opcjeModulu().NumStr = true;
    ASSERT_TRUE(wykaz.przygotuj(wybor(WykazPracownikow::WgStanowisk)));
    const QString t = wydrukPdf([this] { EXPECT_TRUE(WykonajWydruk(wykaz.raport(), 1, QString(), "WykPrac")); });
    wykaz.zakoncz();
    EXPECT_TRUE(t.contains(QStringLiteral("Strona 1 / 2"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Strona 2 / 2")));
}

} // namespace
