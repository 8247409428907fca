#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <span>
#include <vector>

// The tools of the composition tab. The toggle is the map grid's own select handler (a press or
// a key toggles one cell); the others paint the picked tile into many cells with one press.
enum class MapPaintTool { toggle, brush, rectangle, flood };

// The cells a straight move of the mouse from one cell to another passes over, both ends
// included, each next to the one before (sideways, up or down, or corner to corner), so that a
// fast drag leaves no gap between two samples of the mouse.
std::vector<QPoint> strokeSegmentCells(QPoint from, QPoint to);

// The cells of the rectangle with the two cells as opposite corners, in any order, that lie on
// a map of map.width() columns and map.height() rows; row by row.
std::vector<QPoint> rectangleCells(QPoint corner, QPoint opposite, QSize map);

// The cells joined to start through sides (not corners) that hold the same value as start, on a
// map of map.width() columns and map.height() rows, start included; none when start lies off
// the map. Walked with a list of its own, so the largest map needs no deep call stack.
std::vector<QPoint> floodCells(const CellGrid& cells, QPoint start, QSize map);

// Puts tile into each of the cells that lies on the map; returns how many changed.
int paintMapCells(CellGrid& cells, std::span<const QPoint> which, QSize map, std::int32_t tile);

// Whether the painting tools have a tile to paint: a split sheet and a tile picked from it.
bool canPaintWithTools(const MapEditorState& state);

// One press of a painting tool, from the press to the release. A brush paints the state's map
// as the mouse goes, a flood fill at the press, a rectangle at the release; what is painted
// shows at once. At the end the state's map is put back as before the press and the map the
// stroke made is handed over, so that it is recorded as one change.
class MapPaintStroke
{
public:
    // The stroke of a tool pressed on cell of a map of map.width() × map.height() cells; none
    // (and nothing changes) when the tools have no tile to paint, the tool is the toggle, or the
    // cell lies off the map.
    static std::optional<MapPaintStroke> start(MapEditorState& state, MapPaintTool tool, QSize map,
                                               QPoint cell);

    // The pressed mouse moved on to cell (it may lie off the map). Returns the cells of the map
    // whose tile changed.
    std::vector<QPoint> moveTo(QPoint cell);

    // The cells whose tile the stroke changed so far (the press's flood, the brush's cells).
    const std::vector<QPoint>& paintedCells() const { return painted_; }

    // The cells between the rectangle's corners as far as they lie on the map; empty for the
    // other tools.
    QRect shownRectangle() const;

    struct Result
    {
        CellGrid cells;                   // the map as the stroke made it
        int changed = 0;                  // cells whose tile changed
        std::vector<QPoint> changedCells; // those cells, column by column
        QString stepText; // the undo step's name: "кисть: покраска 12 клеток"
    };
    // The mouse released: the rectangle is filled. The state's map is as before the press again.
    Result finish();

private:
    MapPaintStroke(MapEditorState& state, MapPaintTool tool, QSize map, QPoint cell);

    MapEditorState* state_;
    MapPaintTool tool_;
    QSize map_;
    std::int32_t tile_;
    CellGrid before_;
    QPoint pressed_;
    QPoint last_;
    std::vector<QPoint> painted_;
};
