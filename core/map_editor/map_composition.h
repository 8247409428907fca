#pragma once

#include "core/map_editor/map_editor_state.h"

// The palette pick: the tile number recorded in the palette cell becomes the selected tile.
int pickPaletteTile(MapEditorState& state, int column, int row);

struct ToggledCell
{
    int before = 0;
    int after = 0;
};

// The map toggle: a filled cell becomes empty, an empty one takes the selected tile.
ToggledCell toggleMapCell(MapEditorState& state, int column, int row);

// Empties the map's cells, columns 0 to columns − 1 and rows 0 to rows − 1; the cells
// outside keep their values.
void clearMap(MapEditorState& state, int columns, int rows);
