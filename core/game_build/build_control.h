#pragma once

#include "core/game_build/jar_shrinker.h"
#include "core/kit_error.h"

#include <QString>
#include <atomic>
#include <functional>

// What the caller of a build gives it besides the project: the compiler, a way to stop it and
// a way to hear of its steps.
struct BuildControl
{
    QString ecj;      // the compiler; empty: "ecj" on PATH
    QString proguard; // the shrinker, for a project that asks for it; empty: "proguard" on PATH
    int shrinkTimeLimitSeconds = kShrinkTimeLimitSeconds;
    const std::atomic_bool* cancel = nullptr;     // true: stop as soon as possible
    std::function<void(const QString&)> progress; // each step, in Russian
};

// Ends a build the author stopped, with the one sentence that says so.
[[noreturn]] inline void refuseCancelledBuild()
{
    throw KitError(QStringLiteral("Сборка отменена"));
}

inline bool buildCancelled(const std::atomic_bool* cancel)
{
    return cancel && cancel->load();
}
