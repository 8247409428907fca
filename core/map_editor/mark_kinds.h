#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

struct MapDocument;

// The numbered kinds' tables use entries 1 to this; entry 0 is never used.
inline constexpr int kLastMarkEntry = kTableSize - 1;

// Every kind of mark that the markup canvas sets and the map document keeps, in the order in
// which the document lists them. What differs between the kinds is their row in the table of
// mark_kinds.cpp; the canvas, the state, the map document's reader and writer, the comparison
// of the work and the painter go through it, so a new kind is a value here and a row there.
enum class MarkKind { obstacle, entry, exit, guard };
inline constexpr std::array kMarkKinds{MarkKind::obstacle, MarkKind::entry, MarkKind::exit,
                                       MarkKind::guard};

// A point is kept in Left and Top with Right and Bottom 0; a rectangle with its corners as
// dragged, press corner first.
enum class MarkShape { point, rectangle };

struct MarkKindInfo
{
    MarkShape shape;
    // How many a level holds. A numbered kind (more than one) keeps its marks in a table of the
    // state, entries 1 to its count, and numbers them from 1; a kind of one keeps one mark.
    int most;
    // The markup group's toggle button whose down state selects the kind's canvas mode.
    const char* button;
    // The mark's label on the canvas, which is also its object's name in the map document; a
    // numbered kind's number follows it ("ох3"; an obstacle's label is its number alone).
    const char16_t* name;
    // The type of the mark's object in the map document.
    const char* type;
    // The level holds this mark before it is marked, at (0, 0), and the kit's document lists
    // it all the same (the entry point). Another kind of one is listed once it is marked.
    bool standsUnmarked;
    // The undo step of a new mark, and of «удалить» (numbered kinds).
    const char16_t* markingStep;
    const char16_t* removalStep;
    // The kind counted after a number in messages ("500 преград"), and what becomes of a mark
    // that a full table refuses.
    const char16_t* counted;
    const char16_t* refusedMark;
    // A numbered kind whose marks may each walk a route, the far end of a patrol (guards): the
    // toggle button of the canvas's patrol mode, and the undo steps of a route set and of one
    // taken away (the mark's number follows: "патруль охраны 2"). Null for the other kinds,
    // whose marks stand.
    const char* patrolButton = nullptr;
    const char16_t* routeStep = nullptr;
    const char16_t* routeRemovalStep = nullptr;

    constexpr bool numbered() const { return most > 1; }
    constexpr bool patrols() const { return patrolButton != nullptr; }
};

const MarkKindInfo& markKindInfo(MarkKind kind);

// The label, and the object's name in the map document, of the kind's mark `number` (from 1).
QString markName(MarkKind kind, int number);

// Whether the mark has been set: always for a numbered kind's mark, which exists only once
// marked; a kind of one is unmarked while all four values are 0.
bool isMarked(MarkKind kind, const Rect& mark);

// Whether the kit's own map document lists the mark: once marked, or always for a kind that
// stands unmarked.
bool isListed(MarkKind kind, const Rect& mark);

// The kind's marks in order: a numbered kind's entries 1 to its count (within its table), a
// kind of one its mark, marked or not.
std::span<const Rect> marksOf(const MapEditorState& state, MarkKind kind);
std::span<Rect> marksOf(MapEditorState& state, MarkKind kind);
std::span<const Rect> marksOf(const MapDocument& document, MarkKind kind);

// The kind's marks become these, each standing (without a route): a numbered kind takes as many
// as its table holds (a document holds no more: its reader refuses them), a kind of one the
// first, or none: unmarked.
void setMarks(MapEditorState& state, MarkKind kind, std::span<const Rect> marks);
void setMarks(MapDocument& document, MarkKind kind, std::span<const Rect> marks);

// A new mark, standing: a numbered kind's next entry, or a kind of one's mark in place of the
// one before. Raises KitError, changing nothing, when a numbered kind's table is full. A
// document takes any number; its reader bounds them.
void addMark(MapEditorState& state, MarkKind kind, const Rect& mark);
void addMark(MapDocument& document, MarkKind kind, const Rect& mark);

// "удалить": a numbered kind's last entry stops being in use, with its route; its slot keeps the
// rectangle until a new mark takes the number again. Nothing happens when none is left, nor for
// a kind of one, which has no «удалить».
void removeLastMark(MapEditorState& state, MarkKind kind);

// Where the kind's mark `index` (from 0, among marksOf) walks to, in map pixels: none when it
// stands, for a kind whose marks stand, and for an index beyond the marks.
std::optional<Point> routeOf(const MapEditorState& state, MarkKind kind, std::size_t index);
std::optional<Point> routeOf(const MapDocument& document, MarkKind kind, std::size_t index);

// Gives the mark `index` that route, or none: it stands. Nothing happens for a kind whose marks
// stand or an index beyond the marks. A document keeps its routes either empty (no mark walks)
// or as many as its marks, so that equal work compares equal.
void setRoute(MapEditorState& state, MarkKind kind, std::size_t index, std::optional<Point> route);
void setRoute(MapDocument& document, MarkKind kind, std::size_t index, std::optional<Point> route);

// Every kind's marks of `from`, tables, routes, unused slots and counts included.
void copyMarks(const MapEditorState& from, MapEditorState& to);
