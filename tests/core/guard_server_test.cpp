// Failures inside the main window's buttons: the button shows the error and the program
// goes on, and no lock or session is left behind.
//  - On a Firebird server that stops under the window: every button that reaches the
//    database shows an error; when the server is back the same buttons work again.
//  - On the embedded fixture: a window that fails inside a button leaves no function lock
//    or edit session; a row held by another connection shows the busy-server message.

#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/login/PolitykaHasel.h"
#include "core/settings/ProgramState.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/login/TfrmLogowanie.h"
#include "core/structure/TfrmStanowiska.h"
#include "locks_fixture.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "support/FirebirdServer.h"
#include "support/QtApplication.h"
#include "ui_TfrmStanowiska.h"

#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

using namespace brym;
using brym::test::FirebirdServer;
using brym::test::TestDatabase;

namespace {

// A button of the main window that reaches the database, and the window it opens.
struct Przycisk {
    const char *nazwa;
    QString okno;
};

const Przycisk kPrzyciski[] = {
    {"bStrukt", opener::kStrukturaEdytor}, {"bZal", opener::kZalaczniki},
    {"bDaneOs", opener::kDaneOsobowe},     {"bImport", opener::kImport},
    {"bZawody", opener::kZawody},          {"bZatrudnienie", opener::kZatrudnienie},
    {"bDodOper", opener::kAdministracja},  {"bWydruki", opener::kWydruki},
};

const QString kBladOkna = QStringLiteral("Błąd odczytu okna");

// The enterprise of the tests: one element with one station of two employees, and the user.
bool wypelnij(const std::function<bool(const QString &, const QVariantList &)> &exec)
{
    const QDateTime dawno(QDate(2020, 1, 1), QTime(0, 0));
    return exec("INSERT INTO APRAWADOSTEPU (Id, NAZWAUZYTK, IMIE, NAZWISKO, HASLO, ZmianaHasla, "
                "AZAKL, AOSOB, AZAWODY, AWydruk, AOsobWysw) VALUES (7, 'jan', 'Jan', 'Nowak', ?, ?, 2, 2, 2, 2, 2)",
                {ZakodujHaslo("Tajne123"), QDateTime::currentDateTime()})
        && exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                "VALUES (1, 0, 0, 0, 'A', 'Zakład', ?)", {dawno})
        && exec("INSERT INTO OStrukt (Id, IDRodzStrukt, NrPoz, TypStrukt, Kod, SkrotNazwa, DataUtw) "
                "VALUES (10, 1, 1, 1, 'S1', 'Tokarnia', ?)", {dawno})
        && exec("INSERT INTO OStanow (Id) VALUES (10)", {})
        && exec("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, PESEL) VALUES (1, 'Łącka', 'Ewa', '1')", {})
        && exec("INSERT INTO OPracow (IdPrac, IdStan, DataZatr) VALUES (1, 10, ?)", {dawno})
        && exec("INSERT INTO OStanZatr (IdPrac, DataZatr) VALUES (1, ?)", {dawno});
}

// The main window of the logged-in user with the station selected; the windows behind the
// buttons are stand-ins that read the database as a window does when it opens (or fail).
class Okno {
public:
    Okno()
    {
        brym::opcjeModulu() = OpcjeModulu();
        StrukturaDrzewa::reset();
        Sesja::reset();
        logowanie.eNazwa()->setText("jan");
        logowanie.eHaslo()->setText("Tajne123");
        frmLogowanie = &logowanie;
        zalogowany = logowanie.Zaloguj();
        okno = std::make_unique<TfrmStanowiska>();
        okno->FormShow();
        for (QTreeWidgetItemIterator it(okno->tvStruktPrzeds()); *it; ++it)
            if (StrukturaDrzewa::strukt(*it)->Id == 10)
                okno->tvStruktPrzeds()->setCurrentItem(*it);
        for (const Przycisk &p : kPrzyciski)
            Openers::registerOpener(p.okno, [this, nazwa = p.okno](QWidget *, const QVariantList &) {
                if (!blad.isEmpty())
                    throw SqlFailure(QSqlError(QString(), blad, QSqlError::StatementError), QString());
                sqlScalar(GlownaBazaDanych(), QStringLiteral("SELECT COUNT(*) FROM OStrukt"));
                otwarte << nazwa;
                return QVariant(false);
            });
    }
    ~Okno()
    {
        for (const Przycisk &p : kPrzyciski)
            Openers::unregisterOpener(p.okno);
        okno.reset();
        frmLogowanie = nullptr;
        StrukturaDrzewa::reset();
        brym::Sesja::reset();
    }
    QPushButton *przycisk(const char *nazwa) const { return okno->findChild<QPushButton *>(QLatin1String(nazwa)); }

    TfrmLogowanie logowanie;
    bool zalogowany = false;
    std::unique_ptr<TfrmStanowiska> okno;
    QStringList otwarte; // the windows that opened, in order
    QString blad;        // when set, the windows fail with this text
};

TEST(GuardServer, ButtonsShowTheErrorWhileTheServerIsDownAndWorkWhenItIsBack)
{
    brym::test::ensureApplication();
    ASSERT_TRUE(QFile::exists(QStringLiteral("/usr/sbin/firebird"))) << "the scripts install the Firebird server";
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    ASSERT_TRUE(wypelnij([&](const QString &sql, const QVariantList &v) { return tdb.exec(sql, v); }));
    tdb.closeAll(); // from here on only the server opens the file

    FirebirdServer server;
    ASSERT_TRUE(server.start()) << server.output.toStdString();
    ProgramState::reset();
    ProgramState::setComputerName(QStringLiteral("PC-A"));
    ASSERT_EQ(otworzPolaczenie(server.connectionString(tdb.path())), QString());
    MessageRecorder messages;
    {
        Okno o;
        ASSERT_TRUE(o.zalogowany) << messages.last().toStdString();
        ASSERT_NE(o.okno->wybraneStanowisko(), nullptr);

        server.stop();
        for (int runda = 0; runda < 2; ++runda) // the lost connection, then the refused one
            for (const Przycisk &p : kPrzyciski) {
                SCOPED_TRACE(std::string(p.nazwa) + " round " + std::to_string(runda));
                messages.clear();
                ASSERT_NE(o.przycisk(p.nazwa), nullptr);
                o.przycisk(p.nazwa)->click();
                ASSERT_EQ(messages.messages().size(), 1) << messages.texts().join("|").toStdString();
                EXPECT_EQ(messages.messages()[0].kind, MessageKind::Error);
                EXPECT_FALSE(messages.last().trimmed().isEmpty());
                EXPECT_TRUE(o.otwarte.isEmpty());
            }
        // The window is still there and usable: the tree and the selection stayed.
        EXPECT_EQ(o.okno->tvStruktPrzeds()->topLevelItemCount(), 1);
        ASSERT_NE(o.okno->wybraneStanowisko(), nullptr);
        EXPECT_EQ(o.okno->wybraneStanowisko()->Id, 10);

        ASSERT_TRUE(server.start()) << server.output.toStdString();
        messages.clear();
        QStringList oczekiwane;
        for (const Przycisk &p : kPrzyciski) {
            SCOPED_TRACE(p.nazwa);
            o.przycisk(p.nazwa)->click();
            EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join("|").toStdString();
            oczekiwane << p.okno;
            EXPECT_EQ(o.otwarte, oczekiwane);
        }
    }
    // Every lock and session of the buttons was given back.
    QSqlDatabase fx = QSqlDatabase::addDatabase(QString::fromLatin1(fb::kDriverName), "Fixture");
    fx.setDatabaseName(server.connectionString(tdb.path()));
    fx.setUserName(TestDatabase::kUser);
    fx.setPassword(TestDatabase::kPassword);
    ASSERT_TRUE(fx.open()) << fx.lastError().text().toStdString();
    EXPECT_EQ(TestDatabase::scalar(fx, "SELECT COUNT(*) FROM AdminBlock").toInt(), 0);
    EXPECT_EQ(TestDatabase::scalar(fx, "SELECT COUNT(*) FROM OStanow WHERE CompName IS NOT NULL AND CzasZak IS NULL").toInt(), 0);
    fx.close();
    fx = QSqlDatabase();
    QSqlDatabase::removeDatabase("Fixture");
    zamknijPolaczenie();
    ProgramState::reset();
}

class GuardLocksTest : public brym::test::ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        brym::test::ensureApplication();
        ProgramDatabaseTest::SetUp();
        ProgramState::setComputerName(QStringLiteral("PC-A"));
        ASSERT_TRUE(wypelnij([&](const QString &sql, const QVariantList &v) { return exec(sql, v); }));
    }
};

TEST_F(GuardLocksTest, AWindowFailingInsideAButtonLeavesNoLockOrSession)
{
    Okno o;
    ASSERT_TRUE(o.zalogowany);
    o.blad = kBladOkna;
    for (const Przycisk &p : kPrzyciski) {
        SCOPED_TRACE(p.nazwa);
        messages.clear();
        o.przycisk(p.nazwa)->click();
        EXPECT_EQ(messages.texts(), QStringList{kBladOkna});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM AdminBlock").toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStanow WHERE CompName IS NOT NULL AND CzasZak IS NULL").toInt(), 0);
    }
    // The window goes on: the same buttons work once their windows do.
    o.blad.clear();
    messages.clear();
    o.przycisk("bZatrudnienie")->click();
    o.przycisk("bStrukt")->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(o.otwarte, QStringList({opener::kZatrudnienie, opener::kStrukturaEdytor}));
}

TEST_F(GuardLocksTest, AStationHeldByAnotherTransactionShowsTheBusyServerMessage)
{
    Okno o;
    ASSERT_TRUE(o.zalogowany);
    ASSERT_TRUE(fx.transaction());
    ASSERT_TRUE(exec("UPDATE OStanow SET CompName = 'PC-B' WHERE Id = 10"));
    messages.clear();
    o.przycisk("bZal")->click();
    ASSERT_TRUE(fx.rollback());
    EXPECT_EQ(messages.texts(), QStringList{"Server bazy danych zajęty! Spróbuj powtórzyć operację"});
    EXPECT_TRUE(o.otwarte.isEmpty());
    messages.clear();
    o.przycisk("bZal")->click();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(o.otwarte, QStringList{opener::kZalaczniki});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM OStanow WHERE CompName IS NOT NULL AND CzasZak IS NULL").toInt(), 0);
}

} // namespace
