#include "core/project/project_files.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace {

KitError readError(const QString& path, const QString& reason)
{
    return KitError(QStringLiteral("Не удалось прочитать файл \"%1\": %2").arg(path, reason));
}

QString readerFailure(QImageReader::ImageReaderError error)
{
    return imageReaderErrorText(error);
}

QImage readImage(const QString& path, const QByteArray& format, const QString& notThisFormat)
{
    QFile file;
    int error = 0;
    const PathKind kind = openRegularFile(file, path, error);
    if (kind == PathKind::missing)
        throw readError(path, QStringLiteral("файл не найден"));
    if (kind != PathKind::regular)
        throw readError(path, pathKindText(kind) + QStringLiteral(", а не файл"));
    if (error != 0)
        throw readError(path, systemErrorDescription(error));

    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        throw readError(path, reader.error() == QImageReader::UnsupportedFormatError
                                  ? notThisFormat
                                  : readerFailure(reader.error()));

    // The picture as the reader makes it: 16 bits per channel take 8 bytes a pixel.
    const QSize size = reader.size();
    const QImage::Format madeFormat = reader.imageFormat();
    const int bitsPerPixel =
        madeFormat == QImage::Format_Invalid
            ? 32
            : std::max(32, int(QImage::toPixelFormat(madeFormat).bitsPerPixel()));
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 &&
        qint64(size.width()) * size.height() * (bitsPerPixel / 8) > limitBytes)
        throw readError(path, QStringLiteral("изображение %1 × %2 слишком велико")
                                  .arg(size.width())
                                  .arg(size.height()));

    QImage image;
    if (!reader.read(&image) || image.isNull())
        throw readError(path, readerFailure(reader.error()));
    return image;
}

// Names the copy by its full path, also where the path built for it is relative to the
// working folder (as it is for a tile sheet in the file system's root).
QString cannotCreateText(const QString& path, int errnoValue)
{
    return QStringLiteral("Не удалось создать файл \"%1\": %2")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
             createFailureText(path, failureErrno(errnoValue)));
}

std::filesystem::path systemPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The file that saving to the path replaces: a link is followed to the file it names, as the
// save file does.
QString replacedFileOf(const QString& path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// A file's earlier version while its replacement goes in place, renamed aside in its folder:
// kept without reading it, as the user may be allowed to write the file but not to read it.
struct EarlierVersion
{
    QString path;
    QString aside; // empty when there was no file
};

EarlierVersion setAside(const QString& path)
{
    const QString file = replacedFileOf(path);
    if (!QFileInfo::exists(file))
        return {file, {}};
    // A temporary file reserves a fresh name beside the file; the rename then takes its place.
    QTemporaryFile reserved(file + QStringLiteral(".XXXXXX"));
    reserved.setAutoRemove(false);
    errno = 0;
    if (!reserved.open())
        throw FileError::fromErrno(errno, reserved.fileTemplate());
    const QString aside = reserved.fileName();
    reserved.close();
    std::error_code error;
    std::filesystem::rename(systemPath(file), systemPath(aside), error);
    if (error) {
        QFile::remove(aside);
        throw FileError::fromErrno(error.value(), aside);
    }
    return {file, aside};
}

// As far as the system lets it; the failure that called for it is reported either way.
void putBack(const EarlierVersion& earlier)
{
    if (earlier.aside.isEmpty()) {
        QFile::remove(earlier.path);
        return;
    }
    std::error_code error;
    std::filesystem::rename(systemPath(earlier.aside), systemPath(earlier.path), error);
}

bool isWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The folder a copy goes into (bmp) may be a link, as long as it stays in the project: the
// folder above it, links resolved.
void requireCopyFolderWithinProject(const QString& path)
{
    const QString output = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString root = projectRootOf(output);
    if (root.isEmpty())
        return; // the copy's folder is the file system's root
    const QString folder = QFileInfo(output).path();
    const QString outside = pathOutsideProject(root, folder, ProjectAccess::write);
    if (!outside.isEmpty())
        throw KitError(QStringLiteral("Файл \"%1\" не записан: папка \"%2\" — %3.")
                           .arg(output, QDir::toNativeSeparators(folder), outside));
}

} // namespace

void requireOutputWithinProject(const QString& path)
{
    const QFileInfo output(path);
    const auto refuse = [&](const QString& what) {
        throw KitError(QStringLiteral("Файл \"%1\" не записан: %2.")
                           .arg(QDir::toNativeSeparators(output.absoluteFilePath()), what));
    };
    if (output.isSymLink()) {
        const QString root = projectRootOf(QDir::toNativeSeparators(output.absoluteFilePath()));
        const QString project = QDir(root).canonicalPath();
        // A link to nothing names the file that writing would create.
        const QString canonical = output.canonicalFilePath();
        const QString target =
            canonical.isEmpty()
                ? QDir::cleanPath(QFileInfo(output.symLinkTarget()).absoluteFilePath())
                : canonical;
        if (pathKindOf(path) != PathKind::linkLoop &&
            (root.isEmpty() || project.isEmpty() || !isWithin(target, project)))
            refuse(QStringLiteral("это ссылка на \"%1\", вне папки проекта \"%2\"; набор пишет "
                                  "только в свой проект")
                       .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(root)));
    }
    const PathKind kind = pathKindOf(path);
    if (kind != PathKind::missing && kind != PathKind::regular && kind != PathKind::folder)
        refuse(pathKindText(kind) + QStringLiteral(", а не обычный файл"));
}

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
    requireCopyFolderWithinProject(path);
    requireOutputWithinProject(path);
    if (isReadOnlyFile(path))
        throw KitError(cannotCreateText(path, EACCES));
    if (QFileInfo(path).isDir())
        throw KitError(cannotCreateText(path, EISDIR));

    QSaveFile out(path);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        throw KitError(cannotCreateText(path, errno));
    errno = 0;
    if (!image.save(&out, "BMP") || !out.flush())
        throw KitError(cannotCreateText(path, errno));
    errno = 0;
    if (!out.commit())
        throw KitError(cannotCreateText(path, errno));
}

FileGroupWriter::FileGroupWriter() = default;

// Uncommitted save files discard what they wrote when they are destroyed.
FileGroupWriter::~FileGroupWriter() = default;

void FileGroupWriter::open(const QString& path)
{
    requireOutputWithinProject(path);
    if (isReadOnlyFile(path))
        throw FileError::readOnlyFile(path);
    if (QFileInfo(path).isDir())
        throw FileError::fromErrno(EISDIR, path);

    auto out = std::make_unique<QSaveFile>(path);
    errno = 0;
    if (!out->open(QIODevice::WriteOnly))
        throw FileError::fromErrno(errno, path);
    files_.push_back(std::move(out));
}

void FileGroupWriter::write(const QByteArray& bytes)
{
    Q_ASSERT(!files_.empty());
    QSaveFile& out = *files_.back();
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush())
        throw FileError::fromErrno(errno, out.fileName());
}

namespace {

// Where a journaled commit keeps a file's earlier version: beside it, hidden, under a name of
// the kit's own.
QString journalAsideOf(const QString& file)
{
    const QFileInfo info(file);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".brelvant-old");
}

struct JournalEntry
{
    QString file;
    bool existed = false;
};

std::vector<JournalEntry> readJournal(const QString& journalPath)
{
    QFile journal(journalPath);
    std::vector<JournalEntry> entries;
    if (!journal.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : journal.readAll().split('\n')) {
        if (line.size() < 3 || line[1] != '\t')
            continue;
        entries.push_back({QString::fromUtf8(line.mid(2)), line[0] == '1'});
    }
    return entries;
}

void renameOrThrow(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(systemPath(from), systemPath(to), error);
    if (error)
        throw FileError::fromErrno(error.value(), to);
}

} // namespace

void recoverFileGroup(const QString& journalPath)
{
    if (!QFileInfo::exists(journalPath))
        return;
    for (const JournalEntry& entry : readJournal(journalPath)) {
        const QString aside = journalAsideOf(entry.file);
        if (entry.existed) {
            // Without its copy aside the earlier version was never moved: it still stands.
            if (QFileInfo::exists(aside))
                renameOrThrow(aside, entry.file);
        } else {
            QFile::remove(entry.file);
        }
    }
    QFile::remove(journalPath);
}

void FileGroupWriter::keepJournal(const QString& journalPath)
{
    journal_ = journalPath;
}

void FileGroupWriter::commitWithJournal()
{
    std::vector<JournalEntry> entries;
    QByteArray text;
    for (const auto& file : files_) {
        const QString target = replacedFileOf(file->fileName());
        entries.push_back({target, QFileInfo::exists(target)});
        // A copy left by a group that was replaced whole is stale.
        QFile::remove(journalAsideOf(target));
        text += (entries.back().existed ? "1\t" : "0\t") + target.toUtf8() + '\n';
    }
    {
        QSaveFile journal(journal_);
        errno = 0;
        if (!journal.open(QIODevice::WriteOnly) || journal.write(text) != text.size())
            throw FileError::fromErrno(errno, journal_);
        errno = 0;
        if (!journal.commit())
            throw FileError::fromErrno(errno, journal_);
    }
    const auto undo = [&] {
        files_.clear();
        try {
            recoverFileGroup(journal_);
        } catch (const FileError&) {
            // The journal stays; the next run puts the rest back. The first failure is told.
        }
    };
    try {
        for (const JournalEntry& entry : entries)
            if (entry.existed)
                renameOrThrow(entry.file, journalAsideOf(entry.file));
        for (const auto& file : files_) {
            errno = 0;
            if (!file->commit())
                throw FileError::fromErrno(errno, file->fileName());
        }
    } catch (const FileError&) {
        undo();
        throw;
    }
    files_.clear();
    // The group is replaced from here on.
    QFile::remove(journal_);
    for (const JournalEntry& entry : entries)
        if (entry.existed)
            QFile::remove(journalAsideOf(entry.file));
}

void FileGroupWriter::commit()
{
    if (!journal_.isEmpty()) {
        commitWithJournal();
        return;
    }
    // Putting a file in place can still fail (syncing, closing, renaming). The files go in
    // place last opened first, and the earlier version of each but the final one is set aside
    // just before, so that a failure puts back those already in place. The final one, the first
    // opened (the largest, for the generator), needs none: when it fails its earlier version
    // still stands.
    std::vector<EarlierVersion> earlier;
    const auto undo = [&] {
        files_.clear();
        for (auto version = earlier.rbegin(); version != earlier.rend(); ++version)
            putBack(*version);
    };
    for (std::size_t i = files_.size(); i-- > 0;) {
        QSaveFile& file = *files_[i];
        if (i > 0) {
            try {
                earlier.push_back(setAside(file.fileName()));
            } catch (const FileError&) {
                undo();
                throw;
            }
        }
        errno = 0;
        if (!file.commit()) {
            const FileError failure = FileError::fromErrno(errno, file.fileName());
            undo();
            throw failure;
        }
    }
    files_.clear();
    for (const EarlierVersion& version : earlier)
        if (!version.aside.isEmpty())
            QFile::remove(version.aside);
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
