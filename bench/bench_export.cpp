// Report export to PDF: 100 dense A4 pages written with high compression (8-bit indexed
// pages, deflated) and with low compression (JPEG pages), next to the floor of the same
// work: rasterising the same pages and deflating their pixels, nothing else.

#include "platform/metafile/TRpMetafile.h"
#include "platform/printer/PrinterBackend.h"
#include "printouts/export/PageRaster.h"
#include "printouts/export/TCompressionStream.h"
#include "printouts/export/TExportRp.h"
#include "reportengine/RpPrinter.h"
#include "support/QtApplication.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kPages = 100;

// 80 framed lines of text with a shaded heading on every page.
std::unique_ptr<TRpPrinter> densePrinter(const QString &printerFile)
{
    brym::test::ensureApplication();
    brym::PrinterBackend::setDefaultFactory(
        [printerFile] { return brym::PrinterBackend::pdfFile(printerFile); });
    auto printer = std::make_unique<TRpPrinter>();
    printer->BeginDoc();
    for (int p = 0; p < kPages; ++p) {
        printer->NewPage();
        TRpMetafileCanvas &c = *printer->GetCanvas();
        TRpMetaFont font;
        font.size = 8;
        c.SetFont(font);
        c.SetBrush({QColor(220, 220, 240), Qt::SolidPattern});
        c.FillRect(QRect(100, 40, 1900, 50));
        for (int line = 0; line < 80; ++line) {
            const int y = 100 + line * 34;
            c.SetPen({Qt::black, Qt::SolidLine, 0, true});
            c.SetBrush({Qt::white, Qt::NoBrush});
            c.Rectangle(QRect(100, y, 1900, 34));
            c.TextOut(120, y + 4,
                      QStringLiteral("%1. Kowalski Jan, stanowisko %2 - operator obrabiarek, "
                                     "wydział mechaniczny, od 2019-03-%3")
                          .arg(line + 1)
                          .arg(p * 80 + line)
                          .arg(10 + line % 20));
        }
    }
    printer->EndDoc();
    return printer;
}

void BM_ExportPdf(benchmark::State &state)
{
    const bool high = state.range(0) != 0;
    QTemporaryDir dir;
    auto printer = densePrinter(dir.filePath("printer.pdf"));
    TExportRp exporter;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!exporter.EksportPDF(dir.filePath("bench"), high, printer.get()))
            state.SkipWithError(exporter.LastError().toStdString().c_str());
        bytes = QFileInfo(dir.filePath("bench.pdf")).size();
    }
    state.counters["s/page"] = benchmark::Counter(double(state.iterations()) * kPages,
                                                  benchmark::Counter::kIsRate
                                                      | benchmark::Counter::kInvert);
    state.counters["bytes/page"] = double(bytes) / kPages;
    brym::PrinterBackend::setDefaultFactory(nullptr);
}
BENCHMARK(BM_ExportPdf)->ArgName("high")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(3);

// The floor: each page rasterised as the export does it and its pixels deflated.
void BM_RasteriseAndDeflateFloor(benchmark::State &state)
{
    QTemporaryDir dir;
    auto printer = densePrinter(dir.filePath("printer.pdf"));
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int p = 1; p <= kPages; ++p) {
            const std::unique_ptr<TRpMetafile> page = printer->GetPage(p);
            const QImage picture = brym::rasterisePage(*page);
            QByteArray out;
            QBuffer buffer(&out);
            buffer.open(QIODevice::WriteOnly);
            TCompressionStream z(TCompressionStream::clDefault, &buffer);
            z.Write(picture.constBits(), picture.sizeInBytes());
            z.Finish();
            bytes += out.size();
        }
    }
    state.counters["s/page"] = benchmark::Counter(double(state.iterations()) * kPages,
                                                  benchmark::Counter::kIsRate
                                                      | benchmark::Counter::kInvert);
    state.counters["bytes/page"] = double(bytes) / kPages;
    brym::PrinterBackend::setDefaultFactory(nullptr);
}
BENCHMARK(BM_RasteriseAndDeflateFloor)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
