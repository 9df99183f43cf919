// Planning the import of a structure file: 12 500, 25 000 and 50 000 lines (the program's own
// export of a tree of four levels: 50 top elements, each with branches of 10 and 10 below,
// stations at the ends) read by indentation and by codes into an empty structure at level
// zero. Limit: 50 000 lines in under 2 s, growing linearly with the lines (the time per line
// stays flat from 12 500 to 50 000).
// Floor: the least work giving the same result: decoding the same bytes line by line and
// cutting each line into its four fields with its type and date read, one element made per
// line, without placing it in the tree. "ratio" is the plan's time over the floor's, both
// measured in the same run on the same bytes.

#include "core/formats/FormatyProgramu.h"
#include "core/structure/PlikStruktury.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

using namespace brym;
using namespace brym::PlikStruktury;

namespace {

// A tree of about n elements in tree order.
QList<Element> drzewo(int n)
{
    QList<Element> wezly;
    const QDateTime data(QDate(2020, 1, 1), QTime(0, 0));
    int id = 0;
    auto dodaj = [&](int rodzic, int poziom, int typ) {
        ++id;
        wezly.append({id, rodzic, poziom, typ, QStringLiteral("K%1").arg(id), QStringLiteral("Element %1").arg(id), data});
        return id;
    };
    while (id < n) {
        const int a = dodaj(0, 0, 0);
        for (int i = 0; i < 10 && id < n; ++i) {
            const int b = dodaj(a, 1, 0);
            for (int j = 0; j < 10 && id < n; ++j) {
                const int c = dodaj(b, 2, 0);
                for (int k = 0; k < 8 && id < n; ++k)
                    dodaj(c, 3, 1);
            }
        }
    }
    return wezly;
}

// The export of every top element, one after another, as one file.
QByteArray plik(int n, Uklad uklad)
{
    const QList<Element> wezly = drzewo(n);
    QStringList linie;
    for (int i = 0; i < wezly.size(); ++i)
        if (wezly[i].poziom == 0)
            linie += Eksport(wezly, i, {}, uklad);
    return Zapis(linie);
}

qsizetype podloga(const QByteArray &bajty, Uklad uklad)
{
    const WierszePliku wiersze = CzytajWiersze(bajty);
    QList<Element> elementy;
    elementy.reserve(wiersze.size());
    for (const WierszTekstu &w : wiersze) {
        QString t = w.tekst;
        if (uklad == Uklad::Kody)
            t = t.mid(t.indexOf(QLatin1Char('|')) + 2);
        const QStringList pola = t.split(QLatin1Char(','));
        Element e;
        e.skrotNazwa = pola.value(0).trimmed();
        e.kod = pola.value(1);
        e.typ = pola.value(2).toInt();
        e.dataUtw = QDateTime(FormatyProgramu::parseDate(pola.value(3)), QTime(0, 0));
        elementy.append(e);
    }
    return elementy.size();
}

void BM_PlanImportu(benchmark::State &state)
{
    const Uklad uklad = state.range(0) ? Uklad::Kody : Uklad::Tabulacja;
    const int n = int(state.range(1));
    const QByteArray bajty = plik(n, uklad);
    double planu = 0, podlogi = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const Plan plan = ImportujWiersze(CzytajWiersze(bajty), {}, -1, 0, {}, uklad);
        const double s = double(t.nsecsElapsed()) / 1e9;
        if (plan.nowe.size() != n || !plan.odrzucone.isEmpty()) {
            state.SkipWithError("the plan did not create every element");
            return;
        }
        state.SetIterationTime(s);
        planu += s;
        t.restart();
        benchmark::DoNotOptimize(podloga(bajty, uklad));
        podlogi += double(t.nsecsElapsed()) / 1e9;
    }
    state.counters["lines"] = n;
    state.counters["us/line"] = planu / double(state.iterations()) / n * 1e6;
    state.counters["floor_ms"] = podlogi / double(state.iterations()) * 1e3;
    state.counters["ratio"] = planu / podlogi;
}

BENCHMARK(BM_PlanImportu)
    ->ArgNames({"codes", "lines"})
    ->ArgsProduct({{0, 1}, {12500, 25000, 50000}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
