#include "core/project/project_files.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <cerrno>
#include <optional>

namespace {

// errno as a failed call left it, or EIO when the call failed without setting one.
int lastErrno()
{
    return errno != 0 ? errno : EIO;
}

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
    if (info.isDir())
        throw readError(path, QStringLiteral("это папка, а не файл"));
    if (!info.exists())
        throw readError(path, QStringLiteral("файл не найден"));

    QImageReader reader(path, format);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        throw readError(path, reader.error() == QImageReader::UnsupportedFormatError
                                  ? notThisFormat
                                  : readerFailure(reader.error()));

    const QSize size = reader.size();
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

// A file as it stood before a group replaced it: its bytes, or none when there was no file.
struct EarlierVersion
{
    QString path;
    std::optional<QByteArray> bytes;
};

EarlierVersion earlierVersionOf(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {path, std::nullopt};
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(fileErrorCode(lastErrno()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(fileErrorCode(lastErrno()));
    return {path, std::move(bytes)};
}

// As far as the system lets it; the failure that called for it is reported either way.
void putBack(const EarlierVersion& earlier)
{
    if (!earlier.bytes) {
        QFile::remove(earlier.path);
        return;
    }
    QSaveFile out(earlier.path);
    if (out.open(QIODevice::WriteOnly) && out.write(*earlier.bytes) == earlier.bytes->size())
        out.commit();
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
    const auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && !(info.permissions() & writeBits);
}

void writeBmp(const QImage& image, const QString& path)
{
    if (isReadOnlyFile(path))
        throw KitError(cannotCreateText(path, EACCES));
    if (QFileInfo(path).isDir())
        throw KitError(cannotCreateText(path, EISDIR));

    QSaveFile out(path);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        throw KitError(cannotCreateText(path, lastErrno()));
    errno = 0;
    if (!image.save(&out, "BMP") || !out.flush())
        throw KitError(cannotCreateText(path, lastErrno()));
    errno = 0;
    if (!out.commit())
        throw KitError(cannotCreateText(path, lastErrno()));
}

FileGroupWriter::FileGroupWriter() = default;

// Uncommitted save files discard what they wrote when they are destroyed.
FileGroupWriter::~FileGroupWriter() = default;

void FileGroupWriter::open(const QString& path)
{
    if (isReadOnlyFile(path))
        throw FileError(fileErrorCode(EACCES));
    if (QFileInfo(path).isDir())
        throw FileError(fileErrorCode(EISDIR));

    auto out = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (!out->open(QIODevice::WriteOnly))
        throw FileError(fileErrorCode(lastErrno()));
    files_.push_back(std::move(out));
}

void FileGroupWriter::write(const QByteArray& bytes)
{
    Q_ASSERT(!files_.empty());
    QSaveFile& out = *files_.back();
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush())
        throw FileError(fileErrorCode(lastErrno()));
}

void FileGroupWriter::commit()
{
    // Putting a file in place can still fail (syncing, closing, renaming). The files go in
    // place last opened first, and the earlier versions of all but the final one are read
    // beforehand, so that a failure puts back those already in place. The first file opened
    // (the largest, for the generator) needs no copy.
    std::vector<EarlierVersion> earlier;
    for (std::size_t i = files_.size(); i-- > 1;)
        earlier.push_back(earlierVersionOf(files_[i]->fileName()));

    std::size_t inPlace = 0;
    for (std::size_t i = files_.size(); i-- > 0; ++inPlace) {
        errno = 0;
        if (!files_[i]->commit()) {
            const int code = fileErrorCode(lastErrno());
            files_.clear();
            for (std::size_t j = 0; j < inPlace; ++j)
                putBack(earlier[j]);
            throw FileError(code);
        }
    }
    files_.clear();
}

void replaceFilesTogether(const std::vector<FileContents>& files)
{
    FileGroupWriter writer;
    for (const FileContents& file : files) {
        writer.open(file.path);
        writer.write(file.bytes);
    }
    writer.commit();
}
