#pragma once

#include "core/project/project_lock.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The kit's reads and writes of project files. Every write replaces its file whole or not at
// all, under the project's lock and with its journal (project_lock.h); no folder is ever created.
// Failures are raised as KitError (FileError for the generated sources) with a text that names
// the file.

// Reads a PNG file. Raises an error naming the file when it is missing, a folder, not PNG data,
// damaged or truncated, or larger than the image reader's memory limit.
QImage readPng(const QString& path);

// Reads a BMP file back, with errors as readPng's.
QImage readBmp(const QString& path);

// Writes the image as a Windows BMP file, replacing a file of that name, under the lock of the
// project it is written into (the folder above the file's folder), waiting for it as a window's
// command does. Raises "Не удалось создать файл "<path>": <the cause>" when it cannot, and
// requireOutputWithinProject()'s refusal. The file's folder (a project's bmp) may be a link
// that stays in its project; one that leads out is refused, naming the folder and where it
// leads, and nothing is written.
void writeBmp(const QImage& image, const QString& path);

struct FileContents
{
    QString path;
    QByteArray bytes;
};

// Refuses, with a KitError naming the file and what it is, an output that exists as something
// other than a regular file (a device, a named pipe, a socket, a loop of links), and one that
// is a link to a file outside the output's project (the folder above the output's folder), also
// a link to nothing there, which writing would create. A folder is left to the write, which
// reports it as access denied. Nothing is written either way.
void requireOutputWithinProject(const QString& path);

// Replaces the files as one (a FileGroupWriter, below), under the project's lock.
void replaceFilesTogether(const ProjectLock& lock, const std::vector<FileContents>& files);

// Replaces a group of files in the project whose lock the caller holds, as one, also through the
// death of the process: open a file, write it, open the next, ..., then commit. Until commit()
// every old file stands untouched; a writer dropped without commit() (an error unwinding past it)
// removes what it wrote and leaves nothing behind. Each step raises a FileError with its code
// (the file it names being the output, never a name of the writer's own) when it fails.
//
// A new version is written beside its file as ".<name>.brelvant-new"; the earlier version is kept
// while the group goes in place as ".<name>.brelvant-old", a second link to it (renamed aside
// where the file system makes no links), never read (a file its user may write but not read is
// replaced all the same), so that each file stands at its name throughout. Before any such name is
// made, the project's journal (.brelvant.journal in the project folder, kProjectJournalName) lists
// its file, so every name a dead run can leave is one the journal names. commit() sets every
// earlier version aside, puts every new one in place, then marks the journal committed: that mark
// is the moment the group is replaced. The next command's lock (recoverFileGroup) puts the earlier
// group back (and removes the folders made for it) when the mark is missing, and finishes the new
// one when it is there, removing the writer's names and the journal either way.
class FileGroupWriter
{
public:
    explicit FileGroupWriter(const ProjectLock& lock);
    ~FileGroupWriter();
    FileGroupWriter(const FileGroupWriter&) = delete;
    FileGroupWriter& operator=(const FileGroupWriter&) = delete;

    // Starts the new version of a file beside the old one; a link is written through to the
    // file it names, which must lie in the project folder. An existing file with no write bit
    // is refused with code 5, also for root; a missing folder with code 3; an output that
    // requireOutputWithinProject() refuses, or one outside the project folder once links are
    // resolved (pathOutsideProject(), project_input.h), with a KitError.
    void open(const QString& path);
    // Appends to the file opened last and hands the bytes to the system.
    void write(const QByteArray& bytes);
    // Makes a missing folder (in the project folder) for the group's files; it goes again with
    // the group when the group is not committed, also after a kill. A folder that exists is kept.
    // Raises a FileError when it cannot be made, a KitError when it would lie outside the
    // project folder once links are resolved.
    void makeFolder(const QString& path);
    // Puts every written file in place, the earlier versions' modes kept. When one file cannot
    // be set aside or put in place, every file gets its earlier version back (or is removed when
    // there was none) and the failure is raised.
    void commit();

private:
    struct Pending;

    void note(const QByteArray& line);
    void rollBack() noexcept;

    const ProjectLock& lock_;
    std::vector<std::unique_ptr<Pending>> files_;
    QStringList madeFolders_;
    std::unique_ptr<QFile> journal_;
};

// Finishes the group that a writer which died in the locked project left: the earlier versions
// put back when its journal has no commit mark, the new group kept when it has, and every name
// of the writer's own and the journal removed; nothing without a journal. A journal's entry that
// names no file in the project folder is passed over. Raises a FileError when a file cannot be
// put back (the journal then stays for the next attempt). ProjectLock calls it when it is taken.
void recoverFileGroup(const ProjectLock& lock);

// True when the file exists and none of its write bits is set.
bool isReadOnlyFile(const QString& path);
