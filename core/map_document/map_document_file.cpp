#include "core/map_document/map_document_file.h"

#include "core/kit_error.h"
#include "core/map_document/document_refusal.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_document/tmx_rules.h"
#include "core/map_document/tmx_writer.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/level_name.h"
#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

namespace {

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// An empty path stays empty, which unsavableReason() takes as no sheet loaded. Any other is made
// absolute and cleaned, so "a/../b.png" and "b.png" from the same folder compare equal in
// sameWork().
QString absoluteSheetPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

// The sheet file's size as its header gives it now; invalid when it cannot be read.
QSize sheetFileSize(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {};
    // The format is fixed to PNG and not guessed from the content, so a file of another format
    // under this name gives an invalid size.
    QImageReader reader(path, "png");
    reader.setDecideFormatFromContent(false);
    return reader.canRead() ? reader.size() : QSize();
}

// Goes row by row, so the message names the topmost bad cell, the leftmost in its row. With 12
// tiles, 0 (a cleared cell) and 1 to 12 pass, while -1 and 13 are reported. Empty when all cells
// fit.
QString firstCellBeyondSplit(const MapDocument& document)
{
    for (int row = 0; row < document.mapRows(); ++row)
        for (int column = 0; column < document.mapColumns(); ++column) {
            const std::int32_t tile = document.cell(column, row);
            if (tile < 0 || tile > document.tileCount)
                return QStringLiteral("Клетка (%1, %2) хранит тайл %3, а лист разбит на тайлы с 1 "
                                      "по %4. Разбейте лист так, чтобы этот тайл в нём был, или "
                                      "очистите клетку.")
                    .arg(column)
                    .arg(row)
                    .arg(tile)
                    .arg(document.tileCount);
        }
    return {};
}

// Visits every cell of a grid in bands of columns: the state's table runs down each column and
// the document along each row, and a band keeps both within the cache.
template <typename Visit> void forEachCell(int columns, int rows, Visit visit)
{
    // A map 40 columns wide is visited as columns 0 to 15, 16 to 31 and 32 to 39. The cells
    // therefore do not come in plain row order, and a visitor must not rely on one.
    constexpr int kBand = 16;
    for (int first = 0; first < columns; first += kBand) {
        const int end = std::min(first + kBand, columns);
        for (int row = 0; row < rows; ++row)
            for (int column = first; column < end; ++column)
                visit(column, row);
    }
}

// Every kind's marks of `from`, with their routes, become those of `to` (a state or a document).
template <typename From, typename To> void copyEveryMark(const From& from, To& to)
{
    for (const MarkKind kind : kMarkKinds) {
        const std::span<const Rect> marks = marksOf(from, kind);
        setMarks(to, kind, marks);
        for (std::size_t i = 0; i < marks.size(); ++i)
            setRoute(to, kind, i, routeOf(from, kind, i));
    }
}

QByteArray contentHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The stamp of the file at path whose bytes the kit has just read or written.
DocumentFileStamp stampOf(const QString& path, const QByteArray& bytes)
{
    // Size and hash come from the bytes in memory but the time from the file itself, so the file
    // must already be in place when this is called.
    return {qint64(bytes.size()), QFileInfo(path).lastModified(), contentHash(bytes)};
}

// The same file, however the two paths name it.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    // Canonical paths resolve symbolic links but are empty for a missing file, so two missing
    // files would look the same. They are used only when both exist; otherwise the cleaned
    // absolute paths decide.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

// The document's file, replaced whole or not at all, under the lock of its sheet's project, in
// which it lies. Returns the bytes written.
QByteArray writeDocumentFile(const MapDocument& document, const QString& path)
{
    const QString refused = QStringLiteral("Не удалось сохранить карту %1").arg(fileQuoted(path));
    auto failure = [&](const QString& reason) {
        return KitError(QStringLiteral("%1: %2.").arg(refused, reason));
    };
    if (QFileInfo(path).isDir())
        throw failure(systemErrorDescription(EISDIR));
    if (isReadOnlyFile(path))
        throw failure(systemErrorDescription(EACCES));
    const QByteArray bytes = tmxDocumentBytes(document, path);
    const ProjectLock lock(
        projectRootOf(QDir::toNativeSeparators(QDir::cleanPath(document.sheetPath))), refused,
        kWindowLockWait);
    try {
        replaceFilesTogether(lock, {{path, bytes}});
    } catch (const FileError& error) {
        throw failure(error.reason());
    }
    return bytes;
}

// The baseline for a state that was neither opened nor saved: a default state put through the same
// conversion as the live one, worked out once.
const MapDocument& emptyWork()
{
    static const MapDocument empty = mapDocumentOf(MapEditorState());
    return empty;
}

// The document as the work: all it keeps but the largest field, which follows the map grid's
// size on the screen the field was defined on, the field asked for, which is only what the
// number boxes showed, and what a peer's file holds beyond the work. A map made elsewhere knows
// neither field, so "определить" with its numbers unchanged changes no work; nor do the level's
// files depend on them.
MapDocument workOf(MapDocument document)
{
    document.field.maxWidth = 0;
    document.field.maxHeight = 0;
    document.requestedField = QSize();
    document.extras.reset();
    return document;
}

// Whether two documents hold the same work.
bool sameWork(MapDocument a, MapDocument b)
{
    return workOf(std::move(a)) == workOf(std::move(b));
}

} // namespace

MapDocument mapDocumentOf(const MapEditorState& state)
{
    MapDocument document;
    document.sheetPath = absoluteSheetPath(state.sheetPath);
    document.sheetSize = state.tileSheet ? state.tileSheet->size() : QSize();
    document.splitColumns = state.splitColumns;
    document.splitRows = state.splitRows;
    document.tileCount = state.tileCount;
    document.tileWidth = state.tileWidth;
    document.tileHeight = state.tileHeight;

    document.field = fieldSizeOf(state);
    document.requestedField = QSize(state.requestedFieldWidth, state.requestedFieldHeight);

    // The grid's counts never leave 1 to 501; the clamp only keeps the reads inside the table.
    document.field.gridColumns = std::clamp(state.mapColumns, 1, kMaxMapCells);
    document.field.gridRows = std::clamp(state.mapRows, 1, kMaxMapCells);
    const int columns = document.mapColumns();
    document.cells.resize(std::size_t(columns) * std::size_t(document.mapRows()));
    forEachCell(columns, document.mapRows(), [&](int column, int row) {
        document.cells[std::size_t(row) * std::size_t(columns) + std::size_t(column)] =
            state.mapCells[column][row];
    });

    copyEveryMark(state, document);
    document.levelName = state.levelName;
    document.extras = state.documentExtras;
    return document;
}

QString unsavableReason(const MapDocument& document)
{
    if (document.sheetPath.isEmpty() || !document.sheetSize.isValid())
        return QStringLiteral("Карта хранит лист тайлов, а он не загружен. Сначала загрузите его "
                              "кнопкой «загрузить» на вкладке «загрузка» и разбейте.");
    if (document.tileCount == 0)
        return QStringLiteral("Лист тайлов не разбит. Сначала разбейте его кнопкой «разбить» на "
                              "вкладке «загрузка».");
    if (document.tileWidth < 1 || document.tileHeight < 1 || document.splitColumns < 1 ||
        document.splitColumns > kMaxSplitCount || document.splitRows < 1 ||
        document.splitRows > kMaxSplitCount)
        return QStringLiteral("Тайлы %1 × %2 пикс. не годятся для карты. Разбейте лист снова.")
            .arg(document.tileWidth)
            .arg(document.tileHeight);
    const QString fit =
        splitFitWarning(document.sheetSize, document.splitColumns, document.splitRows,
                        document.tileWidth, document.tileHeight);
    if (!fit.isEmpty())
        return fit;
    // A document whose level name the kit refuses would not open again.
    if (const QString refusal = levelNameRefusal(document.levelName); !refusal.isEmpty())
        return refusal + QStringLiteral(" Название задаётся на вкладке «генератор».");
    if (sheetFileSize(document.sheetPath) != document.sheetSize)
        return QStringLiteral("Лист тайлов %1 не найден или изменился после загрузки, а карта "
                              "ссылается на этот файл. Загрузите лист снова.")
            .arg(fileQuoted(document.sheetPath));
    return firstCellBeyondSplit(document);
}

void saveMapDocument(MapEditorState& state, const QString& path)
{
    MapDocument document = mapDocumentOf(state);
    const QString reason = unsavableReason(document);
    if (!reason.isEmpty())
        throw KitError(QStringLiteral("Карта не сохранена в %1. %2").arg(fileQuoted(path), reason));
    // A document outside its sheet's project would not open again.
    QString outside = outsideProjectReason(path, document.sheetPath);
    if (!outside.isEmpty()) {
        // The reason is a phrase made to stand inside a sentence; here it follows a full stop, so
        // its first letter is raised.
        outside[0] = outside[0].toUpper();
        throw KitError(
            QStringLiteral("Карта не сохранена в %1. %2.").arg(fileQuoted(path), outside));
    }
    // The state is touched only after the write has succeeded. If a check or the write throws, its
    // path, stamp and saved document still describe the last good save. The document is moved from
    // at the end, so nothing may use it after that.
    const QByteArray written = writeDocumentFile(document, path);
    state.documentStamp = stampOf(path, written);
    state.documentPath = path;
    state.savedDocument = std::make_shared<const MapDocument>(std::move(document));
}

MapEditorState mapEditorStateOf(const MapDocument& document, SheetLoad load,
                                const MapEditorState& session)
{
    MapEditorState state;
    state.markFontSize = session.markFontSize;
    if (load == SheetLoad::withCopy) {
        loadTileSheet(state, document.sheetPath);
    } else {
        readTileSheetWithoutCopy(state, document.sheetPath);
        if (load == SheetLoad::pngAsPicture)
            state.sheetPicture = state.tileSheet;
    }
    if (state.tileSheet->size() != document.sheetSize)
        throw KitError(QStringLiteral("лист тайлов %1 изменился, пока карта открывалась; "
                                      "откройте карту снова")
                           .arg(fileQuoted(document.sheetPath)));
    splitTileSheet(state, document.splitColumns, document.splitRows);

    storeFieldSize(state, document.field, document.requestedField);
    forEachCell(document.mapColumns(), document.mapRows(), [&](int column, int row) {
        state.mapCells[column][row] = document.cell(column, row);
    });

    copyEveryMark(document, state);
    state.levelName = document.levelName;
    state.documentExtras = document.extras;
    return state;
}

namespace {

// The state a document read from path describes, recording the path and the work as saved.
MapEditorState openedState(const MapDocument& document, const QByteArray& bytes,
                           const QString& path, SheetLoad load, const MapEditorState& session)
{
    MapEditorState opened = [&] {
        try {
            return mapEditorStateOf(document, load, session);
        } catch (const KitError& error) {
            throw KitError(mapOpeningRefusal(path, withoutClosingPeriod(error.text())));
        }
    }();
    opened.documentPath = path;
    opened.savedDocument = std::make_shared<const MapDocument>(mapDocumentOf(opened));
    opened.documentStamp = stampOf(path, bytes);
    return opened;
}

} // namespace

MapEditorState openMapDocumentFile(const QString& path, SheetLoad load,
                                   const MapEditorState& session)
{
    QByteArray bytes;
    const MapDocument document = readMapDocument(path, &bytes);
    return openedState(document, bytes, path, load, session);
}

QString openMapDocument(MapEditorState& state, const QString& path)
{
    QByteArray bytes;
    const MapDocument document = readMapDocument(path, &bytes);
    // A project whose bmp folder is missing or leads elsewhere still opens its map: the copy
    // serves only the windows.
    const QString noCopy = sheetCopyFolderProblem(document.sheetPath);
    state = openedState(document, bytes, path,
                        noCopy.isEmpty() ? SheetLoad::withCopy : SheetLoad::pngAsPicture, state);
    return noCopy;
}

void startNewMap(MapEditorState& state)
{
    const MapEditorState fresh;
    MapEditorState next = state;
    next.mapCells = fresh.mapCells;
    copyMarks(fresh, next);
    next.pressPoint = fresh.pressPoint;
    next.levelName = fresh.levelName;
    next.documentPath.clear();
    // A new map is no longer the file it was opened from: nothing of that file is carried over.
    next.documentStamp = {};
    next.documentExtras.reset();
    next.savedDocument = std::make_shared<const MapDocument>(mapDocumentOf(next));
    state = std::move(next);
}

QString unsavableWorkReason(const MapEditorState& state)
{
    return unsavableReason(mapDocumentOf(state));
}

bool mapDocumentChangedOnDisk(const MapEditorState& state, const QString& path)
{
    const DocumentFileStamp& stamp = state.documentStamp;
    // The stamp describes only the file at documentPath, so for another path, or with no stamp
    // taken (a negative size), there is nothing to compare.
    if (state.documentPath.isEmpty() || stamp.size < 0 || !sameFile(path, state.documentPath))
        return false;
    const QFileInfo now(path);
    if (!now.exists())
        return false; // deleted meanwhile: writing it loses nothing
    if (now.size() != stamp.size)
        return true;
    // Same size: only the bytes tell a rewrite within the same second from a mere touch.
    QFile file(path);
    // When the bytes cannot be read, here or while hashing, the modification time decides instead.
    if (!file.open(QIODevice::ReadOnly))
        return now.lastModified() != stamp.modified;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return now.lastModified() != stamp.modified;
    return hash.result() != stamp.hash;
}

MapEditHistory& mapEditHistory()
{
    // Built on first use from the shared editor state. States that differ only in what the
    // document leaves out, such as the press point or the mark font size, count as equal.
    static MapEditHistory history(mapEditorState(),
                                  [](const MapEditorState& a, const MapEditorState& b) {
                                      return sameWork(mapDocumentOf(a), mapDocumentOf(b));
                                  });
    return history;
}

bool hasUnsavedMapChanges(const MapEditorState& state)
{
    // Both choices are existing const objects, so the reference binds without copying a whole map.
    const MapDocument& saved = state.savedDocument ? *state.savedDocument : emptyWork();
    return !sameWork(mapDocumentOf(state), saved);
}

QString mapEditorTitle(const QString& caption, const MapEditorState& state)
{
    const bool unsaved = hasUnsavedMapChanges(state);
    // The bare caption is for a state never opened, saved or changed. After startNewMap() a saved
    // document exists, so the title shows "без имени" without a star; an edited "cave.tmx" shows
    // as "cave.tmx*".
    if (state.documentPath.isEmpty() && !state.savedDocument && !unsaved)
        return caption;
    const QString name = state.documentPath.isEmpty() ? QStringLiteral("без имени")
                                                      : QFileInfo(state.documentPath).fileName();
    return caption + QStringLiteral(" - ") + name + (unsaved ? QStringLiteral("*") : QString());
}
