#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// Four signed pixel values. A point is kept in Left and Top with Right and Bottom 0. Marked
// rectangles keep their corners as dragged, press corner first, never reordered.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// What a document's file held when the kit last read or wrote it, so that a change made by
// another program since then is told apart from a touch that left the bytes as they were.
struct DocumentFileStamp
{
    qint64 size = -1; // -1: nothing recorded
    QDateTime modified;
    QByteArray hash; // SHA-256 of the bytes

    friend bool operator==(const DocumentFileStamp&, const DocumentFileStamp&) = default;
};

struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point&, const Point&) = default;
};

struct MapDocument;
struct MapDocumentExtras;

// Every table of the map editor has room for indices 0 to 500.
inline constexpr int kTableSize = 501;

// 501 × 501 signed values indexed [column][row]; held on the heap so that a fresh state can
// be assigned without a large temporary on the stack. Copies share the values until one of
// them is written to (any non-const access), so the undo history's copies of the state cost
// only the grids that changed.
class CellGrid
{
public:
    CellGrid() : cells_(std::make_shared<std::vector<std::int32_t>>(kCellCount, 0)) {}

    std::int32_t* operator[](int column)
    {
        if (cells_.use_count() > 1)
            cells_ = std::make_shared<std::vector<std::int32_t>>(*cells_);
        return &(*cells_)[std::size_t(column) * kTableSize];
    }
    const std::int32_t* operator[](int column) const
    {
        return &(*cells_)[std::size_t(column) * kTableSize];
    }

    // Every cell, column after column: cell [column][row] at column · kTableSize + row.
    std::span<const std::int32_t> columnByColumn() const { return *cells_; }

    friend bool operator==(const CellGrid& a, const CellGrid& b)
    {
        return a.cells_ == b.cells_ || *a.cells_ == *b.cells_;
    }

private:
    static constexpr std::size_t kCellCount = std::size_t(kTableSize) * kTableSize;
    std::shared_ptr<std::vector<std::int32_t>> cells_;
};

using RectTable = std::array<Rect, kTableSize>;

// Where each entry of a table of points walks to: the far end of its patrol, or none (it stands).
using RouteTable = std::array<std::optional<Point>, kTableSize>;

// The map editor's working data: one instance for the whole run, outliving every window.
// Tile k (1-based, row by row across the sheet) has the rectangle tileRects[k]; tile 0 is no
// tile and keeps the empty rectangle.
struct MapEditorState
{
    std::optional<QImage> tileSheet;    // working bitmap of the loaded sheet
    std::optional<QImage> tileSheetPng; // the sheet file as read
    QString projectRoot;                // parent of the sheet's folder, with its separator
    std::int32_t tileHeight = 0;
    std::int32_t tileWidth = 0;
    std::int32_t obstacleCount = 0;
    Point pressPoint;
    std::int32_t tileCount = 0;
    std::int32_t selectedTile = 0;
    std::int32_t guardCount = 0;
    std::int32_t markFontSize = 0;
    QString codeBuffer;
    double fieldMaxWidth = 0;
    double fieldMaxHeight = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    double fieldWidth = 0;
    double fieldHeight = 0;
    Rect entryPoint;
    Rect exitRect;
    CellGrid paletteCells;
    CellGrid mapCells;
    RectTable tileRects{};
    RectTable obstacleRects{};
    RectTable guardPoints{};
    // Guard point i's patrol (1 to guardCount): it walks from its point to guardRoutes[i] and
    // back, or stands where none is set.
    RouteTable guardRoutes{};

    // What the window shows of the work, kept with the work so that a reopened map editor
    // shows it as it was left: the sheet picture (the BMP copy as read back by the last load),
    // the counts of the last split, the field size asked for at the last "определить" and the
    // map grid's counts it gave. The defaults are the window's design values.
    std::optional<QImage> sheetPicture;
    std::int32_t splitColumns = 5;
    std::int32_t splitRows = 5;
    std::int32_t requestedFieldWidth = 0;
    std::int32_t requestedFieldHeight = 0;
    std::int32_t mapColumns = 1;
    std::int32_t mapRows = 1;

    // The level's name on the generator tab, which names the generated classes; kept in the
    // map document.
    QString levelName = QStringLiteral("Etap0");

    // The sheet file as the last load named it.
    QString sheetPath;

    // The map document last opened or saved in this run (empty: none) and the work as it
    // stood then: the work has unsaved changes while it differs from that (map_document.h).
    QString documentPath;
    std::shared_ptr<const MapDocument> savedDocument;
    // The document's file as the kit last read or wrote it.
    DocumentFileStamp documentStamp;
    // What the document opened last, when another editor made it, holds beyond the work: the
    // work carries it to the next save (map_document.h).
    std::shared_ptr<const MapDocumentExtras> documentExtras;
};

// The process-wide instance.
MapEditorState& mapEditorState();
