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

private:
    const BuildControl& control_;
};

} // namespace

GameProject gameProjectOf(const QString& folder, const EngineEditorState& engine,
                          const LinkerState& linker)
{
    GameProject project;
    project.folder = folder;
    const EngineEditorWork& work = engine.work;
    // The state keeps a sheet as it was chosen; the build takes it relative to the project.
    const auto relative = [&](const SpriteWork& sprite) {
        return sprite.sheet.isEmpty()
                   ? QString()
                   : QDir(folder).relativeFilePath(QDir::fromNativeSeparators(sprite.sheet));
    };
    project.heroSheetPath = relative(work.hero);
    project.hero.frameCount = work.hero.frameCount;
    project.hero.staticFrames = storyboardStillBoxes(work.heroStoryboard);
    project.hero.movementFrames = storyboardMovementBoxes(work.heroStoryboard);
    project.hero.keyCells = keyCellsByAction(work);
    project.enemySheetPath = relative(work.enemies);
    EngineCode& engineCode = project.game.engine;
    engineCode.enemies.frameCount = work.enemies.frameCount;
    engineCode.enemies.staticFrames = storyboardStillBoxes(work.enemyStoryboard);
    engineCode.enemies.movementFrames = storyboardMovementBoxes(work.enemyStoryboard);
    project.cursorSheetPath = relative(work.cursor);
    engineCode.cursor.frameCount = work.cursor.frameCount;
    engineCode.cursor.numbers = {work.cursorNumbers[0], work.cursorNumbers[1],
                                 work.cursorNumbers[2]};
    engineCode.weapon = {work.burstFire, work.weaponValues[0], work.weaponValues[1],
                         work.weaponValues[2], work.weaponValues[3]};
    project.game.stages = linker.work.stages;
    project.game.firstStage = linker.work.firstStage;
    for (const auto& row : linker.work.transitions)
        project.game.transitions.push_back({row[0], row[1], row[2]});
    project.codeFileName = work.codeFileName;
    return project;
}

BuiltGame buildGame(const GameProject& project, const BuildControl& control)
{
    const BuildProgress progress(control);
    progress.step(QStringLiteral("Проверка проекта"));
    const CheckedProject checked = checkProject(project, control.ecj);

    progress.step(QStringLiteral("Поиск карт уровней"));
    const std::map<QString, StageMap> maps = findStageMaps(checked.folder, project.game.stages);
    const GameSources sources = gameSources(project, checked, maps);

    progress.step(QStringLiteral("Запись классов игры в src"));
    writeGameSources(sources);

    progress.step(QStringLiteral("Компиляция"));
    const QTemporaryDir classes = compileGame(checked, sources, control.cancel);

    progress.step(QStringLiteral("Сборка JAR"));
    const QByteArray jar = gameJarBytes(project.codeFileName, classes.path(), sources.resources);

    progress.step(QStringLiteral("Запись в bin"));
    BuiltGame built = commitGame(checked, project.codeFileName, jar);
    for (const FileContents& source : sources.kitClasses)
        built.sourcesWritten << source.path;
    return built;
}

int runBuildCommand(const QString& projectFolder, const EngineEditorState& engine,
                    const LinkerState& linker, QTextStream& out, QTextStream& err)
{
    try {
        const BuiltGame built = buildGame(gameProjectOf(projectFolder, engine, linker));
        out << QDir::toNativeSeparators(built.jarPath) << '\n'
            << QDir::toNativeSeparators(built.jadPath) << '\n';
        return 0;
    } catch (const KitError& error) {
        err << withClosingPeriod(error.text()) << '\n';
        return 1;
    }
}
