// The cost analysis of the whole demo enterprise over a year, by wall-clock time, on the
// demo database as ./run makes it: forced writes on, as on every real server, so that each
// transaction's commit waits for the disk (the benchmark stops when they are off).
//
// Floor (BM_ZapytaniaAnalizy): the analysis's own statements, prepared, run and every row
// read, in one transaction, without the report: the costs of each chosen category, the
// order and cost tables filled, the main and the station query opened
// (AnalizaKosztow::przygotuj), the enterprise's header row when the logo band prints, and
// for each listed station its row of the station query and its structure path (the routine
// the report uses), once each; then the tables cleared.
//
// The analysis (BM_AnalizaKosztow): as the window's "Podgląd" runs it with page numbering
// on, in its one transaction: the costs read, the order and cost tables filled, the
// report's queries opened, the counting run and the preview run into pages (each station's
// query run again in each), the tables cleared. Each iteration also runs the floor once
// (outside the timed part), so the two are measured side by side under the same load of
// the machine; `ratio` is the analysis's time over the floor's. `transactions` counts the
// transactions of one run (each costs synchronous writes of the header and inventory
// pages).
//
// Limit: ratio at most 1.5.

#include "core/login/Sesja.h"
#include "core/startup/DemoSetup.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"
#include "printouts/costs/AnalizaKosztow.h"
#include "reportengine/print/RpPrinter.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

using Zegar = std::chrono::steady_clock;

struct Srodowisko {
    QTemporaryDir home;
    QTreeWidget drzewo;
    brym::TRpAnalizaKoszt raport;
    std::unique_ptr<brym::AnalizaKosztow> analiza;
    brym::AnalizaKosztow::Wybor wybor;

    Srodowisko()
    {
        qputenv("BRYM_HOME", home.path().toUtf8());
        const QString blad = brym::createDemo(home.path(), QStringLiteral(BRYM_SOURCE_DIR "/db"));
        if (!blad.isEmpty() || !brym::otworzPolaczenie(home.filePath("demo.fdb")).isEmpty()) {
            std::fprintf(stderr, "demo: %s\n", qPrintable(blad));
            std::exit(1);
        }
        const QVariant wymuszony = brym::sqlScalar(brym::GlownaBazaDanych(),
                                                   QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
        if (wymuszony.toInt() != 1) {
            std::fprintf(stderr, "the demo database has forced writes off\n");
            std::exit(1);
        }
        brym::opcjeModulu().NumStr = true;
        brym::Sesja::setDataOdniesienia(QDate(2025, 12, 31));
        brym::StrukturaDrzewa::setGlowneDrzewo(&drzewo);
        brym::StrukturaDrzewa::BudujDrzewoStruktury(&drzewo, brym::GlownaBazaDanych());
        QTreeWidgetItem *firma = drzewo.topLevelItem(0);
        wybor.od = QDate(2025, 1, 1);
        wybor.doDnia = QDate(2025, 12, 31);
        wybor.dataOdniesienia = QDate(2025, 12, 31);
        wybor.listaStanowisk = brym::StrukturaDrzewa::IdStanowiskWezla(firma);
        wybor.idKorzenia = brym::StrukturaDrzewa::IdKorzenia(firma);
        wybor.sciezkaElementu = brym::StrukturaDrzewa::SciezkaStruktury(wybor.idKorzenia,
                                                                        brym::GlownaBazaDanych());
        analiza = std::make_unique<brym::AnalizaKosztow>(raport);
    }

    // The floor; the number of stations listed.
    int zapytania()
    {
        brym::TransakcjaOdczytu transakcja;
        const QSqlDatabase db = brym::GlownaBazaDanych();
        // The costs read, the tables filled, the main and the station query opened.
        if (!analiza->przygotuj(wybor))
            std::exit(1);
        if (brym::opcjeModulu().WydrZnakFirm) {
            QSqlQuery f = brym::sqlRun(db, QStringLiteral("SELECT  skrotnazwa, miejscow, adres, kodpocz, "
                                                          "telefon, fax, nip, nrregon, pliklogo FROM OStrukt"
                                                          " WHERE id = ?"),
                                       {wybor.idKorzenia});
            while (f.next())
                benchmark::DoNotOptimize(f.value(8));
        }
        // Each listed station once: its row of the station query and its structure path.
        brym::RpDataSet *glowne = raport.DataSet();
        brym::RpDataSet *stan = raport.bStan->DataSet();
        const int id = glowne->fieldIndex(QStringLiteral("ID"));
        int stanowiska = 0;
        for (glowne->first(); !glowne->eof(); glowne->next()) {
            const QVariant idStanu = glowne->fieldValue(id);
            if (!stan->reopen({{QStringLiteral("ID"), idStanu}}))
                std::exit(1);
            for (; !stan->eof(); stan->next())
                benchmark::DoNotOptimize(stan->fieldValue(0));
            benchmark::DoNotOptimize(brym::StrukturaDrzewa::SciezkaStruktury(idStanu.toInt(), db));
            ++stanowiska;
        }
        analiza->zakoncz();
        return stanowiska;
    }

    // The analysis; the number of pages.
    int analizuj(benchmark::State &state)
    {
        brym::TransakcjaOdczytu transakcja;
        int strony = 0;
        if (!analiza->przygotuj(wybor)) {
            state.SkipWithError("queries failed");
            return 0;
        }
        raport.Czesci.przygotuj(brym::GlownaBazaDanych());
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            if (!raport.Prepare()) {
                state.SkipWithError("run failed");
                break;
            }
            strony = raport.RpPrinter->PageCount();
            delete raport.RpPrinter;
            raport.RpPrinter = nullptr;
        }
        analiza->zakoncz();
        return strony;
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

double sekundy(Zegar::duration d) { return std::chrono::duration<double>(d).count(); }

// Transactions started in the database so far (each costs synchronous writes of the header
// and inventory pages when writes are forced).
qlonglong odczytTransakcji()
{
    return brym::sqlScalar(brym::GlownaBazaDanych(),
                           QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE"))
        .toLongLong();
}

// The same, less the transactions of the look-up itself, so that the difference of two
// readings counts only what ran between them.
qlonglong transakcje()
{
    static const qlonglong wlasne = [] {
        const qlonglong a = odczytTransakcji();
        return odczytTransakcji() - a;
    }();
    static qlonglong odczyty = 0;
    return odczytTransakcji() - wlasne * ++odczyty;
}

void BM_ZapytaniaAnalizy(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    int stanowiska = 0;
    const qlonglong t0 = transakcje();
    for (auto _ : state)
        stanowiska = s.zapytania();
    state.counters["stations"] = stanowiska;
    state.counters["transactions"] = double(transakcje() - t0) / double(state.iterations());
}

void BM_AnalizaKosztow(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    int strony = 0;
    Zegar::duration podloga{}, analiza{};
    qlonglong transakcjeAnalizy = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto p0 = Zegar::now();
        s.zapytania();
        podloga += Zegar::now() - p0;
        const qlonglong t0 = transakcje();
        state.ResumeTiming();
        const auto a0 = Zegar::now();
        strony = s.analizuj(state);
        analiza += Zegar::now() - a0;
        state.PauseTiming();
        transakcjeAnalizy += transakcje() - t0;
        state.ResumeTiming();
    }
    state.counters["pages"] = strony;
    state.counters["transactions"] = double(transakcjeAnalizy) / double(state.iterations());
    state.counters["floor_ms"] = 1000.0 * sekundy(podloga) / double(state.iterations());
    state.counters["ratio"] = sekundy(analiza) / sekundy(podloga);
}

BENCHMARK(BM_ZapytaniaAnalizy)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AnalizaKosztow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().analiza.reset();
        brym::zamknijPolaczenie();
    });
}
