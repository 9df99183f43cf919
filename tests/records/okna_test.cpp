// What the person windows share with the program's other windows: layouts kept in the
// layout file, minimum sizes, the coloured buttons with their results, and the red
// status line of the personal-data window.

#include "OsobyFixture.h"

#include "core/settings/LayoutPersistence.h"
#include "core/widgets/TBitBtnWithColor.h"
#include "records/persons/PanelStatusu.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/persons/TfrmDanOs.h"
#include "records/persons/TfrmDanOsOgr.h"
#include "records/employment/TfrmPrzypPrac.h"
#include "support/Need.h"

#include <QFile>
#include <QImage>

using namespace brym;
using namespace brym::test;

namespace {

// One person window under test: its class name, used only in traces, a factory, and the minimum
// size it must keep. A zero minimum means any size may be set.
struct Okno {
    const char *klasa;
    std::function<QDialog *()> utworz;
    QSize minimum;
};

const Okno kOkna[] = {
    {"TfrmDanOs", [] { return new TfrmDanOs; }, QSize(760, 558)},
    {"TfrmDanOsOgr", [] { return new TfrmDanOsOgr; }, QSize(760, 500)},
    {"TfrmPrzypPrac", [] { return new TfrmPrzypPrac; }, QSize(0, 0)},
};

// Removing the layout file first means only the geometry saved here can be restored.
TEST(OknaOsob, LayoutSurvivesRecreationAndSizeKeepsItsMinimum)
{
    ensureRecordsApplication();
    QFile::remove(plikUkladu());
    for (const Okno &o : kOkna) {
        SCOPED_TRACE(o.klasa);
        const QRect zapisana(12, 14, 781, 563);
        {
            std::unique_ptr<QDialog> w(o.utworz());
            w->setGeometry(zapisana);
        }
        std::unique_ptr<QDialog> w(o.utworz());
        EXPECT_EQ(w->geometry(), zapisana);
        w->resize(100, 100);
        // Example: TfrmDanOs has 760x558 expanded to 100x100, which stays 760x558. TfrmPrzypPrac
        // has 0x0 expanded, which gives 100x100.
        EXPECT_EQ(w->size(), o.minimum.expandedTo(QSize(100, 100)));
    }
}

TEST(OknaOsob, ButtonsAreColouredOnesAndEndTheWindowWithTheirResults)
{
    ensureRecordsApplication();
    // The global person environment is reset so earlier tests cannot change how these buttons
    // behave.
    srodowiskoOsob() = SrodowiskoOsob{};
    const struct { const char *przycisk; int wynik; } przypadki[] = {
        {"bOK", QDialog::Accepted}, {"bAnuluj", QDialog::Rejected}, {"bZamknij", QDialog::Rejected},
    };
    for (const auto &p : przypadki) {
        TfrmDanOs okno;
        // The result starts at -1, which no button sets, so each check proves that the button
        // itself set the result.
        okno.setResult(-1);
        auto *b = okno.findChild<TBitBtnWithColor *>(QString::fromLatin1(p.przycisk));
        ASSERT_NE(b, nullptr) << p.przycisk;
        b->click();
        EXPECT_EQ(okno.result(), p.wynik) << p.przycisk;
    }
    // These buttons are only checked to be of the coloured class; none of them is clicked.
    for (const char *nazwa : {"bDodaj", "bModyf", "bUsun", "bUsun_jk", "bZatrudnienie", "bPrzyp", "bChorZaw", "bPokaz"})
        EXPECT_NE(TfrmDanOs().findChild<TBitBtnWithColor *>(QString::fromLatin1(nazwa)), nullptr) << nazwa;
    TfrmPrzypPrac przyp;
    przyp.setResult(-1);
    need(przyp.findChild<TBitBtnWithColor *>(QStringLiteral("bZamknij")))->click();
    EXPECT_EQ(przyp.result(), QDialog::Rejected);
}

TEST(OknaOsob, StatusLineDrawsItsTextInRedTenPixelsInOnTheButtonFace)
{
    ensureRecordsApplication();
    PanelStatusu panel;
    panel.resize(300, 22);
    const QColor tlo = panel.palette().color(QPalette::Button);
    // Counts strongly red pixels in a grab of the panel and reports the leftmost column holding
    // one. That column stays at the image width if none is found.
    auto czerwone = [&](int *pierwszaKolumna) {
        const QImage obraz = panel.grab().toImage();
        int ile = 0;
        *pierwszaKolumna = obraz.width();
        for (int y = 0; y < obraz.height(); ++y)
            for (int x = 0; x < obraz.width(); ++x) {
                const QColor c = obraz.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                    ++ile;
                    *pierwszaKolumna = std::min(*pierwszaKolumna, x);
                }
            }
        // The pixel at (2,2) lies outside the text, so it must show the button-face colour.
        EXPECT_EQ(obraz.pixelColor(2, 2), tlo);
        return ile;
    };
    int kolumna = 0;
    EXPECT_EQ(czerwone(&kolumna), 0);
    panel.setText(QStringLiteral("Opcja modyfikacji i dodawania danych tymczasowo niedostępna. Spróbuj później."));
    EXPECT_GT(czerwone(&kolumna), 20);
    // The first red column lies within three pixels of the panel's padding, which allows for the
    // glyph's side bearing.
    EXPECT_GE(kolumna, PanelStatusu::kOdstep);
    EXPECT_LE(kolumna, PanelStatusu::kOdstep + 3);
}

} // namespace
