#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The engine editor's working data: one instance for the whole run, outliving every window.
// The three sprite tabs share the sprite fields; they describe the latest load that succeeded.
struct EngineEditorState
{
    QString spriteName;                 // bare name of the latest sprite sheet ("hero")
    QString bitmapFolder;               // the project's bmp folder, with its closing separator
    std::optional<QImage> spritePng;    // the sprite sheet as read
    std::optional<QImage> spriteBitmap; // its bitmap, as written to the BMP copy
    QString selectedKeyName;            // the key chosen last on the keypad
};

// The process-wide instance.
EngineEditorState& engineEditorState();
