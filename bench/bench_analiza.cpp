// The cost analysis of the whole demo enterprise over a year: its statements alone (the
// costs read, the tables made and the report's queries opened), and the whole take (the
// same and the report run into its pages, counted and run again as a preview would). The
// take should stay within three times the statements.

#include "core/DemoSetup.h"
#include "core/GlownaBazaDanych.h"
#include "core/StrukturaDrzewa.h"
#include "printouts/AnalizaKosztow.h"
#include "reportengine/RpPrinter.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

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
        brym::StrukturaDrzewa::setDataOdniesienia(QDate(2025, 12, 31));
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
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

void BM_ZapytaniaAnalizy(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state) {
        if (!s.analiza->przygotuj(s.wybor))
            state.SkipWithError("queries failed");
        benchmark::DoNotOptimize(s.analiza->koszty().size());
        s.analiza->zakoncz();
    }
    state.counters["stations"] = double(s.analiza->koszty().size());
}

void BM_AnalizaKosztow(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    int strony = 0;
    for (auto _ : state) {
        if (!s.analiza->przygotuj(s.wybor)) {
            state.SkipWithError("queries failed");
            break;
        }
        {
            // As WykonajWydruk runs it: the counting run and the preview run in one transaction.
            brym::TransakcjaOdczytu transakcja;
            for (int przebieg = 0; przebieg < 2; ++przebieg) {
                if (!s.raport.Prepare()) {
                    state.SkipWithError("run failed");
                    break;
                }
                strony = s.raport.RpPrinter->PageCount();
                delete s.raport.RpPrinter;
                s.raport.RpPrinter = nullptr;
            }
        }
        s.analiza->zakoncz();
    }
    state.counters["pages"] = strony;
}

BENCHMARK(BM_ZapytaniaAnalizy)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_AnalizaKosztow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] {
        srodowisko().analiza.reset();
        brym::zamknijPolaczenie();
    });
}
