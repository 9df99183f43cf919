// The end of the program: the windows and everything that keeps a copy of the shared
// connection let it go before the connections are removed.

#include "OsobyFixture.h"

#include "core/Openers.h"
#include "core/ResidentWindows.h"
#include "core/Startup.h"
#include "records/OtwarcieDanychOsobowych.h"
#include "records/TfrmDanOs.h"

using namespace brym;
using namespace brym::test;

namespace {

QStringList g_warnings;

void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}

TEST(ZamkniecieProgramu, ConnectionsAreRemovedWithNoQueryLeftOnThem)
{
    ensureRecordsApplication();
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("A"));
    dodajElement(t, 10, 1, 1, 1, QStringLiteral("S1"));
    dodajOsobe(t, 1, 1, QStringLiteral("Nowak"));
    przypisz(t, 1, 10, QDate(2020, 1, 1));
    ASSERT_EQ(otworzPolaczenie(t.path()), QString());

    // The personal-data window, resident as in the program, opened as the main window
    // opens it: its environment filled, its list read.
    ResidentWindows::zarejestruj(QStringLiteral("TfrmDanOs"), [] { return frmDanOs = new TfrmDanOs; });
    ASSERT_NE(ResidentWindows::utworz(QStringLiteral("TfrmDanOs")), nullptr);
    bool otwarte = false;
    zarejestrujOknaDanychOsobowych([&](QDialog *) {
        otwarte = true;
        return int(QDialog::Rejected);
    });
    Openers::open(opener::kDaneOsobowe, nullptr, {false});
    Openers::unregisterOpener(opener::kDaneOsobowe);
    ASSERT_TRUE(otwarte);
    ASSERT_TRUE(srodowiskoOsob().db.isOpen());

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    Startup::zakoncz();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("still in use")).isEmpty()) << g_warnings.join('\n').toStdString();
    EXPECT_FALSE(polaczenieOtwarte());
    EXPECT_FALSE(srodowiskoOsob().db.isValid()) << "the environment let its copy go";
}

} // namespace
