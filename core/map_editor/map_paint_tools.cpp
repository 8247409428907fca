/*
 * Turns presses and drags on the map grid into lists of cells and paints the picked tile into
 * them. start() checks the press and builds a stroke, which keeps a copy of the map; moveTo()
 * follows the mouse; finish() compares the painted map with the copy, hands it over and puts the
 * copy back. The stroke writes through a pointer to the caller's state, so that state must outlive
 * it. The tile and the map size are fixed at the press.
 */
#include "core/map_editor/map_paint_tools.h"

#include "core/map_editor/map_edit_history.h"
#include "core/russian_plural.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

bool onMap(QPoint cell, QSize map)
{
    return cell.x() >= 0 && cell.y() >= 0 && cell.x() < map.width() && cell.y() < map.height();
}

// The map's size as far as the tables reach.
QSize withinTables(QSize map)
{
    // A negative size becomes 0, so onMap() then refuses every cell and loops over the map do not
    // run.
    return map.boundedTo(QSize(kTableSize, kTableSize)).expandedTo(QSize(0, 0));
}

QString stepTextOf(MapPaintTool tool, int changed)
{
    switch (tool) {
    case MapPaintTool::brush:
        return paintedCellsStepText(changed) + QStringLiteral(" кистью");
    case MapPaintTool::rectangle:
        return paintedCellsStepText(changed) + QStringLiteral(" прямоугольником");
    case MapPaintTool::flood:
        return QStringLiteral("заливка %1")
            .arg(countedNoun(changed, {QStringLiteral("клетки"), QStringLiteral("клеток"),
                                       QStringLiteral("клеток")}));
    case MapPaintTool::toggle:
        break;
    }
    return paintedCellsStepText(changed);
}

} // namespace

// Bresenham's walk: one step along the longer side each time, and one along the shorter when
// the error says so; a step along both is a corner-to-corner one.
std::vector<QPoint> strokeSegmentCells(QPoint from, QPoint to)
{
    // dy is kept negative so that one error value weighs both directions. From (0,0) to (3,1): dx
    // = 3, dy = -1, error = 2, and the walk gives (0,0), (1,0), (2,1), (3,1).
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int stepX = from.x() < to.x() ? 1 : -1;
    const int stepY = from.y() < to.y() ? 1 : -1;
    std::vector<QPoint> cells;
    cells.reserve(std::size_t(std::max(dx, -dy)) + 1);
    int error = dx + dy;
    QPoint cell = from;
    for (;;) {
        cells.push_back(cell);
        if (cell == to)
            break;
        // Taken once, before either branch changes error, so that both tests judge the same point
        // and one pass can step along both sides.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            cell.rx() += stepX;
        }
        if (twice <= dx) {
            error += dx;
            cell.ry() += stepY;
        }
    }
    return cells;
}

std::vector<QPoint> rectangleCells(QPoint corner, QPoint opposite, QSize map)
{
    map = withinTables(map);
    // The corners are sorted first and clipped to the map second: (5,2) and (-3,4) on a 10 × 10
    // map give columns 0 to 5 and rows 2 to 4, 18 cells.
    const int left = std::max(0, std::min(corner.x(), opposite.x()));
    const int right = std::min(map.width() - 1, std::max(corner.x(), opposite.x()));
    const int top = std::max(0, std::min(corner.y(), opposite.y()));
    const int bottom = std::min(map.height() - 1, std::max(corner.y(), opposite.y()));
    std::vector<QPoint> cells;
    // A rectangle wholly off the map ends up reversed, for example left 12 and right 9 on 10
    // columns. It has to leave here, as a negative width would turn into a huge size in the
    // reserve below.
    if (left > right || top > bottom)
        return cells;
    cells.reserve(std::size_t(right - left + 1) * std::size_t(bottom - top + 1));
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            cells.emplace_back(column, row);
    return cells;
}

std::vector<QPoint> floodCells(const CellGrid& cells, QPoint start, QSize map)
{
    map = withinTables(map);
    std::vector<QPoint> region;
    if (!onMap(start, map))
        return region;
    const std::int32_t value = cells[start.x()][start.y()];
    std::vector<char> reached(std::size_t(map.width()) * std::size_t(map.height()), 0);
    // A cell is marked when it is first met, not when it is taken from the list, so it enters
    // waiting at most once and region holds no duplicates.
    const auto mark = [&](QPoint cell) -> bool {
        if (!onMap(cell, map))
            return false;
        char& seen = reached[std::size_t(cell.x()) * std::size_t(map.height()) + cell.y()];
        if (seen || cells[cell.x()][cell.y()] != value)
            return false;
        seen = 1;
        return true;
    };
    std::vector<QPoint> waiting;
    mark(start);
    waiting.push_back(start);
    while (!waiting.empty()) {
        const QPoint cell = waiting.back();
        waiting.pop_back();
        region.push_back(cell);
        for (const QPoint side : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            if (mark(cell + side))
                waiting.push_back(cell + side);
        }
    }
    return region;
}

int paintMapCells(CellGrid& cells, std::span<const QPoint> which, QSize map, std::int32_t tile)
{
    map = withinTables(map);
    int changed = 0;
    for (const QPoint cell : which) {
        // Read through as_const because the non-const operator[] copies the whole grid while it is
        // shared; a cell that already holds the tile then costs no copy.
        if (!onMap(cell, map) || std::as_const(cells)[cell.x()][cell.y()] == tile)
            continue;
        cells[cell.x()][cell.y()] = tile;
        ++changed;
    }
    return changed;
}

bool canPaintWithTools(const MapEditorState& state)
{
    // Tile 0 is no tile, and the upper bound refuses a number beyond the present split.
    return state.tileCount > 0 && state.selectedTile > 0 && state.selectedTile <= state.tileCount;
}

std::optional<MapPaintStroke> MapPaintStroke::start(MapEditorState& state, MapPaintTool tool,
                                                    QSize map, QPoint cell)
{
    if (tool == MapPaintTool::toggle || !canPaintWithTools(state) ||
        !onMap(cell, withinTables(map)))
        return std::nullopt;
    return MapPaintStroke(state, tool, map, cell);
}

MapPaintStroke::MapPaintStroke(MapEditorState& state, MapPaintTool tool, QSize map, QPoint cell)
    : state_(&state), tool_(tool), map_(withinTables(map)), tile_(state.selectedTile),
      before_(state.mapCells), pressed_(cell), last_(cell)
{
    // last_ already equals cell, so this walks a segment of one cell: a click without a drag
    // paints too. before_ was copied in the initializer list, ahead of any painting.
    if (tool_ == MapPaintTool::brush)
        moveTo(cell);
    if (tool_ == MapPaintTool::flood) {
        painted_ = floodCells(state_->mapCells, cell, map_);
        // When the start cell holds the tile already, so does its whole region. The list is
        // emptied because painted_ names only cells that changed.
        if (std::as_const(state_->mapCells)[cell.x()][cell.y()] == tile_)
            painted_.clear();
        paintMapCells(state_->mapCells, painted_, map_, tile_);
    }
}

std::vector<QPoint> MapPaintStroke::moveTo(QPoint cell)
{
    std::vector<QPoint> changed;
    if (tool_ == MapPaintTool::brush) {
        // The segment begins at last_, which the previous move has painted; paintMapCells()
        // reports it unchanged, so it is not listed twice. Cells off the map are skipped the same
        // way, yet last_ still follows the mouse there, which keeps the line true when it comes
        // back.
        for (const QPoint passed : strokeSegmentCells(last_, cell)) {
            const QPoint one[] = {passed};
            if (paintMapCells(state_->mapCells, one, map_, tile_) > 0)
                changed.push_back(passed);
        }
        painted_.insert(painted_.end(), changed.begin(), changed.end());
    }
    last_ = cell;
    return changed;
}

QRect MapPaintStroke::shownRectangle() const
{
    if (tool_ != MapPaintTool::rectangle)
        return {};
    // Sorted because a drag may go up or left; QRect counts both corner points as inside, so a
    // press without a move shows one cell.
    const QRect corners(
        QPoint(std::min(pressed_.x(), last_.x()), std::min(pressed_.y(), last_.y())),
        QPoint(std::max(pressed_.x(), last_.x()), std::max(pressed_.y(), last_.y())));
    return corners & QRect(QPoint(0, 0), map_);
}

MapPaintStroke::Result MapPaintStroke::finish()
{
    if (tool_ == MapPaintTool::rectangle) {
        const std::vector<QPoint> cells = rectangleCells(pressed_, last_, map_);
        paintMapCells(state_->mapCells, cells, map_, tile_);
    }
    Result result;
    result.cells = state_->mapCells;
    // Both spans look into the vectors held by result.cells and before_, so neither grid may be
    // written to while they are in use.
    const std::span<const std::int32_t> after = result.cells.columnByColumn();
    const std::span<const std::int32_t> before = before_.columnByColumn();
    for (int column = 0; column < map_.width(); ++column)
        for (int row = 0; row < map_.height(); ++row) {
            // The same column-first index as CellGrid: column 2, row 3 is at 2 · 501 + 3 = 1005.
            // The stride is the table's size, not the map's height.
            const std::size_t at = std::size_t(column) * kTableSize + std::size_t(row);
            if (after[at] != before[at])
                result.changedCells.emplace_back(column, row);
        }
    result.changed = int(result.changedCells.size());
    result.stepText = stepTextOf(tool_, result.changed);
    // Only the state goes back; the painted map lives on in result.cells for the caller to apply.
    state_->mapCells = before_;
    return result;
}
