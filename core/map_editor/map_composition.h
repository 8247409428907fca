#pragma once

#include "core/map_editor/map_editor_state.h"

// Map cells holding 100 or more are not painted when the map is drawn again.
inline constexpr int kFirstUnpaintedTile = 100;

// True when the map redraw paints this cell value: a tile number from 1 to 99.
bool redrawnOnMap(int tileNumber);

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
