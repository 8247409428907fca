#pragma once

#include "core/game_code/game_text.h"
#include "core/map_editor/map_document.h"

#include <QString>
#include <QStringList>
#include <map>

// The levels of the game: the stages the kit made from a map document. The map's level name
// is the one link between a stage and its map, as it names the level's classes in src: every
// .tmx file in the project folder and its subfolders is read for its level name, only as far
// as its properties (readMapLevelName), and the map of a stage's name is then read whole with
// every bound of the map document reader (readMapDocument), for the sheet, the map's size and
// the exit area.
//
// A map whose level name names no stage is passed over, whatever else it holds: it is no
// stage's map. A file whose level name cannot be read at all might be any stage's map; it is
// refused, naming the file and the ways on (mend it, move it out of the project folder, or
// give it a name that does not end in .tmx). Two maps of one stage's name are refused, naming
// both.

struct StageMap
{
    QString documentPath;
    MapDocument document;
};

// The maps of the stages, by level name.
std::map<QString, StageMap> findStageMaps(const QString& projectFolder, const QStringList& stages);

// The level as the game's screen takes it from its map: the map's pixel size, its exit area,
// when one is marked, and its guard points with their routes.
KitLevel kitLevelOf(const QString& name, const MapDocument& map);
