// The printouts of the demo enterprise read page by page: the structure and station
// headings of the cost analysis never end a page and a page that goes on with a station's
// lines names the station; the processing report has its column headings on every page.
// The top margin moves in small steps, so that the page breaks fall everywhere in between.

#include "core/login/Sesja.h"
#include "core/startup/DemoSetup.h"
#include "printouts/costs/TfrmAnalizaKoszt.h"
#include "printouts/processing/TfrmAbi.h"
#include "ui_TfrmAbi.h"
#include "ui_TfrmAnalizaKoszt.h"

#include "PrintoutFixture.h"
#include "support/SkladnikFormy.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

using namespace brym;
using brym::test::PageText;

namespace {

// One printed line: the texts at one height (fonts of other sizes sit a little lower),
// left to right.
struct Linia {
    int x = 0, y = 0;
    QStringList teksty;
    QString pierwszy() const { return teksty.value(0).trimmed(); }
};
using Strona = QList<Linia>;

Strona linie(std::vector<PageText> teksty)
{
    constexpr int kTolerancja = 15; // 1.5 mm; lines lie 3 mm apart or more
    std::stable_sort(teksty.begin(), teksty.end(), [](const PageText &a, const PageText &b) { return a.y < b.y; });
    Strona out;
    std::vector<PageText> naLinii;
    const auto zamknij = [&] {
        if (naLinii.empty())
            return;
        std::stable_sort(naLinii.begin(), naLinii.end(), [](const PageText &a, const PageText &b) { return a.x < b.x; });
        Linia l{naLinii.front().x, naLinii.front().y, {}};
        for (const PageText &t : naLinii)
            l.teksty << t.text;
        out << l;
        naLinii.clear();
    };
    for (const PageText &t : teksty) {
        if (!naLinii.empty() && t.y - naLinii.front().y > kTolerancja)
            zamknij();
        naLinii.push_back(t);
    }
    zamknij();
    return out;
}

QString opis(const Strona &s)
{
    QStringList out;
    for (const Linia &l : s)
        out << QStringLiteral("%1,%2 %3").arg(l.x).arg(l.y).arg(l.teksty.join(QStringLiteral(" | ")));
    return out.join('\n');
}

class StronyDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        brym::test::ensureApplication();
        brym::test::TestDatabase::lockFolder();
        dir_ = std::make_unique<QTemporaryDir>();
        error_ = createDemo(dir_->path(), QStringLiteral(BRYM_SOURCE_DIR "/db"));
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(error_.isEmpty()) << error_.toStdString();
        ProgramState::reset();
        StrukturaDrzewa::reset();
        Sesja::reset();
        brym::opcjeModulu() = OpcjeModulu();
        ASSERT_EQ(otworzPolaczenie(dir_->filePath(QStringLiteral("demo.fdb"))), QString());
        StrukturaDrzewa::setGlowneDrzewo(&glowne);
        StrukturaDrzewa::BudujDrzewoStruktury(&glowne, GlownaBazaDanych());
    }
    void TearDown() override
    {
        zamknijPolaczenie();
        StrukturaDrzewa::reset();
        Sesja::reset();
        ProgramState::reset();
    }

    // The pages as the printout run makes them (the common parts read, the footer with the
    // page number), the top margin 12 mm + przesuniecie.
    static QList<Strona> strony(TRpRaportModulu &r, double przesuniecie)
    {
        r.Page()->SetNativeValue(TRpPage::TopMarginIndex, qRound((12 + przesuniecie) * 10));
        r.Czesci.przygotuj(GlownaBazaDanych());
        r.Czesci.ustawNumeracje(true, QStringLiteral("Stopka"));
        QList<Strona> out;
        delete r.RpPrinter;
        r.RpPrinter = nullptr;
        EXPECT_TRUE(r.Prepare()) << r.LastError().toStdString();
        if (!r.RpPrinter)
            return out;
        for (int n = 1; n <= r.RpPrinter->PageCount(); ++n)
            out << linie(brym::test::pageTexts(*r.RpPrinter->GetPage(n)));
        delete r.RpPrinter;
        r.RpPrinter = nullptr;
        return out;
    }
    static QSet<QString> nazwy(const QString &sql)
    {
        QSet<QString> out;
        for (const QVariantList &w : brym::test::TestDatabase::rows(GlownaBazaDanych(), sql))
            out << w.value(0).toString().trimmed();
        return out;
    }

    QTreeWidget glowne;
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline QString error_;
};

// A run of the analysis read as a list of body lines per page, each line told apart:
// a structure heading, a station, or a line of amounts (a station's or the totals').
class OdczytAnalizy {
public:
    enum Rodzaj { Naglowek, Stanowisko, Kwoty };

    explicit OdczytAnalizy(QSet<QString> naglowki) : m_naglowki(std::move(naglowki)) {}

    Rodzaj rodzaj(const Linia &l) const
    {
        static const QRegularExpression stanowisko(QStringLiteral("^\\d{2}(\\.\\d{2})* \\S"));
        if (stanowisko.match(l.pierwszy()).hasMatch())
            return Stanowisko;
        return m_naglowki.contains(l.pierwszy()) ? Naglowek : Kwoty;
    }
    // The lines between the page header and the footer, without the title on page 1.
    QList<Strona> tresc(const QList<Strona> &strony) const
    {
        QList<Strona> out;
        for (const Strona &s : strony) {
            Strona t;
            for (const Linia &l : s) {
                if (l.pierwszy() == QStringLiteral("Stopka"))
                    break;
                if (l.pierwszy().startsWith(QStringLiteral("Wydrukowano")))
                    continue;
                if (out.isEmpty() && t.isEmpty() && rodzaj(l) == Kwoty)
                    continue; // the title and the element's path
                t << l;
            }
            out << t;
        }
        return out;
    }

private:
    QSet<QString> m_naglowki;
};

TEST_F(StronyDemo, CostAnalysisKeepsHeadingsWithTheirLinesAndNamesTheStationOnEveryPageItGoesOnTo)
{
    TfrmAnalizaKoszt okno;
    okno.FormShow();
    const OdczytAnalizy odczyt(nazwy("SELECT SkrotNazwa FROM OStrukt WHERE TypStrukt = 0 AND NrPoz > 0"));
    // The accident with the 4 500 000.00 losses: the period ending on its day too.
    const QDate wypadek = brym::test::TestDatabase::scalar(GlownaBazaDanych(), "SELECT Data FROM SKWWypadki WHERE Id = 2")
                              .toDateTime()
                              .date();
    ASSERT_TRUE(wypadek.isValid());
    int powtorzone = 0, przeniesione = 0;
    for (const QDate &koniec : {brym::Sesja::dataOdniesienia(), wypadek}) {
        SKLADNIK(&okno, TfrmAnalizaKoszt, dtDo)->setDate(koniec);
        SKLADNIK(&okno, TfrmAnalizaKoszt, dtOd)->setDate(koniec.addYears(-1));
        QStringList wzor;
        // One preparation, run again for every margin (as the counting and the print run do).
        TransakcjaOdczytu transakcja;
        ASSERT_TRUE(okno.analiza().przygotuj(okno.wybor()));
        const auto zakonczenie = qScopeGuard([&okno] { okno.analiza().zakoncz(); });
        for (double przesuniecie = 0; przesuniecie < 48; przesuniecie += 3) {
            const QList<Strona> strony = odczyt.tresc(this->strony(okno.analiza().raport(), przesuniecie));
            ASSERT_GE(strony.size(), 2);
            // The lines in order, a station's name printed again at a page's top left out.
            QStringList wszystkie;
            QString stanowisko;
            int lewa = -1; // where the headings begin
            for (int p = 0; p < strony.size(); ++p) {
                const Strona &s = strony[p];
                SCOPED_TRACE(QStringLiteral("do %1, margines +%2, strona %3:\n%4")
                                 .arg(koniec.toString(Qt::ISODate))
                                 .arg(przesuniecie)
                                 .arg(p + 1)
                                 .arg(opis(s))
                                 .toStdString());
                ASSERT_FALSE(s.isEmpty());
                EXPECT_NE(odczyt.rodzaj(s.last()), OdczytAnalizy::Naglowek) << "a structure heading ends the page";
                EXPECT_NE(odczyt.rodzaj(s.last()), OdczytAnalizy::Stanowisko) << "a station ends the page";
                // A station's amounts (indented, unlike the report's totals) at the top of a
                // page that goes on with the station.
                const Linia &pierwsza = s.first();
                if (!stanowisko.isEmpty() && odczyt.rodzaj(pierwsza) == OdczytAnalizy::Kwoty) {
                    EXPECT_EQ(pierwsza.x, lewa) << "the page goes on with " << stanowisko.toStdString()
                                                << " without naming it";
                }
                for (int i = 0; i < s.size(); ++i) {
                    const Linia &l = s[i];
                    if (lewa < 0 && odczyt.rodzaj(l) != OdczytAnalizy::Kwoty)
                        lewa = l.x;
                    switch (odczyt.rodzaj(l)) {
                    case OdczytAnalizy::Naglowek:
                        stanowisko.clear();
                        if (i == 0 && p > 0)
                            ++przeniesione;
                        break;
                    case OdczytAnalizy::Stanowisko:
                        if (i == 0 && l.pierwszy() == stanowisko) {
                            ++powtorzone;
                            continue;
                        }
                        stanowisko = l.pierwszy();
                        break;
                    case OdczytAnalizy::Kwoty:
                        if (l.x == lewa)
                            stanowisko.clear(); // the totals
                        break;
                    }
                    wszystkie << l.teksty.join('|');
                }
            }
            // The same lines whatever the margin: nothing lost, nothing doubled.
            if (wzor.isEmpty())
                wzor = wszystkie;
            const auto rozne = std::mismatch(wszystkie.cbegin(), wszystkie.cend(), wzor.cbegin(), wzor.cend());
            EXPECT_TRUE(rozne.first == wszystkie.cend() && rozne.second == wzor.cend())
                << "margines +" << przesuniecie << ": "
                << (rozne.first == wszystkie.cend() ? QStringLiteral("<koniec>") : *rozne.first).toStdString()
                << " w miejscu "
                << (rozne.second == wzor.cend() ? QStringLiteral("<koniec>") : *rozne.second).toStdString();
        }
    }
    // Some margins put a heading where it would have ended a page, and some break a
    // station's lines: both were seen.
    EXPECT_GT(przeniesione, 0);
    EXPECT_GT(powtorzone, 0);
    okno.FormClose();
}

TEST_F(StronyDemo, ProcessingReportHasItsColumnHeadingsAtTheTopOfEveryPage)
{
    TfrmAbi okno;
    SKLADNIK(&okno, TfrmAbi, rgWybor)->setItemIndex(0);
    okno.rgWyborClick();
    TfrmRpDaneABI &r = okno.raport();
    r.lTytul->SetCaption(okno.tytul());
    r.UstawZrodlo(okno.osoby());
    const QList<Strona> strony = this->strony(r, 0);
    r.UstawZrodlo(nullptr);
    ASSERT_GE(strony.size(), 5);
    const QStringList nad = {QStringLiteral("Pierwsze wprowadzenie danych"), QStringLiteral("Ostatnia aktualizacja danych")};
    const QStringList naglowki = {"NEP", "PESEL", "NIP", QStringLiteral("Nazwisko, imię"), "Data", "Identyfikator",
                                  "Data", "Identyfikator"};
    int wiersze = 0;
    for (int p = 0; p < strony.size(); ++p) {
        const Strona &s = strony[p];
        SCOPED_TRACE(QStringLiteral("strona %1:\n%2").arg(p + 1).arg(opis(s)).toStdString());
        int h = -1;
        for (int i = 0; i < s.size() && h < 0; ++i)
            if (s[i].teksty == naglowki)
                h = i;
        // Under the print date (and the title on page 1), before any person.
        ASSERT_EQ(h, p == 0 ? 3 : 2);
        EXPECT_EQ(s[h - 1].teksty, nad);
        EXPECT_TRUE(s[0].pierwszy().startsWith(QStringLiteral("Wydrukowano")));
        for (int i = h + 1; i < s.size() && !s[i].teksty.contains(QStringLiteral("Stopka")); ++i) {
            EXPECT_NE(s[i].teksty, naglowki);
            ++wiersze;
        }
    }
    // Every person once.
    EXPECT_EQ(wiersze, okno.model()->rowCount());
}

} // namespace
