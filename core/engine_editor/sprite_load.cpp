/*
 * Turns a chosen PNG sheet into an opaque bitmap, stores it as a BMP in the project and records
 * the result in the editor state.
 */
#include "core/engine_editor/sprite_load.h"

#include "core/project/paths.h"
#include "core/project/project_files.h"

#include <QDir>
#include <QPainter>

QImage spriteBitmapOf(const QImage& png)
{
    if (!png.hasAlphaChannel())
        return png.convertToFormat(QImage::Format_RGB32);
    QImage bitmap(png.size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the white must be laid down before drawing;
    // half-transparent black then comes out mid grey.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, png);
    return bitmap;
}

std::optional<QImage> loadSprite(EngineEditorState& state, const QString& projectFolder,
                                 const std::optional<QString>& chosenPath)
{
    if (!chosenPath)
        return std::nullopt;

    // Qt's dialogs answer with "/" on every host; the name is cut at the host's own separator.
    const QString pngPath = QDir::toNativeSeparators(*chosenPath);
    const QString name = spriteNameOf(pngPath);
    const QString copyPath = spriteCopyPath(projectFolder, name);
    const QImage png = readPng(pngPath);
    const QImage bitmap = spriteBitmapOf(png);
    writeBmp(bitmap, copyPath);
    const QImage shown = readBmp(copyPath);

    // Assigned last, so an exception from any step above keeps the previous sprite.
    state.spriteName = name;
    state.bitmapFolder = spriteBitmapFolder(projectFolder);
    state.spritePng = png;
    state.spriteBitmap = bitmap;
    return shown;
}
