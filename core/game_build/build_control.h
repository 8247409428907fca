#pragma once

#include "core/game_build/jar_shrinker.h"
#include "core/kit_error.h"
#include "core/project/project_lock.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

// The compiler's time limit: a phone game's sources compile in seconds and a source folder of
// 60,000 classes in under a minute, so a compiler still running after five minutes hangs.
inline constexpr std::chrono::milliseconds kCompileTimeLimit{std::chrono::minutes(5)};

// What the caller of a build gives it besides the project: the compiler, a way to stop it and
// a way to hear of its steps.
struct BuildControl
{
    QString ecj;      // the compiler; empty: "ecj" on PATH
    QString proguard; // the shrinker, for a project that asks for it; empty: "proguard" on PATH
    const std::atomic_bool* cancel = nullptr;     // true: stop as soon as possible
    std::function<void(const QString&)> progress; // each step, in Russian
    // How long the build waits for another command writing into the project, and how long the
    // compiler and ProGuard may run before the build stops them.
    std::chrono::milliseconds lockWait = kCommandLockWait;
    std::chrono::milliseconds compileTimeLimit = kCompileTimeLimit;
    std::chrono::milliseconds shrinkTimeLimit = kShrinkTimeLimit;
};

// Ends a build the author stopped, or that the kit stopped for the reason given, with the one
// sentence that says so.
[[noreturn]] inline void refuseCancelledBuild(const QString& why = {})
{
    throw KitError(why.isEmpty() ? QStringLiteral("Сборка отменена")
                                 : QStringLiteral("Сборка отменена: ") + why);
}

inline bool buildCancelled(const std::atomic_bool* cancel)
{
    return cancel && cancel->load();
}
