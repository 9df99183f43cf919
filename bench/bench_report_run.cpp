// A report run of 30 000 records (one group, five fields) beside its floor in the same
// benchmark: the same texts recorded straight into the page store with the same measuring.
// Limit: the run at most 1.5 times its floor (counter `ratio`). And the peak memory of a
// run of about 5 000 pages.

#include "reportengine/controls/RpDBText.h"
#include "reportengine/print/RpPrinter.h"
#include "reportengine/report/RpReport.h"
#include "reportengine/controls/RpTextFormat.h"
#include "support/QtApplication.h"

#include "AgainstFloor.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QMap>
#include <memory>

namespace {

constexpr int kRecords = 30000;
constexpr int kGroupSize = 250;
constexpr int kFields = 5;
constexpr int kBand = 50;

// Records held in memory, so that the run and not the database is measured.
class Records : public brym::RpDataSet {
public:
    explicit Records(int count = kRecords) : m_count(count) {}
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
    QVariant fieldValue(int i) const override { return fieldText(i); }
    QString fieldText(int i) const override
    {
        switch (i) {
        case 0: return QStringLiteral("Wydział %1").arg(m_row / kGroupSize + 1);
        case 1: return QString::number(m_row + 1);
        case 2: return QStringLiteral("Kowalski Jan %1").arg(m_row % 97);
        case 3: return QStringLiteral("operator obrabiarek");
        case 4: return QStringLiteral("2019-03-%1").arg(10 + m_row % 19);
        default: return QStringLiteral("%1.50").arg(m_row % 1000);
        }
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    void prior() override { m_row = std::max(0, m_row - 1); }
    bool eof() const override { return m_row >= m_count; }
    int recordCount() const override { return m_count; }

private:
    int m_count;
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

// The floor: the same texts at the same places on their bands' and controls' white, measured
// as a text control measures them, written straight into the report printer's pages (the
// same records as the run's). Returns the printer, its pages finished.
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
            const QString text = data.fieldText(fields[i]);
            measured += brym::RpDeviceMeasure(font)(text) + brym::RpLineHeight(font);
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

// The records of a page by kind, to hold the floor to the run's output.
QMap<int, int> recordKinds(TRpPrinter &printer, int page)
{
    QMap<int, int> kinds;
    if (const std::unique_ptr<TRpMetafile> p = printer.GetPage(page))
        for (const TRpMetaRecord &r : p->Records())
            ++kinds[int(r.op)];
    return kinds;
}

// The run of the report beside its floor: at most 1.5 times (counter `ratio`).
void BM_ReportRun(benchmark::State &state)
{
    brym::test::ensureApplication();
    Records data;
    TRpReport report(nullptr, rpUnitNative);
    buildReport(report, data);
    Records floorData;
    const TRpMetaFont font = report.Font;
    int pages = 0;
    int floorPages = 0;
    QMap<int, int> floorKinds, kinds;
    brym::bench::againstFloor(
        state,
        [&] {
            const std::unique_ptr<TRpPrinter> printer = recordTextsDirectly(floorData, font);
            floorPages = printer->PageCount();
            floorKinds = recordKinds(*printer, 2);
        },
        [&] {
            if (!report.Prepare()) {
                state.SkipWithError(report.LastError().toStdString().c_str());
                return;
            }
            pages = report.RpPrinter->PageCount();
            kinds = recordKinds(*report.RpPrinter, 2);
            delete report.RpPrinter;
            report.RpPrinter = nullptr;
        });
    if (pages != floorPages || kinds != floorKinds) {
        for (auto [k, v] : floorKinds.asKeyValueRange())
            std::fprintf(stderr, "floor %d: %d\n", k, v);
        for (auto [k, v] : kinds.asKeyValueRange())
            std::fprintf(stderr, "run %d: %d\n", k, v);
        state.SkipWithError("the run and its floor give different pages");
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);

} // namespace

// A run of about 5 000 pages: the peak memory of the process (the page store keeps its pages
// in a temporary file past its memory limit).
void BM_ReportRunPeakMemory(benchmark::State &state)
{
    brym::test::ensureApplication();
    Records data(275000);
    TRpReport report(nullptr, rpUnitNative);
    buildReport(report, data);
    const int pages = runEachIteration(state, report);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages"] = pages;
    state.counters["peak MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReportRunPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    return brym::bench::runWithApplication(argc, argv);
}
