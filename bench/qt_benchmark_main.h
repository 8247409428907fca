#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>

// Runs the registered benchmarks inside a Qt application of the given kind, which painting
// text and widgets needs; no screen is needed, so the offscreen platform stands in unless
// another one is asked for.
template <typename Application> int runBenchmarksInQtApplication(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
