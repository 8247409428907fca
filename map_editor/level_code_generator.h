#pragma once

#include "map_editor/map_editor_state.h"

#include <QByteArray>
#include <QString>

// The level's two Java sources, built from the map editor's state: the level class (tile
// layer, map values, hand-over to the game's hero) and the obstacle class "Ogetap0" (obstacle
// table, entry point, collision test). Both are Windows-1251 text with CR LF after every line
// and an empty last line.

// A map of more than this many cells keeps its values in packed string constants: an array
// initialiser that long compiles into more code than a Java method may hold.
inline constexpr int kLargestPlainMap = 8000;
// The longest string constant of a packed map.
inline constexpr int kPackedChunkLength = 60000;

// The map's values row by row, each row left to right, every value followed by ",":
// "1,2,0,4,0,7," for a 3 × 2 map.
QString mapValueText(const MapEditorState& state, int columns, int rows);

// For each obstacle i "ogr[i][1]=L;ogr[i][2]=T;ogr[i][3]=R;ogr[i][4]=B;", then once
// "bx=X;by=Y;" for the entry point.
QString obstacleAssignmentText(const MapEditorState& state);

// The level class file's bytes for a map of columns × rows cells.
QByteArray levelClassText(const QString& levelName, int columns, int rows,
                          const MapEditorState& state);

// The obstacle class file's bytes.
QByteArray obstacleClassText(const MapEditorState& state);

// Writes the level class file and the obstacle class file into projectRoot's src folder as a
// pair: either both are replaced whole, or the first failure raises its FileError and both
// files that stood there before stay as they were. The obstacle class file is not opened when
// the level class file fails. codeBuffer holds the map value text while the level class is
// written and the obstacle assignment text from then on.
void generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state);
