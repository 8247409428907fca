#include "core/map_editor/field_size.h"

#include "core/kit_error.h"
#include "core/map_editor/tile_sheet.h"
#include "core/russian_plural.h"

#include <algorithm>
#include <cmath>

namespace {

QString numberText(double wholeValue)
{
    return QString::number(qint64(wholeValue));
}

// One direction of the field: cells of the extent, the largest field the grid leaves room
// for (one pixel per cell less, as the grid's lines take it), the request cut to both.
struct FieldSide
{
    double cell = 0;
    double max = 0;
    double size = 0;
    int count = 1;
};

double wholeCellsIn(double field, double cell)
{
    return std::min(std::trunc(field / cell), double(kMaxMapCells));
}

FieldSide fieldSide(int sheetExtent, int splitCount, int gridExtent, int requested)
{
    FieldSide side;
    side.cell = cellExtentOf(sheetExtent, splitCount);
    const double cellsInGrid = std::trunc(gridExtent / side.cell);
    side.max = cellsInGrid * side.cell - cellsInGrid;
    side.size = requested >= side.max ? side.max : double(requested);
    side.size = wholeCellsIn(side.size, side.cell) * side.cell;
    side.count = gridCountOf(side.size, side.cell);
    return side;
}

void requireCells(double cell, int sheetExtent, int splitCount, const QString& side,
                  const QString& countName)
{
    if (cell == 0)
        throw KitError(QStringLiteral("Размер клетки по %1 получается равным 0: лист в %2 пикс. "
                                      "нельзя разбить на %3. Уменьшите «%4» на вкладке "
                                      "«загрузка».")
                           .arg(side)
                           .arg(sheetExtent)
                           .arg(countedNoun(splitCount, partNoun()))
                           .arg(countName));
}

} // namespace

double cellExtentOf(int sheetExtent, int splitCount)
{
    return std::trunc(double(sheetExtent) / splitCount);
}

int gridCountOf(double field, double cell)
{
    if (cell <= 0)
        return -1;
    return std::clamp(roundHalfEven(wholeCellsIn(field, cell)), 1, kMaxMapCells);
}

FieldSize computeFieldSize(const FieldSizeRequest& request)
{
    requireSplitCounts(request.columns, request.rows);
    const double cellWidth = cellExtentOf(request.sheet.width(), request.columns);
    const double cellHeight = cellExtentOf(request.sheet.height(), request.rows);
    requireCells(cellWidth, request.sheet.width(), request.columns, QStringLiteral("ширине"),
                 QStringLiteral("кол-во в ширину"));
    requireCells(cellHeight, request.sheet.height(), request.rows, QStringLiteral("высоте"),
                 QStringLiteral("кол-во в высоту"));

    const FieldSide across =
        fieldSide(request.sheet.width(), request.columns, request.mapGrid.width(), request.width);
    const FieldSide down =
        fieldSide(request.sheet.height(), request.rows, request.mapGrid.height(), request.height);

    FieldSize size;
    size.cellWidth = across.cell;
    size.cellHeight = down.cell;
    size.maxWidth = across.max;
    size.maxHeight = down.max;
    size.width = across.size;
    size.height = down.size;
    size.gridColumns = across.count;
    size.gridRows = down.count;
    return size;
}

// The markup canvas takes the field's size; a negative field gives it no room.
QSize FieldSize::canvas() const
{
    return QSize(std::max(0, roundHalfEven(width)), std::max(0, roundHalfEven(height)));
}

QString maxFieldText(const FieldSize& size)
{
    return numberText(size.maxWidth) + QLatin1Char('x') + numberText(size.maxHeight);
}

QString realFieldText(const FieldSize& size)
{
    return numberText(size.width) + QLatin1Char('x') + numberText(size.height);
}

FieldSize defineFieldSize(MapEditorState& state, int columns, int rows, QSize mapGrid,
                          QSize requested)
{
    const QSize sheet = loadedSheetSize(state, QStringLiteral("определите размер поля"));
    const FieldSize size =
        computeFieldSize({sheet, columns, rows, mapGrid, requested.width(), requested.height()});
    storeFieldSize(state, size, requested);
    return size;
}

FieldSize fieldSizeOf(const MapEditorState& state)
{
    FieldSize size;
    size.cellWidth = state.cellWidth;
    size.cellHeight = state.cellHeight;
    size.maxWidth = state.fieldMaxWidth;
    size.maxHeight = state.fieldMaxHeight;
    size.width = state.fieldWidth;
    size.height = state.fieldHeight;
    size.gridColumns = state.mapColumns;
    size.gridRows = state.mapRows;
    return size;
}

void storeFieldSize(MapEditorState& state, const FieldSize& size, QSize requested)
{
    state.cellWidth = size.cellWidth;
    state.cellHeight = size.cellHeight;
    state.fieldMaxWidth = size.maxWidth;
    state.fieldMaxHeight = size.maxHeight;
    state.fieldWidth = size.width;
    state.fieldHeight = size.height;
    state.requestedFieldWidth = requested.width();
    state.requestedFieldHeight = requested.height();
    state.mapColumns = size.gridColumns;
    state.mapRows = size.gridRows;
}

std::optional<FieldSize> definedFieldSize(const MapEditorState& state)
{
    if (state.cellWidth == 0 || state.cellHeight == 0)
        return std::nullopt;
    return fieldSizeOf(state);
}
