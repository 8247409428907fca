#include "core/game_build/build_steps.h"

#include "core/game_build/build_files.h"
#include "core/game_build/compiler.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_build/midp_api.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString javaFile(const QString& src, const QString& className)
{
    return QDir(src).filePath(className + QStringLiteral(".java"));
}

QSize sheetSize(const QString& path, const SpriteTab& tab)
{
    QImageReader reader(path, "png");
    const QSize size = reader.size();
    if (!QFileInfo(path).isFile() || !size.isValid())
        throw KitError(QStringLiteral("Лист %1 %2 не прочитан: %3")
                           .arg(whoseSheet(tab), native(path),
                                QFileInfo(path).isFile() ? imageReaderErrorText(reader.error())
                                                         : QStringLiteral("файла нет")));
    return size;
}

// The sheet's path in the project folder; refuses one outside it and, when required, none.
QString sheetOf(const QString& folder, const QString& relativePath, const SpriteTab& tab,
                bool required)
{
    if (relativePath.isEmpty()) {
        if (required)
            throw KitError(QStringLiteral("Спрайт %1 не загружен: загрузите его на вкладке «%2»")
                               .arg(whoseSheet(tab), tabCaption(tab)));
        return {};
    }
    if (QDir::isAbsolutePath(relativePath) ||
        QDir::cleanPath(relativePath).startsWith(QLatin1String("..")))
        throw KitError(QStringLiteral("Лист %1 %2 лежит вне папки проекта: загрузите его из "
                                      "папки res проекта")
                           .arg(whoseSheet(tab), native(relativePath)));
    return QDir(folder).filePath(relativePath);
}

QString sheetWhat(const SpriteTab& tab)
{
    return QStringLiteral("Лист %1").arg(whoseSheet(tab));
}

void requireStageSources(const QString& src, const QStringList& stages)
{
    for (const QString& stage : stages)
        if (!QFileInfo(javaFile(src, stage)).isFile())
            throw KitError(QStringLiteral("Этап «%1» есть в списке этапов, но его файла %2 нет "
                                          "в src")
                               .arg(stage, stage + QStringLiteral(".java")));
}

void requireObstacleClasses(const QString& src, const std::vector<KitLevel>& levels)
{
    for (const KitLevel& level : levels) {
        const QString obstacles = obstacleClassName(level.name) + QStringLiteral(".java");
        if (!QFileInfo(QDir(src).filePath(obstacles)).isFile())
            throw KitError(QStringLiteral("У уровня «%1» нет файла препятствий %2 в src: "
                                          "сгенерируйте уровень заново в редакторе карт")
                               .arg(level.name, obstacles));
    }
}

} // namespace

CheckedProject checkProject(const GameProject& project, const QString& ecj)
{
    if (const QString problem = codeFileNameProblem(project.codeFileName); !problem.isEmpty())
        throw KitError(problem);
    const QDir folder(project.folder);
    if (project.folder.isEmpty() || !folder.exists())
        throw KitError(QStringLiteral("Папка проекта «%1» не найдена").arg(native(project.folder)));
    CheckedProject checked;
    checked.folder = project.folder;
    checked.src = folder.filePath(QStringLiteral("src"));
    if (!QFileInfo(checked.src).isDir())
        throw KitError(
            QStringLiteral("В папке проекта %1 нет папки src").arg(native(project.folder)));
    checked.ecj = ecjProgram(ecj);
    checked.heroSheet = sheetOf(project.folder, project.heroSheetPath, kHeroTab, true);
    HeroCode hero = project.hero;
    hero.sheetSize = sheetSize(checked.heroSheet, kHeroTab);
    checked.heroText = heroJavaText(hero);
    requireFireKey(hero, project.game.engine.weapon.magazine);
    checked.cursorSheet = sheetOf(project.folder, project.cursorSheetPath, kCursorTab, false);
    return checked;
}

GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps)
{
    GameCode game = project.game;
    game.levels.clear();
    for (const auto& [name, map] : maps) {
        game.levels.push_back(kitLevelOf(name, map.document));
        game.levels.back().mapFile = QDir(checked.folder).relativeFilePath(map.documentPath);
    }
    // The enemies' sheet matters only to a game with guards, the cursor's whenever it is loaded.
    const QString enemySheet =
        hasGuards(game) ? sheetOf(checked.folder, project.enemySheetPath, kEnemiesTab, false)
                        : QString();
    if (!enemySheet.isEmpty())
        game.engine.enemies.sheetSize = sheetSize(enemySheet, kEnemiesTab);
    if (!checked.cursorSheet.isEmpty())
        game.engine.cursor.sheetSize = sheetSize(checked.cursorSheet, kCursorTab);
    const QString screenText = gameScreenJavaText(game);
    const std::vector<KitClassText> engineTexts = engineJavaTexts(game);
    requireStageSources(checked.src, game.stages);
    requireObstacleClasses(checked.src, game.levels);

    GameSources sources;
    sources.kitClasses = {
        {javaFile(checked.src, QLatin1String(kHeroClass)), checked.heroText.toLatin1()},
        {javaFile(checked.src, QLatin1String(kMidletClass)), gameMidletJavaText().toLatin1()},
        {javaFile(checked.src, QLatin1String(kScreenClass)), screenText.toLatin1()}};
    for (const KitClassText& engineClass : engineTexts)
        sources.kitClasses.push_back(
            {javaFile(checked.src, engineClass.className), engineClass.text.toLatin1()});
    for (const auto& [name, map] : maps)
        sources.resources.push_back(
            {name + QStringLiteral(".png"),
             readBuildInput(map.document.sheetPath, QStringLiteral("Лист уровня"))});
    const auto addSheet = [&](const char* resource, const QString& path, const SpriteTab& tab) {
        sources.resources.push_back(
            {QString::fromLatin1(resource).mid(1), readBuildInput(path, sheetWhat(tab))});
    };
    addSheet(kHeroSheetResource, checked.heroSheet, kHeroTab);
    if (!enemySheet.isEmpty())
        addSheet(kEnemySheetResource, enemySheet, kEnemiesTab);
    if (!checked.cursorSheet.isEmpty())
        addSheet(kCursorSheetResource, checked.cursorSheet, kCursorTab);
    return sources;
}

void writeGameSources(const GameSources& sources)
{
    writeBuildOutputs(sources.kitClasses);
}

QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const std::atomic_bool* cancel)
{
    const QDir src(checked.src);
    QStringList javaFiles;
    for (const QString& name : src.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        javaFiles << src.filePath(name);
    QTemporaryDir classes;
    if (!classes.isValid())
        throw KitError(QStringLiteral("Нет временной папки для классов: %1")
                           .arg(systemTextInRussian(classes.errorString())));
    const MidpApiClasses api;
    QStringList kitFiles;
    for (const FileContents& source : sources.kitClasses)
        kitFiles << QFileInfo(source.path).absoluteFilePath();
    compileForPhone(checked.ecj, javaFiles, api.folder(), classes.path(), cancel, kitFiles);
    return classes;
}

BuiltGame commitGame(const CheckedProject& checked, const QString& name, const QByteArray& jar)
{
    const QDir folder(checked.folder);
    const QString bin = folder.filePath(QStringLiteral("bin"));
    const bool binCreated = !QFileInfo::exists(bin);
    if (binCreated && !folder.mkdir(QStringLiteral("bin")))
        throw KitError(QStringLiteral("Папка %1 не создана").arg(native(bin)));
    BuiltGame built;
    built.jarPath = QDir(bin).filePath(name + QStringLiteral(".jar"));
    built.jadPath = QDir(bin).filePath(name + QStringLiteral(".jad"));
    try {
        writeBuildOutputs(
            {{built.jarPath, jar}, {built.jadPath, jadText(name, jar.size()).toUtf8()}});
    } catch (const KitError&) {
        if (binCreated)
            folder.rmdir(QStringLiteral("bin"));
        throw;
    }
    return built;
}
