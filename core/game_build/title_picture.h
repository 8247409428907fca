#pragma once

#include "core/game_build/build_files.h"

#include <QImage>
#include <QSize>
#include <QString>

// The title's picture («Заставка» on the code tab): a PNG of the project that the JAR carries
// as kTitlePictureResource (engine_text.h) and the game's title shows between its name and its
// menu, as large as it is or made smaller to fit the screen, never larger. It is read and
// bounded as every picture the game loads (readGameImage()), and held only while the title
// shows, so that the levels have the heap.

// The picture's bytes and size from the file at path (whole, or relative to the project
// folder). Raises KitError, naming the picture, as readGameImage() does: a file outside the
// project once links are resolved, no regular file, no PNG that decodes, more than
// kLargestGameImagePixels pixels.
GameImage readTitlePicture(const QString& projectFolder, const QString& path);

// The largest size of the picture's proportions within the area, the picture's own size when it
// fits: the rule the game's title follows.
QSize fittedPictureSize(QSize picture, QSize area);

// The picture as the code tab shows it, fitted into a box of the size; raises as
// readTitlePicture() does.
QImage titlePicturePreview(const QString& projectFolder, const QString& path, QSize box);
