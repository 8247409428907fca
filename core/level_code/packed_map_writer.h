#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QByteArray>

// Writes the map's values into the level class text, row by row, each row left to right: the
// order in which line 4 lists them and line 5 reads them back. Tuned because the largest map
// dominates generation; bench_level_code_generator measures it beside forcing the same bytes to
// disk.

// A map of more than this many cells keeps its values in packed string constants: an array
// initialiser that long compiles into more code than a Java method may hold.
inline constexpr int kLargestPlainMap = 8000;
// The longest string constant of a packed map.
inline constexpr int kPackedChunkLength = 60000;

// "1,2,0,4,0,7," for a 3 × 2 map: every value followed by a comma.
QByteArray plainMapValues(const MapEditorState& state, int columns, int rows);

// Line 4 of a large map: the array pole of columns × rows values, filled in init() from string
// constants of at most kPackedChunkLength characters, a value never straddling two of them.
void appendPackedMapLine(QByteArray& line, const MapEditorState& state, int columns, int rows);
