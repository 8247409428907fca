#pragma once

#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/mark_kinds.h"

#include <QString>
#include <optional>

// The mode of the markup canvas: the kind of mark that the markup group's button which is down
// marks; none while no button is down (or «насторойка», which marks nothing).
using MarkupMode = std::optional<MarkKind>;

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

// A mouse button pressed on the canvas at the given canvas point, in the given mode: a point
// kind's mark is set there, a rectangle kind's press corner is kept. Raises KitError, changing
// nothing, when a point kind's table is full.
MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// The button released at the given canvas point, which may lie outside the canvas: a rectangle
// kind's mark is stored from the press corner to there, as it comes. Raises KitError, changing
// nothing, when its table is full.
MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// Where a mark's label stands: 4 pixels right of and below the point or the first corner.
Point labelPosition(Point mark);
