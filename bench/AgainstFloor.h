#pragma once
// An operation measured beside its floor (the least work giving the same result) in one
// benchmark: every iteration runs the floor and then the operation, so that both meet the
// same load of a shared machine. The benchmark's time is the operation's (registered with
// UseManualTime); the counter `ratio` is the median of the operation's times over the median
// of the floor's, `floor ms` the floor's median, `max ms` the slowest operation. With
// --benchmark_repetitions the medians of the repetitions are reported too.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace brym::bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Untimed {
    void operator()() const {}
};

// undo runs untimed after the floor and after the operation (a rollback of what they wrote).
template <typename Floor, typename Operation, typename Undo = Untimed>
void againstFloor(benchmark::State &state, Floor &&floor, Operation &&operation, Undo &&undo = {})
{
    std::vector<double> floors, operations;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        floor();
        floors.push_back(double(timer.nsecsElapsed()) / 1e9);
        undo();
        timer.restart();
        operation();
        operations.push_back(double(timer.nsecsElapsed()) / 1e9);
        undo();
        state.SetIterationTime(operations.back());
    }
    const double f = median(floors);
    state.counters["ratio"] = f > 0 ? median(operations) / f : 0;
    state.counters["floor ms"] = f * 1e3;
    state.counters["max ms"] = operations.empty() ? 0 : *std::max_element(operations.begin(), operations.end()) * 1e3;
}

} // namespace brym::bench
