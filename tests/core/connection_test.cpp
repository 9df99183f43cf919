#include "core/widgets/DopasowanieKontrolek.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/SciezkiPlikow.h"
#include "core/login/WersjaModulu.h"
#include "locks_fixture.h"
#include "platform/SqlRun.h"
#include "support/QtApplication.h"
#include "support/TemporaryTables.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

using namespace brym;
using brym::test::ProgramDatabaseTest;
using brym::test::TestDatabase;

namespace {

TEST(Sciezki, FolderAndNameOfAPath)
{
    struct Case {
        const char *path, *folder, *name;
    } cases[] = {
        {"C:\\a\\b.gdb", "C:\\a", "b.gdb"},
        {"b.gdb", "", "b.gdb"},
        {"/var/demo/demo.fdb", "/var/demo", "demo.fdb"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KatalogPliku(c.path), c.folder) << c.path;
        EXPECT_EQ(NazwaPliku(c.path), c.name) << c.path;
    }
    EXPECT_EQ(LiczPrzecinki(""), 0);
    EXPECT_EQ(LiczPrzecinki("1,2,,3"), 3);
}

TEST(Logo, FittedAndCentredInItsBox)
{
    brym::test::ensureApplication();
    struct Case {
        QSize picture;
        bool narrow;
        QRect after;
    } cases[] = {
        {{400, 100}, false, QRect(3, 25, 200, 50)},  // wide: height from width, centred in 100
        {{100, 400}, false, QRect(90, 0, 25, 100)},  // tall: width from height, centred in 200
        {{100, 400}, true, QRect(48, 0, 25, 100)},   // narrow box of 115
        {{200, 100}, false, QRect(3, 0, 200, 100)},  // same proportions: unchanged
    };
    for (const Case &c : cases) {
        QLabel label;
        label.setGeometry(3, 0, 200, 100);
        DopasujLogo(&label, c.picture, c.narrow);
        EXPECT_EQ(label.geometry(), c.after) << c.picture.width() << "x" << c.picture.height();
    }
}

class ConnectionTest : public ProgramDatabaseTest {};

TEST_F(ConnectionTest, TemporaryIdTablesAreFilledOnTheProgramsConnectionAndClearedOnEveryPath)
{
    const QSqlDatabase karty = GlownaBazaDanych();
    const QString first = UtworzTabeleTymczasowa("12");
    EXPECT_TRUE(first.startsWith("Temp"));
    EXPECT_EQ(TestDatabase::rows(karty, "SELECT IdPom FROM " + first), QList<QVariantList>({{12}}));
    EXPECT_EQ(rows("SELECT IdPom FROM " + first), QList<QVariantList>()) << "rows of one connection only";
    const QString second = UtworzTabeleTymczasowa("3,3,5");
    // The previous list is let go first: nothing of it is left in either table.
    EXPECT_EQ(TestDatabase::rows(karty, "SELECT IdPom FROM " + second + " ORDER BY IdPom"),
              QList<QVariantList>({{3}, {3}, {5}}));
    if (first != second) {
        EXPECT_EQ(TestDatabase::scalar(karty, "SELECT COUNT(*) FROM " + first).toInt(), 0);
    }
    UsunTabeleTymczasowa();
    UsunTabeleTymczasowa(); // twice is harmless
    EXPECT_EQ(brym::test::tablesLeft(karty), QStringList());

    // A bad entry fails the call and leaves nothing behind.
    try {
        TabelaTymczasowa bad("1,x,3");
        ADD_FAILURE();
    } catch (const SqlFailure &f) {
        EXPECT_TRUE(f.text().contains("'x'"));
    }
    EXPECT_EQ(brym::test::tablesLeft(karty), QStringList());
    EXPECT_EQ(brym::test::persistentTempTables(fx), QStringList()) << "no table made per run";
}

TEST_F(ConnectionTest, TemporaryTableWorksInsideAWindowsTransaction)
{
    QSqlDatabase karty = GlownaBazaDanych();
    QStringList ids;
    for (int i = 1; i <= 402; ++i)
        ids << QString::number(i);
    EXPECT_EQ(LiczPrzecinki(ids.join(',')), 401);

    // Filled inside the window's transaction, which then rolls back.
    ASSERT_TRUE(karty.transaction());
    {
        TabelaTymczasowa t(ids.join(','));
        EXPECT_EQ(sqlScalar(karty, "SELECT COUNT(*) FROM " + t.nazwa()).toInt(), 402);
        ASSERT_TRUE(karty.rollback());
    }
    EXPECT_EQ(brym::test::tablesLeft(karty), QStringList());

    // Filled before the window's transaction and let go inside it, which rolls back: the
    // clearing is undone, and the next list in that table is still exactly its own.
    QString name;
    {
        TabelaTymczasowa t(ids.join(','));
        name = t.nazwa();
        ASSERT_TRUE(karty.transaction());
    }
    ASSERT_TRUE(karty.rollback());
    EXPECT_EQ(sqlScalar(karty, "SELECT COUNT(*) FROM " + name).toInt(), 402);
    {
        TabelaTymczasowa t("7,8");
        ASSERT_EQ(t.nazwa(), name);
        EXPECT_EQ(TestDatabase::rows(karty, "SELECT IdPom FROM " + name + " ORDER BY 1"),
                  QList<QVariantList>({{7}, {8}}));
    }
    EXPECT_EQ(brym::test::tablesLeft(karty), QStringList());
}

TEST_F(ConnectionTest, BusyServerMessageOnlyForMinus913)
{
    EXPECT_TRUE(SprawdzZajetoscSerwera(QSqlError("", "lock conflict", QSqlError::StatementError, "-913")));
    EXPECT_FALSE(SprawdzZajetoscSerwera(QSqlError("", "syntax", QSqlError::StatementError, "-104")));
    EXPECT_EQ(messages.texts(), QStringList({"Server bazy danych zajęty! Spróbuj powtórzyć operację"}));

    // A real conflict between two connections carries -913.
    QSqlDatabase other = tdb.open("Other");
    ASSERT_TRUE(exec("INSERT INTO OStanow (Id) VALUES (1)"));
    ASSERT_TRUE(other.transaction());
    ASSERT_TRUE(TestDatabase::exec(other, "UPDATE OStanow SET Blokada = 1 WHERE Id = 1"));
    try {
        sqlRun(GlownaBazaDanych(), "UPDATE OStanow SET Blokada = 2 WHERE Id = 1");
        ADD_FAILURE();
    } catch (const SqlFailure &f) {
        EXPECT_TRUE(jestZajetoscSerwera(f.error()));
    }
    other.rollback();
}

TEST_F(ConnectionTest, RequiredModuleNumbers)
{
    EXPECT_EQ(wymaganaWersjaModulu("zavevuziz"), 1);
    EXPECT_EQ(wymaganaWersjaModulu("roviduv"), 2);
    EXPECT_EQ(wymaganaWersjaModulu("brymsynch"), 1);
    EXPECT_EQ(wymaganaWersjaModulu("nieznany"), 0);
}

// A test database read while the program's "Karty" is on another database reads its own
// file, and letting its connections go leaves the program's connection alone.
TEST(TestDatabaseBesideTheProgram, ReadsItsOwnFileWhileTheProgramIsOnAnother)
{
    TestDatabase wlasna(TestDatabase::Empty, QStringLiteral("CREATE TABLE WLASNA (X INTEGER);"));
    TestDatabase programu;
    ASSERT_TRUE(wlasna.isValid());
    ASSERT_TRUE(programu.isValid());
    ASSERT_TRUE(wlasna.db().isOpen()); // "Karty" on it first
    ASSERT_EQ(otworzPolaczenie(programu.path()), QString());

    const QString pytanie = QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'WLASNA'");
    EXPECT_EQ(wlasna.scalar(pytanie).toInt(), 1);
    EXPECT_EQ(TestDatabase::scalar(GlownaBazaDanych(), pytanie).toInt(), 0);
    EXPECT_TRUE(programu.holds(programu.db()));
    wlasna.closeAll();
    EXPECT_TRUE(polaczenieOtwarte());
    zamknijPolaczenie();
}

} // namespace
