#include "support/java_check.h"

#include "core/level_code/level_code_generator.h"
#include "core/project/paths.h"
#include "support/temp_project.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <memory>

namespace {

// Faster start-up for the short JVM runs of a check.
const QStringList kQuickJvm = {"-XX:TieredStopAtLevel=1", "-XX:+UseSerialGC"};

QStringList javacOptions(const QString& encoding)
{
    QStringList options;
    // javac passes a -J option on to the JVM it runs in, as in -J-XX:+UseSerialGC.
    for (const QString& option : kQuickJvm)
        options << "-J" + option;
    return options << "-nowarn"
                   << "-encoding" << encoding;
}

QString run(const QString& tool, const QStringList& arguments, QString* output = nullptr)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QStringLiteral("%1 not found on PATH: install a JDK (default-jdk-headless)")
            .arg(tool);
    QProcess process;
    // A caller that parses the output must not find JVM warnings among its lines, so the error
    // stream is kept apart for it. Otherwise both streams are merged and end up together in the
    // failure text.
    process.setProcessChannelMode(output ? QProcess::SeparateChannels : QProcess::MergedChannels);
    // Every path it is given is whole; the test's own working folder may be a project folder
    // an earlier test removed, where the JDK's launchers cannot start.
    process.setWorkingDirectory(QDir::tempPath());
    process.start(program, arguments);
    // The limit is ten minutes. The wait also returns false when the program could not be started.
    if (!process.waitForFinished(10 * 60 * 1000)) {
        process.kill();
        // Waits for the killed process to end, so that the QProcess is not destroyed while it
        // still runs.
        process.waitForFinished();
        return QStringLiteral("%1 did not finish: %2").arg(tool, process.errorString());
    }
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // The exit status is tested first because an exit code means something only after a normal
    // exit. The tool's text is cut to 4000 characters to keep the test log readable.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed (exit code %2):\n%3")
            .arg(tool)
            .arg(process.exitCode())
            .arg(QString::fromLocal8Bit(output ? process.readAllStandardError() : process.readAll())
                     .left(4000));
    return {};
}

// The stand-ins and the harness, compiled once per test process.
struct StandIns
{
    // The folder lives as long as this object, and the class path of later runs points into it.
    QTemporaryDir classes;
    QString error;

    StandIns()
    {
        QStringList sources;
        QDirIterator it(QStringLiteral(KIT_TEST_JAVA_DIR), {"*.java"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            sources << it.next();
        if (!classes.isValid())
            error = QStringLiteral("no temporary folder for the stand-in classes");
        else if (sources.isEmpty())
            error = QStringLiteral("no stand-in sources in " KIT_TEST_JAVA_DIR);
        else
            error = run("javac", javacOptions("UTF-8") << "-d" << classes.path() << sources);
    }
};

const StandIns& standIns()
{
    // Built on the first call and kept until the process ends. A failed compilation is kept too:
    // later calls return the same error without trying again.
    static const StandIns compiled;
    return compiled;
}

QString classPath(const QStringList& folders)
{
    return folders.join(QDir::listSeparator());
}

QString writeExpectation(const QString& path, const QString& levelName, int columns, int rows,
                         const MapEditorState& state, const std::vector<ProvProbe>& probes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return QStringLiteral("cannot write %1").arg(path);
    QTextStream out(&file);
    // LevelCheck gets the values as plain text parted by spaces. For a level of 20 × 15 cells of
    // 16 pixels the first line is "level Etap0 20 15 16 16".
    out << "level " << levelName << ' ' << columns << ' ' << rows << ' ' << state.tileWidth << ' '
        << state.tileHeight << '\n';
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            out << state.mapCells[column][row] << ' ';
        out << '\n';
    }
    out << "obstacles " << state.obstacleCount << '\n';
    // The table holds each obstacle with its corners ordered, however it was dragged.
    for (int i = 1; i <= state.obstacleCount; ++i) {
        // Obstacles count from 1, so slot 0 is not written. One dragged from (140, 200) to (100,
        // 20) is written as "100 20 140 200".
        const Rect& r = state.obstacleRects[i];
        out << std::min(r.left, r.right) << ' ' << std::min(r.top, r.bottom) << ' '
            << std::max(r.left, r.right) << ' ' << std::max(r.top, r.bottom) << '\n';
    }
    out << "entry " << state.entryPoint.left << ' ' << state.entryPoint.top << '\n';
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    for (const ProvProbe& p : probes)
        out << "probe " << p.bx << ' ' << p.by << ' ' << p.kx << ' ' << p.ky << ' ' << flag(p.left)
            << ' ' << flag(p.right) << ' ' << flag(p.up) << ' ' << flag(p.down) << ' '
            << flag(p.dvbond) << '\n';
    // The stream buffers its text, so a failed write shows in file.error() only after this flush.
    out.flush();
    return file.error() == QFile::NoError ? QString() : file.errorString();
}

} // namespace

QString compileAgainstStandIns(const QStringList& sources, const QString& outputFolder)
{
    const StandIns& compiled = standIns();
    if (!compiled.error.isEmpty())
        return QStringLiteral("stand-ins: ") + compiled.error;
    return run("javac", javacOptions("windows-1251")
                            << "-cp" << compiled.classes.path() << "-d" << outputFolder << sources);
}

QString runLevelCheck(const QString& classFolder, const QStringList& expectationFiles)
{
    const StandIns& compiled = standIns();
    if (!compiled.error.isEmpty())
        return QStringLiteral("stand-ins: ") + compiled.error;
    return run("java", QStringList(kQuickJvm)
                           << "-cp" << classPath({compiled.classes.path(), classFolder})
                           << "LevelCheck" << expectationFiles);
}

QString checkGeneratedLevel(const QString& projectRoot, const QString& levelName, int columns,
                            int rows, const MapEditorState& state,
                            const std::vector<ProvProbe>& probes)
{
    QTemporaryDir work;
    if (!work.isValid())
        return QStringLiteral("no temporary folder for the check");
    const QString expectation = work.filePath("expected.txt");
    // Each later step runs only while the failure text is empty, so the first failure is the one
    // returned. The classes are compiled into the same temporary folder as the expectation, which
    // is removed on return.
    QString failure = writeExpectation(expectation, levelName, columns, rows, state, probes);
    if (failure.isEmpty())
        failure = compileAgainstStandIns(
            {levelClassPath(projectRoot, levelName), obstacleClassPath(projectRoot, levelName)},
            work.path());
    if (failure.isEmpty())
        failure = runLevelCheck(work.path(), {expectation});
    return failure;
}

QString generateAndCheckLevel(const QString& levelName, int columns, int rows,
                              const MapEditorState& state, const std::vector<ProvProbe>& probes)
{
    TempProject project;
    if (!project.isValid())
        return QStringLiteral("no temporary project folder");
    // The caller's state is const, and the generator must write under the temporary project, so it
    // works on a copy with its own root.
    auto copy = std::make_unique<MapEditorState>(state);
    copy->projectRoot = project.path() + pathSeparator();
    try {
        generateLevelCode(levelName, columns, rows, *copy);
    } catch (const std::exception& error) {
        return QStringLiteral("generating failed: ") + QString::fromUtf8(error.what());
    }
    // The expectation comes from the caller's state, not from the copy the generator worked on, so
    // a change made to the copy cannot hide a wrong result. The project folder must outlive this
    // call, since the generated sources are in it.
    return checkGeneratedLevel(copy->projectRoot, levelName, columns, rows, state, probes);
}

QString runWithStandIns(const QStringList& first, const QString& mainClass,
                        const QStringList& arguments, QString* output)
{
    const StandIns& compiled = standIns();
    if (!compiled.error.isEmpty())
        return QStringLiteral("stand-ins: ") + compiled.error;
    return run("java",
               QStringList(kQuickJvm)
                   << "-Djava.awt.headless=true"
                   << "-cp" << classPath(QStringList(first) << compiled.classes.path()) << mainClass
                   << arguments,
               output);
}
