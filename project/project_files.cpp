/*
 * Reads PNG and BMP pictures and writes files through QSaveFile, so that a target keeps its old
 * content until the new one is committed. Both readers go through readImage() and throw a KitError
 * whose message names the file and the reason. writeBmp() throws a KitError as well, while
 * replaceFilesTogether() throws a FileError with a code made from errno. Both writers turn away a
 * read-only file or a folder before opening it.
 */
#include "project/project_files.h"

#include "app/kit_error.h"
#include "project/file_errors.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <cerrno>
#include <memory>

namespace {

// errno as a failed call left it, or EIO when the call failed without setting one.
int lastErrno() { return errno != 0 ? errno : EIO; }

KitError readError(const QString& path, const QString& reason)
{
    return KitError(QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(path, reason));
}

QString readerFailure(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("файл не найден");
    case QImageReader::DeviceError:
        return QStringLiteral("ошибка чтения");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("формат файла не распознан");
    case QImageReader::InvalidDataError:
        return QStringLiteral("файл повреждён или обрезан");
    default:
        return QStringLiteral("неизвестная ошибка чтения");
    }
}

QImage readImage(const QString& path, const QByteArray& format, const QString& notThisFormat)
{
    const QFileInfo info(path);
    // Folders and missing files are told apart here, so that each gets its own message rather than
    // a general reader failure.
    if (info.isDir())
        throw readError(path, QStringLiteral("это папка, а не файл"));
    if (!info.exists())
        throw readError(path, QStringLiteral("файл не найден"));

    QImageReader reader(path, format);
    // Deciding by content would make the reader ignore the format the caller named.
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        throw readError(path, reader.error() == QImageReader::UnsupportedFormatError
                                  ? notThisFormat
                                  : readerFailure(reader.error()));

    const QSize size = reader.size();
    // The limit is in megabytes, and 0 means none. The size is estimated at 4 bytes a pixel in 64
    // bits, so large dimensions cannot overflow an int. With a limit of 256, 8192 × 8192 comes to
    // exactly 268435456 bytes and passes; one more column is refused before any decoding.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes)
        throw readError(path, QStringLiteral("изображение %1 × %2 слишком велико")
                                  .arg(size.width())
                                  .arg(size.height()));

    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw readError(path, readerFailure(reader.error()));
    return image;
}

QString cannotCreateText(const QString& path, int errnoValue)
{
    return QStringLiteral("Cannot create file \"%1\". %2")
        .arg(path, systemErrorDescription(errnoValue));
}

} // namespace

QImage readPng(const QString& path)
{
    return readImage(path, "png", QStringLiteral("это не PNG-файл"));
}

QImage readBmp(const QString& path)
{
    return readImage(path, "bmp", QStringLiteral("это не BMP-файл"));
}

bool isReadOnlyFile(const QString& path)
{
    const QFileInfo info(path);
    // The mode's bits only: the "user" bit answers for the running user, and root may write
    // anything.
    const auto writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                           QFileDevice::WriteOther;
    // Read-only means that no write bit is set at all: mode 0444 is, 0644 is not. A missing file
    // is not read-only, so new files can be created.
    return info.exists() && !(info.permissions() & writeBits);
}

void writeBmp(const QImage& image, const QString& path)
{
    // No system call has failed yet at these two checks, so they name the errno value themselves.
    if (isReadOnlyFile(path))
        throw KitError(cannotCreateText(path, EACCES));
    if (QFileInfo(path).isDir())
        throw KitError(cannotCreateText(path, EISDIR));

    QSaveFile out(path);
    // Cleared before each step, or a value left by an earlier call could be reported as this
    // step's cause; lastErrno() turns a remaining 0 into EIO.
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        throw KitError(cannotCreateText(path, lastErrno()));
    errno = 0;
    // The flush brings out errors of buffered writes here, while the old file is still in place.
    if (!image.save(&out, "BMP") || !out.flush())
        throw KitError(cannotCreateText(path, lastErrno()));
    errno = 0;
    if (!out.commit())
        throw KitError(cannotCreateText(path, lastErrno()));
}

void replaceFilesTogether(const std::vector<FileContents>& files)
{
    // Holds the files open and uncommitted until the whole list has been written and flushed, so a
    // failure while writing any of them leaves all the targets as they were.
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const FileContents& file : files) {
        if (isReadOnlyFile(file.path))
            throw FileError(fileErrorCode(EACCES));
        if (QFileInfo(file.path).isDir())
            throw FileError(fileErrorCode(EISDIR));

        auto out = std::make_unique<QSaveFile>(file.path);
        errno = 0;
        if (!out->open(QIODevice::WriteOnly))
            throw FileError(fileErrorCode(lastErrno()));
        errno = 0;
        if (out->write(file.bytes) != file.bytes.size() || !out->flush())
            throw FileError(fileErrorCode(lastErrno()));
        written.push_back(std::move(out));
    }
    // Uncommitted save files are discarded when an error unwinds past them.
    for (auto& out : written) {
        errno = 0;
        if (!out->commit())
            throw FileError(fileErrorCode(lastErrno()));
    }
}
