#include "core/settings/LayoutPersistence.h"
#include "platform/IniFile.h"
#include "support/QtApplication.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brym;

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
        qunsetenv("BRYM_HOME");
        ustawPominUklad(false);
    }
    void writeLayout(const QByteArray &text)
    {
        QFile f(plikUkladu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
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
        writeLayout(QStringLiteral("[frmTest]\nfrmTest.Top=%1\nfrmTest.Left=%2\nfrmTest.Width=%3\nfrmTest.Height=%4\n")
                        .arg(p.zapisane.top())
                        .arg(p.zapisane.left())
                        .arg(p.zapisane.width())
                        .arg(p.zapisane.height())
                        .toUtf8());
        auto w = std::make_unique<QWidget>();
        w->setObjectName("frmTest");
        OdtworzRozmiary(w.get());
        EXPECT_EQ(QRect(w->pos(), w->size()), p.oczekiwane);
        EXPECT_TRUE(a.contains(w->frameGeometry()));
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
