// The employment window of a station with 2 000 assignment rows over 35 years: opened, one
// row's end date edited, and OK (every write, the yearly recount and the commit), against
// the same statements run on their own in the same order. The window should take at most
// twice the time of its statements.

#include "core/connection/GlownaBazaDanych.h"
#include "core/formats/PolskiPorzadek.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/employment/TfrmZatrudnienie.h"
#include "records/employment/ZmianaStanuZatr.h"
#include "support/TestDatabase.h"
#include "ui_TfrmZatrudnienie.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using brym::test::TestDatabase;

namespace {

constexpr int kWiersze = 2000;
constexpr int kStan = 10;
const QDate kData(2024, 5, 10);

struct Srodowisko {
    QTemporaryDir home;
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TfrmZatrudnienie> okno;
    brym::MessageRecorder wiadomosci;
    int idEdytowany = 0;   // the person whose row the edit changes
    bool zakonczony = false;

    Srodowisko()
    {
        qputenv("BRYM_HOME", home.path().toUtf8());
        tdb = std::make_unique<TestDatabase>();
        QList<QVariantList> osoby, okresy, przydzialy, lata, zawody;
        for (int i = 1; i <= kWiersze; ++i) {
            osoby.append({i, QStringLiteral("Nazwisko%1").arg(i), QStringLiteral("Imię%1").arg(i % 300),
                          QString::number(80010100000LL + i), 1 + i % 5, 0, 0});
            okresy.append({i, QDate(1989, 1, 1)});
            // One assignment each, started over 35 years; one in ten still open.
            const QDate od(1990 + i % 35, 1 + i % 12, 1);
            const QVariant doDnia = i % 10 == 0 ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(od.addYears(2));
            przydzialy.append({i, kStan, od, doDnia, 0, "n", "n", "n", "n", 0});
        }
        for (int rok = 1990; rok < 2024; ++rok)
            lata.append({kStan, rok, 1, 1, 1, 0});
        for (int i = 1; i <= 1500; ++i)
            zawody.append({100000 + i, 4, QString::number(100000 + i), QStringLiteral("Zawód %1").arg(i)});
        const bool ok = tdb->isValid()
            && tdb->insert(QStringLiteral("OStrukt"), {{"Id", kStan}, {"IDRodzStrukt", 0}, {"NrPoz", 0},
                                                       {"TypStrukt", 1}, {"SkrotNazwa", "S"}, {"Kod", "S"},
                                                       {"Usuniety", 0}, {"DataUtw", QDate(1980, 1, 1)}})
            && tdb->insert(QStringLiteral("OStanow"), {{"Id", kStan}, {"ZmStrZatr", 0}})
            && tdb->insert(QStringLiteral("OSesPom"), {{"Id", 1}, {"IdStan", kStan}, {"Data", QDate(2023, 6, 1)}})
            && tdb->insert(QStringLiteral("PCzynSes"), {{"Id", 1}, {"IdSesjaPom", 1}, {"DataPom", QDate(2023, 6, 1)}})
            && tdb->insertRows(QStringLiteral("ODanOs"), {"IdOsoby", "Nazwisko", "Imie", "Pesel", "Plec", "TypDok", "TypPrac"}, osoby)
            && tdb->insertRows(QStringLiteral("OStanZatr"), {"IdPrac", "DataZatr"}, okresy)
            && tdb->insertRows(QStringLiteral("OPracow"), {"IdPrac", "IdStan", "DataZatr", "DataZak", "IdZawod", "SzkWstepne",
                                                           "SzkInstr", "SzkPodst", "SzkOkres", "IdUmowy"}, przydzialy)
            && tdb->insertRows(QStringLiteral("OZatrudn"), {"IDStan", "Rok", "Mezczyzni", "Kobiety", "Mlodociani", "Nocni"}, lata)
            && tdb->insertRows(QStringLiteral("DNewZawody2010"), {"Id", "NrPoz", "Kod", "Nazwa"}, zawody);
        if (!ok) {
            std::fprintf(stderr, "benchmark setup failed\n");
            std::exit(1);
        }
        tdb->closeAll();
        const QString blad = brym::otworzPolaczenie(tdb->path());
        if (!blad.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            std::exit(1);
        }
        brym::SrodowiskoOsob &e = brym::srodowiskoOsob();
        e.db = brym::GlownaBazaDanych();
        e.dataOdniesienia = kData;
        okno = std::make_unique<TfrmZatrudnienie>();
        idEdytowany = 10;   // open since 1990 + 10
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

// The end date the edit gives the row: the reference date and back to none, in turn.
QVariant nastepnyKoniec(const QVariant &teraz)
{
    return teraz.isNull() ? QVariant(QDateTime(kData, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

void wszystkie(QSqlQuery &q)
{
    const int n = q.record().count();
    while (q.next())
        for (int k = 0; k < n; ++k)
            benchmark::DoNotOptimize(q.value(k));
}

// The window's statements on their own, in its order: the last session and its counts, the
// occupations, the persons and years of the station, the count of the current year, the
// recount of every year after the edit, the report of the rows, the update of the row, the
// recount again, the report of the years, the update of the recounted years, the commit and
// the counts after.
void BM_InstrukcjeOkna(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    QSqlDatabase db = brym::GlownaBazaDanych();
    const QString liczRok = QStringLiteral(
        "SELECT Plec, IdPrac,  IdStan, DataZatr, DataZak\nFROM ODanOs, OPracow\nWHERE ODanOs.IdOsoby = OPracow.IdPrac\n"
        "AND IdStan = :IdStan\nAND (DataZatr <=  :DataZatr)\nAND (DataZak IS NULL  OR DataZak >= :DataZak)");
    auto przeliczLata = [&] {
        for (int rok = 1990; rok <= 2024; ++rok) {
            QSqlQuery q = brym::sqlRunNamed(db, liczRok, {{"IdStan", kStan}, {"DataZatr", QDate(rok, 12, 31)},
                                                          {"DataZak", QDate(rok + 1, 1, 1)}});
            wszystkie(q);
        }
    };
    for (auto _ : state) {
        const brym::SesjaOceny sesja = brym::DataOstSesji(db, kStan);
        const brym::LiczbyPlci przed = brym::LiczZatrPlec(db, kStan, sesja.data);
        db.transaction();
        const QString wgNazw = QStringLiteral(" ORDER BY ") + brym::porzadekPolski({{QStringLiteral("Nazwa"), 200}})
                               + QStringLiteral(", Id");
        QSqlQuery z = brym::sqlRun(db, " SELECT Id, Kod, Nazwa FROM DZawody" + wgNazw);
        wszystkie(z);
        QSqlQuery z2 = brym::sqlRun(db, " SELECT Id, Kod, Nazwa FROM DNewZawody2010 WHERE NrPoz=4" + wgNazw);
        wszystkie(z2);
        QSqlQuery p = brym::sqlRunNamed(db,
            "SELECT Nazwisko, Imie, PESEL, Plec, \n  IdPrac,  IdStan, DataZatr, DataZak, IDZawod,\n"
            "  SzkWstepne, SzkInstr, SzkPodst, SzkOkres\nFROM ODanOs, OPracow\nWHERE ODanOs.IdOsoby = OPracow.IdPrac\n"
            "AND IdStan = :IdStan\nAND (DataZatr <=  :Data)\nAND (DataZak IS NULL  OR DataZak >= :Data)\n"
            "ORDER BY " + brym::porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}})
                + ", IdPrac", {{"IdStan", kStan}, {"Data", kData}});
        wszystkie(p);
        QSqlQuery l = brym::sqlRunNamed(db,
            "SELECT IDStan, Rok, Mezczyzni+Kobiety+Mlodociani as COLUMN3, Mezczyzni, Kobiety, Mlodociani, Nocni\n"
            "FROM OZatrudn\nWHERE IDStan = :IDStan\nAND (Rok <=  :BiezRok)\nORDER BY Rok", {{"IDStan", kStan}, {"BiezRok", 2024}});
        wszystkie(l);
        QSqlQuery r = brym::sqlRunNamed(db, liczRok, {{"IdStan", kStan}, {"DataZatr", QDate(2024, 12, 31)},
                                                      {"DataZak", QDate(2025, 1, 1)}});
        wszystkie(r);
        przeliczLata();
        QSqlQuery okresy = brym::sqlRun(db, " SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ? ORDER BY DataZatr",
                                        {s.idEdytowany});
        wszystkie(okresy);
        for (const char *sql : {"Select Id FROM OSTRUKT  WHERE Id= ?", "Select Id FROM OSTANOW  WHERE Id= ?",
                                "Select IdStan, IdPrac, DATAZATR FROM OPRACOW WHERE IdStan= ?"}) {
            QSqlQuery q = brym::sqlRun(db, QLatin1String(sql), {kStan});
            wszystkie(q);
        }
        const QVariant koniec = brym::sqlScalar(db, "SELECT DataZak FROM OPracow WHERE IdPrac = ?", {s.idEdytowany});
        brym::sqlRun(db, "update OPracow set IDPRAC = ?, IDSTAN = ?, DATAZATR = ?, DATAZAK = ?, IDZAWOD = ?, SZKWSTEPNE = ?,"
                         " SZKINSTR = ?, SZKPODST = ?, SZKOKRES = ? where IDPRAC = ? and IDSTAN = ? and DATAZATR = ?",
                     {s.idEdytowany, kStan, QDate(2000, 11, 1), nastepnyKoniec(koniec), 0, "n", "n", "n", "n",
                      s.idEdytowany, kStan, QDate(2000, 11, 1)});
        przeliczLata();
        QSqlQuery y = brym::sqlRun(db, "Select IdStan, Rok FROM OZatrudn WHERE IdStan= ?", {kStan});
        wszystkie(y);
        brym::sqlRun(db, "UPDATE OZatrudn SET Mezczyzni = ?, Kobiety = ?, Mlodociani = ?, Nocni = ? WHERE Rok = ? AND IDStan = ?",
                     {0, 0, 0, 0, 2024, kStan});
        db.commit();
        brym::UstawZmStrZatr(db, kStan, przed, brym::LiczZatrPlec(db, kStan, sesja.data));
    }
}

// The window opened, the end date of one row typed, OK.
void BM_OknoEdycjaJednegoWiersza(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state) {
        s.okno->przygotuj(kStan);
        brym::CachedRowsModel *m = s.okno->rpPracow();
        const int w = m->findRow(QStringLiteral("IDPRAC"), s.idEdytowany);
        if (w < 0 || !s.okno->ustawPole(w, QStringLiteral("DATAZAK"), nastepnyKoniec(m->value(w, QStringLiteral("DATAZAK"))))
            || !s.okno->zatwierdz()) {
            state.SkipWithError("the edit or OK failed");
            break;
        }
        s.wiadomosci.clear();
    }
}

BENCHMARK(BM_InstrukcjeOkna)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_OknoEdycjaJednegoWiersza)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().okno.reset();
        brym::srodowiskoOsob().db = QSqlDatabase();
        brym::zamknijPolaczenie();
    });
}
