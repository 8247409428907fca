#include "core/project/project_files.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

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

// The refusal of an output, before anything of it is written.
KitError notWritten(const QString& path, const QString& why)
{
    return KitError(QStringLiteral("Файл \"%1\" не записан: %2.")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), why));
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
    if (output.isSymLink() && pathKindOf(path) != PathKind::linkLoop) {
        const QString root = projectRootOf(QDir::toNativeSeparators(output.absoluteFilePath()));
        if (const QString outside = pathOutsideProject(root, path, ProjectAccess::write);
            !outside.isEmpty())
            throw notWritten(path, outside);
    }
    const PathKind kind = pathKindOf(path);
    if (kind != PathKind::missing && kind != PathKind::regular && kind != PathKind::folder)
        throw notWritten(path, pathKindText(kind) + QStringLiteral(", а не обычный файл"));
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
    // Where the copy's folder is missing there is nothing to lock: the copy cannot be made.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw KitError(cannotCreateText(path, ENOENT));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP"))
        throw KitError(cannotCreateText(path, EIO));

    const QString refused = QStringLiteral("Не удалось создать файл \"%1\"")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
    const ProjectLock lock(projectRootOf(QDir::toNativeSeparators(path)), refused, kWindowLockWait);
    try {
        replaceFilesTogether(lock, {{path, bytes}});
    } catch (const FileError& error) {
        throw KitError(refused + QStringLiteral(": ") + error.reason());
    }
}

namespace {

constexpr char kNewVersionSuffix[] = ".brelvant-new";
constexpr char kEarlierVersionSuffix[] = ".brelvant-old";
constexpr char kCommittedMark[] = "committed";
// A journal lists a handful of files; anything longer is no journal of the kit's.
constexpr qint64 kLargestJournal = 1 << 20;

// The names a group's writer gives a file's versions: beside the file, hidden, and ending in
// no name that the build compiles or packs.
QString versionBeside(const QString& file, const char* suffix)
{
    const QFileInfo info(file);
    return info.path() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

QString newVersionOf(const QString& file)
{
    return versionBeside(file, kNewVersionSuffix);
}

QString earlierVersionOf(const QString& file)
{
    return versionBeside(file, kEarlierVersionSuffix);
}

void renameOrThrow(const QString& from, const QString& to, const QString& reported)
{
    std::error_code error;
    std::filesystem::rename(systemPath(from), systemPath(to), error);
    if (error)
        throw FileError::fromErrno(error.value(), reported);
}

bool renames(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(systemPath(from), systemPath(to), error);
    return !error;
}

// Keeps a file's earlier version under its name aside, never reading it: as a second link to it,
// so that the file stands at its name until its new version replaces it in one step, or, where
// the file system makes no links, renamed aside.
void keepAside(const QString& file, const QString& aside, const QString& reported)
{
    QFile::remove(aside);
    std::error_code error;
    std::filesystem::create_hard_link(systemPath(file), systemPath(aside), error);
    if (error)
        renameOrThrow(file, aside, reported);
}

// Puts a file's earlier version back from aside. A name aside that is still a link to the file
// itself (its new version never went in place) is only removed.
void putBackFromAside(const QString& aside, const QString& file, const QString& reported)
{
    renameOrThrow(aside, file, reported);
    QFile::remove(aside);
}

// The file's place in the project folder as the journal keeps it: relative to the folder, so
// that a moved project still finds its files; empty when the file lies outside it.
QString projectEntryOf(const QString& canonicalProject, const QString& canonicalFile)
{
    const QString entry = QDir(canonicalProject).relativeFilePath(canonicalFile);
    if (entry.isEmpty() || QDir::isAbsolutePath(entry) || entry == QLatin1String("..") ||
        entry.startsWith(QLatin1String("../")))
        return {};
    return entry;
}

// The file a journal's entry names, in the project folder once links are resolved; empty for
// an entry that names anything else, which a planted or damaged journal might.
QString fileOfEntry(const QString& canonicalProject, const QString& entry)
{
    const QString clean = QDir::cleanPath(entry);
    if (clean.isEmpty() || clean == QLatin1String(".") || QDir::isAbsolutePath(clean) ||
        clean == QLatin1String("..") || clean.startsWith(QLatin1String("../")) ||
        clean.contains(QChar(0)))
        return {};
    const QFileInfo file(canonicalProject + QLatin1Char('/') + clean);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty() ||
        !pathOutsideProject(canonicalProject, folder, ProjectAccess::write).isEmpty())
        return {};
    return folder + QLatin1Char('/') + file.fileName();
}

// A journal's line: "1" a file that existed, "0" a new one, "d" a folder made for the group; then
// a tab and the entry, any byte a file name may hold but a line may not escaped.
QByteArray journalLine(char kind, const QString& entry)
{
    return QByteArray(1, kind) + '\t' + entry.toUtf8().toPercentEncoding("/") + '\n';
}

// The new version takes the earlier one's mode, as the file keeps its own.
void takeModeOf(const QString& earlier, QFile& newVersion)
{
#ifdef Q_OS_UNIX
    struct stat info = {};
    if (::stat(QFile::encodeName(earlier).constData(), &info) == 0)
        ::fchmod(newVersion.handle(), info.st_mode & 07777);
#else
    newVersion.setPermissions(QFileInfo(earlier).permissions());
#endif
}

// Hands the file's bytes to the disk before it is put in place, as a save file does.
bool syncToDisk(QFile& file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

} // namespace

struct FileGroupWriter::Pending
{
    QString output; // as the caller named it
    QString target; // the file replaced: the output, or the file it links to
    bool existed = false;
    QFile newVersion; // written beside the target
    bool setAside = false;
    bool inPlace = false;
};

FileGroupWriter::FileGroupWriter(const ProjectLock& lock) : lock_(lock) {}

FileGroupWriter::~FileGroupWriter()
{
    rollBack();
}

void FileGroupWriter::note(const QByteArray& line)
{
    if (!journal_) {
        journal_ = std::make_unique<QFile>(lock_.journalPath());
        errno = 0;
        if (!journal_->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            throw FileError::fromErrno(errno, lock_.journalPath());
    }
    // One write a line: a kill leaves whole lines, and at most a last one without its end.
    errno = 0;
    if (journal_->write(line) != line.size())
        throw FileError::fromErrno(errno, lock_.journalPath());
}

void FileGroupWriter::open(const QString& path)
{
    requireOutputWithinProject(path);
    if (isReadOnlyFile(path))
        throw FileError::readOnlyFile(path);
    if (QFileInfo(path).isDir())
        throw FileError::fromErrno(EISDIR, path);
    // A link is written through to the file it leads to.
    const QString target = writtenFileOf(path);
    if (target.isEmpty()) {
        const QFileInfo folder(QFileInfo(path).absolutePath());
        throw FileError::fromErrno(folder.exists() && !folder.isDir() ? ENOTDIR : ENOENT, path);
    }
    if (const QString outside =
            pathOutsideProject(lock_.canonicalFolder(), path, ProjectAccess::write);
        !outside.isEmpty())
        throw notWritten(path, outside);
    const QString entry = projectEntryOf(lock_.canonicalFolder(), target);

    auto pending = std::make_unique<Pending>();
    pending->output = path;
    pending->target = target;
    pending->existed = QFileInfo::exists(target);
    note(journalLine(pending->existed ? '1' : '0', entry));
    Pending& file = *pending;
    files_.push_back(std::move(pending));
    file.newVersion.setFileName(newVersionOf(target));
    // Only a version left where the journal could not name it (by hand) can stand in the way.
    QFile::remove(file.newVersion.fileName());
    errno = 0;
    if (!file.newVersion.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        throw FileError::fromErrno(errno, path);
    if (file.existed)
        takeModeOf(target, file.newVersion);
}

void FileGroupWriter::makeFolder(const QString& path)
{
    const QFileInfo made(path);
    if (made.exists() || made.isSymLink())
        return;
    const QString folder = writtenFileOf(path);
    if (folder.isEmpty())
        throw FileError::fromErrno(ENOENT, path);
    if (const QString outside =
            pathOutsideProject(lock_.canonicalFolder(), path, ProjectAccess::write);
        !outside.isEmpty())
        throw KitError(QStringLiteral("Папка \"%1\" не создана: %2.")
                           .arg(QDir::toNativeSeparators(made.absoluteFilePath()), outside));
    const QString entry = projectEntryOf(lock_.canonicalFolder(), folder);
    note(journalLine('d', entry));
    errno = 0;
    if (!QDir().mkdir(path))
        throw FileError::fromErrno(errno, path);
    madeFolders_ << path;
}

void FileGroupWriter::write(const QByteArray& bytes)
{
    Q_ASSERT(!files_.empty());
    Pending& file = *files_.back();
    errno = 0;
    if (file.newVersion.write(bytes) != bytes.size())
        throw FileError::fromErrno(errno, file.output);
}

void FileGroupWriter::commit()
{
    try {
        for (const auto& file : files_) {
            errno = 0;
            if (!syncToDisk(file->newVersion))
                throw FileError::fromErrno(errno, file->output);
            file->newVersion.close();
            if (file->newVersion.error() != QFileDevice::NoError)
                throw FileError::fromErrno(errno, file->output);
        }
        for (const auto& file : files_) {
            if (!file->existed)
                continue;
            keepAside(file->target, earlierVersionOf(file->target), file->output);
            file->setAside = true;
        }
        for (const auto& file : files_) {
            renameOrThrow(file->newVersion.fileName(), file->target, file->output);
            file->inPlace = true;
        }
        note(QByteArray(kCommittedMark) + '\n');
    } catch (...) {
        rollBack();
        throw;
    }
    // The group is replaced; what follows tidies up, and after a kill the next lock does it.
    for (const auto& file : files_)
        if (file->existed)
            QFile::remove(earlierVersionOf(file->target));
    files_.clear();
    madeFolders_.clear();
    journal_->close();
    QFile::remove(lock_.journalPath());
    journal_.reset();
}

void FileGroupWriter::rollBack() noexcept
{
    bool whole = true;
    for (auto it = files_.rbegin(); it != files_.rend(); ++it) {
        Pending& file = **it;
        if (file.setAside) {
            const QString aside = earlierVersionOf(file.target);
            if (renames(aside, file.target))
                QFile::remove(aside);
            else
                whole = false;
        } else if (file.inPlace)
            QFile::remove(file.target);
        file.newVersion.close();
        QFile::remove(file.newVersion.fileName());
    }
    files_.clear();
    for (auto folder = madeFolders_.crbegin(); folder != madeFolders_.crend(); ++folder)
        QDir().rmdir(*folder);
    madeFolders_.clear();
    if (!journal_)
        return;
    journal_->close();
    // Where an earlier version could not go back, the journal stays: the next lock puts it back.
    if (whole)
        QFile::remove(lock_.journalPath());
    journal_.reset();
}

void replaceFilesTogether(const ProjectLock& lock, const std::vector<FileContents>& files)
{
    FileGroupWriter writer(lock);
    for (const FileContents& file : files) {
        writer.open(file.path);
        writer.write(file.bytes);
    }
    writer.commit();
}

void recoverFileGroup(const ProjectLock& lock)
{
    const QString journalPath = lock.journalPath();
    if (!QFileInfo(journalPath).isFile())
        return;
    QFile journal(journalPath);
    int openError = 0;
    if (openRegularFile(journal, journalPath, openError) != PathKind::regular || openError != 0)
        throw FileError::fromErrno(openError, journalPath);
    const QByteArray text = journal.read(kLargestJournal);
    journal.close();

    struct Entry
    {
        QString file;
        char kind; // as journalLine() writes it
    };
    std::vector<Entry> entries;
    bool committed = false;
    // Whole lines only: a last line without its end was cut by the kill.
    QList<QByteArray> lines = text.split('\n');
    lines.removeLast();
    for (const QByteArray& line : lines) {
        if (line == kCommittedMark) {
            committed = true;
            continue;
        }
        if (line.size() < 3 || line[1] != '\t' || !QByteArray("01d").contains(line[0]))
            continue;
        const QString file =
            fileOfEntry(lock.canonicalFolder(),
                        QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(2))));
        if (!file.isEmpty())
            entries.push_back({file, line[0]});
    }

    for (const Entry& entry : entries) {
        if (entry.kind == 'd')
            continue;
        QFile::remove(newVersionOf(entry.file));
        const QString earlier = earlierVersionOf(entry.file);
        if (committed) {
            QFile::remove(earlier);
        } else if (entry.kind == '1') {
            // Without its version aside the earlier file was never moved: it still stands.
            if (QFileInfo::exists(earlier) || QFileInfo(earlier).isSymLink())
                putBackFromAside(earlier, entry.file, entry.file);
        } else {
            const QFileInfo put(entry.file);
            if (put.isFile() && !put.isSymLink())
                QFile::remove(entry.file);
        }
    }
    // A folder made for a group that did not go in place goes with it, when nothing else is in it.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
        if (entry->kind == 'd' && !committed)
            QDir().rmdir(entry->file);
    QFile::remove(journalPath);
}
