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

TEST_F(LayoutTest, WindowOffTheScreenIsBroughtBack)
{
    writeLayout("[frmTest]\nfrmTest.Top=-5000\nfrmTest.Left=30000\n");
    Okno o;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.intersects(o.w->frameGeometry())) << o.w->x() << "," << o.w->y();
    EXPECT_EQ(o.w->size(), QSize(400, 300).boundedTo(screen.size()));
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
