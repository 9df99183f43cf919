#pragma once
// The main function of the benchmark programs that need windows: an offscreen application
// around the benchmarks, then the program's own clean-up (windows, connection) before the
// application goes.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace brym::bench {

inline int runWithApplication(int argc, char **argv, const std::function<void()> &cleanUp = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanUp)
        cleanUp();
    return 0;
}

} // namespace brym::bench
