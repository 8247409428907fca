#pragma once

#include "core/map_editor/map_document.h"

#include <QString>

// Reads the map document at path: a TMX map (format 1.x) as the kit writes it or as the common
// tile-map editors write it. Layer data in CSV, base64 (plain, zlib, gzip, zstd) or one element
// per cell; the tileset embedded or in a .tsx file; rectangles without the kit's corner
// properties take their corners from x, y, width and height; the entry point is the object named
// or typed "вх" or "entry", else the one point object.
//
// Whatever the kit cannot hold is refused, never cut down: a map that is not orthogonal or is
// infinite, more or fewer than one tileset, tiles in more than one layer, a tileset made of
// single images or with margin or spacing, a missing or unreadable sheet, a sheet whose size
// the tile size does not divide or that gives more than 20 × 20 tiles, flipped or rotated
// tiles, tile numbers beyond the split, maps beyond 501 × 501 cells, more than 500 obstacles or
// guard points, mark shapes other than rectangles and points, damaged XML, bad base64, a
// stream that unpacks past the layer's size, absurd numbers. The refusal is a KitError
// "Не удалось открыть карту "<path>": <reason>." Nothing is written and no state is touched;
// the sheet is only measured, not read whole.
MapDocument readMapDocument(const QString& path);

// Larger files are refused before they are read.
inline constexpr qint64 kLargestMapDocumentBytes = 64 * 1024 * 1024;
