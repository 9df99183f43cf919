#pragma once
// Rows of work stations, persons, assignments and assessment sessions for the tests of the
// personal-data services and windows.

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/ProgramState.h"
#include "records/persons/SrodowiskoOsob.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/QtApplication.h"

namespace brym::test {

// The test program's application, with window layouts kept in a folder of this run rather
// than beside the test program.
inline void ensureRecordsApplication()
{
    static QTemporaryDir home;
    if (qEnvironmentVariableIsEmpty("BRYM_HOME"))
        qputenv("BRYM_HOME", home.path().toUtf8());
    ensureApplication();
}

// The program's own connections ("Karty" and its lock and temporary-table connections) on
// the test database, for as long as the object lives.
struct PolaczenieProgramu {
    explicit PolaczenieProgramu(TestDatabase &t) { EXPECT_EQ(otworzPolaczenie(t.path()), QString()); }
    ~PolaczenieProgramu()
    {
        srodowiskoOsob().db = QSqlDatabase();
        zamknijPolaczenie();
    }
    QSqlDatabase db() const { return GlownaBazaDanych(); }
};

// The program's clock stopped at a moment for as long as the object lives.
struct StalyZegar {
    explicit StalyZegar(const QDateTime &chwila) { ProgramState::setClock([chwila] { return chwila; }); }
    ~StalyZegar() { ProgramState::setClock(nullptr); }
};

// The reference date of the person-window tests.
inline const QDate kDzis(2024, 5, 10);

// A fresh environment of the person windows on the connection: the reference date kDzis,
// the user given, the other fields at their defaults.
inline SrodowiskoOsob &noweSrodowisko(const QSqlDatabase &db, const QString &uzytkownik)
{
    SrodowiskoOsob &e = srodowiskoOsob();
    e = SrodowiskoOsob{};
    e.db = db;
    e.dataOdniesienia = kDzis;
    e.uzytkownik = uzytkownik;
    return e;
}

// A test name from a case description: letters and digits kept, the rest as "_".
inline std::string nazwaPrzypadku(const char *opis)
{
    std::string n(opis);
    for (char &c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

inline void dodajElement(TestDatabase &t, int id, int rodzic, int poziom, int typ, const QString &kod = {})
{
    ASSERT_TRUE(t.insert(QStringLiteral("OStrukt"),
        {{"Id", id}, {"IDRodzStrukt", rodzic}, {"NrPoz", poziom}, {"TypStrukt", typ},
         {"SkrotNazwa", QStringLiteral("E%1").arg(id)}, {"Kod", kod.isEmpty() ? QString::number(id) : kod},
         {"Usuniety", 0}, {"DataUtw", QDate(2000, 1, 1)}}));
    if (typ == 1) {
        ASSERT_TRUE(t.insert(QStringLiteral("OStanow"), {{"Id", id}, {"ZmStrZatr", 0}}));
    }
}

inline void dodajOsobe(TestDatabase &t, int id, int plec, const QString &nazwisko = {},
                       const QString &pesel = {})
{
    ASSERT_TRUE(t.insert(QStringLiteral("ODanOs"),
        {{"IdOsoby", id}, {"Nazwisko", nazwisko.isEmpty() ? QStringLiteral("N%1").arg(id) : nazwisko},
         {"Imie", QStringLiteral("I%1").arg(id)}, {"Plec", plec}, {"TypDok", 0}, {"TypPrac", 0},
         {"Pesel", pesel.isEmpty() ? QVariant(QStringLiteral("P%1").arg(id)) : QVariant(pesel)}}));
}

inline void przypisz(TestDatabase &t, int osoba, int stan, const QDate &od, const QDate &doDnia = {})
{
    ASSERT_TRUE(t.insert(QStringLiteral("OPracow"),
        {{"IdPrac", osoba}, {"IdStan", stan}, {"DataZatr", od},
         {"DataZak", doDnia.isValid() ? QVariant(doDnia) : QVariant(QMetaType(QMetaType::QDate))}}));
}

// A session of the station on the date; assessed: one factor with DataPom set.
inline void dodajSesje(TestDatabase &t, int id, int stan, const QDate &data, bool oceniona)
{
    ASSERT_TRUE(t.insert(QStringLiteral("OSesPom"), {{"Id", id}, {"IdStan", stan}, {"Data", data}}));
    ASSERT_TRUE(t.insert(QStringLiteral("PCzynSes"),
        {{"Id", id * 10}, {"IdSesjaPom", id},
         {"DataPom", oceniona ? QVariant(data) : QVariant(QMetaType(QMetaType::QDate))}}));
}

// Every insert into the table fails with the database error "blad testowy".
inline void wstawianieZawodzi(TestDatabase &t, const char *tabela)
{
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE EXCEPTION E_TEST 'blad testowy'")));
    ASSERT_TRUE(t.exec(QStringLiteral("CREATE TRIGGER T_TEST FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_TEST; END")
                           .arg(QLatin1String(tabela))));
}

inline int flaga(TestDatabase &t, int stan)
{
    return t.scalar(QStringLiteral("SELECT ZmStrZatr FROM OStanow WHERE Id = ?"), {stan}).toInt();
}

} // namespace brym::test
