#include "core/game_build/title_picture.h"

#include <QDir>

GameImage readTitlePicture(const QString& projectFolder, const QString& path)
{
    return readGameImage(projectFolder, QDir(projectFolder).filePath(path),
                         QStringLiteral("Рисунок заставки"));
}

QSize fittedPictureSize(QSize picture, QSize area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    // The side that meets the area first decides, in whole pixels, as the game divides.
    if (qint64(picture.width()) * area.height() <= qint64(picture.height()) * area.width())
        return {std::max(1, int(qint64(picture.width()) * area.height() / picture.height())),
                area.height()};
    return {area.width(),
            std::max(1, int(qint64(picture.height()) * area.width() / picture.width()))};
}

QImage titlePicturePreview(const QString& projectFolder, const QString& path, QSize box)
{
    const QImage picture = QImage::fromData(readTitlePicture(projectFolder, path).png, "png");
    const QSize size = fittedPictureSize(picture.size(), box);
    return size == picture.size()
               ? picture
               : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
