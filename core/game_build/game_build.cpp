#include "core/game_build/game_build.h"

#include "core/game_build/build_steps.h"
#include "core/game_build/game_icon.h"
#include "core/game_build/game_package.h"
#include "core/game_build/jar_shrinker.h"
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
    project.gameName = work.gameName;
    project.gameVendor = work.gameVendor;
    project.gameVersion = work.gameVersion;
    if (!work.gameIcon.isEmpty())
        project.iconPath = QDir(folder).relativeFilePath(QDir::fromNativeSeparators(work.gameIcon));
    if (!work.titlePicture.isEmpty())
        project.titlePicturePath =
            QDir(folder).relativeFilePath(QDir::fromNativeSeparators(work.titlePicture));
    project.shrinkJar = work.shrinkJar;
    return project;
}

MidletSuite midletSuiteOf(const GameProject& project)
{
    return {project.codeFileName, project.gameName, project.gameVendor, project.gameVersion,
            project.iconPath.isEmpty() ? QString() : QLatin1String(kIconResource)};
}

BuiltGame buildGame(const GameProject& project, const BuildControl& control)
{
    BuildProgress progress(control);
    progress.step(QStringLiteral("Проверка проекта"));
    const CheckedProject checked = checkProject(project, control.ecj);
    const QString proguard = project.shrinkJar ? proguardProgram(control.proguard) : QString();
    const MidletSuite suite = midletSuiteOf(project);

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
    std::vector<JarEntry> entries = gameJarEntries(suite, classes.path(), sources.resources);
    qint64 plainJarBytes = 0;
    QString mapping;
    if (project.shrinkJar) {
        progress.step(QStringLiteral("Сжатие JAR (ProGuard)"));
        plainJarBytes = jarBytes(entries).size();
        ShrunkGame shrunk = shrinkGame(proguard, entries, control.cancel, control.shrinkTimeLimit);
        entries = std::move(shrunk.entries);
        mapping = std::move(shrunk.mapping);
    }
    const QByteArray jar = jarBytes(entries);

    progress.step(QStringLiteral("Запись в src и bin"));
    BuiltGame built = commitGame(lock, checked, suite, sources, jar);
    built.budget = gameBudget(jar, originalClassFiles(mapping), sources.levelFootprints,
                              sources.sprites, plainJarBytes);
    built.shrinkMapping = mapping;
    return built;
}

int runBuildCommand(const QString& projectFolder, const EngineEditorState& engine,
                    const LinkerState& linker, QTextStream& out, QTextStream& err)
{
    try {
        const BuiltGame built = buildGame(gameProjectOf(projectFolder, engine, linker));
        out << QDir::toNativeSeparators(built.jarPath) << '\n'
            << QDir::toNativeSeparators(built.jadPath) << '\n';
        for (const QString& line : budgetReport(built.budget) + budgetWarnings(built.budget))
            out << line << '\n';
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
