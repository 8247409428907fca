#pragma once

#include "core/map_editor/map_document.h"

#include <QByteArray>
#include <QString>

// The document as a TMX map (format 1.x, orthogonal, finite, rendered
// right-down) that will be stored at documentPath: one embedded tileset whose image is the
// sheet, its path relative to the document; one tile layer of the map grid's size in CSV, a row
// per line, gid k = tile k; one object group with the marks, kind after kind (mark_kinds.h), each
// a rectangle or a point as its kind is, named and typed by its kind: the obstacles "1", "2", ...,
// the entry point "вх", the exit area "вых" once marked, the guard points "ох1", "ох2", ....
// A rectangle's object holds the ordered rectangle; corners dragged in another direction than
// down and to the right are kept in its property "dragged". The split counts and the field size
// are map properties. The document must be one that unsavableReason() accepts. UTF-8 text.
//
// A document read from another editor's file (document.extras) is written as that file with the
// work merged into it: its layout, attributes, properties, layers, groups and objects as read;
// the map's size, the kit's properties beside the author's, the cells (as CSV) in the layer that
// held them, the marks in their objects (which keep id, name, type and properties; new marks join
// the first object group that holds marks); the file's own tileset while the work keeps its sheet,
// else the kit's embedded one (a .tsx is never written); other tile layers, which hold no tiles,
// empty at a new size; relative file names rebased when the document moves to another folder.
QByteArray tmxDocumentBytes(const MapDocument& document, const QString& documentPath);
