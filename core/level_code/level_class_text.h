#pragma once

#include "core/map_editor/level_name.h"
#include "core/map_editor/map_editor_state.h"

#include <QByteArray>
#include <QString>

// The Java text of the level's two classes, built from the map editor's state: the level class
// (tile layer, map values, hand-over to the game's hero) and the obstacle class "Og" + the
// level's name in lower case, "Ogetap0" for "Etap0" (obstacle table, entry point, collision
// test). Both are Windows-1251 text with CR LF after
// every line and an empty last line. Maps outside 1 to 501 columns or rows and obstacle counts
// outside 0 to 500 are refused with a KitError: the state's tables hold no more.

// The margins of the obstacle class's collision test (prov), as the level's text has them: it
// takes the hero kObstacleHeroWidth pixels wide to the right of its map point, at the row
// kObstacleHeroDepth pixels below it, and tests each way kObstacleLookAhead pixels ahead.
inline constexpr int kObstacleLookAhead = 3;
inline constexpr int kObstacleHeroWidth = 9;
inline constexpr int kObstacleHeroDepth = 33;

// The encoding of the generated sources.
inline constexpr char kSourceEncoding[] = "windows-1251";

// Raises an error naming the encoding when the system offers no encoder for it: without one
// the class name would be written empty.
void requireEncoder(const char* encoding);

// The text in the encoding, with the refusal above.
QByteArray encodedText(const QString& text, const char* encoding);

// The map's values row by row, each row left to right, every value followed by ",":
// "1,2,0,4,0,7," for a 3 × 2 map.
QString mapValueText(const MapEditorState& state, int columns, int rows);

// For each obstacle i "ogr[i][1]=L;ogr[i][2]=T;ogr[i][3]=R;ogr[i][4]=B;" with its corners
// ordered (the smaller x as L, the smaller y as T), however it was dragged; then once
// "bx=X;by=Y;" for the entry point.
QString obstacleAssignmentText(const MapEditorState& state);

// The level class file's bytes for a map of columns × rows cells.
QByteArray levelClassText(const QString& levelName, int columns, int rows,
                          const MapEditorState& state);

// The bytes every level class file of the level begins with, whatever its map: how the game's
// build tells a level the map editor made from an author's own stage.
QByteArray levelClassStart(const QString& levelName);

// The obstacle class file's bytes: the class is named after its file, "Og" + the level's name
// in lower case.
QByteArray obstacleClassText(const QString& levelName, const MapEditorState& state);

// Raise the refusals above before anything is built.
void requireMapWithinTables(int columns, int rows);
void requireObstacleCountWithinTable(int count);
