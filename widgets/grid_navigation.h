#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>
#include <functional>
#include <optional>

// What the two grids share about moving their current cell. A cell is a QPoint: x is the
// column, y the row; `selectable` spans the cells the user may make current.

// The rows Page Up and Page Down move by: those from firstRow on (below the fixed rows) whose
// cells end within the shownHeight pixels the grid shows from its top, as rowEnd(row) gives the
// first pixel below a row's cells (its line not counted); at least one, so the keys always move.
int pageRowCount(int shownHeight, int firstRow, int rowCount,
                 const std::function<int(int row)>& rowEnd);

// Where a navigation key takes the current cell: arrows one step (also with Ctrl), Home and End
// to the first and last column (with Ctrl to the first and last cell), Page Up and Page Down by
// pageRows rows, as pageRowCount counts them (with Ctrl to the first and last row). Nothing for
// any other key.
std::optional<QPoint> keyMoveTarget(int key, Qt::KeyboardModifiers modifiers, QPoint current,
                                    const QRect& selectable, int pageRows);

// Runs a grid's select handler for a cell through the error guard; false when it failed, and
// the current cell then stays where it was. No handler allows every move.
// The handler is taken by value: it may replace itself while it runs.
bool selectHandlerAllows(std::function<void(int column, int row)> handler, QPoint cell);
