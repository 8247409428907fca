#pragma once

#include "core/project/project_files.h"
#include "core/project/project_lock.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// The build's reads and writes of files, each in one place: every input read whole, every
// group of outputs replaced as one.

// The bytes of the file at path; `what` names it in the refusal ("Класс"): "<what> <path> не
// прочитан: <cause>". For the build's own files; the project's go through readProjectFile().
QByteArray readBuildInput(const QString& path, const QString& what);

// The bytes of an input of the project (project_input.h: inside the project once links are
// resolved, a regular file, at most largestBytes); `what` names it in the refusal: "<what>
// <path> не прочитан: <cause>".
QByteArray readProjectFile(const QString& projectFolder, const QString& path, const QString& what,
                           qint64 largestBytes);

// The largest picture the game loads, in pixels. A phone decodes a PNG into its heap at 2
// and often 4 bytes a pixel, and the common heaps hold 512 KB to 2 MB; the game holds the
// hero's sheet and the sheet of the level it plays at once. At 131,072 pixels (512 × 256) a
// sheet takes at most 512 KB at 4 bytes a pixel, so both fit a 2 MB heap with room for the
// game, and at 2 bytes a pixel half of the smallest one.
inline constexpr qint64 kLargestGameImagePixels = 128 * 1024;
// The largest file of such a picture that is read: its pixels unpacked at 8 bytes (16 bits a
// channel) take 1 MB, and a PNG of them with its other chunks stays far below.
inline constexpr qint64 kLargestGameImageBytes = 4 * 1024 * 1024;

// A PNG of the project that goes into the game's JAR, and its size in pixels.
struct GameImage
{
    QByteArray png;
    QSize size;
};

// Reads the picture as readProjectFile() reads it and decodes the bytes read, so that what
// goes into the JAR is what was checked. Refuses, naming `what`, the path, the picture's size
// and the bound: no PNG, a PNG that cannot be decoded, more than kLargestGameImagePixels
// pixels.
GameImage readGameImage(const QString& projectFolder, const QString& path, const QString& what);

// Replaces the files as one (FileGroupWriter, with the project's journal, under its lock): each
// old file stays as it was unless all are written. Raises KitError in one Russian sentence
// naming the file that failed and why: "Файлы игры не записаны, src и bin остались как были:
// файл <path> не записан, <cause>".
// The missing folders of foldersToMake are made for the files first, and go again with them.
void writeBuildOutputs(const ProjectLock& lock, const std::vector<FileContents>& files,
                       const QStringList& foldersToMake = {});
