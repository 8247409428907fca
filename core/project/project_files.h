#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <vector>

class QSaveFile;

// The kit's reads and writes of project files. Every write replaces its file whole or not at
// all; no folder is ever created. Failures are raised as KitError (FileError for the
// generated sources) with a text that names the file.

// Reads a PNG file. Raises an error naming the file when it is missing, a folder, not PNG data,
// damaged or truncated, or larger than the image reader's memory limit.
QImage readPng(const QString& path);

// Reads a BMP file back, with errors as readPng's.
QImage readBmp(const QString& path);

// Writes the image as a Windows BMP file, replacing a file of that name. Raises
// "Не удалось создать файл "<path>": <the cause>" when it cannot, and
// requireOutputWithinProject()'s refusal. The file's folder (a project's bmp) may be a link
// that stays in its project, the folder above it; one that leads out is refused, naming the
// folder and where it leads, and nothing is written.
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

// Replaces the files as one: each is written in full beside its old version, in the order
// given, and only when all are written are they put in place. The first failure raises a
// FileError with its code; then every old file is left exactly as it was and no partial file
// remains. Old files are never read: one that its user may write but not read is replaced
// all the same. An existing file with no write bit is refused with code 5, also for root.
void replaceFilesTogether(const std::vector<FileContents>& files);

// The same replacement step by step, for a caller with work to do between the files: open a
// file, write it, open the next, ..., then commit. Each step raises a FileError with its code
// when it fails. Until commit() every old file stands untouched; a writer dropped without
// commit() (an error unwinding past it) removes what it wrote and leaves no partial file.
class FileGroupWriter
{
public:
    FileGroupWriter();
    ~FileGroupWriter();
    FileGroupWriter(const FileGroupWriter&) = delete;
    FileGroupWriter& operator=(const FileGroupWriter&) = delete;

    // Starts the new version of a file beside the old one. An existing file with no write
    // bit is refused with code 5, also for root; an output that requireOutputWithinProject()
    // refuses is refused with its KitError.
    void open(const QString& path);
    // Appends to the file opened last and hands the bytes to the system.
    void write(const QByteArray& bytes);
    // Puts every written file in place. The earlier versions are renamed aside in their
    // folders meanwhile, never read, and removed at the end. When one file cannot be put in
    // place, the files already put in place get their earlier versions back (or are removed
    // when there was none) and the failure is raised.
    void commit();

    // Makes commit() survive the death of its process: before any earlier version is moved,
    // a journal at journalPath lists every file and where its earlier version goes
    // (".<name>.brelvant-old" beside it); every earlier version is set aside, then every file is
    // put in place, and removing the journal is the moment the group is replaced. A run that
    // dies before leaves the journal, and recoverFileGroup() puts the earlier versions back.
    // The caller keeps other writers of the group out (a lock) while the journal is in use.
    void keepJournal(const QString& journalPath);

private:
    void commitWithJournal();

    std::vector<std::unique_ptr<QSaveFile>> files_;
    QString journal_;
};

// Puts back the earlier versions a journaled commit that died left aside, so that the group is
// whole as it stood before that commit, and removes the journal; nothing without a journal.
// Raises a FileError when an earlier version cannot be put back (the journal then stays for
// the next attempt).
void recoverFileGroup(const QString& journalPath);

// True when the file exists and none of its write bits is set.
bool isReadOnlyFile(const QString& path);
