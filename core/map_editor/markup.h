#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <optional>

// The mode of the markup canvas: the toggle button of the markup group that is down.
enum class MarkupMode { none, obstacle, guard, entry, exit };

// The obstacle and guard tables use entries 1 to this; entry 0 is never used.
inline constexpr int kLastMarkEntry = kTableSize - 1;

struct CanvasLabel
{
    Point at; // top-left corner of the text
    QString text;

    friend bool operator==(const CanvasLabel&, const CanvasLabel&) = default;
};

// What a step on the canvas shows: when repaint is set the whole picture is first drawn
// again from the state as the step left it, then the marks given here are drawn straight
// onto the picture, where they stay until the next repaint.
struct MarkupDrawing
{
    bool repaint = false;
    std::optional<Point> pressMark; // the small circle around a pressed point
    std::optional<Rect> rectangle;  // between its two corners as given
    std::optional<CanvasLabel> label;

    friend bool operator==(const MarkupDrawing&, const MarkupDrawing&) = default;
};

// A mouse button pressed on the canvas at the given canvas point, in the given mode. Raises
// KitError, changing nothing, when the guard table is full.
MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// The button released at the given canvas point, which may lie outside the canvas: it is
// stored as it comes. Raises KitError, changing nothing, when the obstacle table is full.
MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// "удалить": the last entry stops being in use; its slot keeps the rectangle until a new
// mark of that kind takes the number again. Nothing happens when none is left.
void removeLastObstacle(MapEditorState& state);
void removeLastGuardPoint(MapEditorState& state);

// The label texts of the marks.
QString obstacleLabel(int number);
QString guardLabel(int number);
QString entryLabel();
QString exitLabel();

// Where a mark's label stands: 4 pixels right of and below the point or the first corner.
Point labelPosition(Point mark);
