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
// nullability, default and collation; keys and indexes with their columns.
Wiersze tabele(const QSqlDatabase &db)
{
    Wiersze w = wiersze(db, QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), RF.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE,"
        " F.RDB$FIELD_SUB_TYPE, F.RDB$CHARACTER_LENGTH, F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG,"
        " CAST(RF.RDB$DEFAULT_SOURCE AS VARCHAR(100)), TRIM(C.RDB$COLLATION_NAME),"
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
// UNICODE where it was on PL_PL, all else as it was.
Wiersze naUnicode(const Wiersze &w)
{
    QStringList wiersze = QString::fromStdString(w).split(QLatin1Char('\n'));
    for (QString &wiersz : wiersze) {
        QStringList pola = wiersz.split(QLatin1Char('|'));
        for (QString &pole : pola)
            if (pole == QStringLiteral("PL_PL"))
                pole = QStringLiteral("UNICODE");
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

// What the move cannot take over refuses the database before any change: it is not opened
// and keeps its form. A view is named with the column it uses, for the administrator to
// drop; the rest carries the general text with the cause below it.
TEST_F(KolacjaBazyTest, WhatTheMoveCannotTakeOverRefusesTheDatabaseAndChangesNothing)
{
    const auto widok = [](const char *nazwa, const char *kolumna) {
        return kKolacjaWidok.arg(QLatin1String(nazwa), QLatin1String(kolumna));
    };
    const struct {
        const char *opis;
        const char *dodatek;
        QString tekst;     // the whole text, or
        const char *powod; // the cause below kKolacjaNieprzestawiona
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
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TestDatabase dawna(TestDatabase::Empty, dawnySchemat(QString::fromUtf8(kDane) + QLatin1String(p.dodatek)));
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
    }
}

// A failure inside the move (a trigger using a text BLOB stops its column from being
// dropped): the database is refused and keeps its data, only with the BLOB's empty twin
// added; once the obstacle is gone the next opening finishes the move.
TEST_F(KolacjaBazyTest, AFailedMoveLeavesTheDataAndIsFinishedAtTheNextOpening)
{
    TestDatabase dawna(TestDatabase::Empty,
                       dawnySchemat(QString::fromUtf8(kDane)
                                    + QStringLiteral("SET TERM ^ ;\n"
                                                     "CREATE TRIGGER T_OPIS FOR OStanow BEFORE UPDATE AS\n"
                                                     "BEGIN IF (NEW.Opis IS NULL) THEN NEW.Opis = ''; END^\n"
                                                     "SET TERM ; ^\n")));
    ASSERT_TRUE(dawna.isValid());
    const Przed przed(dawna);
    ASSERT_TRUE(przed.naKolacjiLokalnej());
    const QString blad = otworzDawna(dawna);
    EXPECT_TRUE(blad.startsWith(kKolacjaNieprzestawiona + QStringLiteral("\n\r"))) << blad.toStdString();
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT TRIM(RDB$DEFAULT_COLLATE_NAME) FROM RDB$CHARACTER_SETS"
                                          " WHERE RDB$CHARACTER_SET_NAME = 'UTF8'")),
              QVariant(QStringLiteral("PL_PL")));
    EXPECT_EQ(dawna.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$FIELD_NAME = 'BRYMK_OPIS'")),
              QVariant(1));
    EXPECT_EQ(dane(dawna.db()), przed.dane);

    ASSERT_TRUE(dawna.exec(QStringLiteral("DROP TRIGGER T_OPIS")));
    const QString potem = otworzDawna(dawna);
    ASSERT_EQ(potem, QString()) << potem.toStdString();
    EXPECT_EQ(postac(GlownaBazaDanych()), naUnicode(przed.tabele) + kKolacjePrzeniesionej);
    EXPECT_EQ(dane(GlownaBazaDanych()), przed.dane);
}

} // namespace
