#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>

// The programs the build runs, the compiler and ProGuard, run one way: as a process group of
// their own, so that stopping one stops all it started (Debian's ecj is a script that starts the
// JVM, and a program the author gives in its place may start more), stopped on the build's
// cancel and at a time limit.

struct BuildToolRun
{
    QByteArray output;     // standard output and standard error, as the program wrote them
    int exitCode = 0;      // when it ended by itself
    bool timedOut = false; // stopped at its time limit: the caller tells why
};

// Runs the program in workingFolder until it ends. When cancel becomes true the program and all
// it started are stopped and the build is refused as cancelled; past timeLimit they are stopped
// and the run returned with timedOut. Raises KitError "<name> не запустился: …" when it cannot
// start, "<name> прервался: …" when it crashed; name is the program as a message names it
// ("Компилятор ecj", "ProGuard").
BuildToolRun runBuildTool(const QString& name, const QString& program, const QStringList& arguments,
                          const QString& workingFolder, const std::atomic_bool* cancel,
                          std::chrono::milliseconds timeLimit);

// A time limit as a message tells it: "1 секунду", "5 минут".
QString timeLimitText(std::chrono::milliseconds limit);
