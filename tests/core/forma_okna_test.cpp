#include "core/settings/FormaOkna.h"
#include "core/settings/LayoutPersistence.h"
#include "platform/IniFile.h"
#include "support/QtApplication.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace brym;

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

class FormaOknaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        qputenv("BRYM_HOME", home.path().toUtf8());
        ustawPominUklad(false);
        oknoTestowe = nullptr;
    }
    void TearDown() override { qunsetenv("BRYM_HOME"); }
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
