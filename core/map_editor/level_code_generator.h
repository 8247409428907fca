#pragma once

#include "core/map_editor/level_class_text.h"
#include "core/map_editor/map_editor_state.h"

#include <QString>

// "сгенерировать код": writes the level class file and the obstacle class file into
// projectRoot's src folder as a pair: either both are replaced whole, or the first failure
// raises its FileError and both files that stood there before stay as they were. A level that
// could not run or be written as asked is refused before anything is written, with codeBuffer
// as it was: no sheet loaded or none split (a tile size of 0), a map outside the cell table,
// more obstacles than the table holds, no Windows-1251 encoder on the system. The obstacle
// class file is not opened when the level class file fails. codeBuffer holds the map value
// text while the level class is written and the obstacle assignment text from then on.
void generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state);
