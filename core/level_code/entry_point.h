#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QString>

// Where a level's hero may start. The entry point is on the map when it is one of the map's
// pixels: 0 ≤ x < the map's width and 0 ≤ y < its height, the columns times the tile width and
// the rows times the tile height, as the markup canvas shows them. The game's hero never
// moves its map point off those pixels, so a hero that starts off them never moves at all.

// Why the entry point is not on the map, as a phrase: "точка входа (5000, 5000) лежит вне
// карты 640 × 480 пикс."; empty when it is on it.
QString entryPointOffMap(const Rect& entryPoint, int mapWidth, int mapHeight);

// What the level's generation tells after writing the two files of such a level, which it
// writes as always: the phrase above, as a sentence, and that the game's build refuses the
// level until the point is on the map. Empty when it is on it.
QString entryPointWarning(const Rect& entryPoint, int mapWidth, int mapHeight);
