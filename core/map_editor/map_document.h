#pragma once

#include "core/map_editor/field_size.h"
#include "core/map_editor/map_editor_state.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// What a map document made by another editor holds beyond the kit's work (its attributes and
// properties, other layers and groups, the names and properties of its objects, an external
// tileset), kept so that saving writes all of it back as it was read and merges the kit's
// parts into it. It is the file as read, with where the kit's parts stood in it: immutable,
// shared by every copy of the work, and never larger than a document the kit reads. A document
// the kit wrote itself has none.
struct MapDocumentExtras
{
    QString path;      // the file read, absolute
    QByteArray source; // its bytes, which the reader already bounded

    // The sheet as the file's tileset gave it: while the work keeps this sheet, the file's own
    // tileset (embedded, or the .tsx it names) stays as it was.
    QString sheetPath;
    QSize sheetSize;
    std::int32_t splitColumns = 0;
    std::int32_t splitRows = 0;
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;
    std::int64_t firstGid = 1;

    // The map's size as read: other tile layers keep theirs while the map keeps it.
    int mapColumns = 0;
    int mapRows = 0;

    // Among the file's tile layers, in document order, the one that holds the map's cells; -1:
    // the file had none.
    int cellLayer = -1;

    // Every object of the file's object groups, in document order: the mark it became and the
    // mark as read. An object that became no mark (a point beside the entry named "вх") is kept
    // as it was.
    enum class MarkKind { none, obstacle, entry, exit, guard };
    struct ObjectMark
    {
        MarkKind kind = MarkKind::none;
        int index = 0; // among the obstacles or the guard points
        Rect read;
        bool point = false; // the object was a point
    };
    std::vector<ObjectMark> objects;
    int obstaclesRead = 0;
    int guardsRead = 0;
    bool entryRead = false;
    bool exitRead = false;
};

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
    // The far end of guard i's patrol in map pixels, or none (the guard stands): either empty
    // (no guard has a route) or as long as guardPoints.
    std::vector<std::optional<QPoint>> guardRoutes;

    // The level's name (a map property; a document without one names "Etap0").
    QString levelName = QStringLiteral("Etap0");

    // What a peer editor's document holds beyond the work (none for the kit's own). Copies of
    // the work share it, so equal work compares equal.
    std::shared_ptr<const MapDocumentExtras> extras;

    std::int32_t cell(int column, int row) const
    {
        return cells[std::size_t(row) * std::size_t(mapColumns()) + std::size_t(column)];
    }

    friend bool operator==(const MapDocument&, const MapDocument&) = default;
};
