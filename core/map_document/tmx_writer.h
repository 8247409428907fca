#pragma once

#include "core/map_editor/map_document.h"

#include <QByteArray>
#include <QString>

// The document as a TMX map (format 1.x, orthogonal, finite, rendered
// right-down) that will be stored at documentPath: one embedded tileset whose image is the
// sheet, its path relative to the document; one tile layer of the map grid's size in CSV, a row
// per line, gid k = tile k; one object group with the marks: each obstacle a rectangle named by
// its number, the entry point a point "вх", the exit area "вых" and the guard points "ох1",
// "ох2", ... when set. A mark's object holds the ordered rectangle; corners dragged in another
// direction than down and to the right are kept in its property "dragged". The split counts and the
// field size are map properties. The document must be one that unsavableReason() accepts. UTF-8
// text.
QByteArray tmxDocumentBytes(const MapDocument& document, const QString& documentPath);
