// A report run of 30 000 and of 300 000 records (one group, five fields) over records held
// in memory, beside its floor in the same benchmark: the same texts recorded straight into
// the page store with the same measuring; once the iterations are done the floor's pages are
// held to the run's record by record. Limit: the run of 30 000 records at most 1.3 times its
// floor (counter `ratio`, medians of the side-by-side iterations). The run of 300 000 records
// beside the run of 30 000: its time per record at most 1.2 times (counter `per record`).
// And the peak memory of a run of about 5 000 pages.

#include "reportengine/controls/RpDBText.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpTextFormat.h"
#include "reportengine/metafile/MeasuringDevice.h"
#include "support/QtApplication.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QHash>
#include <array>
#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 30000;
constexpr int kGroupSize = 250;
constexpr int kFields = 5;
constexpr int kBand = 50;

// Records held in memory, their values and display texts made once, so that the run and
// not the database or the making of the data is measured (a real dataset returns stored
// values). Each distinct value is kept once and the rows refer to it.
class Records : public brym::RpDataSet {
public:
    explicit Records(int count = kRecords)
    {
        QHash<QString, int> known;
        auto keep = [&](const QString &text, const QVariant &value) {
            const auto it = known.constFind(text);
            if (it != known.constEnd())
                return it.value();
            m_texts.push_back(text);
            m_values.push_back(value);
            return known[text] = int(m_texts.size()) - 1;
        };
        m_rows.reserve(size_t(count));
        for (int row = 0; row < count; ++row) {
            const QString texts[kFields + 1] = {
                QStringLiteral("Wydział %1").arg(row / kGroupSize + 1),
                QString::number(row + 1),
                QStringLiteral("Kowalski Jan %1").arg(row % 97),
                QStringLiteral("operator obrabiarek"),
                QStringLiteral("2019-03-%1").arg(10 + row % 19),
                QStringLiteral("%1.50").arg(row % 1000),
            };
            Row r;
            for (int i = 0; i <= kFields; ++i)
                r[size_t(i)] = keep(texts[i], i == 1 ? QVariant(row + 1) : QVariant(texts[i]));
            m_rows.push_back(r);
        }
    }
    QString name() const override { return QStringLiteral("DANE"); }
    bool active() const override { return true; }
    int fieldCount() const override { return kFields + 1; }
    QString fieldName(int i) const override
    {
        static const char *names[] = {"GRUPA", "NR", "NAZWISKO", "STANOWISKO", "DATA", "KWOTA"};
        return QString::fromLatin1(names[i]);
    }
    brym::RpFieldKind fieldKind(int i) const override
    {
        return i == 1 ? brym::RpFieldKind::Integer : brym::RpFieldKind::String;
    }
    QVariant fieldValue(int i) const override
    {
        return eof() ? QVariant() : m_values[size_t(m_rows[size_t(m_row)][size_t(i)])];
    }
    QString fieldText(int i) const override
    {
        return eof() ? QString() : m_texts[size_t(m_rows[size_t(m_row)][size_t(i)])];
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    void prior() override { m_row = std::max(0, m_row - 1); }
    bool eof() const override { return m_row >= recordCount(); }
    int recordCount() const override { return int(m_rows.size()); }

private:
    using Row = std::array<int, kFields + 1>;
    std::vector<QString> m_texts;
    std::vector<QVariant> m_values;
    std::vector<Row> m_rows;
    int m_row = 0;
};

const int kLefts[kFields] = {0, 200, 800, 1300, 1700};
const int kWidths[kFields] = {190, 590, 490, 390, 300};

void setUpPage(TRpReport &report)
{
    TRpPage *page = report.Page();
    page->SetPaperSize(rpPaperCustom);
    page->SetWidth(2100);
    page->SetLength(2970);
    page->SetTopMargin(100);
    page->SetBottomMargin(100);
    page->SetLeftMargin(100);
    page->SetRightMargin(100);
    report.Options = 0;
    report.RefitBands();
}

// The report of the run benchmarks: a group header and a detail of five fields over data.
void buildReport(TRpReport &report, Records &data)
{
    setUpPage(report);
    report.SetDataSet(&data);
    report.ShowProgress = false;
    auto *group = new TRpGroup(&report);
    group->Expression = QStringLiteral("DANE.GRUPA");
    group->Size()->SetNativeValue(TRpBandSize::HeightIndex, kBand);
    auto place = [&](TRpCustomBand *band, int field, int i) {
        auto *text = new TRpDBText(band);
        TRpPrintableSize *s = text->Size();
        s->SetNativeValue(TRpPrintableSize::LeftIndex, kLefts[i]);
        s->SetNativeValue(TRpPrintableSize::WidthIndex, kWidths[i]);
        s->SetNativeValue(TRpPrintableSize::HeightIndex, kBand - 10);
        text->AutoSize = false;
        text->DataSet = &data;
        text->SetDataField(data.fieldName(field));
    };
    place(group, 0, 0);
    TRpBand *detail = report.CreateBand(rbDetail);
    detail->Size()->SetNativeValue(TRpBandSize::HeightIndex, kBand);
    for (int i = 0; i < kFields; ++i)
        place(detail, i + 1, i);
}

// Counts the report's pages once per iteration; returns the page count.
int runEachIteration(benchmark::State &state, TRpReport &report)
{
    int pages = 0;
    for (auto _ : state) {
        if (!report.Prepare()) {
            state.SkipWithError(report.LastError().toStdString().c_str());
            break;
        }
        pages = report.RpPrinter->PageCount();
        delete report.RpPrinter;
        report.RpPrinter = nullptr;
    }
    return pages;
}

// One run of the report into pages; null (the error given to state) when it fails.
std::unique_ptr<TRpPrinter> runReport(benchmark::State &state, TRpReport &report)
{
    if (!report.Prepare()) {
        state.SkipWithError(report.LastError().toStdString().c_str());
        return nullptr;
    }
    std::unique_ptr<TRpPrinter> printer(report.RpPrinter);
    report.RpPrinter = nullptr;
    return printer;
}

// The floor: the same texts at the same places on their bands' and controls' white, measured
// as a text control measures them (a text too wide for its control cut to its first line),
// written straight into the report printer's pages (the same records as the run's). Returns
// the printer, its pages finished.
std::unique_ptr<TRpPrinter> recordTextsDirectly(Records &data, const TRpMetaFont &font)
{
    const int bottom = 2970 - 100;
    auto owned = std::make_unique<TRpPrinter>();
    TRpPrinter &printer = *owned;
    printer.BeginDoc();
    const TRpMetaBrush box{Qt::white, Qt::SolidPattern};
    int y = bottom;
    QString groupValue;
    bool first = true;
    double measured = 0;
    auto line = [&](const int *fields, int count) {
        if (y + kBand > bottom) {
            printer.NewPage();
            printer.GetCanvas()->SetFont(font);
            y = 100;
        }
        printer.GetCanvas()->SetBrush(box);
        printer.GetCanvas()->FillRect(QRect(100, y, 1900, kBand)); // the band's white
        for (int i = 0; i < count; ++i) {
            QString text = data.fieldText(fields[i]);
            brym::TextWidths &widths = *brym::MeasuringDevice::widths(font);
            const double width = widths(text);
            measured += width + qRound(widths.height());
            // A text wider than its control prints the first line it breaks into.
            if (width > kWidths[i])
                text = brym::RpFormatText(text, {double(kWidths[i]), false, true},
                                          brym::RpDeviceMeasure(font))
                           .value(0);
            TRpMetafileCanvas &canvas = *printer.GetCanvas();
            canvas.SetBrush(box);
            canvas.FillRect(QRect(100 + kLefts[i], y, kWidths[i], kBand - 10));
            canvas.SetFont(font);
            canvas.TextOut(100 + kLefts[i], y, text);
        }
        y += kBand;
    };
    static const int detailFields[kFields] = {1, 2, 3, 4, 5};
    static const int groupField[1] = {0};
    for (data.first(); !data.eof(); data.next()) {
        const QString g = data.fieldText(0);
        if (first || g != groupValue) {
            line(groupField, 1);
            groupValue = g;
            first = false;
        }
        line(detailFields, kFields);
    }
    printer.EndDoc();
    benchmark::DoNotOptimize(measured);
    return owned;
}

// The first page whose records differ between two printers, record by record (the page
// count + 1 when one has more pages); 0 when they hold the same pages.
int firstDifferentPage(TRpPrinter &a, TRpPrinter &b)
{
    const int pages = std::min(a.PageCount(), b.PageCount());
    for (int n = 1; n <= pages; ++n)
        if (a.GetPage(n)->Serialize() != b.GetPage(n)->Serialize())
            return n;
    return a.PageCount() == b.PageCount() ? 0 : pages + 1;
}

// The run of the report beside its floor (counter `ratio`); afterwards one more run of each,
// untimed, holds the floor's pages to the run's, record by record.
void BM_ReportRun(benchmark::State &state)
{
    brym::test::ensureApplication();
    const int records = int(state.range(0));
    Records data(records);
    TRpReport report(nullptr, rpUnitNative);
    buildReport(report, data);
    Records floorData(records);
    const TRpMetaFont font = report.Font;
    brym::bench::againstFloor(
        state, [&] { recordTextsDirectly(floorData, font); }, [&] { runReport(state, report); });
    const std::unique_ptr<TRpPrinter> floorPages = recordTextsDirectly(floorData, font);
    const std::unique_ptr<TRpPrinter> pages = runReport(state, report);
    if (!pages)
        return;
    if (const int page = firstDifferentPage(*floorPages, *pages)) {
        std::fprintf(stderr, "page %d differs\n", page);
        state.SkipWithError("the run and its floor give different pages");
    }
    state.counters["pages"] = pages->PageCount();
    state.counters["us/record"] = state.counters["floor ms"] * state.counters["ratio"] * 1e3 / records;
}
BENCHMARK(BM_ReportRun)->ArgName("records")->Arg(kRecords)->Arg(10 * kRecords)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The run of ten times the records beside the run of kRecords, each as it runs again and
// again on its own: before every run of kRecords, one untimed run of it measures its texts
// (a run of ten times as many keeps fewer of its own). Counter `per record`: the larger
// run's time per record over the smaller's; at most 1.2.
void BM_ReportRunLinear(benchmark::State &state)
{
    brym::test::ensureApplication();
    Records small(kRecords), large(10 * kRecords);
    TRpReport smallReport(nullptr, rpUnitNative), largeReport(nullptr, rpUnitNative);
    buildReport(smallReport, small);
    buildReport(largeReport, large);
    brym::bench::againstFloor(
        state, [&] { runReport(state, smallReport); }, [&] { runReport(state, largeReport); },
        [&] { runReport(state, smallReport); });
    state.counters["per record"] = state.counters["ratio"] / 10;
}
BENCHMARK(BM_ReportRunLinear)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

namespace {
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
} // namespace

// A run of about 5 000 pages: the peak memory of the process (the page store keeps its pages
// in a temporary file past its memory limit), and the peak's growth over the run (`run MB`,
// without the records held in memory). Run it alone: the peak is the whole process's.
void BM_ReportRunPeakMemory(benchmark::State &state)
{
    brym::test::ensureApplication();
    Records data(275000);
    TRpReport report(nullptr, rpUnitNative);
    buildReport(report, data);
    const double before = peakMegabytes();
    const int pages = runEachIteration(state, report);
    state.counters["pages"] = pages;
    state.counters["peak MB"] = peakMegabytes();
    state.counters["run MB"] = peakMegabytes() - before;
}
BENCHMARK(BM_ReportRunPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv);
}
