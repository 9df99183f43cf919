// A database made by the earlier schema (an ICU collation on the Polish locale as UTF8's
// default, so on every text column) is moved onto UNICODE when the program opens it: its
// columns, keys and indexes then equal a new database's and its data is whole. When the move
// cannot be done the database is not opened and keeps its data and its form.

#include "core/connection/GlownaBazaDanych.h"
#include "core/connection/KolacjaBazy.h"
#include "core/formats/PolskiPorzadek.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace brym;
using brym::test::TestDatabase;

namespace {

using Wiersze = QList<QVariantList>;

// The schema as the earlier version made it.
QString dawnySchemat(const QString &dodatek = {})
{
    QFile f(QStringLiteral(BRYM_SOURCE_DIR "/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString s = QString::fromUtf8(f.readAll());
    const QString unicode = QStringLiteral("ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION UNICODE;");
    if (!s.contains(unicode))
        return {};
    return s.replace(unicode, QStringLiteral("CREATE COLLATION PL_PL FOR UTF8 FROM UNICODE 'LOCALE=pl';\n"
                                             "ALTER CHARACTER SET UTF8 SET DEFAULT COLLATION PL_PL;"))
           + dodatek;
}

const char *const kDane =
    "INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Pesel) VALUES (1, 'Łukasik', 'Żaneta', '80010100001');\n"
    "INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Pesel) VALUES (2, 'Lis', 'Ewa', '80010100002');\n"
    "INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Pesel) VALUES (3, 'Ąbek', 'Jan', '80010100003');\n"
    "INSERT INTO OStanow (Id, MaKontyn, Opis) VALUES (10, 'T', 'Zakres czynności: spawanie, szlifowanie.');\n"
    "INSERT INTO OZALACZNIK (Id, IDTYP, TYP, TYTUL, TRESC) VALUES (5, 10, 0, 'Instrukcja', 'Treść załącznika');\n"
    "INSERT INTO AWersjaMod (Modul, Numer) VALUES ('zażółć', 77);\n";

// The form of every user table as the engine holds it: columns with their place, type,
// nullability, default and collation; keys and indexes with their columns.
Wiersze postac(const QSqlDatabase &db)
{
    Wiersze w = TestDatabase::rows(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE,"
        " F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG,"
        " CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(100)), TRIM(C.RDB$COLLATION_NAME),"
        " IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', 'implicit', RF.RDB$FIELD_SOURCE)"
        " FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " LEFT JOIN RDB$COLLATIONS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
        " AND C.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
        " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 3"));
    w += TestDatabase::rows(db, QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE,"
        " I.RDB$INDEX_INACTIVE, TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE),"
        " LIST(TRIM(S.RDB$FIELD_NAME))"
        " FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
        " LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
        " WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1"));
    w += TestDatabase::rows(db, QStringLiteral(
        "SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS WHERE RDB$CHARACTER_SET_NAME = 'UTF8'"));
    w += TestDatabase::rows(db, QStringLiteral(
        "SELECT TRIM(RDB$COLLATION_NAME) FROM RDB$COLLATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    return w;
}

Wiersze dane(const QSqlDatabase &db)
{
    return TestDatabase::rows(db, QStringLiteral("SELECT IdOsoby, Nazwisko, Imie, Pesel FROM ODanOs ORDER BY ")
                                      + porzadekPolski({{QStringLiteral("Nazwisko"), 50}}))
           + TestDatabase::rows(db, QStringLiteral("SELECT Id, MaKontyn, Opis FROM OStanow"))
           + TestDatabase::rows(db, QStringLiteral("SELECT Id, TYTUL, TRESC FROM OZALACZNIK"))
           + TestDatabase::rows(db, QStringLiteral("SELECT Modul, Numer FROM AWersjaMod WHERE Numer = 77"));
}

class KolacjaBazyTest : public ::testing::Test {
protected:
    void TearDown() override { zamknijPolaczenie(); }

    // The earlier database (with dodatek run after its schema) opened by the program.
    QString otworzDawna(TestDatabase &tdb)
    {
        EXPECT_TRUE(tdb.isValid());
        tdb.closeAll();
        return otworzPolaczenie(tdb.path());
    }
};

TEST_F(KolacjaBazyTest, AnEarlierDatabaseIsMovedOntoUnicodeWhenOpenedAndKeepsItsData)
{
    TestDatabase nowa(TestDatabase::Schema, QString::fromUtf8(kDane));
    ASSERT_TRUE(nowa.isValid());
    TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane)));
    ASSERT_EQ(dawna.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS WHERE RDB$COLLATION_NAME = 'PL_PL'"))
                  .toInt(),
              1);
    const Wiersze oczekiwaneDane = dane(nowa.db());

    const QString blad = otworzDawna(dawna);
    ASSERT_EQ(blad, QString()) << blad.toStdString();
    const QSqlDatabase db = GlownaBazaDanych();
    EXPECT_EQ(postac(db), postac(nowa.db()));
    EXPECT_EQ(dane(db), oczekiwaneDane);
    // The indexes over the retyped columns were made anew: a look-up through them finds the rows.
    EXPECT_EQ(TestDatabase::scalar(db, QStringLiteral("SELECT IdOsoby FROM ODanOs WHERE Nazwisko = ?"),
                                   {QStringLiteral("Łukasik")}),
              QVariant(1));
    EXPECT_EQ(TestDatabase::scalar(db, QStringLiteral("SELECT Numer FROM AWersjaMod WHERE Modul = ?"),
                                   {QStringLiteral("zażółć")}),
              QVariant(77));

    // Opened again: nothing left to do.
    ASSERT_EQ(otworzPolaczenie(dawna.path()), QString());
    EXPECT_EQ(postac(GlownaBazaDanych()), postac(nowa.db()));
}

// Something on the collation that the move does not know (a domain of its own): refused
// before any change, the database not opened and left as it was.
TEST_F(KolacjaBazyTest, AnUnknownUseOfTheCollationRefusesTheDatabaseAndChangesNothing)
{
    TestDatabase dawna(TestDatabase::Empty,
                       dawnySchemat(QStringLiteral("CREATE DOMAIN D_KOD AS VARCHAR(10) COLLATE PL_PL;\n")));
    ASSERT_TRUE(dawna.isValid());
    const Wiersze przed = postac(dawna.db());
    const QString blad = otworzDawna(dawna);
    EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona)) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("D_KOD"))) << blad.toStdString();
    EXPECT_EQ(postac(dawna.db()), przed);
}

// A failure inside the move (a view over a text BLOB stops its column from being dropped):
// the database is refused and keeps its data, only with the BLOB's empty twin added; once the
// obstacle is gone the next opening finishes the move.
TEST_F(KolacjaBazyTest, AFailedMoveLeavesTheDataAndIsFinishedAtTheNextOpening)
{
    TestDatabase nowa(TestDatabase::Schema, QString::fromUtf8(kDane));
    ASSERT_TRUE(nowa.isValid());
    TestDatabase dawna(TestDatabase::Empty,
                       dawnySchemat(QString::fromUtf8(kDane)
                                    + QStringLiteral("CREATE VIEW V_OPIS AS SELECT Id, Opis FROM OStanow;\n")));
    ASSERT_TRUE(dawna.isValid());
    const QString blad = otworzDawna(dawna);
    EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona)) << blad.toStdString();
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS"
                                          " WHERE RDB$CHARACTER_SET_NAME = 'UTF8'")),
              QVariant(QStringLiteral("PL_PL")));
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'BRYMK_OPIS'")),
              QVariant(1));
    EXPECT_EQ(dane(dawna.db()), dane(nowa.db()));

    ASSERT_TRUE(dawna.exec(QStringLiteral("DROP VIEW V_OPIS")));
    const QString potem = otworzDawna(dawna);
    ASSERT_EQ(potem, QString()) << potem.toStdString();
    EXPECT_EQ(postac(GlownaBazaDanych()), postac(nowa.db()));
    EXPECT_EQ(dane(GlownaBazaDanych()), dane(nowa.db()));
}

} // namespace
