// Report pages: recording and serialising a dense page, storing it in the page store,
// and the page coder's throughput next to zlib's on the same bytes.

#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/store/RpCompress.h"
#include "reportengine/store/RpPageList.h"

#include "DensePage.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

namespace {

// 80 lines of text, each in a frame, on an A4 page.
TRpMetafile densePage(int pageNumber)
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    drawDensePage(c, pageNumber);
    return page;
}

void BM_RecordAndSerialisePage(benchmark::State &state)
{
    qint64 bytes = 0;
    int n = 0;
    for (auto _ : state) {
        // Each iteration records a new page with its own number, counting up from 1.
        const QByteArray data = densePage(++n).Serialize();
        bytes += data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    state.SetItemsProcessed(state.iterations());
    // kIsRate divides the iteration count by the elapsed time, which gives pages per second.
    state.counters["pages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(bytes) / double(state.iterations());
}
BENCHMARK(BM_RecordAndSerialisePage);

void BM_StorePages(benchmark::State &state)
{
    const bool compressed = state.range(0) != 0;
    std::vector<TRpMetafile> pages;
    // The 16 pages are recorded before timing starts, so only storing them is measured.
    for (int i = 0; i < 16; ++i)
        pages.push_back(densePage(i));
    qint64 stored = 0, count = 0;
    for (auto _ : state) {
        // A fresh stream and list on each pass make every iteration store the same 16 pages from
        // empty.
        TRpStream stream(1 << 30);
        TRpPageList list;
        list.SetStream(&stream);
        list.SetCompressed(compressed);
        for (const TRpMetafile &p : pages)
            list.AddPage(p);
        list.Finish();
        // The store's header is left out, so bytes/page counts only the stored pages.
        stored += stream.Size() - TRpPageList::kHeaderSize;
        count += qint64(pages.size());
    }
    state.counters["pages/s"] = benchmark::Counter(double(count), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = double(stored) / double(count);
}
BENCHMARK(BM_StorePages)->Arg(0)->Arg(1)->ArgName("compressed");

// Eight serialized pages joined together, so the page coder and zlib work on identical input.
QByteArray sampleBytes()
{
    QByteArray all;
    for (int i = 0; i < 8; ++i)
        all += densePage(i).Serialize();
    return all;
}

void BM_CoderCompress(benchmark::State &state)
{
    const QByteArray in = sampleBytes();
    qint64 out = 0;
    for (auto _ : state)
        out = TRpCompress::Compress(in).size();
    state.SetBytesProcessed(state.iterations() * in.size());
    // Compressed size over input size, taken from the last pass; 0.25 would mean a quarter of the
    // bytes.
    state.counters["ratio"] = double(out) / in.size();
}
BENCHMARK(BM_CoderCompress);

void BM_CoderExpand(benchmark::State &state)
{
    const QByteArray in = sampleBytes();
    const QByteArray packed = TRpCompress::Compress(in);
    // Expand is given the original length, which the caller has to keep beside the packed bytes.
    for (auto _ : state)
        benchmark::DoNotOptimize(TRpCompress::Expand(packed, in.size()).size());
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_CoderExpand);

void BM_ZlibCompress(benchmark::State &state)
{
    const QByteArray in = sampleBytes();
    // compressBound is zlib's worst-case output size, so compress2 always has enough room.
    std::vector<Bytef> out(compressBound(uLong(in.size())));
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 overwrites size with the length it wrote, so the full capacity is restored
        // before each call.
        size = uLongf(out.size());
        compress2(out.data(), &size, reinterpret_cast<const Bytef *>(in.constData()),
                  uLong(in.size()), int(state.range(0)));
    }
    state.SetBytesProcessed(state.iterations() * in.size());
    state.counters["ratio"] = double(size) / in.size();
}
// Level 1 is zlib's fastest and level 6 its default.
BENCHMARK(BM_ZlibCompress)->Arg(1)->Arg(6)->ArgName("level");

void BM_ZlibExpand(benchmark::State &state)
{
    const QByteArray in = sampleBytes();
    std::vector<Bytef> packed(compressBound(uLong(in.size())));
    uLongf packedSize = uLongf(packed.size());
    // Packed once at level 6 outside the loop, so only uncompress is timed.
    compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef *>(in.constData()),
              uLong(in.size()), 6);
    std::vector<Bytef> out(in.size());
    for (auto _ : state) {
        // uncompress also overwrites size, so it starts each pass at the buffer's full length.
        uLongf size = uLongf(out.size());
        uncompress(out.data(), &size, packed.data(), packedSize);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_ZlibExpand);

} // namespace

BENCHMARK_MAIN();
