#include "core/game_build/build_steps.h"

#include "core/game_build/build_files.h"
#include "core/game_build/compiler.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_build/midp_api.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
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

QSize heroSheetSize(const QString& path)
{
    QImageReader reader(path, "png");
    const QSize size = reader.size();
    if (!QFileInfo(path).isFile() || !size.isValid())
        throw KitError(QStringLiteral("Лист героя %1 не прочитан: %2")
                           .arg(native(path), QFileInfo(path).isFile()
                                                  ? imageReaderErrorText(reader.error())
                                                  : QStringLiteral("файла нет")));
    return size;
}

QString heroSheetOf(const GameProject& project)
{
    if (project.heroSheetPath.isEmpty())
        throw KitError(
            QStringLiteral("Спрайт героя не загружен: загрузите его на вкладке «Герой»"));
    if (QDir::isAbsolutePath(project.heroSheetPath) ||
        QDir::cleanPath(project.heroSheetPath).startsWith(QLatin1String("..")))
        throw KitError(QStringLiteral("Лист героя %1 лежит вне папки проекта: загрузите его из "
                                      "папки res проекта")
                           .arg(native(project.heroSheetPath)));
    return QDir(project.folder).filePath(project.heroSheetPath);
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
    checked.heroSheet = heroSheetOf(project);
    HeroCode hero = project.hero;
    hero.sheetSize = heroSheetSize(checked.heroSheet);
    checked.heroText = heroJavaText(hero);
    return checked;
}

GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps)
{
    GameCode game = project.game;
    game.levels.clear();
    for (const auto& [name, map] : maps)
        game.levels.push_back(kitLevelOf(name, map.document));
    const QString screenText = gameScreenJavaText(game);
    requireStageSources(checked.src, game.stages);
    requireObstacleClasses(checked.src, game.levels);

    GameSources sources;
    sources.kitClasses = {
        {javaFile(checked.src, QLatin1String(kHeroClass)), checked.heroText.toLatin1()},
        {javaFile(checked.src, QLatin1String(kMidletClass)), gameMidletJavaText().toLatin1()},
        {javaFile(checked.src, QLatin1String(kScreenClass)), screenText.toLatin1()}};
    for (const auto& [name, map] : maps)
        sources.resources.push_back(
            {name + QStringLiteral(".png"),
             readBuildInput(map.document.sheetPath, QStringLiteral("Лист уровня"))});
    sources.resources.push_back({QString::fromLatin1(kHeroSheetResource).mid(1),
                                 readBuildInput(checked.heroSheet, QStringLiteral("Лист героя"))});
    return sources;
}

QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const BuildControl& control)
{
    // The kit's three classes are compiled from a folder of the build's own in place of src's,
    // so that src keeps its classes until the commit puts the new ones there beside the JAR.
    const QTemporaryDir staged;
    QTemporaryDir classes;
    if (!staged.isValid() || !classes.isValid())
        throw KitError(QStringLiteral("Нет временной папки для классов: %1")
                           .arg(systemTextInRussian(staged.isValid() ? classes.errorString()
                                                                     : staged.errorString())));
    QStringList kitFiles;
    QStringList kitNames;
    for (const FileContents& source : sources.kitClasses) {
        const QString name = QFileInfo(source.path).fileName();
        const QString path = QDir(staged.path()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(source.bytes) != source.bytes.size() ||
            !file.flush())
            throw KitError(QStringLiteral("Класс %1 не записан во временную папку %2: %3")
                               .arg(name, native(staged.path()), fileErrorText(file)));
        kitFiles << path;
        kitNames << name;
    }
    const QDir src(checked.src);
    QStringList javaFiles = kitFiles;
    for (const QString& name : src.entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        if (!kitNames.contains(name))
            javaFiles << src.filePath(name);
    const MidpApiClasses api;
    compileForPhone(checked.ecj, javaFiles, api.folder(), classes.path(), control.cancel, kitFiles,
                    control.compileTimeLimit);
    return classes;
}

BuiltGame commitGame(const ProjectLock& lock, const CheckedProject& checked, const QString& name,
                     const GameSources& sources, const QByteArray& jar)
{
    const QString bin = QDir(checked.folder).filePath(QStringLiteral("bin"));
    BuiltGame built;
    built.jarPath = QDir(bin).filePath(name + QStringLiteral(".jar"));
    built.jadPath = QDir(bin).filePath(name + QStringLiteral(".jad"));
    std::vector<FileContents> group = {{built.jarPath, jar},
                                       {built.jadPath, jadText(name, jar.size()).toUtf8()}};
    for (const FileContents& source : sources.kitClasses) {
        group.push_back(source);
        built.sourcesWritten << source.path;
    }
    // A bin the build makes goes again with a group that is not written.
    writeBuildOutputs(lock, group, {bin});
    return built;
}
