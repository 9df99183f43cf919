// The preview: turning to the next dense page at 100 % (the page read from the store and
// drawn), and opening the standard preview window on a stored report of 1 000 pages up to
// page 1 on screen with its thumbnails in view.

#include "reportengine/preview/RpPreview.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/preview/TRpStandardPreview.h"

#include <QTableView>
#include <QTemporaryDir>
#include "DensePage.h"

#include <benchmark/benchmark.h>
#include <memory>
#include "support/QtApplication.h"

namespace {

// A finished printer holding that many dense A4 pages.
std::unique_ptr<TRpPrinter> densePrinter(int pages)
{
    auto printer = std::make_unique<TRpPrinter>();
    printer->BeginDoc();
    for (int p = 1; p <= pages; ++p) {
        printer->NewPage();
        drawDensePage(*printer->GetCanvas(), p);
    }
    printer->EndDoc();
    return printer;
}

void BM_NextDensePageAt100(benchmark::State &state)
{
    const std::unique_ptr<TRpPrinter> printer = densePrinter(24);
    TRpPreview preview;
    preview.resize(900, 1000);
    preview.SetRpPrinter(printer.get());
    preview.SetZoom(100);
    preview.show();
    int page = 1;
    for (auto _ : state) {
        // More pages than the image keeps drawn: every turn reads and draws its page.
        page = page % printer->PageCount() + 1;
        preview.SetPageNumber(page);
        // The image paints itself as the screen would ask it to.
        benchmark::DoNotOptimize(preview.Image()->grab());
    }
    if (!qEnvironmentVariableIsEmpty("BRYM_BENCH_SHOT"))
        preview.Image()->grab().save(qEnvironmentVariable("BRYM_BENCH_SHOT"));
}
BENCHMARK(BM_NextDensePageAt100)->Unit(benchmark::kMillisecond);

void BM_OpenStoredReportOf1000Pages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("tysiac.RPF");
    densePrinter(1000)->Save(file);
    for (auto _ : state) {
        TRpPrinter printer;
        printer.Load(file);
        TRpStandardPreview *window = TRpStandardPreview::CreatePreview(nullptr, &printer);
        window->resize(1000, 800);
        window->show();
        // The whole window painted once: page 1 and the thumbnails in view.
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoredReportOf1000Pages)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    brym::test::ensureApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
