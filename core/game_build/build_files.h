#pragma once

#include "core/project/project_files.h"
#include "core/project/project_lock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The build's reads and writes of files, each in one place: every input read whole, every
// group of outputs replaced as one.

// The bytes of the file at path; `what` names it in the refusal ("Лист героя"): "<what> <path>
// не прочитан: <cause>".
QByteArray readBuildInput(const QString& path, const QString& what);

// Replaces the files as one (FileGroupWriter, with the project's journal, under its lock): each
// old file stays as it was unless all are written. Raises KitError in one Russian sentence
// naming the file that failed and why: "Файлы игры не записаны, src и bin остались как были:
// файл <path> не записан, <cause>".
// The missing folders of foldersToMake are made for the files first, and go again with them.
void writeBuildOutputs(const ProjectLock& lock, const std::vector<FileContents>& files,
                       const QStringList& foldersToMake = {});
