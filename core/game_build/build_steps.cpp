#include "core/game_build/build_steps.h"

#include "core/game_build/build_files.h"
#include "core/game_build/compiler.h"
#include "core/game_build/game_icon.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_build/midp_api.h"
#include "core/game_build/title_picture.h"
#include "core/kit_error.h"
#include "core/level_code/entry_point.h"
#include "core/level_code/level_class_text.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"
#include "core/quoted_text.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString javaFile(const QString& src, const QString& className)
{
    return QDir(src).filePath(className + QStringLiteral(".java"));
}

// A folder the build writes into may be a link, as long as it stays in the project.
void requireFolderWithinProject(const QString& projectFolder, const QString& folder)
{
    const QString outside = pathOutsideProject(projectFolder, folder, ProjectAccess::write);
    if (!outside.isEmpty())
        throw KitError(
            QStringLiteral("Папка %1 не годится для сборки: %2").arg(native(folder), outside));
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

// The icon's PNG inside the project folder; empty when the project has none.
QString iconOf(const GameProject& project)
{
    if (project.iconPath.isEmpty())
        return {};
    return QDir(project.folder).filePath(iconPathInProject(project.folder, project.iconPath));
}

void requireStageSources(const QString& src, const QStringList& stages)
{
    for (const QString& stage : stages)
        if (!QFileInfo(javaFile(src, stage)).isFile())
            throw KitError(
                QStringLiteral("Этап %1 есть в списке этапов, но его файла %2 нет "
                               "в src")
                    .arg(quotedText(stage), quotedText(stage + QStringLiteral(".java"))));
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

// Every .java of src but the kit's classes, each a regular file inside the project: the compiler
// reads them, and its errors quote their lines.
QStringList authorSourcesIn(const CheckedProject& checked)
{
    const QDir src(checked.src);
    QStringList kitClasses;
    for (const char* kitClass : kKitClasses)
        kitClasses << QLatin1String(kitClass);
    QStringList sources;
    // Pipes, devices and sockets named so are listed too, to be refused; a link to nothing is
    // no source and is passed over, as the compiler would never see it.
    for (const QString& name :
         src.entryList({QStringLiteral("*.java")}, QDir::Files | QDir::System, QDir::Name)) {
        const QString path = src.filePath(name);
        if (kitClasses.contains(QFileInfo(name).completeBaseName()) ||
            pathKindOf(path) == PathKind::missing)
            continue;
        if (const QString problem = projectInputProblem(checked.folder, path); !problem.isEmpty())
            throw KitError(
                QStringLiteral("Исходник %1 не компилируется: %2").arg(native(path), problem));
        sources << path;
    }
    return sources;
}

// A stage the map editor made plays its map: without the map its sheet would be missing from
// the JAR and the level would fail on the phone, while the build told of success.
void requireMapsOfKitLevels(const CheckedProject& checked, const QStringList& stages,
                            const std::map<QString, StageMap>& maps)
{
    for (const QString& stage : stages) {
        if (maps.count(stage) != 0)
            continue;
        const QByteArray start = levelClassStart(stage);
        QFile file;
        if (!openProjectInput(file, checked.folder, javaFile(checked.src, stage)).isEmpty())
            continue; // told by the check of the sources
        if (file.read(start.size()) == start)
            throw KitError(QStringLiteral("Этап %1 — уровень, сделанный редактором карт, но "
                                          "карты (.tmx) с названием уровня %1 в папке проекта "
                                          "нет, и игре не из чего взять его лист тайлов: "
                                          "положите его карту в папку проекта или уберите этап "
                                          "из списка этапов")
                               .arg(quotedText(stage)));
    }
}

void requireEntryPointsOnMaps(const std::map<QString, StageMap>& maps)
{
    for (const auto& [name, map] : maps) {
        const MapDocument& level = map.document;
        const QString off = entryPointOffMap(level.entryPoint, level.mapColumns() * level.tileWidth,
                                             level.mapRows() * level.tileHeight);
        if (!off.isEmpty())
            throw KitError(QStringLiteral("Уровень «%1» (карта %2): %3 — герой не сдвинулся бы "
                                          "с места. Поставьте точку входа на карту на вкладке "
                                          "«разметка» редактора карт, сохраните карту и "
                                          "сгенерируйте уровень заново")
                               .arg(name, native(map.documentPath), off));
    }
}

JarEntry levelSheetEntry(const CheckedProject& checked, const QString& name, const StageMap& map)
{
    const GameImage sheet =
        readGameImage(checked.folder, map.document.sheetPath, QStringLiteral("Лист уровня"));
    if (sheet.size != map.document.sheetSize)
        throw KitError(QStringLiteral("Лист уровня %1 изменился после того, как была прочитана "
                                      "карта %2: соберите игру снова")
                           .arg(native(map.document.sheetPath), native(map.documentPath)));
    return {name + QStringLiteral(".png"), sheet.png};
}

} // namespace

CheckedProject checkProject(const GameProject& project, const QString& ecj)
{
    if (const QString problem = codeFileNameProblem(project.codeFileName); !problem.isEmpty())
        throw KitError(problem);
    if (const QString problem = midletSuiteProblem(midletSuiteOf(project)); !problem.isEmpty())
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
    requireFolderWithinProject(checked.folder, checked.src);
    requireFolderWithinProject(checked.folder, folder.filePath(QStringLiteral("bin")));
    checked.ecj = ecjProgram(ecj);
    checked.heroSheet = sheetOf(project.folder, project.heroSheetPath, kHeroTab, true);
    checked.heroImage = readGameImage(checked.folder, checked.heroSheet, sheetWhat(kHeroTab));
    HeroCode hero = project.hero;
    hero.sheetSize = checked.heroImage.size;
    checked.heroText = heroJavaText(hero);
    requireFireKey(hero, project.game.engine.weapon.magazine);
    checked.cursorSheet = sheetOf(project.folder, project.cursorSheetPath, kCursorTab, false);
    if (!checked.cursorSheet.isEmpty())
        checked.cursorImage =
            readGameImage(checked.folder, checked.cursorSheet, sheetWhat(kCursorTab));
    checked.icon = iconOf(project);
    if (!project.titlePicturePath.isEmpty())
        checked.titlePicture = readTitlePicture(checked.folder, project.titlePicturePath);
    return checked;
}

GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps)
{
    GameCode game = project.game;
    game.name = midletName(midletSuiteOf(project));
    game.titlePicture = !checked.titlePicture.png.isEmpty();
    game.levels.clear();
    for (const auto& [name, map] : maps) {
        game.levels.push_back(kitLevelOf(name, map.document));
        game.levels.back().mapFile = QDir(checked.folder).relativeFilePath(map.documentPath);
    }
    // The enemies' sheet matters only to a game with guards, the cursor's whenever it is loaded.
    const QString enemySheet =
        hasGuards(game) ? sheetOf(checked.folder, project.enemySheetPath, kEnemiesTab, false)
                        : QString();
    GameImage enemyImage;
    if (!enemySheet.isEmpty()) {
        enemyImage = readGameImage(checked.folder, enemySheet, sheetWhat(kEnemiesTab));
        game.engine.enemies.sheetSize = enemyImage.size;
    }
    if (!checked.cursorSheet.isEmpty())
        game.engine.cursor.sheetSize = checked.cursorImage.size;
    const QString screenText = gameScreenJavaText(game);
    const std::vector<KitClassText> engineTexts = engineJavaTexts(game);
    GameSources sources;
    sources.authorSources = authorSourcesIn(checked);
    requireStageSources(checked.src, game.stages);
    requireObstacleClasses(checked.src, game.levels);
    requireMapsOfKitLevels(checked, game.stages, maps);
    requireEntryPointsOnMaps(maps);

    sources.kitClasses = {
        {javaFile(checked.src, QLatin1String(kHeroClass)), checked.heroText.toLatin1()},
        {javaFile(checked.src, QLatin1String(kMidletClass)), gameMidletJavaText().toLatin1()},
        {javaFile(checked.src, QLatin1String(kScreenClass)), screenText.toLatin1()}};
    for (const KitClassText& engineClass : engineTexts)
        sources.kitClasses.push_back(
            {javaFile(checked.src, engineClass.className), engineClass.text.toLatin1()});
    for (const auto& [name, map] : maps)
        sources.resources.push_back(levelSheetEntry(checked, name, map));
    sources.resources.push_back(
        {QString::fromLatin1(kHeroSheetResource).mid(1), checked.heroImage.png});
    if (!enemySheet.isEmpty())
        sources.resources.push_back(
            {QString::fromLatin1(kEnemySheetResource).mid(1), enemyImage.png});
    if (!checked.cursorSheet.isEmpty())
        sources.resources.push_back(
            {QString::fromLatin1(kCursorSheetResource).mid(1), checked.cursorImage.png});
    if (!checked.icon.isEmpty())
        sources.resources.push_back(
            {QString::fromLatin1(kIconResource).mid(1), readGameIcon(checked.icon)});
    if (game.titlePicture)
        sources.resources.push_back(
            {QString::fromLatin1(kTitlePictureResource).mid(1), checked.titlePicture.png});
    for (const auto& [name, map] : maps)
        sources.levelFootprints.push_back(
            {name, map.document.sheetSize,
             qint64(map.document.mapColumns()) * map.document.mapRows()});
    sources.sprites = {checked.heroImage.size};
    if (!enemySheet.isEmpty())
        sources.sprites.push_back(enemyImage.size);
    if (!checked.cursorSheet.isEmpty())
        sources.sprites.push_back(checked.cursorImage.size);
    return sources;
}

QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const BuildControl& control)
{
    // The kit's classes are compiled from a folder of the build's own in place of src's, so that
    // src keeps its classes until the commit puts the new ones there beside the JAR.
    const QTemporaryDir staged;
    QTemporaryDir classes;
    if (!staged.isValid() || !classes.isValid())
        throw KitError(QStringLiteral("Нет временной папки для классов: %1")
                           .arg(systemTextInRussian(staged.isValid() ? classes.errorString()
                                                                     : staged.errorString())));
    QStringList kitFiles;
    for (const FileContents& source : sources.kitClasses) {
        const QString name = QFileInfo(source.path).fileName();
        const QString path = QDir(staged.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(source.bytes) != source.bytes.size() ||
            !file.flush())
            throw KitError(QStringLiteral("Класс %1 не записан во временную папку %2: %3")
                               .arg(name, native(staged.path()), fileErrorText(file)));
        kitFiles << path;
    }
    // The author's sources exactly as gameSources() checked them, never listed again.
    const QStringList javaFiles = kitFiles + sources.authorSources;
    const MidpApiClasses api;
    compileForPhone(checked.ecj, javaFiles, api.folder(), classes.path(), control.cancel, kitFiles,
                    control.compileTimeLimit);
    return classes;
}

BuiltGame commitGame(const ProjectLock& lock, const CheckedProject& checked,
                     const MidletSuite& suite, const GameSources& sources, const QByteArray& jar)
{
    const QString bin = QDir(checked.folder).filePath(QStringLiteral("bin"));
    requireFolderWithinProject(checked.folder, bin);
    BuiltGame built;
    built.jarPath = QDir(bin).filePath(suite.fileName + QStringLiteral(".jar"));
    built.jadPath = QDir(bin).filePath(suite.fileName + QStringLiteral(".jad"));
    std::vector<FileContents> group = {{built.jarPath, jar},
                                       {built.jadPath, jadText(suite, jar.size()).toUtf8()}};
    for (const FileContents& source : sources.kitClasses) {
        group.push_back(source);
        built.sourcesWritten << source.path;
    }
    // A bin the build makes goes again with a group that is not written.
    writeBuildOutputs(lock, group, {bin});
    return built;
}
