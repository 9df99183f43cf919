// A database made by the earlier schema (an ICU collation on the Polish locale as UTF8's
// default, so on every text column) is moved onto UNICODE when the program opens it: its
// columns, keys and indexes are then those it had, read before the move, with UNICODE for the
// locale collation, and its data is whole. When the move cannot be done the database is not
// opened and keeps its data and its form.

#include "core/connection/GlownaBazaDanych.h"
#include "core/connection/KolacjaBazy.h"
#include "core/formats/PolskiPorzadek.h"
#include "support/RowTexts.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <string>

using namespace brym;
using brym::test::TestDatabase;

namespace {

// Rows as one text, a line a row, so that a difference prints readably.
using Wiersze = std::string;

Wiersze wiersze(const QSqlDatabase &db, const QString &sql)
{
    QString w;
    for (const QString &wiersz : brym::test::rowTexts(TestDatabase::rows(db, sql), QStringLiteral("<null>")))
        w += wiersz + QLatin1Char('\n');
    return w.toStdString();
}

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
// nullability, default, collation and comment; keys and indexes with their columns; the
// rights granted on tables, columns and other objects (but the owner's own, and the use of
// character sets and collations, which the engine grants its owner as it makes them).
Wiersze tabele(const QSqlDatabase &db)
{
    Wiersze w = wiersze(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE,"
        " F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, F.RDB$SEGMENT_LENGTH,"
        " F.RDB$DIMENSIONS, RF.RDB$NULL_FLAG, CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(100)),"
        " TRIM(C.RDB$COLLATION_NAME), CAST(RF.RDB$DESCRIPTION AS VARCHAR(200)),"
        " IIF(RF.RDB$FIELD_SOURCE STARTING WITH 'RDB$', 'implicit', RF.RDB$FIELD_SOURCE)"
        " FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
        " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
        " LEFT JOIN RDB$COLLATIONS C ON C.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID"
        " AND C.RDB$COLLATION_ID = COALESCE(RF.RDB$COLLATION_ID, F.RDB$COLLATION_ID)"
        " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 3"));
    w += wiersze(db, QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE,"
        " I.RDB$INDEX_INACTIVE, TRIM(RC.RDB$CONSTRAINT_NAME), TRIM(RC.RDB$CONSTRAINT_TYPE),"
        " LIST(TRIM(S.RDB$FIELD_NAME))"
        " FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
        " LEFT JOIN RDB$RELATION_CONSTRAINTS RC ON RC.RDB$INDEX_NAME = I.RDB$INDEX_NAME"
        " WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1"));
    w += wiersze(db, QStringLiteral(
        "SELECT TRIM(RDB$USER), RDB$USER_TYPE, TRIM(RDB$GRANTOR), TRIM(RDB$PRIVILEGE), RDB$GRANT_OPTION,"
        " TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), RDB$OBJECT_TYPE FROM RDB$USER_PRIVILEGES"
        " WHERE RDB$USER IS DISTINCT FROM RDB$GRANTOR AND RDB$OBJECT_TYPE NOT IN (11, 17)"
        " ORDER BY 1, 2, 3, 4, 5, 6, 7, 8"));
    return w;
}

// UTF8's default collation, then the collations of the database's own.
Wiersze kolacje(const QSqlDatabase &db)
{
    return wiersze(db, QStringLiteral("SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS"
                                                 " WHERE RDB$CHARACTER_SET_NAME = 'UTF8'"))
           + wiersze(db, QStringLiteral("SELECT TRIM(RDB$COLLATION_NAME) FROM RDB$COLLATIONS"
                                                   " WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

Wiersze postac(const QSqlDatabase &db) { return tabele(db) + kolacje(db); }

// The tables of an earlier database as they must be once moved: every text column on
// UNICODE where it was on PL_PL, on UNICODE_CI where it was on PL_PL_CI, all else as it was.
Wiersze naUnicode(const Wiersze &w)
{
    const QHash<QString, QString> odpowiedniki = {
        {QStringLiteral("PL_PL"), QStringLiteral("UNICODE")},
        {QStringLiteral("PL_PL_CI"), QStringLiteral("UNICODE_CI")},
    };
    QStringList wiersze = QString::fromStdString(w).split(QLatin1Char('\n'));
    for (QString &wiersz : wiersze) {
        QStringList pola = wiersz.split(QLatin1Char('|'));
        for (QString &pole : pola)
            pole = odpowiedniki.value(pole, pole);
        wiersz = pola.join(QLatin1Char('|'));
    }
    return wiersze.join(QLatin1Char('\n')).toStdString();
}

Wiersze dane(const QSqlDatabase &db)
{
    return wiersze(db, QStringLiteral("SELECT IdOsoby, Nazwisko, Imie, Pesel FROM ODanOs ORDER BY ")
                           + porzadekPolski({{QStringLiteral("Nazwisko"), 50}}))
           + wiersze(db, QStringLiteral("SELECT Id, MaKontyn, Opis FROM OStanow"))
           + wiersze(db, QStringLiteral("SELECT Id, TYTUL, TRESC FROM OZALACZNIK"))
           + wiersze(db, QStringLiteral("SELECT Modul, Numer FROM AWersjaMod WHERE Numer = 77"));
}

// The earlier database's form and data, read before the program opens it.
struct Przed {
    explicit Przed(TestDatabase &dawna)
        : tabele(::tabele(dawna.db()))
        , dane(::dane(dawna.db()))
    {
    }
    // Whether the text columns were on the locale collation at all (else the comparison
    // after the move would prove nothing).
    bool naKolacjiLokalnej() const { return naUnicode(tabele) != tabele; }

    Wiersze tabele, dane;
};

const Wiersze kKolacjePrzeniesionej = "UNICODE\n";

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
    TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane)));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);
    ASSERT_TRUE(przed.naKolacjiLokalnej());
    ASSERT_EQ(kolacje(dawna.db()), "PL_PL\nPL_PL\n");
    ASSERT_EQ(std::count(przed.dane.begin(), przed.dane.end(), '\n'), 6);

    const QString blad = otworzDawna(dawna);
    ASSERT_EQ(blad, QString()) << blad.toStdString();
    const QSqlDatabase db = GlownaBazaDanych();
    EXPECT_EQ(tabele(db), naUnicode(przed.tabele));
    EXPECT_EQ(kolacje(db), kKolacjePrzeniesionej);
    EXPECT_EQ(dane(db), przed.dane);
    // The indexes over the retyped columns were made anew: a look-up through them finds the rows.
    EXPECT_EQ(TestDatabase::scalar(db, QStringLiteral("SELECT IdOsoby FROM ODanOs WHERE Nazwisko = ?"),
                                   {QStringLiteral("Łukasik")}),
              QVariant(1));
    EXPECT_EQ(TestDatabase::scalar(db, QStringLiteral("SELECT Numer FROM AWersjaMod WHERE Modul = ?"),
                                   {QStringLiteral("zażółć")}),
              QVariant(77));

    // Opened again: nothing left to do.
    ASSERT_EQ(otworzPolaczenie(dawna.path()), QString());
    EXPECT_EQ(postac(GlownaBazaDanych()), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
}

// A procedure's text in the schema script's syntax.
QString psql(const char *tekst)
{
    return QStringLiteral("SET TERM ^ ;\n") + QString::fromUtf8(tekst) + QStringLiteral("^\nSET TERM ; ^\n");
}

// What the move takes over keeps all it had: every row, the rights granted on its columns
// and their comments (a text BLOB is put in place through a twin, a column of its own), the
// names of columns whose twins would be named alike, a column on a collation made from PL_PL
// CASE INSENSITIVE (moved onto UNICODE's case-insensitive one, so a query finds the rows it
// found before). Each database is read by the query of its case before and after.
TEST_F(KolacjaBazyTest, WhatTheMoveTakesOverKeepsRowsRightsAndComments)
{
    const struct {
        const char *opis;
        QString dodatek;
        const char *zapytanie; // rows that must stay as they were
    } przypadki[] = {
        {"rights on text BLOBs, VARCHARs and an integer, to a user, a role, a procedure and all",
         "CREATE ROLE R_KADRY;\n"
             + psql("CREATE PROCEDURE P_PUSTA AS BEGIN END")
             + "GRANT UPDATE (Opis) ON OStanow TO USER KADRY;\n"
               "GRANT UPDATE (Opis, Lokalizacja, Blokada) ON OStanow TO ROLE R_KADRY;\n"
               "GRANT UPDATE (Opis) ON OStanow TO PROCEDURE P_PUSTA;\n"
               "GRANT UPDATE (Opis) ON OStanow TO PUBLIC;\n"
               "GRANT REFERENCES (Tresc) ON OZalacznik TO USER KADRY WITH GRANT OPTION;\n"
               "GRANT REFERENCES (Nazwisko) ON ODanOs TO USER KADRY;\n",
         "SELECT Id, Opis FROM OStanow"},
        {"comments on a text BLOB, a VARCHAR and an integer",
         "COMMENT ON COLUMN OStanow.Opis IS 'Zakres obowiązków ''na stanowisku''';\n"
         "COMMENT ON COLUMN OZalacznik.Tresc IS 'Treść';\n"
         "COMMENT ON COLUMN ODanOs.Nazwisko IS 'Nazwisko osoby';\n"
         "COMMENT ON COLUMN ODanOs.IdOsoby IS 'Klucz';\n",
         "SELECT Id, Opis FROM OStanow"},
        {"text BLOBs and VARCHARs whose names begin alike, beside a column named as a twin",
         "CREATE TABLE OOPISY (ID INTEGER, OPIS_STANOWISKA_PRACY_NR_1 BLOB SUB_TYPE TEXT,"
         " BRYMK_OPIS_STANOWISKA_PRACY_NR_ INTEGER, OPIS_STANOWISKA_PRACY_NR_2 BLOB SUB_TYPE TEXT SEGMENT SIZE 200,"
         " OPIS_STANOWISKA_PRACY_NR_3 BLOB SUB_TYPE TEXT, NAZWA_STANOWISKA_PRACY_NR_1 VARCHAR(10),"
         " NAZWA_STANOWISKA_PRACY_NR_2 CHAR(3));\n"
         "COMMENT ON COLUMN OOPISY.OPIS_STANOWISKA_PRACY_NR_2 IS 'drugi';\n"
         "GRANT UPDATE (OPIS_STANOWISKA_PRACY_NR_3) ON OOPISY TO USER KADRY;\n"
         "INSERT INTO OOPISY VALUES (1, 'pierwszy ą', 7, 'drugi ę', 'trzeci ł', 'ń', 'ż');\n",
         "SELECT * FROM OOPISY"},
        {"a VARCHAR with a unique key, a CHAR and a text BLOB on a collation made from PL_PL case-insensitive",
         "CREATE COLLATION PL_PL_CI FOR UTF8 FROM PL_PL CASE INSENSITIVE;\n"
         "CREATE TABLE OKODY (ID INTEGER NOT NULL, KOD VARCHAR(20) NOT NULL COLLATE PL_PL_CI,"
         " ZNAK CHAR(2) COLLATE PL_PL_CI, NOTA BLOB SUB_TYPE TEXT COLLATE PL_PL_CI,"
         " CONSTRAINT UQ_OKODY UNIQUE (KOD));\n"
         "INSERT INTO OKODY VALUES (1, 'Ścieżka', 'Ęa', 'Ścieżka');\n"
         "INSERT INTO OKODY VALUES (2, 'Sciezka', 'ea', 'sciezka');\n",
         "SELECT 'starting', ID FROM OKODY WHERE KOD STARTING WITH 'ści' UNION ALL"
         " SELECT 'char', ID FROM OKODY WHERE ZNAK STARTING WITH 'ęA' UNION ALL"
         " SELECT 'blob', ID FROM OKODY WHERE NOTA STARTING WITH 'ŚCI' UNION ALL"
         " SELECT 'distinct', COUNT(DISTINCT KOD) FROM OKODY ORDER BY 1, 2"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane) + p.dodatek));
        ASSERT_TRUE(dawna.isValid());
        const Przed przed(dawna);
        ASSERT_TRUE(przed.naKolacjiLokalnej());
        const Wiersze wynik = wiersze(dawna.db(), QString::fromUtf8(p.zapytanie));
        ASSERT_NE(wynik, Wiersze());

        const QString blad = otworzDawna(dawna);
        ASSERT_EQ(blad, QString()) << blad.toStdString();
        const QSqlDatabase db = GlownaBazaDanych();
        EXPECT_EQ(postac(db), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
        EXPECT_EQ(dane(db), przed.dane);
        EXPECT_EQ(wiersze(db, QString::fromUtf8(p.zapytanie)), wynik);
        zamknijPolaczenie();
    }
}

// What the move cannot take over refuses the database before any change: it is not opened
// and keeps its form. An object that reads a column to be moved or holds the locale
// collation is named, for the administrator to drop (the one over the others first); the
// rest carries the general text with the cause below it.
TEST_F(KolacjaBazyTest, WhatTheMoveCannotTakeOverRefusesTheDatabaseAndChangesNothing)
{
    const auto widok = [](const char *nazwa, const char *kolumna) {
        return kKolacjaWidok.arg(QLatin1String(nazwa), QLatin1String(kolumna));
    };
    const auto obiekt = [](const char *linia) {
        return kKolacjaNiePrzystosowana + QStringLiteral("\n\r") + QString::fromUtf8(linia);
    };
    const QString procedura = psql(
        "CREATE PROCEDURE P_LICZ RETURNS (N INTEGER) AS\n"
        "BEGIN SELECT COUNT(*) FROM ODanOs WHERE Nazwisko > 'A' INTO :N; SUSPEND; END");
    const QString wynikTekstowy =
        psql("CREATE PROCEDURE P_WYNIK RETURNS (NAZWA VARCHAR(20)) AS BEGIN NAZWA = 'a'; SUSPEND; END");
    const struct {
        const char *opis;
        QString dodatek;
        QString tekst;     // the whole text, or
        const char *powod; // the cause below kKolacjaNieprzestawiona
        // What the text tells the administrator to do, when the test follows it: then the
        // next opening moves the database.
        const char *rada = nullptr;
    } przypadki[] = {
        {"a domain of its own", "CREATE DOMAIN D_KOD AS VARCHAR(10) COLLATE PL_PL;", {}, "D_KOD"},
        {"a text BLOB NOT NULL", "CREATE TABLE NOTATKI (ID INTEGER, TRESC BLOB SUB_TYPE TEXT NOT NULL);", {},
         "NOTATKI.TRESC"},
        {"a text BLOB with a default", "CREATE TABLE NOTATKI (ID INTEGER, TRESC BLOB SUB_TYPE TEXT DEFAULT 'brak');",
         {}, "NOTATKI.TRESC"},
        {"a view over a text BLOB", "CREATE VIEW V_OPIS AS SELECT Id, Opis FROM OStanow;",
         widok("V_OPIS", "OSTANOW.OPIS"), nullptr},
        {"a view over a VARCHAR", "CREATE VIEW V_MIEJSCA AS SELECT Id, Lokalizacja FROM OStanow;",
         widok("V_MIEJSCA", "OSTANOW.LOKALIZACJA"), nullptr},
        {"a view filtering by a text", "CREATE VIEW V_OD_A AS SELECT IdOsoby FROM ODanOs WHERE Nazwisko > 'A';",
         widok("V_OD_A", "ODANOS.NAZWISKO"), nullptr},
        {"a view computing a text", "CREATE VIEW V_WIELKIE (NAZWA) AS SELECT UPPER(Nazwisko) FROM ODanOs;",
         widok("V_WIELKIE", "V_WIELKIE.NAZWA"), nullptr},
        {"a view ordering a column that is not moved by the collation",
         "CREATE VIEW V_NUMERY AS SELECT IdOsoby FROM ODanOs WHERE CAST(IdOsoby AS VARCHAR(10)) COLLATE PL_PL > '1';",
         obiekt("Przeszkodą jest widok V_NUMERY, który korzysta z porządku alfabetycznego PL_PL. Usuń ten widok "
                "z bazy danych i uruchom program ponownie; później widok można utworzyć na nowo."),
         nullptr},
        {"a view over a view (the outer one named)",
         "CREATE VIEW V_OPIS AS SELECT Id, Opis FROM OStanow;\n"
         "CREATE VIEW V_Z_OPISEM AS SELECT Opis FROM V_OPIS;",
         widok("V_Z_OPISEM", "V_OPIS.OPIS"), nullptr},
        {"a procedure over a view",
         "CREATE VIEW V_OPIS AS SELECT Id, Opis FROM OStanow;\n"
             + psql("CREATE PROCEDURE P_OPISY RETURNS (N INTEGER) AS\n"
                    "BEGIN SELECT COUNT(*) FROM V_OPIS WHERE Id > 0 INTO :N; SUSPEND; END"),
         obiekt("Przeszkodą jest procedura P_OPISY, która korzysta z kolumny V_OPIS.ID. Usuń tę procedurę z bazy "
                "danych i uruchom program ponownie; później procedurę można utworzyć na nowo."),
         nullptr},
        {"a view over a procedure in the way", procedura + "CREATE VIEW V_LICZBY AS SELECT N FROM P_LICZ;",
         obiekt("Przeszkodą jest widok V_LICZBY, który korzysta z procedury P_LICZ. Usuń ten widok z bazy danych "
                "i uruchom program ponownie; później widok można utworzyć na nowo."),
         nullptr},
        {"a procedure reading a moved column", procedura,
         obiekt("Przeszkodą jest procedura P_LICZ, która korzysta z kolumny ODANOS.NAZWISKO. Usuń tę procedurę z "
                "bazy danych i uruchom program ponownie; później procedurę można utworzyć na nowo."),
         nullptr},
        {"a trigger reading a moved column",
         psql("CREATE TRIGGER T_OPIS FOR OStanow BEFORE UPDATE AS\n"
              "BEGIN IF (NEW.Opis IS NULL) THEN NEW.Opis = ''; END"),
         obiekt("Przeszkodą jest wyzwalacz T_OPIS, który korzysta z kolumny OSTANOW.OPIS. Usuń ten wyzwalacz z "
                "bazy danych i uruchom program ponownie; później wyzwalacz można utworzyć na nowo."),
         nullptr},
        {"a procedure naming the collation",
         psql("CREATE PROCEDURE P_PORZADEK RETURNS (N INTEGER) AS\n"
              "BEGIN SELECT COUNT(*) FROM ODanOs WHERE CAST(IdOsoby AS VARCHAR(10)) COLLATE PL_PL > '1' INTO :N;"
              " SUSPEND; END"),
         obiekt("Przeszkodą jest procedura P_PORZADEK, która korzysta z porządku alfabetycznego PL_PL. Usuń tę "
                "procedurę z bazy danych i uruchom program ponownie; później procedurę można utworzyć na nowo."),
         nullptr},
        {"a procedure's text variable",
         psql("CREATE PROCEDURE P_ZMIENNA RETURNS (N INTEGER) AS DECLARE S VARCHAR(10) = 'abc';\n"
              "BEGIN N = CHAR_LENGTH(S); SUSPEND; END"),
         obiekt("Przeszkodą jest procedura P_ZMIENNA, która korzysta z porządku alfabetycznego PL_PL. Usuń tę "
                "procedurę z bazy danych i uruchom program ponownie; później procedurę można utworzyć na nowo."),
         nullptr},
        {"a procedure's text output", wynikTekstowy,
         obiekt("Przeszkodą jest procedura P_WYNIK, która korzysta z porządku alfabetycznego PL_PL w parametrze "
                "NAZWA. Usuń tę procedurę z bazy danych i uruchom program ponownie; później procedurę można "
                "utworzyć na nowo."),
         nullptr},
        {"a procedure's text input",
         psql("CREATE PROCEDURE P_WEJSCIE (NAZWA VARCHAR(20)) RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END"),
         obiekt("Przeszkodą jest procedura P_WEJSCIE, która korzysta z porządku alfabetycznego PL_PL w parametrze "
                "NAZWA. Usuń tę procedurę z bazy danych i uruchom program ponownie; później procedurę można "
                "utworzyć na nowo."),
         nullptr},
        {"a function's text result",
         psql("CREATE FUNCTION F_NAZWA (A INTEGER) RETURNS VARCHAR(10) AS BEGIN RETURN 'x'; END"),
         obiekt("Przeszkodą jest funkcja F_NAZWA, która korzysta z porządku alfabetycznego PL_PL w wyniku. Usuń tę "
                "funkcję z bazy danych i uruchom program ponownie; później funkcję można utworzyć na nowo."),
         nullptr},
        {"a package's text output",
         psql("CREATE PACKAGE PK_STALE AS BEGIN PROCEDURE STALA RETURNS (S VARCHAR(5)); END^\n"
              "CREATE PACKAGE BODY PK_STALE AS BEGIN\n"
              "PROCEDURE STALA RETURNS (S VARCHAR(5)) AS BEGIN S = 'a'; SUSPEND; END END"),
         obiekt("Przeszkodą jest pakiet PK_STALE, który korzysta z porządku alfabetycznego PL_PL w parametrze S "
                "procedury STALA. Usuń ten pakiet z bazy danych i uruchom program ponownie; później pakiet można "
                "utworzyć na nowo."),
         nullptr},
        {"a CHECK constraint on a moved column", "ALTER TABLE ODanOs ADD CONSTRAINT CK_NAZWISKO CHECK (Nazwisko <> '');",
         obiekt("Przeszkodą jest ograniczenie CK_NAZWISKO tabeli ODANOS, które korzysta z kolumny ODANOS.NAZWISKO. "
                "Usuń to ograniczenie z bazy danych i uruchom program ponownie; później ograniczenie można utworzyć "
                "na nowo."),
         nullptr},
        {"an index on an expression over a moved column",
         "CREATE INDEX IX_WIELKIE ON ODanOs COMPUTED BY (UPPER(Nazwisko));",
         obiekt("Przeszkodą jest indeks IX_WIELKIE tabeli ODANOS, który korzysta z kolumny ODANOS.NAZWISKO. Usuń "
                "ten indeks z bazy danych i uruchom program ponownie; później indeks można utworzyć na nowo."),
         nullptr},
        {"a computed column over moved columns", "ALTER TABLE ODanOs ADD PELNE COMPUTED BY (Nazwisko || ' ' || Imie);",
         obiekt("Przeszkodą jest kolumna wyliczana ODANOS.PELNE, która korzysta z kolumny ODANOS.IMIE. Usuń tę "
                "kolumnę z bazy danych i uruchom program ponownie; później kolumnę można utworzyć na nowo."),
         nullptr},
        // An array cannot be retyped: refused before the text BLOB of its table gets a twin.
        {"an array of VARCHAR beside a text BLOB", "ALTER TABLE OStanow ADD Kody VARCHAR(10)[1:3];",
         obiekt("Przeszkodą jest kolumna tablicowa OSTANOW.KODY, która korzysta z porządku alfabetycznego PL_PL. Usuń "
                "tę kolumnę z bazy danych i uruchom program ponownie; później kolumnę można utworzyć na nowo."),
         nullptr},
        {"an array of CHAR in a table of its own", "CREATE TABLE OZNAKI (ID INTEGER, ZNAKI CHAR(2)[0:1, 1:2]);",
         obiekt("Przeszkodą jest kolumna tablicowa OZNAKI.ZNAKI, która korzysta z porządku alfabetycznego PL_PL. Usuń "
                "tę kolumnę z bazy danych i uruchom program ponownie; później kolumnę można utworzyć na nowo."),
         nullptr},
        // Foreign keys onto a text key: the first by its table is named, whatever their names.
        {"foreign keys onto a text key",
         "CREATE TABLE ZMODULY (ID INTEGER, MODUL VARCHAR(20) REFERENCES AWersjaMod (Modul));\n"
         "CREATE TABLE BMODULY (ID INTEGER, MODUL VARCHAR(20), CONSTRAINT FK_Z FOREIGN KEY (MODUL)"
         " REFERENCES AWersjaMod (Modul));\n"
         "CREATE TABLE MMODULY (ID INTEGER, MODUL VARCHAR(20), CONSTRAINT FK_A FOREIGN KEY (MODUL)"
         " REFERENCES AWersjaMod (Modul));\n",
         obiekt("Przeszkodą jest klucz obcy FK_Z tabeli BMODULY, który korzysta z kolumny AWERSJAMOD.MODUL. Usuń ten "
                "klucz obcy z bazy danych i uruchom program ponownie; później klucz obcy można utworzyć na nowo."),
         nullptr},
        {"a foreign key over a text column onto a key of two columns",
         "CREATE TABLE OKODY (ID INTEGER NOT NULL, KOD VARCHAR(5) NOT NULL, CONSTRAINT PK_OKODY PRIMARY KEY (ID, KOD));\n"
         "CREATE TABLE OUZYCIA (ID INTEGER, KOD VARCHAR(5), CONSTRAINT FK_KOD FOREIGN KEY (ID, KOD)"
         " REFERENCES OKODY (ID, KOD));\n",
         obiekt("Przeszkodą jest klucz obcy FK_KOD tabeli OUZYCIA, który korzysta z kolumny OKODY.KOD. Usuń ten "
                "klucz obcy z bazy danych i uruchom program ponownie; później klucz obcy można utworzyć na nowo."),
         nullptr},
        // A domain cannot be dropped while a column uses it; its CHECK constraint can.
        {"a domain's CHECK naming the collation",
         "CREATE DOMAIN D_NR AS INTEGER CHECK (CAST(VALUE AS VARCHAR(10)) COLLATE PL_PL > '0');\n"
         "ALTER TABLE ODanOs ADD Nr D_NR;",
         obiekt("Przeszkodą jest domena D_NR, która korzysta z porządku alfabetycznego PL_PL. Usuń z tej domeny "
                "ograniczenie CHECK i uruchom program ponownie; później ograniczenie można utworzyć na nowo."),
         nullptr, "ALTER DOMAIN D_NR DROP CONSTRAINT"},
        {"a domain's CHECK reading a moved column",
         "CREATE DOMAIN D_OSOBA AS INTEGER CHECK (VALUE IN (SELECT IdOsoby FROM ODanOs WHERE Nazwisko <> ''));\n"
         "CREATE TABLE OWSKAZANIA (ID INTEGER, OSOBA D_OSOBA);",
         obiekt("Przeszkodą jest domena D_OSOBA, która korzysta z kolumny ODANOS.NAZWISKO. Usuń z tej domeny "
                "ograniczenie CHECK i uruchom program ponownie; później ograniczenie można utworzyć na nowo."),
         nullptr, "ALTER DOMAIN D_OSOBA DROP CONSTRAINT"},
        // A collation made from PL_PL that UNICODE's collations do not match would change what
        // its column holds equal (NO PAD) or how it orders (NUMERIC-SORT).
        {"a column on a NO PAD collation",
         "CREATE COLLATION PL_PL_NP FOR UTF8 FROM PL_PL NO PAD;\n"
         "ALTER TABLE OStanow ADD Kod VARCHAR(10) COLLATE PL_PL_NP;",
         obiekt("Przeszkodą jest kolumna OSTANOW.KOD, która korzysta z porządku alfabetycznego PL_PL_NP. Zmień "
                "porządek alfabetyczny tej kolumny na UNICODE i uruchom program ponownie."),
         nullptr},
        {"a CHAR on a collation made from PL_PL case- and accent-insensitive",
         "CREATE COLLATION PL_PL_CI_AI FOR UTF8 FROM PL_PL CASE INSENSITIVE ACCENT INSENSITIVE;\n"
         "CREATE TABLE OZNAKI (ID INTEGER, ZNAK CHAR(2) COLLATE PL_PL_CI_AI);",
         obiekt("Przeszkodą jest kolumna OZNAKI.ZNAK, która korzysta z porządku alfabetycznego PL_PL_CI_AI. Zmień "
                "porządek alfabetyczny tej kolumny na UNICODE i uruchom program ponownie."),
         nullptr},
        {"a text BLOB on a NUMERIC-SORT collation",
         "CREATE COLLATION PL_PL_NUM FOR UTF8 FROM PL_PL 'NUMERIC-SORT=1';\n"
         "CREATE TABLE ONUMERY (ID INTEGER, NUMERY BLOB SUB_TYPE TEXT COLLATE PL_PL_NUM);",
         obiekt("Przeszkodą jest kolumna ONUMERY.NUMERY, która korzysta z porządku alfabetycznego PL_PL_NUM. Zmień "
                "porządek alfabetyczny tej kolumny na UNICODE i uruchom program ponownie."),
         nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane) + p.dodatek));
        ASSERT_TRUE(dawna.isValid());
        const Wiersze przed = postac(dawna.db());
        const Wiersze danePrzed = dane(dawna.db());
        const QString blad = otworzDawna(dawna);
        if (p.powod) {
            EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona + QStringLiteral("\n\r"))) << blad.toStdString();
            EXPECT_TRUE(blad.contains(QLatin1String(p.powod))) << blad.toStdString();
        } else {
            EXPECT_EQ(blad.toStdString(), p.tekst.toStdString());
        }
        EXPECT_FALSE(polaczenieOtwarte());
        EXPECT_EQ(postac(dawna.db()), przed);
        EXPECT_EQ(dane(dawna.db()), danePrzed);
        // The same text at the next opening.
        EXPECT_EQ(otworzDawna(dawna).toStdString(), blad.toStdString());
        if (p.rada) {
            ASSERT_TRUE(dawna.exec(QString::fromUtf8(p.rada)));
            const QString potem = otworzDawna(dawna);
            EXPECT_EQ(potem, QString()) << potem.toStdString();
            EXPECT_EQ(dane(GlownaBazaDanych()), danePrzed);
            zamknijPolaczenie();
        }
    }
}

// A failure inside the move (another computer holds a row of a table with a text BLOB and
// the move's wait for it runs out): the database is refused and keeps its data, only with
// the BLOB's empty twin added; once the row is let go the next opening finishes the move.
TEST_F(KolacjaBazyTest, AFailedMoveLeavesTheDataAndIsFinishedAtTheNextOpening)
{
    TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane)));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);
    ASSERT_TRUE(przed.naKolacjiLokalnej());
    dawna.closeAll();
    QSqlDatabase inny = dawna.open(QStringLiteral("Inny"), QStringLiteral("PC-B"));
    ASSERT_TRUE(inny.transaction());
    ASSERT_TRUE(TestDatabase::exec(inny, QStringLiteral("UPDATE OStanow SET MaKontyn = 'N' WHERE Id = 10")));

    const QString blad =
        PrzeniesZKolacjiLokalnej(dawna.open(QStringLiteral("Przenoszace"), {}, QStringLiteral("ENGINE_WAIT=1")));
    EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona + QStringLiteral("\n\r"))) << blad.toStdString();
    ASSERT_TRUE(inny.rollback());
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS"
                                          " WHERE RDB$CHARACTER_SET_NAME = 'UTF8'")),
              QVariant(QStringLiteral("PL_PL")));
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'BRYMK_OPIS'")),
              QVariant(1));
    EXPECT_EQ(dane(dawna.db()), przed.dane);

    const QString potem = otworzDawna(dawna);
    ASSERT_EQ(potem, QString()) << potem.toStdString();
    EXPECT_EQ(postac(GlownaBazaDanych()), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
    EXPECT_EQ(dane(GlownaBazaDanych()), przed.dane);
}

// Objects that read no column to be moved and hold no text (a trigger, a procedure, a
// function, a view, a CHECK constraint, a computed column and an index on an expression,
// all over integer columns of the tables whose texts are moved) do not stop the move, and
// work after it.
TEST_F(KolacjaBazyTest, ObjectsUsingNoTextDoNotStopTheMove)
{
    TestDatabase dawna(
        TestDatabase::Empty,
        dawnySchemat(QString::fromUtf8(kDane)
                     + psql("CREATE TRIGGER T_NUMER FOR OStanow BEFORE UPDATE AS\n"
                            "BEGIN IF (NEW.Id IS NULL) THEN NEW.Id = OLD.Id; END")
                     + psql("CREATE PROCEDURE P_NAJWIEKSZY RETURNS (N INTEGER) AS\n"
                            "BEGIN SELECT MAX(IdOsoby) FROM ODanOs INTO :N; SUSPEND; END")
                     + psql("CREATE FUNCTION F_NASTEPNY (A INTEGER) RETURNS INTEGER AS BEGIN RETURN A + 1; END")
                     + QStringLiteral("CREATE VIEW V_STANOWISKA AS SELECT Id FROM OStanow;\n"
                                      "ALTER TABLE ODanOs ADD CONSTRAINT CK_NUMER CHECK (IdOsoby > 0);\n"
                                      "ALTER TABLE ODanOs ADD PODWOJONY COMPUTED BY (IdOsoby * 2);\n"
                                      "CREATE INDEX IX_NASTEPNY ON ODanOs COMPUTED BY (IdOsoby + 1);\n")));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);
    ASSERT_TRUE(przed.naKolacjiLokalnej());

    const QString blad = otworzDawna(dawna);
    ASSERT_EQ(blad, QString()) << blad.toStdString();
    const QSqlDatabase db = GlownaBazaDanych();
    EXPECT_EQ(postac(db), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
    EXPECT_EQ(dane(db), przed.dane);
    EXPECT_EQ(wiersze(db, QStringLiteral("SELECT (SELECT N FROM P_NAJWIEKSZY), F_NASTEPNY(1),"
                                         " (SELECT COUNT(*) FROM V_STANOWISKA), PODWOJONY FROM ODanOs WHERE IdOsoby = 2")),
              "3|2|1|4\n");
    EXPECT_TRUE(TestDatabase::exec(db, QStringLiteral("UPDATE OStanow SET Opis = 'nowy' WHERE Id = 10")));
    EXPECT_FALSE(QSqlQuery(db).exec(QStringLiteral("INSERT INTO ODanOs (IdOsoby, Nazwisko) VALUES (-1, 'X')")));
}

// The move is never reported done while a locale collation stays that something uses: here
// a procedure made during the move (by a trigger on ALTER CHARACTER SET, which nothing
// before the move could name) keeps it. The database is refused with the engine's error;
// the next opening names the procedure, and without it finishes the move.
TEST_F(KolacjaBazyTest, TheMoveIsNotDoneWhileTheLocaleCollationIsStillUsed)
{
    TestDatabase dawna(
        TestDatabase::Empty,
        dawnySchemat(QString::fromUtf8(kDane)
                     + psql("CREATE TRIGGER T_PO_ZMIANIE AFTER ALTER CHARACTER SET AS\n"
                            "BEGIN EXECUTE STATEMENT _ASCII 'CREATE PROCEDURE P_POZNIEJ RETURNS (N INTEGER) AS BEGIN"
                            " N = IIF(CAST(1 AS VARCHAR(5)) COLLATE PL_PL = ''a'', 1, 0); SUSPEND; END'; END")));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);

    const QString blad = otworzDawna(dawna);
    EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona + QStringLiteral("\n\r"))) << blad.toStdString();
    EXPECT_TRUE(blad.contains(QStringLiteral("PL_PL"))) << blad.toStdString();
    EXPECT_FALSE(polaczenieOtwarte());
    EXPECT_EQ(kolacje(dawna.db()), "UNICODE\nPL_PL\n");

    EXPECT_EQ(otworzDawna(dawna).toStdString(),
              (kKolacjaNiePrzystosowana
               + QStringLiteral("\n\rPrzeszkodą jest procedura P_POZNIEJ, która korzysta z porządku alfabetycznego "
                                "PL_PL. Usuń tę procedurę z bazy danych i uruchom program ponownie; później procedurę "
                                "można utworzyć na nowo."))
                  .toStdString());
    ASSERT_TRUE(dawna.exec(QStringLiteral("DROP PROCEDURE P_POZNIEJ")));
    const QString potem = otworzDawna(dawna);
    ASSERT_EQ(potem, QString()) << potem.toStdString();
    EXPECT_EQ(postac(GlownaBazaDanych()), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
    EXPECT_EQ(dane(GlownaBazaDanych()), przed.dane);
}

// Another computer with the database open, its list ordered by the locale collation (an
// earlier copy of the program), does not stop the move: the collation is dropped all the
// same, and the database opened.
TEST_F(KolacjaBazyTest, AnotherComputerOrderingByTheCollationDoesNotStopTheMove)
{
    TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane)));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);
    dawna.closeAll();
    QSqlQuery lista(dawna.open(QStringLiteral("Inny"), QStringLiteral("PC-B")));
    ASSERT_TRUE(lista.exec(QStringLiteral("SELECT Nazwisko FROM ODanOs ORDER BY Nazwisko")));
    ASSERT_TRUE(lista.next());

    const QString blad = otworzPolaczenie(dawna.path());
    ASSERT_EQ(blad, QString()) << blad.toStdString();
    EXPECT_EQ(postac(GlownaBazaDanych()), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
    EXPECT_EQ(dane(GlownaBazaDanych()), przed.dane);
}

} // namespace
