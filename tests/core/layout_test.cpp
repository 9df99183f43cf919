#include "core/settings/LayoutPersistence.h"
#include "core/settings/MiejsceNaEkranie.h"
#include "platform/IniFile.h"
#include "support/FolderTestu.h"
#include "support/QtApplication.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brym;

static void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

// A window as the program's windows are: named, with a named component.
struct Okno {
    std::unique_ptr<QWidget> w;
    QWidget *panel;
    Okno()
        : w(std::make_unique<QWidget>())
    {
        w->setObjectName("frmTest");
        panel = new QWidget(w.get());
        panel->setObjectName("pnlLewy");
        panel->setGeometry(5, 6, 100, 200);
        w->setGeometry(50, 60, 400, 300);
        OdtworzRozmiary(w.get());
    }
    ~Okno() { ZapiszRozmiary(w.get(), panel); }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        qputenv("BRYM_HOME", home.path().toUtf8());
        ustawPominUklad(false);
    }
    void TearDown() override
    {
        brym::test::przywrocFolderProgramu();
        ustawPominUklad(false);
    }
    void writeLayout(const QByteArray &text)
    {
        QFile f(plikUkladu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The window frmTest, not yet restored, its place and size saved as zapisane.
    std::unique_ptr<QWidget> oknoZapisaneW(const QRect &zapisane)
    {
        writeLayout(QStringLiteral("[frmTest]\nfrmTest.Top=%1\nfrmTest.Left=%2\nfrmTest.Width=%3\nfrmTest.Height=%4\n")
                        .arg(zapisane.top())
                        .arg(zapisane.left())
                        .arg(zapisane.width())
                        .arg(zapisane.height())
                        .toUtf8());
        auto w = std::make_unique<QWidget>();
        w->setObjectName("frmTest");
        return w;
    }
    QTemporaryDir home;
};

TEST_F(LayoutTest, PositionAndSizeSurviveDestroyAndRecreate)
{
    EXPECT_EQ(plikUkladu(), home.filePath("zavevuziz.ini"));
    {
        Okno o;
        EXPECT_EQ(o.w->geometry(), QRect(50, 60, 400, 300)); // nothing stored yet
        o.w->move(70, 80);
        o.w->resize(420, 310);
        o.panel->setGeometry(9, 10, 150, 210);
    }
    const IniFile ini(plikUkladu());
    EXPECT_EQ(ini.keys("frmTest"),
              QStringList({"frmTest.ClassName", "frmTest.Top", "frmTest.Left", "frmTest.Width",
                           "frmTest.Height", "pnlLewy.ClassName", "pnlLewy.Top", "pnlLewy.Left",
                           "pnlLewy.Width", "pnlLewy.Height"}));
    EXPECT_EQ(ini.value("frmTest", "frmTest.ClassName"), "QWidget");
    Okno again;
    EXPECT_EQ(again.w->pos(), QPoint(70, 80));
    EXPECT_EQ(again.w->size(), QSize(420, 310));
    EXPECT_EQ(again.panel->geometry(), QRect(9, 10, 150, 210));
}

TEST_F(LayoutTest, MinusNineThousandAndUnknownNamesAreIgnored)
{
    writeLayout("[frmTest]\nfrmTest.Top=-9999\nfrmTest.Left=20\nzniknal.Width=5\nbezkropki=7\n"
                "pnlLewy.Width=120\nfrmTest.Width=410\n[inneOkno]\npnlLewy.Height=1\n");
    Okno o;
    EXPECT_EQ(o.w->geometry(), QRect(20, 60, 410, 300)); // keys out of order apply too
    EXPECT_EQ(o.panel->geometry(), QRect(5, 6, 120, 200));
}

// A stored place wholly or partly off the screen (the test platform's one screen) is moved
// onto it as little as it takes, and a size larger than the screen shrinks to it; a window
// wholly on the screen keeps its stored place and size.
TEST_F(LayoutTest, WindowOffTheScreenIsBroughtBack)
{
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(a.width(), 420);
    ASSERT_GE(a.height(), 320);
    const int prawa = a.left() + a.width(), dol = a.top() + a.height();
    struct Przypadek {
        const char *co;
        QRect zapisane; // left, top, width, height as the layout file holds them
        QRect oczekiwane;
    } przypadki[] = {
        {"wholly off", {30000, -5000, 400, 300}, {prawa - 400, a.top(), 400, 300}},
        {"half below", {a.left() + 50, dol - 150, 400, 300}, {a.left() + 50, dol - 300, 400, 300}},
        {"far below, as at 2559", {a.left() + 50, 2559, 400, 300}, {a.left() + 50, dol - 300, 400, 300}},
        {"partly right", {prawa - 100, a.top() + 10, 400, 300}, {prawa - 400, a.top() + 10, 400, 300}},
        {"partly above and left", {a.left() - 50, a.top() - 1, 400, 300}, {a.left(), a.top(), 400, 300}},
        {"larger than the screen", {a.left() + 10, a.top() + 10, a.width() + 500, a.height() + 1},
         {a.left(), a.top(), a.width(), a.height()}},
        {"fills the screen exactly", a, a},
        {"on the screen", {a.left() + 20, a.top() + 20, 400, 300}, {a.left() + 20, a.top() + 20, 400, 300}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        auto w = oknoZapisaneW(p.zapisane);
        OdtworzRozmiary(w.get());
        EXPECT_EQ(QRect(w->pos(), w->size()), p.oczekiwane);
        EXPECT_TRUE(a.contains(w->frameGeometry()));
    }
}

// The place of a window's frame on screens side by side: a primary screen with a panel
// below (available 1920 x 1050) and a second, lower one to its right or to its left.
TEST(MiejsceNaEkranie, AFrameOffTheScreensGoesOntoTheNearestScreenAsLittleAsItTakes)
{
    const QRect glowny(0, 0, 1920, 1050), prawy(1920, 0, 1280, 1000), lewy(-1280, 0, 1280, 1000);
    const QList<QRect> zPrawym{glowny, prawy}, zLewym{glowny, lewy};
    struct Przypadek {
        const char *co;
        QList<QRect> ekrany;
        QRect ramka, oczekiwana;
    } przypadki[] = {
        {"on the primary screen", zPrawym, {100, 100, 400, 300}, {100, 100, 400, 300}},
        {"spanning both screens", zPrawym, {1800, 100, 400, 300}, {1800, 100, 400, 300}},
        {"partly off the second screen's right edge", zPrawym, {3000, 100, 400, 300}, {2800, 100, 400, 300}},
        {"partly below the second screen", zPrawym, {2000, 900, 400, 300}, {2000, 700, 400, 300}},
        {"partly off the second screen, on its left", zLewym, {-1400, 100, 400, 300}, {-1280, 100, 400, 300}},
        {"wholly off, nearest to the second screen", zPrawym, {5000, 200, 400, 300}, {2800, 200, 400, 300}},
        {"in the corner below the second screen", zPrawym, {1950, 1010, 300, 30}, {1950, 970, 300, 30}},
        {"wholly above the primary screen", zPrawym, {100, -2000, 400, 300}, {100, 0, 400, 300}},
        {"mostly on the second screen, larger than it", zPrawym, {1900, 0, 1500, 1100}, prawy},
        {"partly off the only screen", {glowny}, {1700, 900, 400, 300}, {1520, 750, 400, 300}},
        {"no screen", {}, {5000, 5000, 400, 300}, {5000, 5000, 400, 300}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        EXPECT_EQ(ramkaNaEkranach(p.ramka, p.ekrany), p.oczekiwana);
    }
}

// A frame centred on a screen's available area, shrunk to it when larger; the window inside
// the frame placed keeps the frame's margins.
TEST(MiejsceNaEkranie, ACentredFrameFitsTheArea)
{
    const QRect obszar(1920, 30, 1280, 970);
    struct Przypadek {
        const char *co;
        QSize ramka;
        QRect oczekiwana;
    } przypadki[] = {
        {"smaller than the area", {400, 300}, {2360, 365, 400, 300}},
        {"as tall as the area", {400, 970}, {2360, 30, 400, 970}},
        {"taller than the area", {400, 2000}, {2360, 30, 400, 970}},
        {"larger than the area", {3000, 2000}, obszar},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        EXPECT_EQ(ramkaNaSrodku(p.ramka, obszar), p.oczekiwana);
    }
    EXPECT_EQ(rozmiarWRamce(obszar, QMargins(4, 25, 4, 4)), QSize(1272, 941));
    EXPECT_EQ(rozmiarWRamce(QRect(0, 0, 5, 5), QMargins(4, 25, 4, 4)), QSize(1, 1));
}

// The frame the window system adds is known only once the window is shown (the offscreen
// platform adds one of 2 px): a window restored or centred before that goes where its frame
// fits on the screen as soon as the frame is known, and its size fits with the frame.
TEST_F(LayoutTest, AWindowPlacedBeforeItsFrameIsKnownFitsWithTheFrameOnceShown)
{
    const QRect a = QGuiApplication::primaryScreen()->availableGeometry();
    const int prawa = a.left() + a.width(), dol = a.top() + a.height();
    enum Jak { Odtworzone, Wysrodkowane };
    struct Przypadek {
        const char *co;
        Jak jak;
        QRect zapisane; // the window's place before it is shown
    } przypadki[] = {
        {"restored from below the screen", Odtworzone, {a.left() + 50, 2559, 400, 300}},
        {"restored at the screen's bottom right corner", Odtworzone, {prawa - 400, dol - 300, 400, 300}},
        {"restored filling the screen", Odtworzone, a},
        {"centred, as tall as the screen", Wysrodkowane, {0, 0, 400, a.height()}},
        {"centred, larger than the screen", Wysrodkowane, {0, 0, a.width() + 300, a.height() + 200}},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        auto w = oknoZapisaneW(p.zapisane);
        if (p.jak == Odtworzone) {
            OdtworzRozmiary(w.get());
        } else {
            w->resize(p.zapisane.size());
            wysrodkujNaEkranie(w.get());
        }
        ASSERT_EQ(w->frameGeometry(), w->geometry()) << "no frame before the window is shown";
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return a.contains(w->frameGeometry()); }))
            << "frame " << ::testing::PrintToString(w->frameGeometry());
        EXPECT_NE(w->frameGeometry(), w->geometry()) << "the frame is known";
        if (p.jak == Wysrodkowane) {
            EXPECT_LE((w->frameGeometry().center() - a.center()).manhattanLength(), 1);
            // Centred again at a later showing, as the print menu is: as it was.
            const QRect ramka = w->frameGeometry();
            wysrodkujNaEkranie(w.get());
            EXPECT_TRUE(QTest::qWaitFor([&] { return w->frameGeometry() == ramka; }))
                << "frame " << ::testing::PrintToString(w->frameGeometry());
        }
    }
}

// On two screens side by side (ctest runs these with the offscreen platform's two screens of
// tests/core/dwa_ekrany.json, the first one the primary): a window restored partly off the second screen stays on it,
// one spanning both stays where it was, and each shows wholly on its screen once framed.
class DwaEkrany : public LayoutTest {};

TEST_F(DwaEkrany, AWindowRestoredPartlyOffTheSecondScreenStaysOnIt)
{
    const QList<QScreen *> ekrany = QGuiApplication::screens();
    if (ekrany.size() < 2)
        GTEST_SKIP() << "two screens: QT_QPA_PLATFORM=offscreen:configfile=tests/core/dwa_ekrany.json";
    const QRect drugi = ekrany[1]->availableGeometry();
    const int prawa = drugi.left() + drugi.width(), dol = drugi.top() + drugi.height();
    struct Przypadek {
        const char *co;
        QRect zapisane, oczekiwane; // the frame's place and the window's size
        const QScreen *ekran;
    } przypadki[] = {
        {"partly off the right edge", {prawa - 100, drugi.top() + 50, 400, 300},
         {prawa - 400, drugi.top() + 50, 400, 300}, ekrany[1]},
        {"partly below", {prawa - 500, dol - 100, 400, 300}, {prawa - 500, dol - 300, 400, 300}, ekrany[1]},
        {"wholly off, to the right", {prawa + 3000, drugi.top() + 20, 400, 300},
         {prawa - 400, drugi.top() + 20, 400, 300}, ekrany[1]},
        {"spanning both", {drugi.left() - 200, drugi.top() + 20, 400, 300},
         {drugi.left() - 200, drugi.top() + 20, 400, 300}, nullptr},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.co);
        auto w = oknoZapisaneW(p.zapisane);
        OdtworzRozmiary(w.get());
        EXPECT_EQ(QRect(w->pos(), w->size()), p.oczekiwane);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        const QRect obszar = p.ekran ? p.ekran->availableGeometry() : ekrany[0]->availableGeometry().united(drugi);
        EXPECT_TRUE(QTest::qWaitFor([&] { return obszar.contains(w->frameGeometry()) && w->frameGeometry() != w->geometry(); }))
            << "frame " << ::testing::PrintToString(w->frameGeometry());
    }
}

TEST_F(LayoutTest, ComponentInASplitterKeepsItsWidth)
{
    auto make = [] {
        auto w = std::make_unique<QWidget>();
        w->setObjectName("frmStanowiska");
        auto *splitter = new QSplitter(w.get());
        splitter->setGeometry(0, 0, 600, 400);
        auto *tree = new QTreeView(splitter);
        tree->setObjectName("tvStruktPrzeds");
        splitter->addWidget(tree);
        splitter->addWidget(new QWidget(splitter));
        splitter->setSizes({300, 300});
        return w;
    };
    int saved = 0;
    {
        auto w = make();
        w->show();
        w->findChild<QSplitter *>()->setSizes({180, 420});
        saved = w->findChild<QTreeView *>("tvStruktPrzeds")->width();
        EXPECT_NEAR(saved, 180, 2);
        ZapiszRozmiary(w.get(), w->findChild<QTreeView *>("tvStruktPrzeds"));
    }
    auto w = make();
    w->show();
    OdtworzRozmiary(w.get());
    EXPECT_EQ(w->findChild<QTreeView *>("tvStruktPrzeds")->width(), saved);
}

TEST_F(LayoutTest, SkipFlagSuppressesBothSaveAndRestore)
{
    ustawPominUklad(true);
    {
        Okno o;
        o.w->move(1, 2);
    }
    EXPECT_FALSE(QFile::exists(plikUkladu()));
    ustawPominUklad(false);
    { Okno o; o.w->move(91, 92); }
    ustawPominUklad(true);
    Okno o;
    EXPECT_EQ(o.w->pos(), QPoint(50, 60));
}

} // namespace
