// What the dictionary and attachment windows share with the program's other windows: their
// openers, layouts kept in the layout file and minimum sizes.

#include "SlownikiFixture.h"

#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "records/dictionaries/OtwarcieSlownikow.h"
#include "records/attachments/OtwarcieZalacznikow.h"
#include "records/dictionaries/TfrmAdminOchr.h"
#include "records/dictionaries/TfrmAdminZawody.h"
#include "records/attachments/TfrmZalSzcz.h"
#include "records/attachments/TfrmZalaczniki.h"
#include "ui_TfrmAdminOchr.h"
#include "ui_TfrmAdminZawody.h"
#include "ui_TfrmZalaczniki.h"
#include "support/SkladnikFormy.h"

#include <QFile>
#include <QListWidget>
#include <QTableWidget>

using namespace brym;
using namespace brym::test;

namespace {

// The layout file is deleted first. The first window of each class gets a geometry and is
// destroyed, which keeps the geometry in the layout file. A second window of the same class must
// open with that geometry. Shrinking it to 100 by 100 stops at its minimum size. The saved width
// is at least 700 and never below the minimum.
TEST(OknaSlownikow, LayoutSurvivesRecreationAndSizeKeepsItsMinimum)
{
    ensureRecordsApplication();
    QFile::remove(plikUkladu());
    const struct {
        const char *klasa;
        std::function<QDialog *()> utworz;
        QSize minimum;
    } okna[] = {
        {"TfrmAdminZawody", [] { return new TfrmAdminZawody; }, QSize(430, 400)},
        {"TfrmAdminOchr", [] { return new TfrmAdminOchr; }, QSize(660, 580)},
        {"TfrmZalaczniki", [] { return new TfrmZalaczniki; }, QSize(700, 300)},
        {"TfrmZalSzcz", [] { return new TfrmZalSzcz; }, QSize(720, 500)},
    };
    for (const auto &o : okna) {
        SCOPED_TRACE(o.klasa);
        const QRect zapisana(12, 14, qMax(700, o.minimum.width()), 603);
        {
            std::unique_ptr<QDialog> w(o.utworz());
            w->setGeometry(zapisana);
        }
        std::unique_ptr<QDialog> w(o.utworz());
        EXPECT_EQ(w->geometry(), zapisana);
        w->resize(100, 100);
        EXPECT_EQ(w->size(), o.minimum);
    }
}

// The openers run each window for the program's state; showing a window reads its list.
TEST(OknaSlownikow, OpenersShowTheWindowsWithFreshLists)
{
    ensureRecordsApplication();
    TestDatabase t;
    PolaczenieProgramu program{t};
    MessageRecorder wiadomosci;
    brym::opcjeModulu() = OpcjeModulu();
    ASSERT_TRUE(t.insertRows(QStringLiteral("DNewZawody2010"), {"Id", "IdRodzStrukt", "NrPoz", "Kod", "Nazwa"},
                             {{413101, 4131, 4, "413101", "Magazynier"}}));
    ASSERT_TRUE(t.insertRows(QStringLiteral("DGrupy"), {"Id", "NazwaGrupy"}, {{1, "Hałas"}}));
    ASSERT_TRUE(t.insertRows(QStringLiteral("OZALACZNIK"), {"Id", "IDTYP", "TYP", "NRZAL", "TYTUL"},
                             {{1, 10, 0, 1, "Instrukcja"}, {2, 11, 0, 1, "Inna"}}));
    QStringList pokazane;
    // Stands in for exec. show makes the window read its list, the first shown entry is recorded,
    // and the result is Accepted.
    const auto uruchom = [&](QDialog *d) {
        d->show();   // what exec does first
        if (d == frmAdminZawody)
            pokazane << SKLADNIK(frmAdminZawody, TfrmAdminZawody, lbDostZawody)->item(0)->text();
        else if (d == frmAdminOchr)
            pokazane << SKLADNIK(frmAdminOchr, TfrmAdminOchr, cbGrupy)->currentText();
        else if (d == frmZalaczniki)
            pokazane << SKLADNIK(frmZalaczniki, TfrmZalaczniki, DBGrid1)->item(0, 1)->text();
        d->hide();
        return int(QDialog::Accepted);
    };
    zarejestrujSlowniki(uruchom);
    zarejestrujZalaczniki(uruchom);
    Openers::open(opener::kZawody, nullptr);
    Openers::open(opener::kSlownikiOchron, nullptr);
    // Owner 10 of type 0, so only "Instrukcja" is shown, and the grid has one row.
    Openers::open(opener::kZalaczniki, nullptr, {10, 0});
    EXPECT_EQ(pokazane, (QStringList{"Magazynier 413101", "Hałas", "Instrukcja"}));
    EXPECT_EQ(SKLADNIK(frmZalaczniki, TfrmZalaczniki, DBGrid1)->rowCount(), 1);
    EXPECT_TRUE(wiadomosci.texts().isEmpty()) << wiadomosci.last().toStdString();
    // The openers and the window pointers they filled are removed, so that later tests start
    // without them.
    for (const QString &nazwa : {opener::kZawody, opener::kSlownikiOchron, opener::kZalaczniki})
        Openers::unregisterOpener(nazwa);
    delete frmAdminZawody;
    delete frmAdminOchr;
    delete frmZalaczniki;
}

} // namespace
