#pragma once

#include "core/map_editor/field_size.h"
#include "core/map_editor/map_editor_state.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// The author's map as a document: everything of the map editor's work that reopening needs
// to show it as it was left and to generate the same level, in the kit's own terms. On disk it
// is a TMX map (core/map_document: tmx_reader.h, tmx_writer.h), which the common tile-map editors
// open too.
struct MapDocument
{
    QString sheetPath; // the tile sheet PNG, absolute, with the host's separators
    QSize sheetSize;
    std::int32_t splitColumns = 0;
    std::int32_t splitRows = 0;
    std::int32_t tileCount = 0; // 0: the sheet is not split
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;

    // The field size as "определить" left it, with the map grid's counts, and what was asked
    // for.
    FieldSize field;
    QSize requestedField;

    // The map grid's cells' tile numbers, row by row: cell (c, r) is cells[r × mapColumns() + c].
    std::vector<std::int32_t> cells;

    int mapColumns() const { return field.gridColumns; }
    int mapRows() const { return field.gridRows; }

    // The marks, corners as dragged; guard points and the entry point in Left and Top.
    std::vector<Rect> obstacles;
    Rect entryPoint;
    Rect exitRect;
    std::vector<Rect> guardPoints;

    // The level's name (a map property; a document without one names "Etap0").
    QString levelName = QStringLiteral("Etap0");

    std::int32_t cell(int column, int row) const
    {
        return cells[std::size_t(row) * std::size_t(mapColumns()) + std::size_t(column)];
    }

    friend bool operator==(const MapDocument&, const MapDocument&) = default;
};
