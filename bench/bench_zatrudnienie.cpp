// The employment window of a station with 2 000 assignment rows over 35 years: opened, one
// row's end date edited, and OK (every write, the yearly recount and the commit), beside its
// floor in the same benchmark: the window's own statements run on their own in its order,
// over the years the window holds, writing what it writes. Limit: the window at most twice
// its statements (counter `ratio`, medians of the side-by-side iterations).

#include "core/connection/GlownaBazaDanych.h"
#include "core/formats/PolskiPorzadek.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/persons/SrodowiskoOsob.h"
#include "records/employment/TfrmZatrudnienie.h"
#include "records/employment/ZmianaStanuZatr.h"
#include "core/staffing/ZapisZatrudnRoczne.h"
#include "support/TestDatabase.h"
#include "ui_TfrmZatrudnienie.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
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

// One year of the station's staffing as read, and as the recounts leave it.
struct Rok {
    int rok = 0;
    QVariant mezczyzni, kobiety, mlodociani, nocni;
    bool nowy = false;
    bool zmieniony = false;
};

// The men, women and juveniles of the station employed at the year's end, as the window
// counts them (its statement, every row read).
std::array<int, 3> policzRok(const QSqlDatabase &db, int rok)
{
    QSqlQuery q = brym::sqlRunNamed(db,
        QStringLiteral("SELECT Plec, IdPrac,  IdStan, DataZatr, DataZak\nFROM ODanOs, OPracow\n"
                       "WHERE ODanOs.IdOsoby = OPracow.IdPrac\nAND IdStan = :IdStan\n"
                       "AND (DataZatr <=  :DataZatr)\nAND (DataZak IS NULL  OR DataZak >= :DataZak)"),
        {{"IdStan", kStan}, {"DataZatr", QDate(rok, 12, 31)}, {"DataZak", QDate(rok + 1, 1, 1)}});
    std::array<int, 3> l{};
    while (q.next()) {
        const int plec = q.value(0).toInt();
        if (plec == 1)
            ++l[0];
        else if (plec == 2 || plec == 3)
            ++l[1];
        else if (plec == 4 || plec == 5)
            ++l[2];
    }
    return l;
}

// Every year recounted; a count that differs from the one held marks the year changed.
void przeliczLata(const QSqlDatabase &db, QList<Rok> &lata)
{
    for (Rok &r : lata) {
        const std::array<int, 3> l = policzRok(db, r.rok);
        QVariant *pola[] = {&r.mezczyzni, &r.kobiety, &r.mlodociani};
        for (int i = 0; i < 3; ++i)
            if (pola[i]->isNull() || pola[i]->toInt() != l[size_t(i)]) {
                *pola[i] = l[size_t(i)];
                r.zmieniony = true;
            }
    }
}

// The window's work without the window: its statements in its order, each row read, and
// what it computes from them. The last session and the counts at it, the transaction, the
// occupations, the station's persons and years (the current year counted and added when
// missing), the recount of those years, the person's periods when the edit leaves the row
// open, the checks before the write, the update of the row, the recount again, the years
// read back, the years whose counts changed written, the commit, and the counts after.
void instrukcjeOkna(const QSqlDatabase &db, int idEdytowany)
{
    const brym::SesjaOceny sesja = brym::DataOstSesji(db, kStan);
    const brym::LiczbyPlci przed = brym::LiczZatrPlec(db, kStan, sesja.data);
    QSqlDatabase(db).transaction();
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
    QVariantList wiersz; // IdPrac .. SzkOkres of the edited row
    while (p.next()) {
        for (int k = 0; k < 13; ++k)
            benchmark::DoNotOptimize(p.value(k));
        if (p.value(4).toInt() == idEdytowany)
            for (int k = 4; k < 13; ++k)
                wiersz << p.value(k);
    }
    QSqlQuery y = brym::sqlRunNamed(db,
        "SELECT IDStan, Rok, Mezczyzni+Kobiety+Mlodociani as COLUMN3, Mezczyzni, Kobiety, Mlodociani, Nocni\n"
        "FROM OZatrudn\nWHERE IDStan = :IDStan\nAND (Rok <=  :BiezRok)\nORDER BY Rok", {{"IDStan", kStan}, {"BiezRok", kData.year()}});
    QList<Rok> lata;
    while (y.next())
        lata.append({y.value(1).toInt(), y.value(3), y.value(4), y.value(5), y.value(6)});
    if (std::none_of(lata.begin(), lata.end(), [](const Rok &r) { return r.rok == kData.year(); })) {
        const std::array<int, 3> l = policzRok(db, kData.year());
        lata.append({kData.year(), l[0], l[1], l[2], 0, true});
    }
    przeliczLata(db, lata);
    const QVariant koniec = nastepnyKoniec(wiersz.value(3));
    if (koniec.isNull()) {
        QSqlQuery okresy = brym::sqlRun(db, " SELECT DataZatr, DataZwol FROM OStanZatr WHERE IdPrac = ? ORDER BY DataZatr",
                                        {idEdytowany});
        wszystkie(okresy);
    }
    for (const char *sql : {"Select Id FROM OSTRUKT  WHERE Id= ?", "Select Id FROM OSTANOW  WHERE Id= ?",
                            "Select IdStan, IdPrac, DATAZATR FROM OPRACOW WHERE IdStan= ?"}) {
        QSqlQuery q = brym::sqlRun(db, QLatin1String(sql), {kStan});
        wszystkie(q);
    }
    QVariantList nowe = wiersz;
    nowe[3] = koniec;
    brym::sqlRun(db, "update OPracow\nset\n  IDPRAC = ?,\n  IDSTAN = ?,\n  DATAZATR = ?,\n  DATAZAK = ?,\n  IDZAWOD = ?,\n"
                     "  SZKWSTEPNE = ?,\n  SZKINSTR = ?,\n  SZKPODST = ?,\n  SZKOKRES = ?\nwhere\n"
                     "  IDPRAC = ? and\n  IDSTAN = ? and\n  DATAZATR = ?",
                 nowe + QVariantList{wiersz[0], wiersz[1], wiersz[2]});
    przeliczLata(db, lata);
    QSqlQuery zapisane = brym::sqlRun(db, "Select IdStan, Rok FROM OZatrudn WHERE IdStan= ?", {kStan});
    wszystkie(zapisane);
    for (const Rok &r : lata) {
        const brym::ZatrudnRoczne zr{kStan, r.rok, r.mezczyzni, r.kobiety, r.mlodociani, r.nocni};
        if (r.nowy)
            brym::wstawZatrudnRoczne(db, zr);
        else if (r.zmieniony)
            brym::zmienZatrudnRoczne(db, zr);
    }
    QSqlDatabase(db).commit();
    brym::UstawZmStrZatr(db, kStan, przed, brym::LiczZatrPlec(db, kStan, sesja.data));
}

// What an edit writes: the edited row's end date, the station's years and its flag.
struct Zapisane {
    QVariant koniec;
    QList<QVariantList> lata;
    QVariant flaga;
};

Zapisane zapisane(const QSqlDatabase &db, int idEdytowany)
{
    Zapisane z;
    z.koniec = brym::sqlScalar(db, "SELECT DataZak FROM OPracow WHERE IdPrac = ?", {idEdytowany});
    QSqlQuery q = brym::sqlRun(db, "SELECT Rok, Mezczyzni, Kobiety, Mlodociani, Nocni, Zagrozeni, Uciazliwi FROM OZatrudn"
                                   " WHERE IDStan = ? ORDER BY Rok", {kStan});
    while (q.next())
        z.lata.append({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)});
    z.flaga = brym::sqlScalar(db, "SELECT ZmStrZatr FROM OStanow WHERE Id = ?", {kStan});
    return z;
}

// Writes back what differs from z, so that the next edit starts where the last one did.
void przywroc(QSqlDatabase db, int idEdytowany, const Zapisane &z)
{
    const Zapisane teraz = zapisane(db, idEdytowany);
    db.transaction();
    brym::sqlRun(db, "UPDATE OPracow SET DataZak = ? WHERE IdPrac = ?", {z.koniec, idEdytowany});
    for (const QVariantList &r : teraz.lata)
        if (!z.lata.contains(r))
            brym::sqlRun(db, "DELETE FROM OZatrudn WHERE IDStan = ? AND Rok = ?", {kStan, r[0]});
    for (const QVariantList &r : z.lata)
        if (!teraz.lata.contains(r))
            brym::sqlRun(db, "INSERT INTO OZatrudn (IDStan, Rok, Mezczyzni, Kobiety, Mlodociani, Nocni, Zagrozeni,"
                             " Uciazliwi) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", QVariantList{kStan} + r);
    brym::sqlRun(db, "UPDATE OStanow SET ZmStrZatr = ? WHERE Id = ?", {z.flaga, kStan});
    db.commit();
}

// The window opened, the end date of one row typed, OK, beside the same statements alone
// (counter `ratio`). Each iteration's floor and window make the same edit: what the floor
// wrote is undone (untimed) before the window runs; the window's edit stays, so that the
// edits alternate between closing the row and opening it again.
void BM_OknoEdycjaJednegoWiersza(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    const QSqlDatabase db = brym::GlownaBazaDanych();
    Zapisane przed = zapisane(db, s.idEdytowany);
    int wywolania = 0;
    brym::bench::againstFloor(
        state, [&] { instrukcjeOkna(db, s.idEdytowany); },
        [&] {
            s.okno->przygotuj(kStan);
            brym::CachedRowsModel *m = s.okno->rpPracow();
            const int w = m->findRow(QStringLiteral("IDPRAC"), s.idEdytowany);
            if (w < 0 || !s.okno->ustawPole(w, QStringLiteral("DATAZAK"), nastepnyKoniec(m->value(w, QStringLiteral("DATAZAK"))))
                || !s.okno->zatwierdz())
                state.SkipWithError("the edit or OK failed");
            s.wiadomosci.clear();
        },
        [&] {
            if (++wywolania % 2)
                przywroc(db, s.idEdytowany, przed);
            else
                przed = zapisane(db, s.idEdytowany);
        });
}

BENCHMARK(BM_OknoEdycjaJednegoWiersza)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().okno.reset();
        brym::srodowiskoOsob().db = QSqlDatabase();
        brym::zamknijPolaczenie();
    });
}
