#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QSize>
#include <QString>
#include <optional>

// The map grid never has more columns or rows than the cell tables hold.
inline constexpr int kMaxMapCells = kTableSize;

// What the field-size command works from: the sheet, the split counts as the spin edits show
// them, the map grid's size as placed when the window was created, and the requested field.
struct FieldSizeRequest
{
    QSize sheet;
    int columns = 1;
    int rows = 1;
    QSize mapGrid;
    int width = 0;
    int height = 0;
};

// The field size in pixels, counted in whole cells of cellWidth × cellHeight, the integral
// parts of the sheet's extents over the split counts. All values are whole numbers.
struct FieldSize
{
    double cellWidth = 0;
    double cellHeight = 0;
    double maxWidth = 0;
    double maxHeight = 0;
    double width = 0;
    double height = 0;
    int gridColumns = 1; // 1 to kMaxMapCells
    int gridRows = 1;

    // The markup canvas: the field's size, 0 for a negative field.
    QSize canvas() const;

    friend bool operator==(const FieldSize&, const FieldSize&) = default;
};

// The size of a split's cell along one side: the integral part of the sheet's extent over the
// split count.
double cellExtentOf(int sheetExtent, int splitCount);

// The map grid's count of cells along one side for a field of `field` pixels in cells of `cell`
// pixels, as "определить" gives it: whole cells, 1 to kMaxMapCells; -1 for a cell of no pixels.
int gridCountOf(double field, double cell);

// Raises an error telling the author what to change when a cell size comes out as 0; a
// request beyond the largest field is cut to it, and a field wider or higher than
// kMaxMapCells cells is cut to that many.
FieldSize computeFieldSize(const FieldSizeRequest& request);

// The label texts: "1116x899".
QString maxFieldText(const FieldSize& size);
QString realFieldText(const FieldSize& size);

// The command on the state: raises an error and changes nothing while no sheet is loaded or a
// cell size is 0; otherwise stores the six values, the request and the grid's counts, and
// returns them.
FieldSize defineFieldSize(MapEditorState& state, int columns, int rows, QSize mapGrid,
                          QSize requested);

// The field size the state holds: what the last "определить" left, or before the first one
// cells of 0 on a grid of 1 × 1.
FieldSize fieldSizeOf(const MapEditorState& state);

// Puts a field size and the request it answered into the state.
void storeFieldSize(MapEditorState& state, const FieldSize& size, QSize requested);

// The field size as the last "определить" left it in the state; none before the first one
// (only it sets a cell size, and never to 0).
std::optional<FieldSize> definedFieldSize(const MapEditorState& state);
