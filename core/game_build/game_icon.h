#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The game's icon («Значок»): a PNG of the project that the JAR carries as kIconResource and
// the descriptor names (MIDlet-Icon, and the icon of MIDlet-1), so that a phone shows it in its
// list of games. A phone shows a PNG of a few dozen pixels a side there; a larger picture is
// cut or not shown at all, so the kit takes one of at most kLargestIconSide a side.

inline constexpr char kIconResource[] = "/game_icon.png"; // no level's sheet has this name
inline constexpr int kLargestIconSide = 64;
// Far more than any icon of that size takes, with its colour profile and notes.
inline constexpr qint64 kLargestIconFile = 1024 * 1024;

// The icon's bytes from the file at path. Raises KitError, naming «Значок» and the file, when it
// is missing or no regular file (a pipe is never waited on), cannot be read, is larger than
// kLargestIconFile, is no PNG the image reader decodes, or is larger than kLargestIconSide ×
// kLargestIconSide.
QByteArray readGameIcon(const QString& path);

// The icon's path relative to the project folder, "/" between names, for the file at path
// (whole, or relative to the folder). Raises KitError naming «Значок» when it lies outside, also
// once the links on its way are resolved.
QString iconPathInProject(const QString& projectFolder, const QString& path);

// The icon as the code tab shows it: the PNG at path, which must lie in the project folder.
// Raises KitError as iconPathInProject() and readGameIcon() do.
QImage gameIconPicture(const QString& projectFolder, const QString& path);
