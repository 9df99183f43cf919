// The work-station information printout for every station of the demo enterprise, counted
// (pages numbered with the total) and previewed, next to the same printout's statements
// alone, in the same benchmark: the same run with every band switched off and no page
// numbering, so that the report walks its data and opens every query and sub-query but
// draws nothing. Limit: the printout at most 1.25 times its statements (counter `ratio`).

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/SqlRun.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "printouts/station/TrpStanFrm.h"
#include "reportengine/print/RpPrinter.h"
#include "support/TestDatabase.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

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

struct Demo {
    std::unique_ptr<TestDatabase> tdb;
    std::unique_ptr<TrpStanFrm> formularz;
    QList<TrpStanFrm::Parametry> stanowiska;
    int strony = 0;

    Demo()
    {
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
    // Made on first use, gone before the application and the connection (main).
    static std::unique_ptr<Demo> &jedyny()
    {
        static std::unique_ptr<Demo> d;
        return d;
    }
    static Demo &get()
    {
        if (!jedyny())
            jedyny() = std::make_unique<Demo>();
        return *jedyny();
    }
    void pasma(bool wlaczone)
    {
        for (TRpCustomBand *b : formularz->rpStan.AllBands())
            b->SetEnabled(wlaczone);
    }
};

// The floor: every station's printout run with all bands off and no page numbering.
void zapytaniaWydrukuStanowisk(Demo &d)
{
    brym::opcjeModulu().NumStr = false;
    d.pasma(false);
    for (const TrpStanFrm::Parametry &p : d.stanowiska)
        check(d.formularz->Wykonaj(2, p), "run");
    d.pasma(true);
}

// Every station's printout, counted (pages numbered with the total) and previewed.
void wydrukStanowisk(Demo &d)
{
    brym::opcjeModulu().NumStr = true;
    d.strony = 0;
    for (const TrpStanFrm::Parametry &p : d.stanowiska)
        check(d.formularz->Wykonaj(2, p), "run");
}

// The printout beside its floor: at most 1.25 times (counter `ratio`).
void BM_WydrukStanowisk(benchmark::State &state)
{
    Demo &d = Demo::get();
    brym::bench::againstFloor(state, [&] { zapytaniaWydrukuStanowisk(d); }, [&] { wydrukStanowisk(d); });
    state.counters["stations"] = double(d.stanowiska.size());
    state.counters["pages"] = double(d.strony);
}

} // namespace

BENCHMARK(BM_WydrukStanowisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv, [] { Demo::jedyny().reset(); });
}
