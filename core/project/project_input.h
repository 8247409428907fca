#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// An input of a project: a file that a command reads from the project folder (a sprite or tile
// sheet, a map document, a tileset file, a source in src, project.brelvant), and a folder that
// a command writes into (src, bin, bmp). Once every link on its way is resolved it must lie
// inside the project folder, itself resolved: a link that stays inside the project is fine, one
// that leads out is refused, naming the path and where it leads, so that no file from elsewhere
// is packed into a game, compiled, echoed in a message or written over. A file is read only when
// it is a regular file, opened without waiting and checked again on what was opened
// (regular_file.h); its size is taken from what was opened.

// Whether the kit reads the path or writes into it: the refusal says which it does only in its
// own project.
enum class ProjectAccess { read, write };

// The file that writing to the path makes or replaces, every link resolved: the file a link
// leads to, also a link to nothing (writing would make what it names), or a new name in its
// folder, the folder resolved. Empty when that folder is not there, and for a loop of links.
QString writtenFileOf(const QString& path);

// Why the path, links resolved, lies outside the project folder, as a phrase: "путь ведёт в
// "/etc/x", вне папки проекта "/p"; набор читает только файлы своего проекта". Read: the file
// the path leads to; empty when nothing is there (a path that leads nowhere is no read and no
// escape). Write: writtenFileOf(), so that a new file, or a link to nothing outside, is judged
// by where the write would go. The one rule of every read and write that must stay in the
// project: the build's inputs and folders, the generation's src, and every file that the
// project's writer (FileGroupWriter) replaces or makes.
QString pathOutsideProject(const QString& projectFolder, const QString& path,
                           ProjectAccess access = ProjectAccess::read);

// Why the path cannot be read as an input of the project, as a phrase ("файл не найден", "это
// именованный канал, а не файл", pathOutsideProject()'s); empty when it can: a regular file
// inside the project. Nothing is opened.
QString projectInputProblem(const QString& projectFolder, const QString& path);

// Opens the input for reading into file: the file the path leads to, when projectInputProblem()
// has nothing against it, opened as openRegularFile() opens it. Returns the problem as
// projectInputProblem() words it, or the system's reason; empty when the file is open.
QString openProjectInput(QFile& file, const QString& projectFolder, const QString& path);

// An input read whole: its bytes, or why there are none.
struct ProjectInput
{
    QByteArray bytes;
    QString problem;      // empty when read
    bool missing = false; // nothing at all is there, not even a link to nothing
};

// Reads the input whole, as openProjectInput() opens it, refusing one of more than
// largestBytes ("файл больше N МБ", the bound given in whole megabytes) without reading past
// the bound.
ProjectInput readProjectInput(const QString& projectFolder, const QString& path,
                              qint64 largestBytes);
