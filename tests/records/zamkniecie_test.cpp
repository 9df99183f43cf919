// The end of the program: the windows and everything that keeps a copy of the shared
// connection let it go before the connections are removed.

#include "OsobyFixture.h"

#include "core/settings/Openers.h"
#include "core/settings/ResidentWindows.h"
#include "core/startup/Startup.h"
#include "core/settings/LayoutPersistence.h"
#include "platform/IniFile.h"
#include "records/persons/OtwarcieDanychOsobowych.h"
#include "records/transfer/OtwarcieImportu.h"
#include "records/dictionaries/OtwarcieSlownikow.h"
#include "records/attachments/OtwarcieZalacznikow.h"
#include "records/persons/TfrmDanOs.h"

#include "support/FolderTestu.h"
#include <QTemporaryDir>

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

// The windows made on first use, as their openers make them: each keeps its copy of the
// connection and its layout. Switching the database (the archive and back) leaves no copy on
// the connection removed, and the end of the program saves every one's layout.
TEST(ZamkniecieProgramu, WindowsOpenedOnDemandLetTheConnectionGoAndSaveTheirLayoutAtTheEnd)
{
    ensureRecordsApplication();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("BRYM_HOME", home.path().toUtf8());
    ustawPominUklad(false);
    TestDatabase t;
    ASSERT_TRUE(t.isValid());
    dodajElement(t, 1, 0, 0, 0, QStringLiteral("A"));
    dodajElement(t, 10, 1, 1, 1, QStringLiteral("S1"));
    ASSERT_EQ(otworzPolaczenie(t.path()), QString());

    // Each window, shown, is given a size of its own by the user.
    QMap<QString, QSize> rozmiary;
    auto uruchom = [&](QDialog *okno) {
        const QSize rozmiar(900 + 10 * int(rozmiary.size()), 700 + 10 * int(rozmiary.size()));
        okno->resize(rozmiar);
        rozmiary.insert(okno->objectName(), okno->size());
        return int(QDialog::Rejected);
    };
    zarejestrujSlowniki(uruchom);
    zarejestrujZalaczniki(uruchom);
    zarejestrujOknaImportu(uruchom);
    const QString bledy = home.filePath(QStringLiteral("bledy.txt"));
    {
        QFile f(bledy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Błąd w wierszu nr :1\r\n");
    }
    Openers::open(opener::kZawody, nullptr, {});
    Openers::open(opener::kSlownikiOchron, nullptr, {});
    Openers::open(opener::kZalaczniki, nullptr, {10, 1});
    Openers::open(opener::kImport, nullptr, {});
    Openers::open(opener::kEksportZatrudnionych, nullptr, {});
    Openers::open(opener::kListaBledow, nullptr, {bledy});
    for (const QString &o : {opener::kZawody, opener::kSlownikiOchron, opener::kZalaczniki, opener::kImport,
                             opener::kEksportZatrudnionych, opener::kListaBledow})
        Openers::unregisterOpener(o);
    EXPECT_EQ(rozmiary.keys(), QStringList({"frmAdminOchr", "frmAdminZawody", "frmBlad", "frmWczytZatr",
                                            "frmZalaczniki", "frmZapZatr"}));

    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    // Over to another database and back, as the archive does.
    EXPECT_EQ(otworzPolaczenie(t.path()), QString());
    EXPECT_EQ(otworzPolaczenie(t.path()), QString());
    Startup::zakoncz();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.filter(QStringLiteral("still in use")).isEmpty()) << g_warnings.join('\n').toStdString();

    const IniFile uklad(home.filePath(QStringLiteral("zavevuziz.ini")));
    for (auto it = rozmiary.cbegin(); it != rozmiary.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(uklad.intValue(it.key(), it.key() + QStringLiteral(".Width"), -1), it.value().width());
        EXPECT_EQ(uklad.intValue(it.key(), it.key() + QStringLiteral(".Height"), -1), it.value().height());
    }
    brym::test::przywrocFolderProgramu();
}

} // namespace
