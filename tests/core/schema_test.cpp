// db/schema.sql as the program's statements meet it: statements without a column list,
// keys numbered by the server, the constant rows, the order of the rights, and the
// privileges of OTVA in a database that another user created.

#include "core/formats/PolskiPorzadek.h"
#include "core/login/TPrawaDostepu.h"
#include "platform/firebird/FbApi.h"
#include "support/PolishOrder.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using brym::test::TestDatabase;
using brym::test::kNazwiskaPolskie;

namespace {

const QString kSchema = QStringLiteral(BRYM_SOURCE_DIR "/db/schema.sql");

// Rows inserted without a column list land in the columns the program reads by name.
TEST(Schema, InsertsWithoutColumnListFillTheNamedColumns)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    const struct {
        const char *insert;
        const char *check;
        const char *expected;
    } cases[] = {
        {"insert into ozatrudn values (7, 2024, 3, 2, 1, 0, 0, 0)",
         "SELECT Mezczyzni || '/' || Kobiety || '/' || Mlodociani || '/' || Nocni FROM OZatrudn "
         "WHERE IDStan = 7 AND Rok = 2024",
         "3/2/1/0"},
        {"INSERT INTO OZatrudn VALUES (8, 2024, 0, 0, 0, 4, NULL, NULL)",
         "SELECT Nocni || '/' || COALESCE(Zagrozeni, -1) FROM OZatrudn WHERE IDStan = 8", "4/-1"},
        {"INSERT INTO DZawody VALUES ('7212010', 7, 72, 721, 72120, '7212010', 'Spawacz gazowy')",
         "SELECT Id || ' ' || IdGrupa4 || ' ' || Kod || ' ' || Nazwa FROM DZawody",
         "7212010 72120 7212010 Spawacz gazowy"},
        {"INSERT INTO DNewZawody VALUES (721201, 7212, 4, '721201', 'Spawacz')",
         "SELECT Kod || ' ' || Nazwa FROM DNewZawody WHERE NrPoz = 4 AND IdRodzStrukt = 7212",
         "721201 Spawacz"},
        {"INSERT INTO DNewZawody2010 VALUES (1011001, 10110, 4, '011001', 'Oficer')",
         "SELECT Kod || ' ' || Nazwa FROM DNewZawody2010 WHERE NrPoz = 4 AND Id = 1011001",
         "011001 Oficer"},
        {"INSERT INTO LSesDokum VALUES (0, 'wyk.pdf', 1, 3, 15)",
         "SELECT NazwaPlik || ' ' || IdTypDok || ' ' || IdTabeli || ' ' || SIGN(Id) FROM LSesDokum",
         "wyk.pdf 3 15 1"},
        {"INSERT INTO LStanObieg VALUES (0, 5, 2, 3, 'admin (Jan Nowak)', 0, '', 0)",
         "SELECT IdSesDokum || ' ' || IdObieg || ' ' || IdRoli || ' ' || Nadawca || ' ' || Stan || ' ' || "
         "SIGN(Id) FROM LStanObieg",
         "5 2 3 admin (Jan Nowak) 0 1"},
    };
    for (const auto &c : cases) {
        EXPECT_TRUE(tdb.exec(QString::fromUtf8(c.insert))) << c.insert;
        EXPECT_EQ(tdb.scalar(QString::fromUtf8(c.check)).toString(), QString::fromUtf8(c.expected)) << c.insert;
    }
}

TEST(Schema, ServerNumbersPersonsAndSharesTheMeasureGenerator)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    // The grid sends no key; the editor and the import take one from the generator.
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO ODanOs (Nazwisko, Imie) VALUES ('Nowak', 'Jan')")));
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO ODanOs (IdOsoby, Nazwisko, Imie, Plec) "
                                        "VALUES (Gen_Id(GenIdOsoby, 1), 'Żak', 'Ewa', '2')")));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(IdOsoby || ':' || Plec, ' ') FROM "
                                        "(SELECT IdOsoby, Plec FROM ODanOs ORDER BY IdOsoby)"))
                  .toString(),
              QStringLiteral("1:1 2:2"));
    // Old personal measures and collective measures take keys from the same generator.
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO DOchrOs (Id, Nazwa) VALUES (Gen_Id(GenDOchr, 1), 'Okulary')")));
    ASSERT_TRUE(tdb.exec(QStringLiteral("INSERT INTO DOchrZb (Id, NazwaOchrZb) VALUES (Gen_Id(GenDOchr, 1), 'Wentylacja')")));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT (SELECT Id FROM DOchrOs) || ',' || (SELECT Id FROM DOchrZb) FROM RDB$DATABASE"))
                  .toString(),
              QStringLiteral("1,2"));
}

TEST(Schema, HoldsTheConstantRows)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(Dostep || ' ' || Wersja || ' ' || Blokada) FROM ADostep"))
                  .toString(),
              QStringLiteral("0 brym85 0"));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(IdentPracow || ' ' || UnikPracow || ' ' || PolitykaHasel || ' ' "
                                        "|| COALESCE(PathObieg, '-')) FROM OPARAM"))
                  .toString(),
              QStringLiteral("1 1 0 -"));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT LIST(Modul || '=' || Numer, ' ') FROM "
                                        "(SELECT Modul, Numer FROM AWersjaMod ORDER BY Modul)"))
                  .toString(),
              QStringLiteral("brymanal=1 brymbadania=1 brymobieg=1 brymprawa=1 brymsynch=1 "
                             "roviduv=2 vadozad=1 vaveriz=1 virevar=1 zavevuziz=1"));
}

// Other modules read the user row by position: the rights follow the user's columns in the
// order of TPrawaDostepu, and the date of the last own password change comes last.
TEST(Schema, UserColumnsFollowTheOrderOfTheRights)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    const auto rows = tdb.rows(QStringLiteral(
        "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'APRAWADOSTEPU' "
        "ORDER BY RDB$FIELD_POSITION"));
    QStringList expected = {QStringLiteral("ID"), QStringLiteral("NAZWAUZYTK"), QStringLiteral("IMIE"),
                            QStringLiteral("NAZWISKO"), QStringLiteral("HASLO")};
    for (const QString &name : TPrawaDostepu::nazwy())
        expected << name.toUpper();
    expected << QStringLiteral("ZMIANAHASLA");
    QStringList actual;
    for (const auto &r : rows)
        actual << r[0].toString();
    EXPECT_EQ(actual, expected);
}

// A database created and loaded by SYSDBA: the grants let OTVA do what the program does.
TEST(Schema, GrantsLetOtvaWorkInADatabaseOfAnotherOwner)
{
    TestDatabase::lockFolder();
    brym::fb::registerDriver();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sysdba.fdb"));
    ASSERT_FALSE(brym::fb::createDatabase(path, QStringLiteral("SYSDBA"), QString()).isValid());
    {
        QSqlDatabase owner = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName),
                                                       QStringLiteral("schema_test_owner"));
        owner.setDatabaseName(path);
        owner.setUserName(QStringLiteral("SYSDBA"));
        ASSERT_TRUE(owner.open()) << owner.lastError().text().toStdString();
        const QSqlError e = brym::fb::runScriptFile(owner, kSchema);
        EXPECT_FALSE(e.isValid()) << e.text().toStdString();
        owner.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema_test_owner"));

    {
        QSqlDatabase otva = QSqlDatabase::addDatabase(QString::fromLatin1(brym::fb::kDriverName),
                                                      QStringLiteral("schema_test_otva"));
        otva.setDatabaseName(path);
        otva.setUserName(QStringLiteral("OTVA"));
        otva.setPassword(QStringLiteral("wqzd"));
        ASSERT_TRUE(otva.open()) << otva.lastError().text().toStdString();
        const char *statements[] = {
            "SELECT Wersja FROM ADostep",
            "INSERT INTO ODanOs (Nazwisko, Imie) VALUES ('Nowak', 'Jan')",
            "UPDATE OPARAM SET IdentPracow = 3",
            "SELECT Gen_Id(GenOZALACZNIK, 1) FROM RDB$DATABASE",
            "ALTER SEQUENCE GenDNewOchr RESTART WITH 10",
            "CREATE TABLE Temp1234567 (IdPom INTEGER)",
            "INSERT INTO Temp1234567 VALUES (5)",
            "DROP TABLE Temp1234567",
            "ALTER TRIGGER Trig_OStanow_Up INACTIVE",
            "ALTER TRIGGER Trig_OStanow_Up ACTIVE",
            "ALTER TRIGGER Trig_ODanOs_Up INACTIVE",
            "ALTER TRIGGER Trig_ODanOs_Up ACTIVE",
            "DELETE FROM ODanOs",
        };
        for (const char *sql : statements) {
            QSqlQuery q(otva);
            EXPECT_TRUE(q.exec(QString::fromLatin1(sql))) << sql << ": " << q.lastError().text().toStdString();
        }
        otva.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("schema_test_otva"));
}

} // namespace

QStringList nazwiskaWgBazy(TestDatabase &tdb)
{
    QStringList out;
    for (const QVariantList &r : tdb.rows(QStringLiteral("SELECT Nazwisko FROM ODanOs ORDER BY ")
                                          + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}})
                                          + QStringLiteral(", IdOsoby")))
        out << r.value(0).toString();
    return out;
}

void wstawNazwiska(TestDatabase &tdb)
{
    // Inserted in an order that is none of the sorted ones.
    QStringList wstawiane = kNazwiskaPolskie;
    std::reverse(wstawiane.begin(), wstawiane.end());
    std::rotate(wstawiane.begin(), wstawiane.begin() + 7, wstawiane.end());
    for (const QString &n : wstawiane)
        ASSERT_TRUE(tdb.insert(QStringLiteral("ODanOs"), {{QStringLiteral("Nazwisko"), n}, {QStringLiteral("Imie"), QStringLiteral("Jan")}}));
}

// The database's Polish key and the program's own sort order surnames alike, in Polish order,
// and UPPER knows the Polish letters.
TEST(Schema, PolishKeyOrdersLikeTheProgram)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    wstawNazwiska(tdb);
    const QStringList baza = nazwiskaWgBazy(tdb);
    EXPECT_EQ(baza, kNazwiskaPolskie) << baza.join(", ").toStdString();

    QStringList program = kNazwiskaPolskie;
    std::reverse(program.begin(), program.end());
    const QCollator &porzadek = brym::polskiPorzadek();
    std::stable_sort(program.begin(), program.end(),
                     [&porzadek](const QString &a, const QString &b) { return porzadek.compare(a, b) < 0; });
    EXPECT_EQ(program, baza) << program.join(", ").toStdString();

    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT UPPER(CAST('żółć ąęśńź łódź' AS VARCHAR(40))) FROM RDB$DATABASE"))
                  .toString(),
              QStringLiteral("ŻÓŁĆ ĄĘŚŃŹ ŁÓDŹ"));
    // A search by the capitals of a typed text finds the person.
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM ODanOs WHERE UPPER(Nazwisko) = UPPER(?)"),
                         {QStringLiteral("źREBIEC")})
                  .toInt(),
              1);
}

// A key longer than the column can be (a text of Polish letters only, at full length) is
// still whole; a letter with an accent comes right after the same without it, and texts that
// differ only in letter case keep the order of the key column after the keys.
TEST(Schema, PolishKeyHoldsFullLengthAndTies)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    const QString pelne = QString(50, QChar(u'Ż'));
    const QString prawiePelne = QString(49, QChar(u'Ż')) + QChar(u'Ź');
    for (const QString &n : {pelne, prawiePelne, QStringLiteral("Muller"), QStringLiteral("Müller"),
                             QStringLiteral("muller")})
        ASSERT_TRUE(tdb.insert(QStringLiteral("ODanOs"), {{QStringLiteral("Nazwisko"), n}, {QStringLiteral("Imie"), QStringLiteral("Jan")}}));
    EXPECT_EQ(nazwiskaWgBazy(tdb), (QStringList{QStringLiteral("Muller"), QStringLiteral("muller"),
                                                QStringLiteral("Müller"), prawiePelne, pelne}));
}

// No collation on an ICU locale (one takes a Firebird 3 server down after a quiet spell):
// every text column of a new database is on UNICODE, UTF8's default.
TEST(Schema, EveryTextColumnIsOnUnicode)
{
    TestDatabase tdb;
    ASSERT_TRUE(tdb.isValid());
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS"
                                        " WHERE RDB$CHARACTER_SET_NAME = 'UTF8'")).toString(),
              QStringLiteral("UNICODE"));
    EXPECT_EQ(tdb.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$COLLATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"))
                  .toInt(),
              0);
    const QList<QVariantList> kolacje = tdb.rows(QStringLiteral(
        "SELECT DISTINCT TRIM(C.RDB$COLLATION_NAME) FROM RDB$RELATION_FIELDS RF"
        " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " JOIN RDB$CHARACTER_SETS S ON S.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
        " JOIN RDB$COLLATIONS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
        " AND C.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
        " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND S.RDB$CHARACTER_SET_NAME = 'UTF8'"));
    EXPECT_EQ(kolacje, (QList<QVariantList>{{QStringLiteral("UNICODE")}}));
}
