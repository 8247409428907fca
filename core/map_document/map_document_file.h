#pragma once

#include "core/map_document/map_document_limits.h"
#include "core/map_editor/map_document.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_editor_state.h"

#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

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
    withoutCopy,  // only the PNG read: no file is written and no sheet picture is made
    pngAsPicture, // the PNG read and shown as it is: no file is written (a project without bmp)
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

// "открыть карту…": reads the document at path and replaces the state by the work it holds,
// all or nothing; the sheet is loaded as "загрузить" loads it when its project has a bmp
// folder inside the project, and else shown from the PNG without a copy, as `brelvant generate`
// needs none. Any refusal or failure raises a KitError naming the file and the reason and
// leaves the state exactly as it was; every map `brelvant generate` takes opens. On success the
// state records the path and the work as saved. Returns why no BMP copy was made
// (sheetCopyFolderProblem()), empty when it was.
QString openMapDocument(MapEditorState& state, const QString& path);

// "новая карта": an empty map on the sheet in use. The sheet, its split and the field size
// stay; the cells, the marks and the level name become those of a fresh state. The state has
// no document, and the new map counts as saved until it changes (the title names it
// "без имени"), so only the author's work is ever asked about.
void startNewMap(MapEditorState& state);

// Why the work in the state cannot be saved under any name (unsavableReason of its document);
// empty when it can. Asked before a file is chosen.
QString unsavableWorkReason(const MapEditorState& state);

// True when path is the document the state last read or wrote and the file on disk no longer
// holds what the kit read or wrote there (another program, or a checkout, changed it). A file
// deleted meanwhile, or only touched, has not changed; the content decides, not the time.
bool mapDocumentChangedOnDisk(const MapEditorState& state, const QString& path);

// True while the work in the state differs from the document last opened or saved, or, when
// there is none, from the empty work of a fresh state. The largest field and the field asked
// for are no part of the work: they follow the screen and the number boxes.
bool hasUnsavedMapChanges(const MapEditorState& state);

// The undo history of the process-wide state (mapEditorState()), which outlives every window
// as the state does; its steps are changes of the work as its map document shows it.
MapEditHistory& mapEditHistory();

// The map editor's title: the caption alone while the editor holds no document, no new map and
// no work;
// otherwise the caption, " - " and the document's file name ("без имени" before the work is
// first saved), marked with "*" while the work has unsaved changes:
// "Brelvant - Редактор карт - level1.tmx*".
QString mapEditorTitle(const QString& caption, const MapEditorState& state);
