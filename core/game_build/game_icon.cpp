#include "core/game_build/game_icon.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

namespace {

[[noreturn]] void refuseIcon(const QString& path, const QString& reason)
{
    throw KitError(QStringLiteral("«Значок» %1 %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

QByteArray readGameIcon(const QString& path)
{
    QFile file;
    int error = 0;
    const PathKind kind = openRegularFile(file, path, error);
    if (kind == PathKind::missing)
        refuseIcon(path, QStringLiteral("не прочитан: файла нет"));
    if (kind != PathKind::regular)
        refuseIcon(path, QStringLiteral("не прочитан: %1, а не рисунок").arg(pathKindText(kind)));
    if (error != 0)
        refuseIcon(path, QStringLiteral("не прочитан: %1").arg(systemErrorDescription(error)));
    if (file.size() > kLargestIconFile)
        refuseIcon(path, QStringLiteral("— файл больше %1 КБ, а значок не больше %2 × %2 точек "
                                        "занимает несколько килобайт: выберите другой рисунок")
                             .arg(kLargestIconFile / 1024)
                             .arg(kLargestIconSide));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        refuseIcon(path, QStringLiteral("не прочитан: %1").arg(fileErrorText(file)));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format() != "png")
        refuseIcon(path, QStringLiteral("— не рисунок PNG, а телефон показывает значком только "
                                        "PNG"));
    const QSize size = reader.size();
    if (size.width() > kLargestIconSide || size.height() > kLargestIconSide)
        refuseIcon(path, QStringLiteral("— рисунок %1 × %2 точек, а телефоны показывают значки "
                                        "не больше %3 × %3: уменьшите его")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(kLargestIconSide));
    if (reader.read().isNull())
        refuseIcon(path,
                   QStringLiteral("не прочитан: %1").arg(imageReaderErrorText(reader.error())));
    return bytes;
}

QString iconPathInProject(const QString& projectFolder, const QString& path)
{
    const QDir folder(projectFolder);
    const QString relative =
        folder.relativeFilePath(folder.absoluteFilePath(QDir::fromNativeSeparators(path)));
    if (QDir::isAbsolutePath(relative) || relative == QLatin1String("..") ||
        relative.startsWith(QLatin1String("../")))
        refuseIcon(path, QStringLiteral("лежит вне папки проекта %1, а игра берёт только файлы "
                                        "проекта: выберите PNG из папки res проекта")
                             .arg(QDir::toNativeSeparators(projectFolder)));
    // Links on the way are resolved too: a link out of the project would pack a file of
    // elsewhere into the game.
    if (const QString outside = pathOutsideProject(projectFolder, folder.filePath(relative));
        !outside.isEmpty())
        refuseIcon(path, QStringLiteral("не прочитан: %1").arg(outside));
    return relative;
}

QImage gameIconPicture(const QString& projectFolder, const QString& path)
{
    iconPathInProject(projectFolder, path);
    return QImage::fromData(readGameIcon(path), "png");
}
