#pragma once

#include "core/map_document/map_document_limits.h"
#include "core/map_editor/map_document.h"

#include <QString>

// Reads the map document at path: a TMX map (format 1.x) as the kit writes it or as the common
// tile-map editors write it. Layer data in CSV, base64 (plain, zlib, gzip, zstd) or one element
// per cell; the tileset embedded or in a .tsx file; rectangles without the kit's corner
// properties take their corners from x, y, width and height; the entry point is the object named
// or typed "вх" or "entry", else the one point object.
//
// Two stages: tmx_parser reads the XML into a parsed map, tmx_rules applies the kit's rules to
// it. Whatever the kit cannot hold is refused, never cut down (the two stages list what). The
// refusal is a KitError with one sentence, mapOpeningRefusal()'s: "Не удалось открыть карту
// "<path>" (строка <n>): <reason>.", the line where it is known. Nothing is written and no
// state is touched; the sheet is only measured, not read whole. bytesRead, when given, receives
// the file's bytes as they were read.
MapDocument readMapDocument(const QString& path, QByteArray* bytesRead = nullptr);

// The level name of the map document at path, read only as far as the map's properties: the
// property "levelName" as written, or "Etap0" when the map has none; what readMapDocument()
// would take as the level name. The file is read with every bound of readMapDocument()
// (regular files only, its size, the markup's bounds, no DOCTYPE) and its XML checked to the
// end; a file that cannot be read so, or whose root is not a map, is refused with
// mapOpeningRefusal()'s sentence. The name itself is not checked: readMapDocument() refuses a
// name no level can have.
QString readMapLevelName(const QString& path);
