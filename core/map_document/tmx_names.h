#pragma once

// The names that the kit's map documents give their properties: what the writer writes and the
// reader looks for. The marks' names and types are their kinds' (core/map_editor/mark_kinds.h).
namespace tmx {
// A rectangle's corners as dragged, "pressX,pressY,releaseX,releaseY", where the object's own
// rectangle cannot tell them (it was not dragged down and to the right).
inline constexpr char kDragged[] = "dragged";
// Where a mark that patrols (a guard) walks to from its point and back, two whole numbers of map
// pixels; an object without them stands.
inline constexpr char kRouteX[] = "routeX";
inline constexpr char kRouteY[] = "routeY";
inline constexpr char kSplitColumns[] = "splitColumns";
inline constexpr char kSplitRows[] = "splitRows";
inline constexpr char kCellWidth[] = "cellWidth";
inline constexpr char kCellHeight[] = "cellHeight";
inline constexpr char kFieldMaxWidth[] = "fieldMaxWidth";
inline constexpr char kFieldMaxHeight[] = "fieldMaxHeight";
inline constexpr char kFieldWidth[] = "fieldWidth";
inline constexpr char kFieldHeight[] = "fieldHeight";
inline constexpr char kRequestedFieldWidth[] = "requestedFieldWidth";
inline constexpr char kRequestedFieldHeight[] = "requestedFieldHeight";
// The level's name; written only when it is not the default "Etap0", which its absence means.
inline constexpr char kLevelName[] = "levelName";
} // namespace tmx
