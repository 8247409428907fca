/*
 * Draws the button picture for a painting tool. The tool picks a list of cells on a 4 × 4 board,
 * those cells are filled in blue, and grey grid lines go over them last so that neighbouring
 * filled cells stay distinct.
 */
#include "map_editor/paint_tool_icons.h"

#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QPoint>

namespace {

constexpr int kCells = 4;    // cells a side
constexpr int kCellSide = 4; // pixels a cell, its line included

QList<QPoint> paintedCells(MapPaintTool tool)
{
    switch (tool) {
    case MapPaintTool::toggle:
        return {{1, 1}};
    case MapPaintTool::brush:
        return {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {3, 0}};
    case MapPaintTool::rectangle:
        return {{0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    case MapPaintTool::flood:
        return {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}, {3, 3}};
    }
    return {};
}

} // namespace

QIcon paintToolIcon(MapPaintTool tool)
{
    const int side = kCells * kCellSide;
    QPixmap picture(side, side);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const QPoint cell : paintedCells(tool))
        painter.fillRect(cell.x() * kCellSide, cell.y() * kCellSide, kCellSide, kCellSide,
                         QColor(0x2a, 0x5d, 0xb0));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    for (int line = 0; line <= kCells; ++line) {
        // The fifth line would fall at 4 * 4 = 16, one pixel past the 16-pixel picture, so it is
        // held at 15.
        const int at = qMin(line * kCellSide, side - 1);
        painter.drawLine(at, 0, at, side - 1);
        painter.drawLine(0, at, side - 1, at);
    }
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(picture);
}
