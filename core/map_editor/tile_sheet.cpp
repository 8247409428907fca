#include "core/map_editor/tile_sheet.h"

#include "core/kit_error.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/project/project_input.h"
#include "core/russian_plural.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

PaletteCell paletteCellOf(int tile)
{
    return {(tile - 1) / kPaletteRows, (tile - 1) % kPaletteRows};
}

int roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double rest = value - below;
    double nearest = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0))
        nearest = below + 1;
    return int(nearest);
}

int tileExtent(int sheetExtent, int count)
{
    return roundHalfEven(double(sheetExtent) / count);
}

void requireSplitCounts(int columns, int rows)
{
    if (columns < 1 || columns > kMaxSplitCount || rows < 1 || rows > kMaxSplitCount)
        throw KitError(QStringLiteral("Кол-во в ширину и в высоту должно быть от 1 до %1.")
                           .arg(kMaxSplitCount));
}

void requireWholePixelTiles(QSize sheet, int columns, int rows)
{
    if (sheet.width() >= columns && sheet.height() >= rows)
        return;
    throw KitError(QStringLiteral("Лист %1 × %2 пикс. нельзя разбить на %3 в ширину и на %4 в "
                                  "высоту: тайлы вышли бы меньше пикселя. Кол-во в ширину должно "
                                  "быть не больше ширины листа, кол-во в высоту — не больше его "
                                  "высоты.")
                       .arg(sheet.width())
                       .arg(sheet.height())
                       .arg(countedNoun(columns, partNoun()), countedNoun(rows, partNoun())));
}

Rect tileRect(int tile, int columns, int tileWidth, int tileHeight)
{
    const int column = (tile - 1) % columns;
    const int row = (tile - 1) / columns;
    return {tileWidth * column, tileHeight * row, tileWidth * (column + 1), tileHeight * (row + 1)};
}

QRect tileSourceRect(const MapEditorState& state, int tile)
{
    if (tile <= 0 || tile >= kTableSize)
        return {};
    const Rect& r = state.tileRects[tile];
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::vector<QRect> tileSourceRects(const MapEditorState& state)
{
    std::vector<QRect> rects(kTableSize);
    for (int tile = 0; tile < kTableSize; ++tile)
        rects[tile] = tileSourceRect(state, tile);
    return rects;
}

QImage loadTileSheet(MapEditorState& state, const QString& chosenPath)
{
    // Qt's dialogs answer with "/" on every host; the project folder is cut at the host's own.
    const QString pngPath = QDir::toNativeSeparators(chosenPath);
    QImage png = readPng(pngPath);
    const QString root = projectRootOf(pngPath);
    const QString copyPath = tileSheetCopyPath(root);
    writeBmp(png, copyPath);
    QImage picture = readBmp(copyPath);

    state.tileSheet = png.convertToFormat(QImage::Format_RGB32);
    state.tileSheetPng = std::move(png);
    state.projectRoot = root;
    state.sheetPath = pngPath;
    state.sheetPicture = picture;
    return picture;
}

void readTileSheetWithoutCopy(MapEditorState& state, const QString& pngPath)
{
    QImage png = readPng(pngPath);
    state.tileSheet = png.convertToFormat(QImage::Format_RGB32);
    state.tileSheetPng = std::move(png);
    state.projectRoot = projectRootOf(pngPath);
    state.sheetPath = pngPath;
}

QString sheetCopyFolderProblem(const QString& pngPath)
{
    const QString root = projectRootOf(QDir::toNativeSeparators(pngPath));
    const QString folder = QFileInfo(tileSheetCopyPath(root)).path();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("в проекте нет папки bmp");
    if (const QString outside = pathOutsideProject(root, folder, ProjectAccess::write);
        !outside.isEmpty())
        return QStringLiteral("папка %1 — %2").arg(QDir::toNativeSeparators(folder), outside);
    return {};
}

QSize loadedSheetSize(const MapEditorState& state, const QString& action)
{
    if (!state.tileSheet)
        throw KitError(QStringLiteral("Лист тайлов не загружен. Сначала загрузите его кнопкой "
                                      "«загрузить» на вкладке «загрузка», затем %1.")
                           .arg(action));
    return state.tileSheet->size();
}

void requireSplitSheet(const MapEditorState& state, const QString& action)
{
    loadedSheetSize(state, action);
    if (state.tileWidth <= 0 || state.tileHeight <= 0)
        throw KitError(QStringLiteral("Лист тайлов не разбит: размер тайла %1 × %2. Сначала "
                                      "разбейте его кнопкой «разбить» на вкладке «загрузка», "
                                      "затем %3.")
                           .arg(state.tileWidth)
                           .arg(state.tileHeight)
                           .arg(action));
}

void splitTileSheet(MapEditorState& state, int columns, int rows)
{
    const QSize sheet = loadedSheetSize(state, QStringLiteral("разбейте его"));
    requireSplitCounts(columns, rows);
    requireWholePixelTiles(sheet, columns, rows);

    state.splitColumns = columns;
    state.splitRows = rows;
    state.tileCount = columns * rows;
    state.tileWidth = tileExtent(sheet.width(), columns);
    state.tileHeight = tileExtent(sheet.height(), rows);
    for (int tile = 1; tile <= state.tileCount; ++tile)
        state.tileRects[tile] = tileRect(tile, columns, state.tileWidth, state.tileHeight);

    // Cells of an earlier, larger split would otherwise still pick its tile numbers.
    const int usedColumns = paletteCellOf(kMaxSplitCount * kMaxSplitCount).column + 1;
    for (int column = 0; column < usedColumns; ++column)
        for (int row = 0; row < kPaletteRows; ++row)
            state.paletteCells[column][row] = 0;
    recordPaletteCells(state);
}

void recordPaletteCells(MapEditorState& state)
{
    for (int tile = 1; tile <= state.tileCount; ++tile) {
        const PaletteCell cell = paletteCellOf(tile);
        state.paletteCells[cell.column][cell.row] = tile;
    }
}

QString splitFitWarning(QSize sheet, int columns, int rows, int tileWidth, int tileHeight)
{
    if (tileWidth * columns == sheet.width() && tileHeight * rows == sheet.height())
        return {};
    return QStringLiteral("Тайлы %1 × %2 не покрывают лист %3 × %4 точно: игра не примет такое "
                          "изображение тайлов. Подберите кол-во в ширину и в высоту, на которое "
                          "размеры листа делятся без остатка.")
        .arg(tileWidth)
        .arg(tileHeight)
        .arg(sheet.width())
        .arg(sheet.height());
}
