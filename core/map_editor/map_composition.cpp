#include "core/map_editor/map_composition.h"

#include "core/kit_error.h"

#include <algorithm>

namespace {

void requireCell(int column, int row)
{
    if (column < 0 || column >= kTableSize || row < 0 || row >= kTableSize)
        throw KitError(QStringLiteral("Клетка (%1, %2) лежит вне карты.").arg(column).arg(row));
}

} // namespace

int pickPaletteTile(MapEditorState& state, int column, int row)
{
    requireCell(column, row);
    state.selectedTile = state.paletteCells[column][row];
    return state.selectedTile;
}

ToggledCell toggleMapCell(MapEditorState& state, int column, int row)
{
    requireCell(column, row);
    std::int32_t& cell = state.mapCells[column][row];
    const int before = cell;
    cell = before != 0 ? 0 : state.selectedTile;
    return {before, cell};
}

void clearMap(MapEditorState& state, int columns, int rows)
{
    columns = std::clamp(columns, 0, kTableSize);
    rows = std::clamp(rows, 0, kTableSize);
    for (int column = 0; column < columns; ++column)
        std::fill_n(state.mapCells[column], rows, 0);
}
