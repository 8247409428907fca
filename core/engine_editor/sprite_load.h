#pragma once

#include "core/engine_editor/engine_editor_state.h"

#include <QImage>
#include <QString>
#include <optional>

// The bitmap made of a sprite sheet: same size and colours; transparent parts become white,
// as the sheet would look on a white page.
QImage spriteBitmapOf(const QImage& png);

// Loads the sprite sheet the author chose (none when the dialog was cancelled): reads the PNG,
// writes its BMP copy into the project's bmp folder under the sprite's bare name (cut from the
// path taken in the host's own separators), reads the copy back and returns it for the tab's
// image area. A cancel changes nothing and returns nothing. A failure raises a KitError naming
// the file and leaves the state as it was; no copy is written unless the PNG was read. With
// no project folder chosen the load is refused before anything is read.
std::optional<QImage> loadSprite(EngineEditorState& state, const QString& projectFolder,
                                 const std::optional<QString>& chosenPath);
