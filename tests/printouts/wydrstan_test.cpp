// The work-station information printout on a real database: its sections and value tables
// read from the pages, the switches of the window, the period's edges, and the same texts
// printed to a PDF file.

#include "core/login/Sesja.h"
#include "core/structure/TStrukt.h"
#include "core/settings/Openers.h"
#include "printouts/station/TfrmWydrStan.h"
#include "printouts/TfrmWydruk.h"
#include "printouts/station/TrpStanFrm.h"
#include "DaneStanowiska.h"
#include "WydrukiFixture.h"

#include "ui_TfrmWydrStan.h"
#include "support/SkladnikFormy.h"

#include <QTreeWidget>

using namespace brym;
using namespace brym::test;

namespace {

TEST(TabeleWartosci, OcenyPomiaryTypyWypadkowCzesciCialaZatrudnienie)
{
    // Only the multiples of ten from 0 to 40 have a text; a value between them (15), a negative
    // one or a null QVariant must all give the empty string.
    const std::pair<QVariant, const char *> oceny[] = {
        {0, "nieokreślona"}, {10, "mała"}, {20, "średnia"}, {30, "duża"}, {40, "pr. wzbron."},
        {15, ""}, {-1, ""}, {QVariant(), ""}};
    for (const auto &[v, t] : oceny)
        EXPECT_EQ(TekstOceny(v), QString::fromUtf8(t)) << v.toString().toStdString();
    // Two assessments are joined with a slash, and an unknown half stays empty, so 0 and 15 give
    // "nieokreślona/" with nothing after the slash.
    EXPECT_EQ(TekstOcen(20, 40), QStringLiteral("średnia/pr. wzbron."));
    EXPECT_EQ(TekstOcen(0, 15), QStringLiteral("nieokreślona/"));

    // Zero reads "Nie" and any nonzero value, 1 or 7 alike, reads "Tak".
    EXPECT_EQ(TekstMierzony(0), "Nie");
    EXPECT_EQ(TekstMierzony(1), "Tak");
    EXPECT_EQ(TekstMierzony(7), "Tak");

    // Types 0 to 4 have texts and 5 or null give empty; the text for 3 ends in a space and is
    // compared exactly, space included.
    const std::pair<QVariant, const char *> typy[] = {
        {0, "wypadek przy pracy"}, {1, "zrównany z wypadkiem przy pracy"},
        {2, "nie jest wypadkiem przy pracy"}, {3, "nie jest zrównany z wypadkiem "},
        {4, "nie jest wypadkiem przy wykonywaniu umowy agencyjnej lub umowy przy pracy"},
        {5, ""}, {QVariant(), ""}};
    for (const auto &[v, t] : typy)
        EXPECT_EQ(TekstTypuWypadku(v), QString::fromUtf8(t)) << v.toString().toStdString();

    // The values are bit flags, and a combination is expected to give the text of its highest set
    // bit: 6 (2|4) gives "Twarz/oczy ", 17 (1|16) gives "Ręce ", 255 gives "Całe ciało ". Every
    // text ends in one space, and 0 gives empty.
    const std::pair<int, const char *> czesci[] = {
        {0, ""}, {1, "Głowa "}, {2, "Uszy "}, {4, "Twarz/oczy "}, {8, "Układ oddech. "}, {16, "Ręce "},
        {32, "Tułów "}, {64, "Nogi "}, {128, "Całe ciało "}, {6, "Twarz/oczy "}, {255, "Całe ciało "},
        {17, "Ręce "}};
    for (const auto &[v, t] : czesci)
        EXPECT_EQ(TekstCzesciCiala(v), QString::fromUtf8(t)) << v;

    // A zero count drops its label and each count shown is followed by six spaces; the arguments
    // are men, women, pregnant women and juveniles, so (2,0,1,3) has no "kobiety" part and all
    // zeros give an empty string.
    EXPECT_EQ(LiniaZatrudnienia(0, 0, 0, 0), QString());
    EXPECT_EQ(LiniaZatrudnienia(2, 0, 1, 3),
              QStringLiteral("mężczyźni : 2      kobiety w ciąży : 1      młodociani : 3      "));
    EXPECT_EQ(LiniaZatrudnienia(1, 4, 0, 0), QStringLiteral("mężczyźni : 1      kobiety : 4      "));
}

// Each test gets the station data written into the fixture's database, a new TrpStanFrm and
// parameters for station kStanowisko over one year; tests change p before calling Wykonaj.
class WydrukStanowiska : public WydrukiTest {
protected:
    void SetUp() override
    {
        WydrukiTest::SetUp();
        wstawDaneStanowiska(*tdb);
        formularz = std::make_unique<TrpStanFrm>();
        p.idStan = kStanowisko;
        p.idFirmy = kFirma;
        // The path's segments are separated by \r, each segment including the last ending with
        // one.
        p.sciezka = QStringLiteral("Firma Próbna\rWydział Obróbki\rTokarz\r");
        p.od = QDate(2023, 5, 10);
        p.do_ = QDate(2024, 5, 10);
    }
    void TearDown() override
    {
        formularz.reset();
        WydrukiTest::TearDown();
    }
    // All texts in one string, so a search can match a fragment inside a longer text or across
    // neighbouring texts.
    QString tekst() const { return wszystkie().join('|'); }

    std::unique_ptr<TrpStanFrm> formularz;
    TrpStanFrm::Parametry p;
};

TEST_F(WydrukStanowiska, WszystkieSekcjeZWartosciami)
{
    // Page numbering on and a footer text set, so that every page can be checked below for " / N"
    // and the footer.
    brym::opcjeModulu().NumStr = true;
    p.stopka = QStringLiteral("Stopka stanowiska");
    // Mode 2 is the run whose pages the fixture reads; the PDF test below uses it as the preview
    // and mode 1 as the print.
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    const QStringList t = wszystkie();
    SCOPED_TRACE(t.join('|').toStdString());
    EXPECT_EQ(dokument.Skrot, "WydrStan");
    EXPECT_EQ(dokument.Tytul, "Raport - Informacje o stanowisku");
    // In order: title, general data, staffing, assessment, accidents, safety, choice.
    const QStringList kolejno = {
        QStringLiteral(" Dane o stanowisku dotyczą okresu od:  2023-05-10  do:  2024-05-10"),
        "Stanowisko:", "01.01", "Tokarz", QStringLiteral("Dane ogólne :"), "Opis",
        QStringLiteral("Toczenie wałków"), "Lokalizacja", "Hala 1", "Zatrudnienie : ",
        // Juveniles of both sexes (4 and 5) count.
        QStringLiteral("mężczyźni : 1      kobiety : 1      młodociani : 2      "), "OCENA RYZYKA",
        "Sesja:  Sesja w okresie   2024-02-01", QStringLiteral("Hałas"), QStringLiteral("duża/pr. wzbron."),
        "2024-02-01", "Tak", QStringLiteral("Pył"), QStringLiteral("nieokreślona/"), "Nie", "WYPADKI ",
        "Data wypadku : ", "2024-05-10", "W/1/24", "Hala 1, tokarka", "Poszkodowani :", "P/1", "Jan Nowak",
        "zrównany z wypadkiem przy pracy", QStringLiteral("Ręka, Noga"), "5",
        QStringLiteral("Śliska podłoga, Pośpiech"), "BHP", QStringLiteral("Środki BHP:"),
        QStringLiteral("[A] Odzież"), "        [A1] Obuwie robocze",
        QStringLiteral("Data ważności:  od 2024-01-01  do: 2025-01-01"),
        QStringLiteral("Jednostka miary: para   Ilość: 1   Rozmiar: 42   Koszt: 120.50   Okres: 12"),
        // A whole cost keeps its decimals like the others.
        QStringLiteral("Jednostka miary: para   Ilość: 1   Rozmiar: 43   Koszt: 378.00   Okres: 12"),
        QStringLiteral("        [A2] Rękawice"), QStringLiteral("Środki ochrony indywidualnej : "),
        "Okulary ochronne", "OO-1", QStringLiteral("Środki ochrony zbiorowej : "), "Wentylacja miejscowa",
        QStringLiteral("Dobór"), QStringLiteral("na stanowisku :"), QStringLiteral("Ręce "),
        "OO-1   Okulary ochronne", "w sesji :", "Sesja:  2024-02-01   Sesja w okresie", "Twarz/oczy ",
        "C/1   Gogle typ G"};
    // An ordered subsequence search: od moves just past each text found, so each expected text
    // must come after the previous one, and a missing one leaves od in place so the later checks
    // still run.
    qsizetype od = 0;
    for (const QString &k : kolejno) {
        const qsizetype at = t.indexOf(k, od);
        EXPECT_GE(at, 0) << "missing or out of order: " << k.toStdString();
        if (at >= 0)
            od = at + 1;
    }
    // Sessions only of the period, the accident before the period left out.
    EXPECT_FALSE(t.contains("Sesja:  Sesja przed okresem   2023-03-01"));
    EXPECT_FALSE(t.contains("W/9/21"));
    // Every page ends with its footer.
    for (int n = 0; n < strony.size(); ++n) {
        // N is the page count, so every page must show the total, not only the last one.
        EXPECT_TRUE(strony[n].contains(QStringLiteral(" / %1").arg(strony.size())));
        EXPECT_TRUE(strony[n].contains("Stopka stanowiska"));
    }
}

TEST_F(WydrukStanowiska, TylkoAdministracja)
{
    // Five switches off in one chained assignment; admin stays as the fixture left it, so only the
    // administrative data should print.
    p.ryzyko = p.wypadki = p.bhp = p.dobor = p.okres = false;
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    const QStringList t = wszystkie();
    SCOPED_TRACE(t.join('|').toStdString());
    for (const char *jest : {"Tokarz", "Toczenie wałków", "Hala 1", "Zatrudnienie : "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(jest))) << jest;
    for (const char *brak : {"OCENA RYZYKA", "WYPADKI ", "BHP", "Dobór", "Okulary ochronne"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(brak))) << brak;

    // Administration off too: title only; an empty description leaves its band out.
    p.admin = false;
    // Accidents turned back on so the page holds more than the title while admin is off.
    p.wypadki = true;
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    EXPECT_FALSE(wszystkie().contains(QStringLiteral("Dane ogólne :")));
    EXPECT_FALSE(wszystkie().contains("Zatrudnienie : "));
    EXPECT_TRUE(wszystkie().contains("WYPADKI "));
}

TEST_F(WydrukStanowiska, BezSesjiWOkresieOstatniaPrzedNim)
{
    // No session falls between 2023-04-01 and 2023-06-01, so the last one before the period
    // (2023-03-01) is expected, not the older 2022 one or the later 2024 one.
    p.od = QDate(2023, 4, 1);
    p.do_ = QDate(2023, 6, 1);
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    const QStringList t = wszystkie();
    SCOPED_TRACE(t.join('|').toStdString());
    EXPECT_TRUE(t.contains("Sesja:  Sesja przed okresem   2023-03-01"));
    EXPECT_TRUE(t.contains(QStringLiteral("średnia/mała")));
    EXPECT_FALSE(t.contains("Sesja:  Sesja dawna   2022-03-01"));
    EXPECT_FALSE(t.contains("Sesja:  Sesja w okresie   2024-02-01"));
    // Staffing counts only assignments overlapping the period: the juvenile and the man.
    EXPECT_TRUE(t.contains(QStringLiteral("mężczyźni : 1      młodociani : 1      ")));

    // Before the first session there is nothing to show.
    p.od = QDate(2021, 1, 1);
    // A period before every session in the data.
    p.do_ = QDate(2021, 2, 1);
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    EXPECT_FALSE(wszystkie().contains("OCENA RYZYKA"));
}

TEST_F(WydrukStanowiska, BezNieokresowosciPomijaSrodkiBezDat)
{
    // With okres off, the undated item A2 is expected to vanish while the dated A1 stays.
    p.okres = false;
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    const QStringList t = wszystkie();
    SCOPED_TRACE(t.join('|').toStdString());
    EXPECT_TRUE(t.contains("        [A1] Obuwie robocze"));
    EXPECT_FALSE(t.contains(QStringLiteral("        [A2] Rękawice")));
    // Searched in the joined text, since "Rozmiar: L" would sit inside a longer line.
    EXPECT_FALSE(t.join('|').contains("Rozmiar: L"));
}

TEST_F(WydrukStanowiska, WydrukDoPdfMaTeksyPodgladu)
{
    ASSERT_TRUE(formularz->Wykonaj(2, p));
    // The preview pages are copied before the print run, so the comparison below uses what the
    // preview showed.
    const Strony podglad = strony;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("stanowisko.pdf");
    // From here print output goes to the PDF file in the temporary folder.
    PrinterBackend::setDefaultFactory([pdf] { return PrinterBackend::pdfFile(pdf); });
    ASSERT_TRUE(formularz->Wykonaj(1, p));
    ASSERT_TRUE(QFile::exists(pdf));
    // qpdf checks the file's structure before its text is read.
    EXPECT_TRUE(toolOutput("qpdf", {"--check", pdf}).contains("No syntax or stream encoding errors"));
    for (int s = 0; s < podglad.size(); ++s) {
        const QString n = QString::number(s + 1);
        // One page at a time (-f n -l n), so each preview page's words are looked for on the same
        // PDF page; the check is per word, so differing runs of spaces between words don't matter.
        const QString tekstPdf = toolOutput("pdftotext", {"-raw", "-f", n, "-l", n, pdf, "-"});
        for (const QString &t : podglad[s])
            for (const QString &slowo : t.split(' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(tekstPdf.contains(slowo)) << "page " << s + 1 << ": " << slowo.toStdString();
    }
}

TEST_F(WydrukStanowiska, OknoOdmawiaWezlaKtoryNieJestStanowiskiem)
{
    // The main tree is built from the database so the window's structure tree has nodes to choose
    // from.
    QTreeWidget drzewo;
    StrukturaDrzewa::setGlowneDrzewo(&drzewo);
    StrukturaDrzewa::BudujDrzewoStruktury(&drzewo, GlownaBazaDanych());
    TfrmWydrStan okno;
    okno.FormShow();
    // The start date defaults to one year before the session's reference date.
    EXPECT_EQ(SKLADNIK(&okno, TfrmWydrStan, dOd)->date(), brym::Sesja::dataOdniesienia().addYears(-1));
    ASSERT_TRUE(okno.wybranyWezel());
    // The node selected at first is not a station: the window refuses, shows one message and makes
    // no preview.
    EXPECT_FALSE(okno.Wlacz(2));
    EXPECT_EQ(komunikaty.texts(), QStringList{"Nie wybrano stanowiska"});
    EXPECT_EQ(podglady, 0);

    // Unticking BHP unticks the undated equipment; ticking it ticks it again.
    SKLADNIK(&okno, TfrmWydrStan, cbBHP)->setChecked(false);
    // CosClick is called by hand after each setChecked, so the test does not rely on a signal
    // connection.
    okno.CosClick(SKLADNIK(&okno, TfrmWydrStan, cbBHP));
    EXPECT_FALSE(SKLADNIK(&okno, TfrmWydrStan, cbOkres)->isChecked());
    SKLADNIK(&okno, TfrmWydrStan, cbBHP)->setChecked(true);
    okno.CosClick(SKLADNIK(&okno, TfrmWydrStan, cbBHP));
    EXPECT_TRUE(SKLADNIK(&okno, TfrmWydrStan, cbOkres)->isChecked());

    // The station node previews.
    QTreeWidgetItem *stanowisko = nullptr;
    // The node whose Id is kStanowisko; if several matched, the last one found is kept.
    for (QTreeWidgetItemIterator it(SKLADNIK(&okno, TfrmWydrStan, tvStrukt)); *it; ++it)
        if (StrukturaDrzewa::strukt(*it)->Id == kStanowisko)
            stanowisko = *it;
    ASSERT_TRUE(stanowisko);
    SKLADNIK(&okno, TfrmWydrStan, tvStrukt)->setCurrentItem(stanowisko);
    SKLADNIK(&okno, TfrmWydrStan, dOd)->setDate(QDate(2023, 5, 10));
    SKLADNIK(&okno, TfrmWydrStan, dDo)->setDate(QDate(2024, 5, 10));
    // With the station chosen and the period set, exactly one preview is made.
    EXPECT_TRUE(okno.Wlacz(2));
    EXPECT_EQ(podglady, 1);
    // The department name from the station's path in the tree must reach the printout.
    EXPECT_TRUE(wszystkie().contains(QStringLiteral("Wydział Obróbki")) || tekst().contains(QStringLiteral("Wydział Obróbki")));
    // The tree and session are global, so they are cleared before the next test.
    StrukturaDrzewa::setGlowneDrzewo(nullptr);
    StrukturaDrzewa::reset();
    brym::Sesja::reset();
}

TEST_F(WydrukStanowiska, MenuOtwieraOknoStanowiskaAPozostaleTylkoInformuja)
{
    // uruchom is replaced to record each dialog instead of running it, returning 0; the previous
    // function is put back at the end.
    QList<QDialog *> uruchomione;
    const auto poprzednie = TfrmWydruk::uruchom;
    TfrmWydruk::uruchom = [&uruchomione](QDialog *okno) {
        uruchomione << okno;
        return 0;
    };
    zarejestrujMenuWydrukow();
    // The opener registered just above creates frmWydruk and runs it once.
    Openers::open(opener::kWydruki, nullptr);
    ASSERT_TRUE(frmWydruk);
    EXPECT_EQ(uruchomione, QList<QDialog *>{frmWydruk});
    EXPECT_EQ(frmWydruk->windowTitle(), "Wydruki");
    // Clicked twice: the recorded list shows the same frmWydrStan twice, so the window is made
    // once and reused.
    frmWydruk->bStanowClick();
    frmWydruk->bStanowClick();
    ASSERT_TRUE(frmWydrStan);
    EXPECT_EQ(uruchomione, (QList<QDialog *>{frmWydruk, frmWydrStan, frmWydrStan}));
    // The other three buttons only show the "not yet available" message, once each.
    frmWydruk->bPracowClick();
    frmWydruk->bWykazPracowClick();
    frmWydruk->bAnalizaClick();
    EXPECT_EQ(komunikaty.texts(), QStringList(3, QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu.")));
    // The replaced function and the opener are restored, then the two global windows are deleted,
    // so later tests start without them.
    TfrmWydruk::uruchom = poprzednie;
    Openers::unregisterOpener(opener::kWydruki);
    delete frmWydrStan;
    delete frmWydruk;
}

} // namespace
