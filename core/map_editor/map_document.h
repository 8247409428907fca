#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

// The author's map as a document: everything of the map editor's work that reopening needs
// to show it as it was left and to generate the same level, in the kit's own terms. On disk it
// is a TMX map (tmx_reader.h, tmx_writer.h), which the common tile-map editors open too.
struct MapDocument
{
    QString sheetPath; // the tile sheet PNG, absolute, with the host's separators
    QSize sheetSize;
    std::int32_t splitColumns = 0;
    std::int32_t splitRows = 0;
    std::int32_t tileCount = 0; // 0: the sheet is not split
    std::int32_t tileWidth = 0;
    std::int32_t tileHeight = 0;

    // The field size as "определить" left it, and what was asked for.
    double cellWidth = 0;
    double cellHeight = 0;
    double fieldMaxWidth = 0;
    double fieldMaxHeight = 0;
    double fieldWidth = 0;
    double fieldHeight = 0;
    std::int32_t requestedFieldWidth = 0;
    std::int32_t requestedFieldHeight = 0;

    // The map grid's counts and its cells' tile numbers, row by row: cell (c, r) is
    // cells[r × mapColumns + c].
    std::int32_t mapColumns = 1;
    std::int32_t mapRows = 1;
    std::vector<std::int32_t> cells;

    // The marks, corners as dragged; guard points and the entry point in Left and Top.
    std::vector<Rect> obstacles;
    Rect entryPoint;
    Rect exitRect;
    std::vector<Rect> guardPoints;

    // The level's name (a map property; a document without one names "Etap0").
    QString levelName = QStringLiteral("Etap0");

    std::int32_t cell(int column, int row) const
    {
        return cells[std::size_t(row) * std::size_t(mapColumns) + std::size_t(column)];
    }

    friend bool operator==(const MapDocument&, const MapDocument&) = default;
};

// The work in the state as a document. Never fails: whether it can be saved is saving's
// question.
MapDocument mapDocumentOf(const MapEditorState& state);

// Why the document cannot be saved as a file that the kit opens again, as a sentence for the
// author; empty when it can.
QString unsavableReason(const MapDocument& document);

// "сохранить карту": writes the work in the state as the document at path, replacing the file
// whole or not at all (the old document stays as it was when writing fails). Refuses with a
// KitError that names the file, writing nothing, what unsavableReason() refuses and a target
// that is a folder or an existing file without write bits. On success the state records the
// path and the work as saved.
void saveMapDocument(MapEditorState& state, const QString& path);

// How the state built from a document gets its sheet.
enum class SheetLoad {
    withCopy, // as "загрузить": the BMP copy in the project's bmp folder, the sheet picture
    withoutCopy, // only the PNG read: no file is written and no sheet picture is made
};

// The map editor's state that the document describes: the sheet loaded from the document's
// sheet path (projectRoot from that path), split with the document's counts, the field size,
// the grid's counts, the cells and the marks. Fields the document does not carry are those of
// a fresh state, except the canvas's label size, which is taken from `session`. Raises the
// load's error when the sheet cannot be read (or copied), and KitError when the sheet is no
// longer the one the document was read with.
MapEditorState mapEditorStateOf(const MapDocument& document, SheetLoad load,
                                const MapEditorState& session);

// Reads the document at path and builds the state it describes as mapEditorStateOf() does,
// recording the path and the work as saved. Any refusal or failure raises a KitError that names
// the file and the reason.
MapEditorState openMapDocumentFile(const QString& path, SheetLoad load,
                                   const MapEditorState& session);

// The largest picture of a map that the map editor draws. It draws the map whole, three times
// over (the composition tab's grid, with a line between the tiles, and the markup canvas with
// the map layer it repaints from), in 32-bit pixels: 512 MB holds the largest map, 501 × 501
// cells, with tiles up to 22 pixels, and keeps the three within a desktop's memory.
inline constexpr qint64 kLargestMapPictureBytes = qint64(512) * 1024 * 1024;

// Why the map editor cannot show the document's map, as a sentence for the author; empty when
// it can: neither its grid nor its canvas would take more than kLargestMapPictureBytes.
QString tooLargeToShowReason(const MapDocument& document);

// "открыть карту…": reads the document at path and replaces the state by the work it holds,
// all or nothing; the sheet is loaded as "загрузить" loads it. Any refusal or failure raises
// a KitError naming the file and the reason and leaves the state exactly as it was; a map too
// large for the editor to show (tooLargeToShowReason) is refused too. On success the state
// records the path and the work as saved.
void openMapDocument(MapEditorState& state, const QString& path);

// True while the work in the state differs from the document last opened or saved, or, when
// there is none, from the empty work of a fresh state.
bool hasUnsavedMapChanges(const MapEditorState& state);

// The map editor's title: the caption alone while the editor holds no document and no work;
// otherwise the caption, " - " and the document's file name ("без имени" before the work is
// first saved), marked with "*" while the work has unsaved changes:
// "Brelvant - Редактор карт - level1.tmx*".
QString mapEditorTitle(const QString& caption, const MapEditorState& state);
