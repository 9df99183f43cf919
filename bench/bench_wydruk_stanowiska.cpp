// The work-station information printout for every station of the demo enterprise, counted
// (pages numbered with the total) and previewed, next to the same printout's statements
// alone: the same run with every band switched off, so that the report walks its data and
// opens every query and sub-query but draws nothing. The printout may cost at most three
// times its statements.

#include "core/GlownaBazaDanych.h"
#include "core/StrukturaDrzewa.h"
#include "core/TfrmSort.h"
#include "platform/SqlRun.h"
#include "printouts/PrzebiegWydruku.h"
#include "printouts/TrpStanFrm.h"
#include "reportengine/RpPrinter.h"
#include "support/TestDatabase.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace brym;
using brym::test::TestDatabase;

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "benchmark setup failed: %s\n", what);
        std::exit(1);
    }
}

QApplication &aplikacja()
{
    static int argc = 1;
    static char name[] = "bench_wydruk_stanowiska";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct Demo {
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TrpStanFrm> formularz;
    QList<TrpStanFrm::Parametry> stanowiska;
    int strony = 0;

    Demo()
    {
        aplikacja();
        QFile demo(QStringLiteral(BRYM_SOURCE_DIR "/db/demo.sql"));
        check(demo.open(QIODevice::ReadOnly), "demo.sql");
        tdb = std::make_unique<TestDatabase>(TestDatabase::Schema, QString::fromUtf8(demo.readAll()));
        check(tdb->isValid(), "database");
        check(otworzPolaczenie(tdb->path()).isEmpty(), "connection");
        formularz = std::make_unique<TrpStanFrm>();
        const QDate dzis = QDate::currentDate();
        QSqlQuery q = sqlRun(GlownaBazaDanych(), QStringLiteral("SELECT Id FROM OStrukt WHERE TypStrukt = 1 ORDER BY Kod"));
        while (q.next()) {
            TrpStanFrm::Parametry p;
            p.idStan = q.value(0).toInt();
            p.idFirmy = 1;
            p.sciezka = StrukturaDrzewa::SciezkaStruktury(p.idStan, GlownaBazaDanych());
            p.od = dzis.addYears(-1);
            p.do_ = dzis;
            p.stopka = QStringLiteral("Informacja o stanowisku");
            stanowiska.append(p);
        }
        check(!stanowiska.isEmpty(), "stations");
        // The preview closes as soon as its run has finished.
        ustawPokazPodgladu([this](TRpPrinter *printer, const DokumentPodgladu &) {
            auto *timer = new QTimer(printer);
            QObject::connect(timer, &QTimer::timeout, printer, [this, printer, timer] {
                if (printer->GetStatus() != TRpPrinter::rpsFinished)
                    return;
                timer->stop();
                strony += printer->PageCount();
                printer->ClosePreview();
            });
            timer->start(0);
        });
    }
    static Demo &get()
    {
        static Demo d;
        return d;
    }
    void pasma(bool wlaczone)
    {
        for (TRpCustomBand *b : formularz->rpStan.AllBands())
            b->SetEnabled(wlaczone);
    }
};

void BM_ZapytaniaWydrukuStanowisk(benchmark::State &state)
{
    Demo &d = Demo::get();
    TfrmSort::opcje().NumStr = false;
    d.pasma(false);
    for (auto _ : state)
        for (const TrpStanFrm::Parametry &p : d.stanowiska)
            check(d.formularz->Wykonaj(2, p), "run");
    d.pasma(true);
    state.counters["stations"] = double(d.stanowiska.size());
}

void BM_WydrukStanowisk(benchmark::State &state)
{
    Demo &d = Demo::get();
    TfrmSort::opcje().NumStr = true;
    for (auto _ : state) {
        d.strony = 0;
        for (const TrpStanFrm::Parametry &p : d.stanowiska)
            check(d.formularz->Wykonaj(2, p), "run");
    }
    state.counters["stations"] = double(d.stanowiska.size());
    state.counters["pages"] = double(d.strony);
}

} // namespace

BENCHMARK(BM_ZapytaniaWydrukuStanowisk)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WydrukStanowisk)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
