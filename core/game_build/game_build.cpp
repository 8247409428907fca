#include "core/game_build/game_build.h"

#include "core/game_build/compiler.h"
#include "core/game_build/jar_writer.h"
#include "core/game_build/midp_api.h"
#include "core/kit_error.h"
#include "core/map_document/tmx_reader.h"
#include "core/project/file_errors.h"
#include "core/project/project_files.h"
#include "core/system_text.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <map>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void step(const BuildControl& control, const QString& text)
{
    if (control.cancel && control.cancel->load())
        throw KitError(QStringLiteral("Сборка отменена"));
    if (control.progress)
        control.progress(text);
}

QByteArray readFile(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KitError(
            QStringLiteral("%1 %2 не прочитан: %3").arg(what, native(path), fileErrorText(file)));
    return file.readAll();
}

struct FoundLevel
{
    QString documentPath;
    MapDocument document;
};

// The map documents of the stages, by level name.
std::map<QString, FoundLevel> findLevels(const QString& folder, const QStringList& stages)
{
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.tmx")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    std::map<QString, QString> byName;
    for (const QString& path : paths) {
        const QString name = mapDocumentLevelName(path);
        if (!stages.contains(name))
            continue;
        const auto [found, fresh] = byName.emplace(name, path);
        if (!fresh)
            throw KitError(QStringLiteral("Уровень «%1» описан двумя картами, %2 и %3: оставьте "
                                          "одну или дайте другой своё название уровня")
                               .arg(name, native(found->second), native(path)));
    }
    std::map<QString, FoundLevel> levels;
    for (const auto& [name, path] : byName)
        levels[name] = FoundLevel{path, readMapDocument(path)};
    return levels;
}

bool isUnmarked(const Rect& r)
{
    return r == Rect{};
}

void requireStageSources(const QString& src, const QStringList& stages)
{
    for (const QString& stage : stages)
        if (!QFileInfo(QDir(src).filePath(stage + QStringLiteral(".java"))).isFile())
            throw KitError(QStringLiteral("Этап «%1» есть в списке этапов, но его файла %2 нет "
                                          "в src")
                               .arg(stage, stage + QStringLiteral(".java")));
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

void writeGroup(const std::vector<std::pair<QString, QByteArray>>& files)
{
    try {
        FileGroupWriter writer;
        for (const auto& [path, bytes] : files) {
            writer.open(path);
            writer.write(bytes);
        }
        writer.commit();
    } catch (const FileError& error) {
        throw KitError(
            QStringLiteral("Не записаны %1: %2").arg(native(files.front().first), error.text()));
    }
}

// The manifest as a JAR holds it: UTF-8 lines of at most 72 bytes, a longer line going on in
// lines that start with a space; a character is never cut.
QByteArray manifestBytes(const QString& text)
{
    constexpr qsizetype kLineBytes = 72;
    QByteArray out;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        QByteArray rest = line.toUtf8();
        qsizetype room = kLineBytes;
        while (rest.size() > room) {
            qsizetype cut = room;
            while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                --cut; // back to the first byte of a character
            out += rest.left(cut) + "\r\n ";
            rest = rest.mid(cut);
            room = kLineBytes - 1;
        }
        out += rest + "\r\n";
    }
    out.chop(2); // the split gave one empty line after the last line end
    return out;
}

QString jadText(const QString& name, qint64 jarSize)
{
    return midletManifest(name) +
           QStringLiteral("MIDlet-Jar-URL: %1\r\nMIDlet-Jar-Size: %2\r\n")
               .arg(QString::fromLatin1(QUrl::toPercentEncoding(name + QStringLiteral(".jar"))))
               .arg(jarSize);
}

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

QString codeFileNameProblem(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("«Название файла» пусто: впишите имя игры на вкладке «Генерирование "
                              "кода»");
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || forbidden.contains(c))
            return QStringLiteral("«Название файла» «%1» — не простое имя файла: в нём не может "
                                  "быть знаков / \\ : * ? \" < > | и управляющих")
                .arg(name);
    if (name != name.trimmed() || name.startsWith(QLatin1Char('.')) || name.size() > 64)
        return QStringLiteral("«Название файла» «%1» — не простое имя файла: без пробелов по "
                              "краям, не с точки, не длиннее 64 знаков")
            .arg(name);
    return {};
}

QString mapDocumentLevelName(const QString& tmxPath)
{
    QFile file(tmxPath);
    if (!file.open(QIODevice::ReadOnly))
        throw KitError(
            QStringLiteral("Карта %1 не прочитана: %2").arg(native(tmxPath), fileErrorText(file)));
    QXmlStreamReader xml(&file);
    // The map's own properties come before its tilesets and layers.
    int depth = 0;
    bool inMapProperties = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView tag = xml.name();
            if (depth == 1 && tag != QLatin1String("map"))
                break;
            if (depth == 2 && tag == QLatin1String("properties"))
                inMapProperties = true;
            else if (depth == 2)
                break;
            if (depth == 3 && inMapProperties && tag == QLatin1String("property") &&
                xml.attributes().value(QLatin1String("name")) == QLatin1String("levelName"))
                return xml.attributes().value(QLatin1String("value")).toString();
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2)
                inMapProperties = false;
            --depth;
        }
    }
    if (xml.hasError())
        throw KitError(
            QStringLiteral("Карта %1 не прочитана: %2").arg(native(tmxPath), xmlErrorText(xml)));
    return QStringLiteral("Etap0");
}

QString midletManifest(const QString& name)
{
    return QStringLiteral("MIDlet-1: %1, , %2\r\n"
                          "MIDlet-Name: %1\r\n"
                          "MIDlet-Vendor: %1\r\n"
                          "MIDlet-Version: 1.0.0\r\n"
                          "MicroEdition-Profile: MIDP-2.0\r\n"
                          "MicroEdition-Configuration: CLDC-1.1\r\n")
        .arg(name, QLatin1String(kMidletClass));
}

BuiltGame buildGame(const GameProject& project, const BuildControl& control)
{
    step(control, QStringLiteral("Проверка проекта"));
    if (const QString problem = codeFileNameProblem(project.codeFileName); !problem.isEmpty())
        throw KitError(problem);
    const QDir folder(project.folder);
    if (project.folder.isEmpty() || !folder.exists())
        throw KitError(QStringLiteral("Папка проекта «%1» не найдена").arg(native(project.folder)));
    const QString src = folder.filePath(QStringLiteral("src"));
    if (!QFileInfo(src).isDir())
        throw KitError(
            QStringLiteral("В папке проекта %1 нет папки src").arg(native(project.folder)));
    const QString ecj = ecjProgram(control.ecj);

    // Everything is checked and every text made before the first file is written.
    if (project.heroSheetPath.isEmpty())
        throw KitError(
            QStringLiteral("Спрайт героя не загружен: загрузите его на вкладке «Герой»"));
    if (QDir::isAbsolutePath(project.heroSheetPath) ||
        QDir::cleanPath(project.heroSheetPath).startsWith(QLatin1String("..")))
        throw KitError(QStringLiteral("Лист героя %1 лежит вне папки проекта: загрузите его из "
                                      "папки res проекта")
                           .arg(native(project.heroSheetPath)));
    const QString heroSheet = folder.filePath(project.heroSheetPath);
    HeroCode hero = project.hero;
    hero.sheetSize = heroSheetSize(heroSheet);
    const QString heroText = heroJavaText(hero);

    GameCode game = project.game;
    game.levels.clear();
    step(control, QStringLiteral("Поиск карт уровней"));
    const std::map<QString, FoundLevel> levels = findLevels(project.folder, game.stages);
    for (const auto& [name, level] : levels) {
        const MapDocument& map = level.document;
        KitLevel kit{name, map.mapColumns() * map.tileWidth, map.mapRows() * map.tileHeight, {}};
        if (!isUnmarked(map.exitRect))
            kit.exitArea = map.exitRect;
        game.levels.push_back(kit);
    }
    const QString screenText = gameScreenJavaText(game);
    requireStageSources(src, game.stages);
    for (const KitLevel& level : game.levels) {
        const QString obstacles = obstacleClassName(level.name) + QStringLiteral(".java");
        if (!QFileInfo(QDir(src).filePath(obstacles)).isFile())
            throw KitError(QStringLiteral("У уровня «%1» нет файла препятствий %2 в src: "
                                          "сгенерируйте уровень заново в редакторе карт")
                               .arg(level.name, obstacles));
    }

    std::vector<JarEntry> resources;
    for (const auto& [name, level] : levels)
        resources.push_back({name + QStringLiteral(".png"),
                             readFile(level.document.sheetPath, QStringLiteral("Лист уровня"))});
    resources.push_back({QString::fromLatin1(kHeroSheetResource).mid(1),
                         readFile(heroSheet, QStringLiteral("Лист героя"))});

    step(control, QStringLiteral("Запись классов игры в src"));
    BuiltGame built;
    const std::vector<std::pair<QString, QByteArray>> sources = {
        {QDir(src).filePath(QLatin1String(kHeroClass) + QStringLiteral(".java")),
         heroText.toLatin1()},
        {QDir(src).filePath(QLatin1String(kMidletClass) + QStringLiteral(".java")),
         gameMidletJavaText().toLatin1()},
        {QDir(src).filePath(QLatin1String(kScreenClass) + QStringLiteral(".java")),
         screenText.toLatin1()}};
    writeGroup(sources);
    for (const auto& source : sources)
        built.sourcesWritten << source.first;

    step(control, QStringLiteral("Компиляция"));
    QStringList javaFiles;
    for (const QString& name :
         QDir(src).entryList({QStringLiteral("*.java")}, QDir::Files, QDir::Name))
        javaFiles << QDir(src).filePath(name);
    QTemporaryDir classes;
    if (!classes.isValid())
        throw KitError(QStringLiteral("Нет временной папки для классов: %1")
                           .arg(systemTextInRussian(classes.errorString())));
    const MidpApiClasses api;
    QStringList kitFiles;
    for (const auto& source : sources)
        kitFiles << QFileInfo(source.first).absoluteFilePath();
    compileForPhone(ecj, javaFiles, api.folder(), classes.path(), control.cancel, kitFiles);

    step(control, QStringLiteral("Сборка JAR"));
    std::vector<JarEntry> entries;
    entries.push_back(
        {QStringLiteral("META-INF/MANIFEST.MF"),
         manifestBytes(QStringLiteral("Manifest-Version: 1.0\r\n") +
                       midletManifest(project.codeFileName) + QStringLiteral("\r\n"))});
    QStringList classNames;
    QDirIterator it(classes.path(), {QStringLiteral("*.class")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        classNames << QDir(classes.path()).relativeFilePath(it.next());
    classNames.sort();
    for (const QString& name : classNames)
        entries.push_back(
            {name, readFile(QDir(classes.path()).filePath(name), QStringLiteral("Класс"))});
    for (JarEntry& resource : resources)
        entries.push_back(std::move(resource));
    const QByteArray jar = jarBytes(entries);

    step(control, QStringLiteral("Запись в bin"));
    const QString bin = folder.filePath(QStringLiteral("bin"));
    const bool binCreated = !QFileInfo::exists(bin);
    if (binCreated && !folder.mkdir(QStringLiteral("bin")))
        throw KitError(QStringLiteral("Папка %1 не создана").arg(native(bin)));
    built.jarPath = QDir(bin).filePath(project.codeFileName + QStringLiteral(".jar"));
    built.jadPath = QDir(bin).filePath(project.codeFileName + QStringLiteral(".jad"));
    try {
        writeGroup({{built.jarPath, jar},
                    {built.jadPath, jadText(project.codeFileName, jar.size()).toUtf8()}});
    } catch (const KitError&) {
        if (binCreated)
            folder.rmdir(QStringLiteral("bin"));
        throw;
    }
    return built;
}

int runBuildCommand(const QString& projectFolder, const EngineEditorState& engine,
                    const LinkerState& linker, QTextStream& out, QTextStream& err)
{
    try {
        const BuiltGame built = buildGame(gameProjectOf(projectFolder, engine, linker));
        out << native(built.jarPath) << '\n' << native(built.jadPath) << '\n';
        return 0;
    } catch (const KitError& error) {
        const QString text = error.text();
        err << withClosingPeriod(text) << '\n';
        return 1;
    }
}
