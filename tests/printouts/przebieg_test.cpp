// The common path of the printouts on a real database: the element filter inline and
// through an Id table, the order of the tree, the counting run with the page total, a
// query that fails, the logo band, and the temporary tables gone afterwards.

#include "printouts/pipeline/CzesciRaportu.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "printouts/pipeline/TabeleWydruku.h"
#include "WydrukiFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace brym;
using namespace brym::test;

namespace {

// A report of station codes: one detail band per element of the list, in the list's order.
struct RaportKodow {
    // The detail height sets how many codes fit on a page. The tests use 300 to spread seven
    // stations over three pages and 16 for compact pages.
    explicit RaportKodow(int wysokoscDetalu)
    {
        detal = dodajPasmo(raport, rbDetail, wysokoscDetalu, QStringLiteral("detal"));
        kod = dodajEtykiete(detal, 0, 0, 300, 16);
        // Each time a detail band prints, the label takes KOD from the current row of the main
        // query.
        detal->OnBeforePrint = [this](TRpCustomBand *, bool &) { kod->SetCaption(pole(dane, "KOD")); };
        // The company is element 1, which the Przebieg fixture fills with the name and address the
        // company band prints.
        czesci.idFirmy = 1;
    }
    // Runs the printout of the list; sql replaces the main query when given.
    bool uruchom(int tryb, const QString &lista, const QString &stopka = {}, const QString &sql = {})
    {
        PrzebiegWydruku run(raport, czesci);
        // The filter decides between an inline Id condition and an Id table. tabela() stays empty
        // when the list is inline, and the first test below checks exactly that.
        const FiltrElementow &f = run.filtr(lista);
        // The order table maps each listed Id to a Poz, and ORDER BY Poz prints the codes in the
        // list's order rather than by Id.
        const QString t = run.tabelaKolejnosci(IdyListy(lista));
        tabelaId = f.tabela();
        const QString from = QStringLiteral("OStrukt, ") + t + (tabelaId.isEmpty() ? QString() : ", " + tabelaId);
        // The filter's condition is concatenated directly before the join condition. It must
        // therefore be empty or end in a connective for the WHERE clause to stay valid.
        dane = run.zapytanie("GLOWNE", !sql.isEmpty() ? sql
                                       : "SELECT OStrukt.Kod, " + t + ".Poz FROM " + from + " WHERE "
                                             + f.warunek() + " OStrukt.Id = " + t + ".Id ORDER BY Poz");
        // If opening the query fails, nothing is printed and false is returned; the broken-query
        // test relies on this path.
        if (!run.otworz())
            return false;
        raport.SetDataSet(dane);
        DokumentPodgladu d;
        d.Skrot = QStringLiteral("Test");
        const bool ok = run.wykonaj(tryb, d, stopka);
        // The run count is read after wykonaj: 1 without page numbering, 2 when a counting run
        // comes first.
        przebiegi = run.liczbaPrzebiegow();
        return ok;
    }
    TRpReport raport{nullptr, rpUnitNative};
    // czesci is declared after raport, so it is constructed with an already built report.
    CzesciRaportu czesci{raport};
    TRpBand *detal;
    TRpLabel *kod;
    RpSqlDataSet *dane = nullptr;
    QString tabelaId;
    int przebiegi = 0;
};

class Przebieg : public WydrukiTest {
protected:
    void SetUp() override
    {
        WydrukiTest::SetUp();
        // Element 1 is the company, with every address field the company band prints. An empty
        // PlikLogo means no logo file.
        ASSERT_TRUE(tdb->insert("OStrukt", {{"Id", 1}, {"IDRodzStrukt", 0}, {"NrPoz", 0}, {"TypStrukt", 0},
                                            {"SkrotNazwa", QStringLiteral("Firma Próbna")}, {"Kod", "F"},
                                            {"Miejscow", QStringLiteral("Łódź")}, {"Adres", "ul. Długa 1"},
                                            {"KodPocz", "90-001"}, {"Telefon", "42 1"}, {"Fax", "42 2"},
                                            {"NIP", "111"}, {"NrRegon", "222"}, {"PlikLogo", ""},
                                            {"DataUtw", QDate(2000, 1, 1)}}));
        QList<QVariantList> wiersze;
        // Stations 2..403 all sit under element 1, with code and name padded to three digits: Id 2
        // gives "S002" and Id 403 gives "S403".
        for (int id = 2; id <= 403; ++id)
            wiersze.append({id, 1, 1, 1, QStringLiteral("S%1").arg(id, 3, 10, QLatin1Char('0')),
                            QStringLiteral("S%1").arg(id, 3, 10, QLatin1Char('0')), QDate(2000, 1, 1)});
        ASSERT_TRUE(tdb->insertRows("OStrukt", {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "SkrotNazwa", "DataUtw"},
                                    wiersze));
    }
    // The Ids from..to downwards: the tree's order here is not the Ids' order.
    static QString lista(int od, int doId)
    {
        QStringList l;
        // The Ids are listed downwards, so lista(2, 5) gives "5,4,3,2", and an Id-ordered print
        // would show the opposite order.
        for (int id = doId; id >= od; --id)
            l << QString::number(id);
        return l.join(',');
    }
    static QStringList kody(int od, int doId)
    {
        QStringList l;
        for (int id = doId; id >= od; --id)
            l << QStringLiteral("S%1").arg(id, 3, 10, QLatin1Char('0'));
        return l;
    }
    QStringList kodyNaStronach() const
    {
        QStringList k;
        // Only texts shaped like a station code are kept: an 'S' followed by three digits, four
        // characters in all. This drops headings and company lines.
        for (const QString &t : wszystkie())
            if (t.startsWith('S') && t.size() == 4)
                k << t;
        return k;
    }
};

TEST(FragmentyWydruku, TypPracownika)
{
    struct Przypadek {
        bool opcja, cywilni, operacyjni;
        const char *fragment;
    };
    const Przypadek przypadki[] = {
        {false, true, false, ""},
        {true, true, false, " AND (ODanOs.TypPrac = 0)"},
        {true, false, true, " AND (ODanOs.TypPrac = 1)"},
        {true, true, true, ""},
        {true, false, false, ""},
    };
    // A fragment is expected only when the option is on and exactly one employee type is chosen.
    // Both types or neither add nothing.
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(FragmentTypuPracownika(p.opcja, p.cywilni, p.operacyjni), QString::fromLatin1(p.fragment))
            << p.opcja << p.cywilni << p.operacyjni;
}

TEST(FragmentyWydruku, LogoMiesciSieWPolu200na100)
{
    struct Przypadek {
        QSize obraz;
        QRect miejsce;
        bool rozciagniety;
    };
    const Przypadek przypadki[] = {
        {QSize(0, 0), QRect(), false},
        {QSize(0, 50), QRect(), false},
        {QSize(100, 50), QRect(3, 0, 100, 50), false},
        {QSize(200, 100), QRect(3, 0, 200, 100), false},
        {QSize(400, 100), QRect(3, 25, 200, 50), true},
        {QSize(100, 400), QRect(3 + 87, 0, 25, 100), true},
        {QSize(5000, 1), QRect(3, 49, 200, 1), true},
    };
    for (const Przypadek &p : przypadki) {
        // The box is 200 by 100, offset 3 from the left. An image that fits keeps its size at
        // (3,0). A larger one is scaled to fit and centred: 400x100 halves to 200x50 at y 25, and
        // 100x400 quarters to 25x100 at x 3+87. A zero side gives an empty rect.
        const MiejsceLogo m = DopasujLogo(p.obraz);
        EXPECT_EQ(m.prostokat, p.miejsce) << p.obraz.width() << "x" << p.obraz.height();
        EXPECT_EQ(m.rozciagniety, p.rozciagniety) << p.obraz.width() << "x" << p.obraz.height();
    }
}

TEST_F(Przebieg, ListaDo400PrzecinkowWTresciZapytaniaDluzszaPrzezTabeleId)
{
    RaportKodow r(16);
    // A list of 401 Ids has 400 commas, the most that is still written into the query text.
    ASSERT_TRUE(r.uruchom(2, lista(3, 403)));  // 401 stations: 400 commas
    EXPECT_TRUE(r.tabelaId.isEmpty());
    EXPECT_EQ(kodyNaStronach(), kody(3, 403));
    const Strony inline401 = strony;

    ASSERT_TRUE(r.uruchom(2, lista(2, 403)));  // 402 stations
    EXPECT_FALSE(r.tabelaId.isEmpty());
    // The same pages in the tree's order, with the one more station at the end.
    EXPECT_EQ(kodyNaStronach(), kody(2, 403));
    // Both runs must produce the same pages. Because the extra station S002 comes last in the
    // list, only the last page may differ.
    ASSERT_EQ(strony.size(), inline401.size());
    for (int s = 0; s + 1 < strony.size(); ++s)
        EXPECT_EQ(strony[s], inline401[s]) << "page " << s + 1;
    const auto bezPustych = [](QStringList l) {
        l.removeAll(QString());
        return l;
    };
    // Empty texts are ignored, so the last pages differ only by the extra code S002 at their end.
    EXPECT_EQ(bezPustych(strony.last()), bezPustych(inline401.last()) + QStringList{"S002"});
    EXPECT_EQ(tabeleTymczasowe(), QStringList());
}

TEST_F(Przebieg, NumeracjaWylaczonaJedenPrzebiegBezOknaIBezSumy)
{
    RaportKodow r(300);
    // NumStr is off here, so the run is single: no waiting window, no " / " total, and the footer
    // text never appears.
    ASSERT_TRUE(r.uruchom(2, lista(2, 8), QStringLiteral("Stopka")));
    EXPECT_EQ(r.przebiegi, 1);
    EXPECT_EQ(oczekiwania, 0);
    ASSERT_EQ(strony.size(), 3);
    for (const QStringList &s : strony) {
        EXPECT_FALSE(s.join('|').contains(" / ")) << s.join('|').toStdString();
        EXPECT_FALSE(s.contains("Stopka"));
    }
    EXPECT_EQ(podglady, 1);
}

TEST_F(Przebieg, NumeracjaZSumaLiczyStronyZaOknemOczekiwania)
{
    // With numbering on, a counting run comes first behind a waiting window. Its page total of 3
    // then appears as " / 3" on every page.
    brym::opcjeModulu().NumStr = true;
    RaportKodow r(300);
    ASSERT_TRUE(r.uruchom(2, lista(2, 8), QStringLiteral("Stopka testowa")));
    EXPECT_EQ(r.przebiegi, 2);
    EXPECT_EQ(oczekiwania, 1);
    EXPECT_EQ(r.czesci.liczbaStron, 3);
    ASSERT_EQ(strony.size(), 3);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(strony[n].join('|').toStdString());
        EXPECT_TRUE(strony[n].contains(" / 3"));
        EXPECT_TRUE(strony[n].contains(QStringLiteral("Strona %1").arg(n + 1)));
        EXPECT_TRUE(strony[n].contains("Stopka testowa"));
        EXPECT_TRUE(strony[n].first().startsWith("Wydrukowano : "));
    }
    // The preview document keeps the abbreviation passed in by uruchom, and the report is not
    // landscape.
    EXPECT_EQ(dokument.Skrot, "Test");
    EXPECT_FALSE(dokument.Poziomo);
}

TEST_F(Przebieg, BladZapytaniaOstrzegaNicNieDrukujeINieZostawiaTabel)
{
    RaportKodow r(16);
    int drukowania = 0;
    r.raport.OnAfterPrint = [&drukowania](TCustomRpReport *) { ++drukowania; };
    // lista(2, 403) makes an Id table, which must still be dropped though the query fails. The
    // failure gives exactly one message and no preview.
    EXPECT_FALSE(r.uruchom(2, lista(2, 403), {}, "SELECT Nieistniejaca FROM OStrukt"));
    EXPECT_EQ(komunikaty.texts(), QStringList{" Źle zaznaczono składniki do wydruku"});
    EXPECT_EQ(podglady, 0);
    // Broken SQL in mode 1 must end the same way: false, with nothing printed.
    EXPECT_FALSE(r.uruchom(1, lista(2, 10), {}, "SELECT Kod FROM OStrukt WHERE"));
    EXPECT_EQ(drukowania, 0);
    EXPECT_EQ(podglady, 0);
    EXPECT_EQ(tabeleTymczasowe(), QStringList());
}

TEST_F(Przebieg, LogoWylaczoneToBrakPasmaFirmy)
{
    RaportKodow r(16);
    ASSERT_TRUE(r.uruchom(2, lista(2, 3)));
    // The logo option is off by default, so even the company name is absent.
    EXPECT_FALSE(wszystkie().contains(QStringLiteral("Firma Próbna")));
    EXPECT_TRUE(komunikaty.texts().isEmpty());
}

TEST_F(Przebieg, BrakPlikuLogoRazZPelnaSciezkaARaportIdzieDalej)
{
    brym::opcjeModulu().WydrZnakFirm = true;
    // The logo option turns on the company band with the name, the address line and the phone,
    // fax, NIP and Regon lines.
    brym::opcjeModulu().NumStr = true;   // two runs, still one message
    RaportKodow r(16);
    // An empty file name: no logo and nothing to tell.
    ASSERT_TRUE(r.uruchom(2, lista(2, 3)));
    EXPECT_TRUE(komunikaty.texts().isEmpty());
    const QStringList texts = wszystkie();
    EXPECT_TRUE(texts.contains(QStringLiteral("Firma Próbna")));
    EXPECT_TRUE(texts.contains(QStringLiteral("90-001 Łódź, ul. Długa 1")));
    for (const char *linia : {"tel. 42 1", "fax 42 2", "NIP : 111", "Regon : 222"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(linia))) << linia << texts.join('|').toStdString();

    // With a missing file, the message gives its absolute path once, though numbering makes two
    // runs. The band and the detail rows still print.
    ASSERT_TRUE(tdb->exec("UPDATE OStrukt SET PlikLogo = 'brak_logo.png' WHERE Id = 1"));
    ASSERT_TRUE(r.uruchom(2, lista(2, 3)));
    EXPECT_EQ(komunikaty.texts(),
              QStringList{QStringLiteral("Brak pliku ze znakiem firmowym w następującej lokalizacji :\r\n")
                          + QFileInfo("brak_logo.png").absoluteFilePath()});
    EXPECT_TRUE(wszystkie().contains(QStringLiteral("Firma Próbna")));
    EXPECT_TRUE(wszystkie().contains("S002"));
}

TEST_F(Przebieg, PustyWykazMowiRazZeNieMaCoDrukowacINicNieOtwiera)
{
    const QString pusty = QStringLiteral("SELECT Kod FROM OStrukt WHERE Id < 0");
    for (bool numeracja : {false, true})
        for (int tryb : {1, 2}) {
            brym::opcjeModulu().NumStr = numeracja;
            komunikaty.clear();
            RaportKodow r(16);
            int drukowania = 0;
            r.raport.OnAfterPrint = [&drukowania](TCustomRpReport *) { ++drukowania; };
            QTemporaryDir dir;
            // Every print goes to a PDF in a temporary folder, so a file that was wrongly produced
            // would show up in the check below.
            PrinterBackend::setDefaultFactory([&dir] { return PrinterBackend::pdfFile(dir.filePath("p.pdf")); });
            EXPECT_FALSE(r.uruchom(tryb, lista(2, 3), {}, pusty));
            EXPECT_EQ(komunikaty.texts(), QStringList{QStringLiteral("Raport nie zawiera żadnej strony.")})
                << tryb << numeracja;
            EXPECT_EQ(podglady, 0);
            EXPECT_EQ(drukowania, 0);
            EXPECT_EQ(oczekiwania, 0);
            EXPECT_FALSE(QFile::exists(dir.filePath("p.pdf")));
            PrinterBackend::setDefaultFactory(nullptr);
        }
    // A report that prints its headings for no rows still shows its page.
    komunikaty.clear();
    RaportKodow r(16);
    // PrintIfEmpty makes the report produce its page for zero rows. That page is previewed with no
    // message.
    r.raport.PrintIfEmpty = true;
    EXPECT_TRUE(r.uruchom(2, lista(2, 3), {}, pusty));
    EXPECT_TRUE(komunikaty.texts().isEmpty());
    EXPECT_EQ(podglady, 1);
    EXPECT_EQ(tabeleTymczasowe(), QStringList());
}

// Cancelled in the counting run, in the print, or by closing the preview while it fills:
// false to the caller, no message, nothing recorded as printed, no file left.
TEST_F(Przebieg, PrzerwanyPrzebiegToFalszBezKomunikatuIBezZapisu)
{
    struct Przypadek {
        const char *co;
        bool numeracja;
        int tryb;
        int wKtorymPrzebiegu; // 1 = the counting run when numbering, else the print run
    } przypadki[] = {
        {"wydruk", false, 1, 1},
        {"liczenie stron", true, 1, 1},
        {"wydruk po liczeniu", true, 1, 2},
        {"podgląd", false, 2, 1},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        brym::opcjeModulu().NumStr = p.numeracja;
        komunikaty.clear();
        RaportKodow r(300);
        int drukowania = 0, przebieg = 0;
        r.raport.OnAfterPrint = [&drukowania](TCustomRpReport *) { ++drukowania; };
        // Counting report starts gives the number of the current run, which the band handler
        // compares with the case.
        r.raport.OnBeforePrint = [&przebieg](TCustomRpReport *, bool &) { ++przebieg; };
        // This handler replaces the one set in the constructor, so it repeats the caption step and
        // then cancels the chosen run on S005.
        r.detal->OnBeforePrint = [&](TRpCustomBand *, bool &) {
            r.kod->SetCaption(pole(r.dane, "KOD"));
            if (przebieg == p.wKtorymPrzebiegu && pole(r.dane, "KOD") == "S005")
                r.raport.Cancel();
        };
        QTemporaryDir dir;
        const QString pdf = dir.filePath("p.pdf");
        PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
        EXPECT_FALSE(r.uruchom(p.tryb, lista(2, 8)));
        EXPECT_TRUE(r.raport.Cancelled);
        EXPECT_TRUE(komunikaty.texts().isEmpty()) << komunikaty.texts().join('|').toStdString();
        EXPECT_EQ(drukowania, 0);
        EXPECT_FALSE(QFile::exists(pdf));
        // After a cancel, the report must still report Available, so it can be run again.
        EXPECT_TRUE(r.raport.Available);
        PrinterBackend::setDefaultFactory(nullptr);
    }
    EXPECT_EQ(tabeleTymczasowe(), QStringList());
}

// A print that fails is told once, in Polish: the printer cannot be opened, or the machine
// has no printer at all (the system's printers: none in the test environment).
TEST_F(Przebieg, NieudanyPrzebiegJedenKomunikat)
{
    struct Przypadek {
        const char *co;
        PrinterBackend::Factory drukarka;
        const char *komunikat;
    } przypadki[] = {
        {"drukarka nie do otwarcia", [] { return PrinterBackend::pdfFile("/nonexistent-folder/x/p.pdf"); },
         "Nie można rozpocząć drukowania"},
        {"brak drukarki", nullptr, "Nie zainstalowano żadnej drukarki"},
    };
    for (const Przypadek &p : przypadki) {
        // A null factory leaves only the system's printers. The "no printer" message can be
        // checked only on a machine that has none.
        if (!p.drukarka && PrinterBackend::native()->printersExist())
            continue; // this machine has printers
        for (bool numeracja : {false, true}) {
            SCOPED_TRACE(std::string(p.co) + (numeracja ? " z numeracją" : ""));
            brym::opcjeModulu().NumStr = numeracja;
            komunikaty.clear();
            RaportKodow r(16);
            // A null factory given to setDefaultFactory is what the cleanup at the end of each
            // case also uses.
            PrinterBackend::setDefaultFactory(p.drukarka);
            EXPECT_FALSE(r.uruchom(1, lista(2, 3)));
            EXPECT_EQ(komunikaty.texts(), QStringList{QString::fromUtf8(p.komunikat)});
            EXPECT_FALSE(r.raport.Cancelled);
            PrinterBackend::setDefaultFactory(nullptr);
        }
    }
}

} // namespace
