#include "core/game_build/level_search.h"

#include "core/kit_error.h"
#include "core/map_document/tmx_reader.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"

#include <QDir>
#include <QDirIterator>

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Every map document of the project, in the order of their paths: pipes, devices and sockets
// named so too, which give no level name; a link to nothing is nothing to read.
QStringList mapDocumentsIn(const QString& folder)
{
    QStringList paths;
    QDirIterator it(folder, {QStringLiteral("*.tmx")}, QDir::Files | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (pathKindOf(path) != PathKind::missing)
            paths << path;
    }
    paths.sort();
    return paths;
}

const QString& searchWaysOn()
{
    static const QString text =
        QStringLiteral(" Сборка ищет карты уровней во всех файлах .tmx папки проекта и её "
                       "подпапок: исправьте этот файл, уберите его из папки проекта или "
                       "переименуйте так, чтобы имя не кончалось на .tmx");
    return text;
}

// The level name of the map at path; a file that gives none, or that leads out of the project,
// is refused with the ways on.
QString levelNameOfMap(const QString& projectFolder, const QString& path)
{
    const QString outside = pathOutsideProject(projectFolder, path);
    if (!outside.isEmpty())
        throw KitError(QStringLiteral("Карта %1 не прочитана: %2.").arg(native(path), outside) +
                       searchWaysOn());
    try {
        return readMapLevelName(path);
    } catch (const KitError& refusal) {
        throw KitError(refusal.text() + searchWaysOn());
    }
}

} // namespace

std::map<QString, StageMap> findStageMaps(const QString& projectFolder, const QStringList& stages)
{
    std::map<QString, QString> pathByName;
    for (const QString& path : mapDocumentsIn(projectFolder)) {
        const QString name = levelNameOfMap(projectFolder, path);
        if (!stages.contains(name))
            continue;
        const auto [found, fresh] = pathByName.emplace(name, path);
        if (!fresh)
            throw KitError(QStringLiteral("Уровень «%1» описан двумя картами, %2 и %3: оставьте "
                                          "одну или дайте другой своё название уровня")
                               .arg(name, native(found->second), native(path)));
    }
    std::map<QString, StageMap> maps;
    for (const auto& [name, path] : pathByName)
        maps[name] = StageMap{path, readMapDocument(path)};
    return maps;
}

KitLevel kitLevelOf(const QString& name, const MapDocument& map)
{
    KitLevel level{name, map.mapColumns() * map.tileWidth, map.mapRows() * map.tileHeight, {}, {},
                   {}};
    if (map.exitRect != Rect{}) // an exit area never marked
        level.exitArea = map.exitRect;
    for (std::size_t i = 0; i < map.guardPoints.size(); ++i) {
        const Rect& point = map.guardPoints[i];
        level.guards.push_back({QPoint(point.left, point.top),
                                i < map.guardRoutes.size() ? map.guardRoutes[i] : std::nullopt});
    }
    return level;
}
