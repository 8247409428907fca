#pragma once

#include "core/engine_editor/engine_editor_state.h"
#include "core/linker/linker_state.h"
#include "core/project_document/project_document_limits.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The project document: the engine editor's and the linker's work, kept in one file of the
// project folder, "project.brelvant". It is XML with a format version on its root:
//
//   <brelvantProject version="2">
//    <engine> the three sprites, the key table, the weapon, the code file </engine>
//    <linker first="…"> the stages in order, the transition table </linker>
//   </brelvantProject>
//
// project_document_schema.cpp describes every element and attribute, and where each value is
// kept in the work; a document may leave out any of them, which then keeps its default. Every
// text is an attribute, so that any text a box takes comes back as it was. Sheet paths are
// relative to the project folder, with "/" between names, and never leave it.

struct ProjectWork
{
    EngineEditorWork engine;
    LinkerWork linker;

    friend bool operator==(const ProjectWork&, const ProjectWork&) = default;
};

// The file's name in the project folder, and its path there.
inline constexpr char kProjectDocumentName[] = "project.brelvant";
QString projectDocumentPath(const QString& projectFolder);

// The format version this kit writes. It reads every version up to this one: version 1 is
// version 2 with every element and attribute written out.
inline constexpr int kProjectDocumentVersion = 2;

// The document's bytes for the work in the project folder (UTF-8), every value written out.
// Raises a KitError when the work cannot be kept as it is: a sprite sheet outside the project
// folder, a text with a character that XML cannot hold or longer than kLongestText, more than
// kMostStages stages.
QByteArray projectDocumentBytes(const ProjectWork& work, const QString& projectFolder);

// Reads a document's bytes: the work it holds, sheet paths made whole again under the project
// folder. Pure: touches no file and no state. Raises a KitError with the reason (in lower case,
// no closing period) for anything but a document of a version this kit reads that the windows
// can show: a start tag over the bounds of project_document_limits.h (checked before the XML
// reader sees it), damaged or truncated XML, a DTD or entity of any kind, a newer or no
// version, an element or attribute the description does not know (an XML namespace and a
// prefixed name included), an element out of its place or more often than it may stand, a
// table of the work with some but not all of its entries, more than kMostStages stages, a text
// longer than kLongestText, a number that is no 32-bit whole number, a path that is absolute or
// climbs out of the project folder.
ProjectWork parseProjectDocument(const QByteArray& bytes, const QString& projectFolder);

// Reads the document of the project folder: none when there is no such file. Raises a
// KitError naming the file and the reason when it cannot be read or parseProjectDocument()
// refuses it, or when it is larger than kLargestProjectDocument.
std::optional<ProjectWork> readProjectDocument(const QString& projectFolder);

// The work held now in the engine editor's and the linker's states.
ProjectWork currentProjectWork();

// The project document as this run last read or wrote it: its folder and the work as it stood
// then (none: no document yet for the current work).
struct ProjectDocumentState
{
    QString folder;
    std::optional<ProjectWork> saved;
};
ProjectDocumentState& projectDocumentState();

// "сохранить проект": writes the current work as the project folder's document, replacing it
// whole or not at all (the old one stays as it was when writing fails). With no project
// folder chosen it refuses, telling how to choose one; other refusals and failures raise a
// KitError naming the file. On success the work counts as saved.
void saveProjectDocument(const QString& projectFolder);

// A project folder chosen: reads its document, when there is one, and puts the work it holds
// in the two states, all or nothing; the work counts as saved. Without a document the work in
// memory stays and counts as unsaved for the new folder. A document that cannot be read is
// refused with readProjectDocument()'s error and nothing changes. Returns whether a document
// was read.
bool loadProjectDocument(const QString& projectFolder);

// The step of loadProjectDocument() after the reading: the work read from the folder's
// document (none: there is no document) goes into the two states. Never fails.
void putProjectWork(const QString& projectFolder, std::optional<ProjectWork> read);

// True while the current work differs from the document last read or written, or, with
// none, from the empty work of the windows' design.
bool hasUnsavedProjectChanges();

// The engine editor's and the linker's title: the caption alone while no folder is chosen and
// there is no work; otherwise the caption, " - " and the project folder's name ("папка не
// выбрана" before one is chosen), marked with "*" while the work has unsaved changes:
// "Brelvant - Редактор игрового движка - game1*".
QString projectWindowTitle(const QString& caption, const QString& projectFolder);

// Both states' project work back to the design's, and no document: as at the start of a run.
void resetProjectWork();
