#pragma once

#include "core/map_document/tmx_parser.h"
#include "core/map_editor/map_document.h"

// The second stage of reading a map document: the kit's rules for what it can hold, applied to
// a parsed map. Whatever the kit cannot hold is refused, never cut down: more or fewer than one
// tileset, tiles in more than one layer, a tileset made of single images or with margin or
// spacing, a missing or unreadable sheet, a sheet whose size the tile size does not divide or
// that gives more than 20 × 20 tiles, flipped or rotated tiles, tile numbers beyond the split,
// more than 500 obstacles or guard points, more than one exit, more than one entry candidate,
// mark shapes other than rectangles and points, a rotated rectangle, a field-size property that
// is no number. Raises a DocumentRefusal with the line of the element concerned. The sheet is
// only measured, not read whole. The document carries the parsed file as its extras, with the
// mark each object became and the layer that held the cells.
MapDocument documentOfParsedMap(const ParsedMap& map);

// The project folder of a document is the folder above its sheet's folder: the level's files go
// into its src and the sheet's copy into its bmp. Why a document at documentPath may not take
// its sheet from sheetPath, as a phrase naming both folders; empty when the document lies in
// that project's folder tree. A sheet whose project folder would be the file system's root is
// refused too. Links are followed, so that no name leads out of the project.
QString outsideProjectReason(const QString& documentPath, const QString& sheetPath);
