#include "core/game_build/build_tool.h"

#include "core/game_build/build_control.h"
#include "core/kit_error.h"
#include "core/russian_plural.h"
#include "core/system_text.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <algorithm>
#ifdef Q_OS_UNIX
#include <csignal>
#include <unistd.h>
#endif

namespace {

// Ends the program with everything it started.
void stopTool(QProcess& process)
{
#ifdef Q_OS_UNIX
    if (process.processId() > 0)
        ::kill(-pid_t(process.processId()), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(-1);
}

} // namespace

BuildToolRun runBuildTool(const QString& name, const QString& program, const QStringList& arguments,
                          const QString& workingFolder, const std::atomic_bool* cancel,
                          std::chrono::milliseconds timeLimit)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(workingFolder);
#ifdef Q_OS_UNIX
    // A group of its own, so that stopping it stops all it started.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    const QDeadlineTimer deadline(timeLimit);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        throw KitError(
            QStringLiteral("%1 не запустился: %2").arg(name, processErrorText(process.error())));
    BuildToolRun run;
    while (!process.waitForFinished(100)) {
        run.output += process.readAll();
        if (process.state() == QProcess::NotRunning)
            break;
        if (buildCancelled(cancel)) {
            stopTool(process);
            refuseCancelledBuild();
        }
        if (deadline.hasExpired()) {
            stopTool(process);
            run.output += process.readAll();
            run.timedOut = true;
            return run;
        }
    }
    run.output += process.readAll();
    if (process.exitStatus() != QProcess::NormalExit)
        throw KitError(
            QStringLiteral("%1 прервался: %2").arg(name, processErrorText(process.error())));
    run.exitCode = process.exitCode();
    return run;
}

QString timeLimitText(std::chrono::milliseconds limit)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    if (seconds >= 60 && seconds % 60 == 0)
        return countedNoun(seconds / 60, {QStringLiteral("минуту"), QStringLiteral("минуты"),
                                          QStringLiteral("минут")});
    return countedNoun(
        std::max<qint64>(seconds, 1),
        {QStringLiteral("секунду"), QStringLiteral("секунды"), QStringLiteral("секунд")});
}
