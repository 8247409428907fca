#pragma once

#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/mark_kinds.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <optional>
#include <variant>

// «насторойка»: no kind of mark, but the patrol of a kind whose marks walk (guards): a press on
// or near one of its marks and a drag to where it walks set that mark's route.
struct PatrolMode
{
    MarkKind kind;

    friend bool operator==(const PatrolMode&, const PatrolMode&) = default;
};

// The mode of the markup canvas, from the markup group's button that is down: none while no
// button is down, the kind of mark that the button marks, or a patrol.
using MarkupMode = std::variant<std::monostate, MarkKind, PatrolMode>;

// The mode that the markup group's button of that name selects (mark_kinds.h: each kind's
// button and patrol button); none for any other name.
MarkupMode markupModeOfButton(QStringView buttonName);

// How near a press must be to a mark that walks to take its patrol: at most this many map
// pixels from its point, whatever the zoom (the mark's circle reaches 2 pixels from it). A
// release as near its point takes the route away: the mark stands.
inline constexpr int kPatrolReach = 5;

// The kind's mark whose point lies nearest `at`, within kPatrolReach; the first of equally near
// ones. None when no mark is that near.
std::optional<std::size_t> markNear(const MapEditorState& state, MarkKind kind, Point at);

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
    // For the status bar: why the step did nothing and what to do instead; empty when it did
    // what was asked.
    QString notice;

    friend bool operator==(const MarkupDrawing&, const MarkupDrawing&) = default;
};

// A mouse button pressed on the canvas at the given canvas point, in the given mode: a point
// kind's mark is set there, a rectangle kind's press corner is kept, and so is a patrol's press,
// which takes the mark nearest it (markNear). Raises KitError, changing nothing, when a point
// kind's table is full. With no mode, or in a patrol with no mark near, nothing changes and the
// drawing's notice says what to do.
MarkupDrawing pressOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// The button released at the given canvas point, which may lie outside the canvas: a rectangle
// kind's mark is stored from the press corner to there, as it comes; in a patrol, the mark
// that the press took walks to there, or stands when the release is within kPatrolReach of its
// point. Raises KitError, changing nothing, when a rectangle kind's table is full.
MarkupDrawing releaseOnCanvas(MapEditorState& state, MarkupMode mode, Point at);

// The undo step's name of a press or a release at `at` in the mode, as the state stands before
// it: the kind's marking step ("преграда"), or for a patrol's release the route set or taken
// away, with the mark's number ("патруль охраны 2", "снятие патруля охраны 2").
QString markupStepText(const MapEditorState& state, MarkupMode mode, Point at);

// Where a mark's label stands: 4 pixels right of and below the point or the first corner.
Point labelPosition(Point mark);
