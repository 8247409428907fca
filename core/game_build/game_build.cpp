#include "core/game_build/game_build.h"

#include "core/game_build/build_steps.h"
#include "core/game_build/game_package.h"
#include "core/game_build/level_search.h"
#include "core/kit_error.h"

#include <QDir>

namespace {

// Tells the caller of each step as it starts, and ends the build there once it is cancelled.
class BuildProgress
{
public:
    explicit BuildProgress(const BuildControl& control) : control_(control) {}

    void step(const QString& text) const
    {
        if (buildCancelled(control_.cancel))
            refuseCancelledBuild();
        if (control_.progress)
            control_.progress(text);
    }

    // Each turn of the wait for another command writing into the project: told as a step once,
    // and ended there once the build is cancelled.
    void waiting()
    {
        if (toldWaiting_) {
            if (buildCancelled(control_.cancel))
                refuseCancelledBuild();
            return;
        }
        toldWaiting_ = true;
        step(QStringLiteral("Ожидание: в проект пишет другая команда"));
    }

private:
    const BuildControl& control_;
    bool toldWaiting_ = false;
};

} // namespace

GameProject gameProjectOf(const QString& folder, const EngineEditorState& engine,
                          const LinkerState& linker)
{
    GameProject project;
    project.folder = folder;
    const EngineEditorWork& work = engine.work;
    // The state keeps the sheet as it was chosen; the build takes it relative to the project.
    if (!work.hero.sheet.isEmpty())
        project.heroSheetPath =
            QDir(folder).relativeFilePath(QDir::fromNativeSeparators(work.hero.sheet));
    project.hero.frameCount = work.hero.frameCount;
    project.hero.staticFrames = storyboardStillBoxes(work.heroStoryboard);
    project.hero.movementFrames = storyboardMovementBoxes(work.heroStoryboard);
    project.hero.keyCells = keyCellsByAction(work);
    project.game.stages = linker.work.stages;
    project.game.firstStage = linker.work.firstStage;
    for (const auto& row : linker.work.transitions)
        project.game.transitions.push_back({row[0], row[1], row[2]});
    project.codeFileName = work.codeFileName;
    return project;
}

BuiltGame buildGame(const GameProject& project, const BuildControl& control)
{
    BuildProgress progress(control);
    progress.step(QStringLiteral("Проверка проекта"));
    const CheckedProject checked = checkProject(project, control.ecj);

    // From reading src and the maps to the commit no other command writes into the project: a
    // level generated meanwhile would mix two maps in the game.
    const ProjectLock lock(checked.folder, QStringLiteral("Игра не собрана"), control.lockWait,
                           [&] { progress.waiting(); });

    progress.step(QStringLiteral("Поиск карт уровней"));
    const std::map<QString, StageMap> maps = findStageMaps(checked.folder, project.game.stages);
    const GameSources sources = gameSources(project, checked, maps);

    progress.step(QStringLiteral("Компиляция"));
    const QTemporaryDir classes = compileGame(checked, sources, control);

    progress.step(QStringLiteral("Сборка JAR"));
    const QByteArray jar = gameJarBytes(project.codeFileName, classes.path(), sources.resources);

    progress.step(QStringLiteral("Запись в src и bin"));
    return commitGame(lock, checked, project.codeFileName, sources, jar);
}

int runBuildCommand(const QString& projectFolder, const EngineEditorState& engine,
                    const LinkerState& linker, QTextStream& out, QTextStream& err)
{
    try {
        const BuiltGame built = buildGame(gameProjectOf(projectFolder, engine, linker));
        out << QDir::toNativeSeparators(built.jarPath) << '\n'
            << QDir::toNativeSeparators(built.jadPath) << '\n';
        // The game is built; a run whose report is lost must still not pass for done.
        out.flush();
        if (out.status() != QTextStream::Ok) {
            err << "Игра собрана, но пути её файлов не выведены: стандартный вывод не принимает "
                   "текст.\n";
            return 1;
        }
        return 0;
    } catch (const KitError& error) {
        err << withClosingPeriod(error.text()) << '\n';
        return 1;
    }
}
