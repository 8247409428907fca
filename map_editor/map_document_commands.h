#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The map document's commands as the map editor and the launcher run them: the file dialogs
// for TMX maps, saving with or without a new name, and the question that keeps work with
// unsaved changes from being lost when something else would take its place.

// The dialogs a window owns for map documents: open (mapOpenDialog) and save (mapSaveDialog), both
// showing "Карты TMX (*.tmx)"; the save dialog adds ".tmx" to a name typed without a suffix
// and asks before it lets a file that exists be replaced.
QFileDialog* createMapOpenDialog(QWidget* owner);
QFileDialog* createMapSaveDialog(QWidget* owner);

// Shows the dialog in the folder where map documents start (the document's, else the sheet's
// project, else the current folder), with the document's name proposed when saving. Returns
// the chosen file, or an empty text when the author cancels.
QString chooseMapDocument(QFileDialog* dialog);

// "сохранить карту как…": asks for a file with the save dialog and saves the work there.
// Returns false when the author cancels; a save that fails raises its KitError, and work that
// no file could take (unsavableWorkReason) is refused before the dialog opens.
// Saving onto the document's own file after another program changed it asks "Файл карты
// изменён другой программой…" first: «Перезаписать» or «Отмена», which writes nothing.
bool saveMapWorkAs(QFileDialog* saveDialog);

// "сохранить карту": saves the work to its document; with none yet, as saveMapWorkAs. Asks as
// saveMapWorkAs does when the document's file was changed by another program.
bool saveMapWork(QFileDialog* saveDialog);

// Whether the work may be left (the program ends, or another document takes its place). With
// no unsaved changes it may. Otherwise a question box asks "Сохранить изменения карты?" with
// "Сохранить", "Не сохранять" and "Отмена" (no "Сохранить" for work that cannot be saved, and
// the detail says why): saving asks for a file when there is no document
// yet (with saveDialog, or a save dialog of its own owned by parent when it is null) and lets
// the work go once it is saved; a save that fails shows its error and, like a cancelled file
// dialog, "Отмена" or closing the box, keeps the work.
bool mayLeaveMapWork(QWidget* parent, QFileDialog* saveDialog = nullptr);
