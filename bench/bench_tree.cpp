// Building the structure tree of a large enterprise beside its floor in the same benchmark,
// the tree's own statements alone (the count and one statement per level, every row and
// column read): 10 000 elements (7 000 structure elements on four levels and 3 000 work
// stations below them), 30 000 persons employed on the stations, risk-assessment sessions on
// half of the stations; without and with the risk colours. Limit: the build at most twice its
// statements (counter `ratio`, medians of the side-by-side iterations).

#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TfrmProgres.h"
#include "platform/SqlRun.h"
#include "support/TestDatabase.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlRecord>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using brym::StrukturaDrzewa;
using brym::test::TestDatabase;

namespace {

constexpr int kPoziomy[] = {10, 90, 900, 6000}; // structure elements per level
constexpr int kStanowiska = 3000;
constexpr int kOsobyNaStanowisko = 10;
constexpr int kCzynnikiSesji = 4;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", what);
        std::exit(1);
    }
}

struct Przedsiebiorstwo {
    std::unique_ptr<TestDatabase> tdb;
    QSqlDatabase db;
    int elementy = 0;

    Przedsiebiorstwo()
    {
        tdb = std::make_unique<TestDatabase>();
        check(tdb->isValid(), "database");
        db = tdb->db();
        const QDateTime utworzony(QDate(2020, 1, 1), QTime(0, 0));
        const QDateTime usuniety(QDate(2022, 1, 1), QTime(0, 0));
        const QStringList kolumny = {"Id", "IDRodzStrukt", "NrPoz", "TypStrukt", "Kod", "SkrotNazwa", "Nazwa",
                                     "Miejscow", "Usuniety", "DataUtw", "DataUsun"};
        QList<QVariantList> struktura;
        QList<int> poprzedni = {0};
        int id = 0;
        for (int poziom = 0; poziom < 4; ++poziom) {
            QList<int> biezacy;
            for (int i = 0; i < kPoziomy[poziom]; ++i) {
                const int rodzic = poprzedni[i % poprzedni.size()];
                const bool skasowany = poziom == 3 && i % 100 == 99;
                struktura.append({++id, rodzic, poziom, 0, QStringLiteral("K%1-%2").arg(poziom).arg(i, 5, 10, QLatin1Char('0')),
                                  QStringLiteral("Wydział %1 Łódź").arg(id), QStringLiteral("Wydział produkcyjny %1").arg(id),
                                  QStringLiteral("Żyrardów"), skasowany ? 1 : 0, utworzony,
                                  skasowany ? QVariant(usuniety) : QVariant(QMetaType(QMetaType::QDateTime))});
                biezacy.append(id);
            }
            poprzedni = biezacy;
        }
        QList<QVariantList> stanowiska, osoby, zatrudnienie, okresy, sesje, czynniki;
        int osoba = 0, sesja = 0, czynnik = 0;
        for (int k = 0; k < kStanowiska; ++k) {
            const int stanowisko = ++id;
            struktura.append({stanowisko, poprzedni[(k * 2) % poprzedni.size()], 4, 1, QStringLiteral("S%1").arg(k, 5, 10, QLatin1Char('0')),
                              QStringLiteral("Stanowisko ślusarza %1").arg(k), QStringLiteral("Stanowisko pracy %1").arg(k),
                              QStringLiteral("Żyrardów"), 0, utworzony, QVariant(QMetaType(QMetaType::QDateTime))});
            stanowiska.append(QVariantList{stanowisko});
            for (int p = 0; p < kOsobyNaStanowisko; ++p) {
                ++osoba;
                osoby.append({osoba, QStringLiteral("Kowalczyk-%1").arg(osoba), QStringLiteral("Józef"),
                              QStringLiteral("%1").arg(80010100000LL + osoba)});
                zatrudnienie.append({osoba, stanowisko, utworzony});
                okresy.append({osoba, utworzony});
            }
            if (k % 2 == 0) {
                for (const QDate &data : {QDate(2021, 3, 1), QDate(2023, 6, 1)}) {
                    sesje.append({++sesja, stanowisko, QDateTime(data, QTime(0, 0))});
                    for (int c = 0; c < kCzynnikiSesji; ++c) {
                        const int ocena = ((k / 2 + c) % 4) * 10;
                        czynniki.append({++czynnik, sesja, c + 1, ocena, (ocena + 10) % 40});
                    }
                }
            }
        }
        elementy = int(struktura.size());
        check(tdb->insertRows("OStrukt", kolumny, struktura), "OStrukt");
        check(tdb->insertRows("OStanow", {"Id"}, stanowiska), "OStanow");
        check(tdb->insertRows("ODanOs", {"IdOsoby", "Nazwisko", "Imie", "Pesel"}, osoby), "ODanOs");
        check(tdb->insertRows("OPracow", {"IdPrac", "IdStan", "DataZatr"}, zatrudnienie), "OPracow");
        check(tdb->insertRows("OStanZatr", {"IdPrac", "DataZatr"}, okresy), "OStanZatr");
        check(tdb->insertRows("OSesPom", {"Id", "IdStan", "Data"}, sesje), "OSesPom");
        check(tdb->insertRows("PCzynSes", {"Id", "IdSesjaPom", "IdCzynn", "OcenaKomp", "OcenaKonc"}, czynniki), "PCzynSes");
    }

    // Made on first use, gone before the application and the connection (main).
    static std::unique_ptr<Przedsiebiorstwo> &jedyne()
    {
        static std::unique_ptr<Przedsiebiorstwo> p;
        return p;
    }
    static Przedsiebiorstwo &get()
    {
        if (!jedyne())
            jedyne() = std::make_unique<Przedsiebiorstwo>();
        return *jedyne();
    }
};

// The same statements alone: the count and one statement per level, every row fetched and
// every column read. Returns the rows read.
qint64 zapytaniaDrzewa(QSqlDatabase db)
{
    const QVariantMap parametry = {{QStringLiteral("DataUtw"), QDateTime(QDate::currentDate(), QTime(0, 0))}};
    qint64 wiersze = 0;
    benchmark::DoNotOptimize(brym::sqlScalar(db, QStringLiteral(" SELECT COUNT(*) FROM OStrukt")));
    for (int poziom = 0;; ++poziom) {
        QSqlQuery q = brym::sqlRunNamed(db, StrukturaDrzewa::zapytaniePoziomu(poziom), parametry);
        const int kolumny = q.record().count();
        bool saWiersze = false;
        while (q.next()) {
            saWiersze = true;
            ++wiersze;
            for (int c = 0; c < kolumny; ++c)
                benchmark::DoNotOptimize(q.value(c));
        }
        if (!saWiersze)
            break;
    }
    return wiersze;
}

// The main window's way, the tree under the progress window, beside its statements alone
// (counter `ratio`, at most 2).
void BM_BudujDrzewo(benchmark::State &state)
{
    Przedsiebiorstwo &p = Przedsiebiorstwo::get();
    brym::opcjeModulu().OcenaRyzKol = state.range(0) != 0;
    TfrmProgres postep;
    StrukturaDrzewa::setPostep(postep.postepDrzewa());
    QTreeWidget tree;
    qint64 wiersze = 0;
    brym::bench::againstFloor(
        state, [&] { wiersze = zapytaniaDrzewa(p.db); },
        [&] { StrukturaDrzewa::BudujDrzewoStruktury(&tree, p.db); });
    StrukturaDrzewa::setPostep(nullptr);
    int wezly = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++wezly;
    state.counters["elements"] = p.elementy;
    state.counters["nodes"] = wezly;
    state.counters["rows"] = double(wiersze);
}

} // namespace

BENCHMARK(BM_BudujDrzewo)->ArgName("colours")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(15);

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] { Przedsiebiorstwo::jedyne().reset(); });
}
