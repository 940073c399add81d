#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

namespace kvl::bench {

// The main of a benchmark program over windows: the offscreen platform unless
// another is asked for, a program folder of its own, the benchmarks run inside
// the application; cleanup (closing the windows kept between runs) before the
// application goes.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& cleanup = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("KAVOLIN_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (cleanup)
        cleanup();
    return 0;
}

} // namespace kvl::bench
