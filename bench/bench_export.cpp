// Report export to PDF: 100 dense A4 pages written with high compression (8-bit indexed
// pages, deflated) and with low compression (JPEG pages), each beside its floor in the same
// benchmark: the same pages rasterised, reduced to 8 bits and those 8-bit bytes deflated
// (high), or rasterised and coded as JPEG (low), nothing else. Limit: the export at most
// 1.25 times its floor (counter `ratio`): the PDF's structure and the progress window cost
// little beside the pictures.

#include "reportengine/metafile/TRpMetafile.h"
#include "platform/printer/PrinterBackend.h"
#include "reportengine/export/JpegWriter.h"
#include "reportengine/export/PageRaster.h"
#include "reportengine/export/TCompressionStream.h"
#include "reportengine/export/TExportRp.h"
#include "reportengine/print/RpPrinter.h"
#include "support/QtApplication.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "AgainstFloor.h"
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

// The floor of one page: rasterised as the export does it; with high compression reduced to
// 8 bits and those bytes (one per pixel) deflated, with low compression coded as JPEG.
qint64 pageFloor(const TRpMetafile &page, bool high)
{
    const QImage picture = brym::rasterisePage(page);
    if (!high)
        return brym::encodeJpeg(picture).size();
    const QImage indexed = brym::reduceTo8Bits(picture);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    TCompressionStream z(TCompressionStream::clDefault, &buffer);
    for (int y = 0; y < indexed.height(); ++y)
        z.Write(indexed.constScanLine(y), indexed.width());
    z.Finish();
    return out.size();
}

// The export of the 100 pages beside its floor (limit: 1.25 times, counter `ratio`).
void BM_ExportPdf(benchmark::State &state)
{
    const bool high = state.range(0) != 0;
    QTemporaryDir dir;
    auto printer = densePrinter(dir.filePath("printer.pdf"));
    TExportRp exporter;
    qint64 bytes = 0;
    qint64 floorBytes = 0;
    brym::bench::againstFloor(
        state,
        [&] {
            floorBytes = 0;
            for (int p = 1; p <= kPages; ++p)
                floorBytes += pageFloor(*printer->GetPage(p), high);
        },
        [&] {
            if (!exporter.EksportPDF(dir.filePath("bench"), high, printer.get()))
                state.SkipWithError(exporter.LastError().toStdString().c_str());
            bytes = QFileInfo(dir.filePath("bench.pdf")).size();
        });
    state.counters["bytes/page"] = double(bytes) / kPages;
    state.counters["floor bytes/page"] = double(floorBytes) / kPages;
    brym::PrinterBackend::setDefaultFactory(nullptr);
}
BENCHMARK(BM_ExportPdf)->ArgName("high")->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
