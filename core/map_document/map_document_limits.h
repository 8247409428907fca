#pragma once

#include "core/map_editor/field_size.h"
#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/tile_sheet.h"

#include <QtGlobal>

// Every bound the kit sets on a map document it reads, with its reason. A document beyond one
// of them is refused with a message that names the bound; none of them is ever met by a map
// the kit or the common tile-map editors write for a level the kit can hold. The bounds that
// the editor's own tables set are named here from the headers that own them.

// A map document, or a tileset file it names, is read whole into memory: the largest map the
// kit holds, 501 × 501 cells in CSV with its marks and properties, takes under 3 MB.
inline constexpr qint64 kLargestMapDocumentBytes = 64 * 1024 * 1024;

// The map grid's columns and rows: the cell table's size.
inline constexpr int kLargestMapSide = kMaxMapCells;

// The sheet's split along one side: the palette's size.
inline constexpr int kLargestSheetSplit = kMaxSplitCount;

// The marks of each kind: as many as a level holds (markKindInfo(kind).most: 500 obstacles and
// guard points, the size of their tables; one entry point, one exit area).

// Group layers are read by one call per group: their depth is bounded, not the stack.
inline constexpr int kDeepestLayerGroups = 64;

// Layers and groups in all. The kit keeps one tile layer and one layer of marks; the common
// editors' maps rarely have more than a few dozen. The bound keeps the memory and time that
// layers which are skipped still cost within reach of a desktop.
inline constexpr int kMostLayers = 1000;

// A start tag's length in characters, and its attributes. The reader's time grows with the
// square of an element's attributes; the kit's and the common editors' elements have at most
// about fifteen, and their longest tags are a property's value or a polygon's points.
inline constexpr qsizetype kLongestStartTag = 1024 * 1024;
inline constexpr int kMostAttributes = 256;

// A field-size property beyond this is no field the kit makes (501 cells of at most 2^16
// pixels); the bound keeps the arithmetic on it exact.
inline constexpr double kLargestFieldProperty = 1e9;

// A tile layer unpacks into at most 4 bytes per cell of the map, never more: a packed stream
// is unpacked into a buffer of that size and refused as soon as it would pass it, whatever
// window or size its header declares.
