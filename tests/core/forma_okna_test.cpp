#include "core/settings/FormaOkna.h"
#include "core/settings/LayoutPersistence.h"
#include "platform/IniFile.h"
#include "support/FolderTestu.h"
#include "support/QtApplication.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

using namespace brym;

static void PrintTo(const QRect &r, std::ostream *os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

struct FormaTestowa {
    QWidget *panel = nullptr;
};

class OknoTestowe;
OknoTestowe *oknoTestowe = nullptr;

// A window shaped as the module's windows are: its form held by the shared member, the
// program-wide pointer set by the first window of the class.
class OknoTestowe : public QWidget {
public:
    explicit OknoTestowe(bool pamietaUklad) : ui(this, &oknoTestowe)
    {
        setObjectName("frmTestowe");
        ui->panel = new QWidget(this);
        ui->panel->setObjectName("pnlTestowy");
        ui->panel->setGeometry(5, 6, 100, 200);
        setGeometry(50, 60, 400, 300);
        if (!oknoTestowe)
            oknoTestowe = this;
        if (pamietaUklad)
            ui.pamietajUklad(ui->panel);
    }
    QWidget *panel() const { return ui->panel; }

private:
    FormaOkna<OknoTestowe, FormaTestowa> ui;
};

// A dialog over the main window, as most of the module's windows are; it keeps its layout.
class DialogTestowy : public QDialog {
public:
    explicit DialogTestowy(QWidget *rodzic) : QDialog(rodzic), ui(this)
    {
        setObjectName("frmDialogTestowy");
        ui->panel = new QWidget(this);
        resize(300, 200);
        ui.pamietajUklad();
    }

private:
    FormaOkna<DialogTestowy, FormaTestowa> ui;
};

class FormaOknaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        qputenv("BRYM_HOME", home.path().toUtf8());
        ustawPominUklad(false);
        oknoTestowe = nullptr;
    }
    void TearDown() override { brym::test::przywrocFolderProgramu(); }
    QTemporaryDir home;
};

TEST_F(FormaOknaTest, LayoutIsRestoredWhenAskedAndSavedWithItsComponentWhenTheWindowGoes)
{
    {
        OknoTestowe bezUkladu(false);
        bezUkladu.move(90, 95);
    }
    EXPECT_FALSE(QFile::exists(plikUkladu())) << "a window that keeps no layout saves none";
    {
        OknoTestowe okno(true);
        EXPECT_EQ(okno.geometry(), QRect(50, 60, 400, 300)); // nothing stored yet
        okno.move(70, 80);
        okno.panel()->setGeometry(9, 10, 150, 210);
    }
    const IniFile ini(plikUkladu());
    EXPECT_EQ(ini.value("frmTestowe", "frmTestowe.Left"), "70");
    EXPECT_EQ(ini.value("frmTestowe", "pnlTestowy.Width"), "150");
    OknoTestowe ponownie(true);
    EXPECT_EQ(ponownie.pos(), QPoint(70, 80));
    EXPECT_EQ(ponownie.panel()->geometry(), QRect(9, 10, 150, 210));
}

// The window system adds a frame around a shown window (the offscreen platform too): the
// place saved and the place restored are both the frame's, and a dialog is centred over its
// parent only the first time, so that it never moves by itself.
TEST_F(FormaOknaTest, AWindowShowsAgainWhereItWasClosedInTheSessionAndInTheNext)
{
    QWidget glowne;
    glowne.setGeometry(100, 100, 800, 600);
    glowne.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&glowne));
    auto pokaz = [](QWidget &okno) {
        okno.show();
        return QTest::qWaitForWindowExposed(&okno);
    };
    QRect ramka, wnetrze;
    {
        DialogTestowy dialog(&glowne);
        ASSERT_TRUE(pokaz(dialog));
        ASSERT_NE(dialog.frameGeometry().topLeft(), dialog.geometry().topLeft()) << "a frame to shift by";
        for (const QPoint przesuniecie : {QPoint(0, 0), QPoint(40, 30)}) {
            SCOPED_TRACE(przesuniecie.isNull() ? "where it was first shown" : "where the user moved it");
            dialog.windowHandle()->setFramePosition(dialog.frameGeometry().topLeft() + przesuniecie);
            QCoreApplication::processEvents();
            ramka = dialog.frameGeometry();
            wnetrze = dialog.geometry();
            dialog.hide();
            ASSERT_TRUE(pokaz(dialog));
            EXPECT_EQ(dialog.frameGeometry(), ramka);
            EXPECT_EQ(dialog.geometry(), wnetrze);
        }
    }
    DialogTestowy ponownie(&glowne);
    ASSERT_TRUE(pokaz(ponownie));
    EXPECT_EQ(ponownie.frameGeometry(), ramka);
    EXPECT_EQ(ponownie.geometry(), wnetrze);
}

// A window made at start-up and never shown in a session keeps the place it had, and one
// that never had a place gets none (it would otherwise open at 0,0 the next time).
TEST_F(FormaOknaTest, AWindowNeverShownKeepsItsPlaceOrGetsNone)
{
    QWidget glowne;
    { DialogTestowy nigdyPokazany(&glowne); }
    {
        const IniFile ini(plikUkladu());
        EXPECT_EQ(ini.value("frmDialogTestowy", "frmDialogTestowy.Width"), "300");
        EXPECT_TRUE(ini.value("frmDialogTestowy", "frmDialogTestowy.Left").isEmpty());
        EXPECT_TRUE(ini.value("frmDialogTestowy", "frmDialogTestowy.Top").isEmpty());
    }
    {
        DialogTestowy dialog(&glowne);
        dialog.move(170, 180);
    }
    { DialogTestowy nigdyPokazany(&glowne); }
    DialogTestowy ponownie(&glowne);
    EXPECT_EQ(ponownie.pos(), QPoint(170, 180));
}

TEST_F(FormaOknaTest, GlobalPointerIsClearedOnlyByTheWindowItPointsAt)
{
    auto pierwsze = std::make_unique<OknoTestowe>(false);
    ASSERT_EQ(oknoTestowe, pierwsze.get());
    std::make_unique<OknoTestowe>(false).reset();
    EXPECT_EQ(oknoTestowe, pierwsze.get()) << "a second window of the class left the pointer alone";
    pierwsze.reset();
    EXPECT_EQ(oknoTestowe, nullptr);
}

} // namespace
