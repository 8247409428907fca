#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QStringList>

// Compares two map editor states field by field wherever a map document carries the field: the
// sheet (its path, pixels and project folder, and the sheet picture where one exists), the
// split (counts, tile count and size, the rectangles and palette cells of its tiles), the field
// size with what was asked, the map grid's counts and the cells inside the grid, and every kind's
// marks (mark_kinds.h). One line per difference; none when the states agree. A QVERIFY2 on
// isEmpty() with the lines joined shows every difference at once.
QStringList mapStateDifferences(const MapEditorState& expected, const MapEditorState& actual);
