#include "core/GlownaBazaDanych.h"
#include "locks_fixture.h"
#include "platform/SqlRun.h"
#include "support/QtApplication.h"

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

TEST_F(ConnectionTest, TemporaryIdTablesAreUniqueFilledAndDroppedOnEveryPath)
{
    const QString first = UtworzTabeleTymczasowa("12");
    EXPECT_TRUE(first.startsWith("Temp"));
    EXPECT_EQ(rows("SELECT IdPom FROM " + first), QList<QVariantList>({{12}}));
    const QString second = UtworzTabeleTymczasowa("3,3,5");
    EXPECT_NE(first, second);
    auto tableExists = [&](const QString &name) {
        return scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {name.toUpper()}).toInt() == 1;
    };
    EXPECT_FALSE(tableExists(first)); // the previous one is dropped first
    EXPECT_EQ(rows("SELECT IdPom FROM " + second + " ORDER BY IdPom"), QList<QVariantList>({{3}, {3}, {5}}));
    UsunTabeleTymczasowa();
    UsunTabeleTymczasowa(); // twice is harmless
    EXPECT_FALSE(tableExists(second));

    // A bad entry fails the call and leaves no table behind.
    QString leftover;
    try {
        TabelaTymczasowa bad("1,x,3");
        ADD_FAILURE();
    } catch (const SqlFailure &f) {
        EXPECT_TRUE(f.text().contains("'x'"));
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TEMP'").toInt(), 0);
}

TEST_F(ConnectionTest, TemporaryTableWorksInsideAWindowsTransaction)
{
    QSqlDatabase karty = GlownaBazaDanych();
    ASSERT_TRUE(karty.transaction());
    QStringList ids;
    for (int i = 1; i <= 402; ++i)
        ids << QString::number(i);
    EXPECT_EQ(LiczPrzecinki(ids.join(',')), 401);
    {
        TabelaTymczasowa t(ids.join(','));
        EXPECT_EQ(sqlScalar(karty, "SELECT COUNT(*) FROM " + t.nazwa()).toInt(), 402);
        ASSERT_TRUE(karty.rollback());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING WITH 'TEMP'").toInt(), 0);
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

} // namespace
