#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

// A palette shows tiles in 5 columns of 15 cells, 15 × 15 pixels each, filled down each column:
// tile k sits in column (k − 1) div 15, row (k − 1) mod 15. Tiles past 75 fall in columns the
// palette does not have; their cells are recorded all the same.
inline constexpr int kPaletteColumns = 5;
inline constexpr int kPaletteRows = 15;
inline constexpr int kPaletteCellSize = 15;

// A split has 1 to 20 columns and 1 to 20 rows.
inline constexpr int kMaxSplitCount = 20;

struct PaletteCell
{
    int column = 0;
    int row = 0;

    friend bool operator==(const PaletteCell&, const PaletteCell&) = default;
};

PaletteCell paletteCellOf(int tile);

// The nearest whole number, halves to the even neighbour (12.5 gives 12, 17.5 gives 18).
int roundHalfEven(double value);

// One side of a tile: the sheet's extent over the count, rounded halves to even.
int tileExtent(int sheetExtent, int count);

// Raises an error unless both counts lie in 1 to kMaxSplitCount.
void requireSplitCounts(int columns, int rows);

// Raises an error naming the sheet's size and both counts when the sheet is narrower than its
// column count or lower than its row count: a tile would get no whole pixel.
void requireWholePixelTiles(QSize sheet, int columns, int rows);

// Tile k's rectangle in a split of the given column count and tile size.
Rect tileRect(int tile, int columns, int tileWidth, int tileHeight);

// The sheet's rectangle of a tile number as recorded in the state; tile 0, and any number
// outside the table, is the empty rectangle.
QRect tileSourceRect(const MapEditorState& state, int tile);

// tileSourceRect of every tile number the table holds, the tile number being the index.
std::vector<QRect> tileSourceRects(const MapEditorState& state);

// Loads the tile sheet PNG chosen in a file dialog, all or nothing: reads it, derives the
// project folder from its path (taken in the host's own separators), writes the BMP copy into
// that folder's bmp folder and reads the copy back. Only then are the sheet and projectRoot
// replaced; the copy as read back is returned, the picture that every tile is painted from.
// Any failure raises its error and changes nothing.
QImage loadTileSheet(MapEditorState& state, const QString& chosenPath);

// The sheet for work without a window: reads the PNG at pngPath and makes it the state's sheet,
// with projectRoot and the sheet's path as the load sets them, but writes no BMP copy and leaves
// the sheet picture as it was. Raises the read's error and changes nothing when it fails.
void readTileSheetWithoutCopy(MapEditorState& state, const QString& pngPath);

// Why the project of the sheet at pngPath takes no BMP copy, as a phrase: "в проекте нет папки
// bmp", or that its bmp folder leads out of the project (pathOutsideProject()'s words); empty
// when it has the bmp folder that its copy goes into, inside the project.
QString sheetCopyFolderProblem(const QString& pngPath);

// The loaded sheet's size; raises an error telling the author to load a sheet first when
// there is none. `action` completes the sentence: what the author wanted to do.
QSize loadedSheetSize(const MapEditorState& state, const QString& action);

// Raises an error telling the author to load and split a sheet first while none is loaded or
// it has not been split (a tile size of 0). `action` completes the sentence, as above.
void requireSplitSheet(const MapEditorState& state, const QString& action);

// Cuts the loaded sheet into columns × rows tiles: the counts, tileCount, tileWidth, tileHeight,
// tile rectangles 1 to tileCount (later entries keep an earlier split's), and the palette cells,
// where every cell that shows no tile holds 0. The map is not touched. Raises an error and
// changes nothing while no sheet is loaded or when the sheet is too small for the counts.
void splitTileSheet(MapEditorState& state, int columns, int rows);

// Records tiles 1 to tileCount in their palette cells.
void recordPaletteCells(MapEditorState& state);

// Tiles that do not cover the sheet exactly make a tile image the game's tiled layer refuses:
// the warning that says so, naming both sizes; empty when the tiles fit.
QString splitFitWarning(QSize sheet, int columns, int rows, int tileWidth, int tileHeight);
