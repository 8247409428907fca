#pragma once

#include <QFile>
#include <QString>

// What a path names, for the reads that take only a regular file: a named pipe would block the
// kit forever, a device never ends, a folder or a loop of links is no file to read.
enum class PathKind { missing, regular, folder, pipe, device, socket, linkLoop, other };

// The kind of what the path names, links followed; a link to nothing is missing.
PathKind pathKindOf(const QString& path);

// What a path that is no regular file is, as a phrase: "это папка", "это именованный канал",
// "это файл устройства", "это сокет", "это ссылка, ведущая по кругу", "это не обычный файл".
QString pathKindText(PathKind kind);

// Opens the regular file at path for reading into `file`. The kind is checked before opening
// and again on what was opened, which is opened without waiting, so that a pipe put in its
// place meanwhile cannot block. Returns the kind found: anything but PathKind::regular leaves
// `file` closed; `error` is the errno of a regular file that could not be opened, else 0.
PathKind openRegularFile(QFile& file, const QString& path, int& error);
