#pragma once

class QWidget;

// The project document's commands as the engine editor, the linker and the launcher run them.

// "сохранить проект" (Ctrl+S): saves the engine editor's and the linker's work as the chosen
// project folder's document. Raises the refusal or failure as a KitError (with no project
// folder chosen: how to choose one).
void saveProjectWork();

// Whether the project work may be left (the program ends). With no unsaved changes it may.
// Otherwise a question box asks "Сохранить изменения проекта?" with "Сохранить", "Не
// сохранять" and "Отмена" ("Сохранить" only when saving could succeed: a project folder is
// chosen and the document can hold the work; else the detail says why): saving writes the document
// into the project folder and lets the work go once it is saved; a save that fails shows its error
// and, like "Отмена" or closing the box, keeps the work.
bool mayLeaveProjectWork(QWidget* parent);
