/*
 * Sorts a path into a PathKind by its file mode and opens it for reading when it is regular.
 * openRegularFile first asks pathKindOf, then on Unix repeats the test on the open descriptor with
 * fstat; kindOfMode serves both tests. Elsewhere QFileInfo gives a coarser answer: missing,
 * folder, regular or other.
 */
#include "core/project/regular_file.h"

#include <QFileInfo>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
PathKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return PathKind::regular;
    if (S_ISDIR(mode))
        return PathKind::folder;
    if (S_ISFIFO(mode))
        return PathKind::pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return PathKind::device;
    if (S_ISSOCK(mode))
        return PathKind::socket;
    return PathKind::other;
}
#endif

} // namespace

PathKind pathKindOf(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    // stat follows links, so the mode is the target's. Every failure but ELOOP, denied access
    // included, comes back as missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ELOOP ? PathKind::linkLoop : PathKind::missing;
    return kindOfMode(status.st_mode);
#else
    const QFileInfo info(path);
    if (!info.exists())
        return PathKind::missing;
    if (info.isDir())
        return PathKind::folder;
    return info.isFile() ? PathKind::regular : PathKind::other;
#endif
}

QString pathKindText(PathKind kind)
{
    switch (kind) {
    case PathKind::folder:
        return QStringLiteral("это папка");
    case PathKind::pipe:
        return QStringLiteral("это именованный канал");
    case PathKind::device:
        return QStringLiteral("это файл устройства");
    case PathKind::socket:
        return QStringLiteral("это сокет");
    case PathKind::linkLoop:
        return QStringLiteral("это ссылка, ведущая по кругу");
    // Also takes missing and regular, which have no phrase of their own.
    default:
        return QStringLiteral("это не обычный файл");
    }
}

PathKind openRegularFile(QFile& file, const QString& path, int& error)
{
    error = 0;
    const PathKind kind = pathKindOf(path);
    if (kind != PathKind::regular)
        return kind;
#ifdef Q_OS_UNIX
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        return errno == ELOOP ? PathKind::linkLoop : PathKind::regular;
    }
    // Zeroed, so a failed fstat leaves mode 0, which kindOfMode turns into other.
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        const PathKind opened = kindOfMode(status.st_mode);
        ::close(descriptor);
        return opened == PathKind::regular ? PathKind::other : opened;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle hands the descriptor to `file`; it is closed by hand only when this open
    // fails.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = EIO;
        ::close(descriptor);
    }
    return PathKind::regular;
#else
    // Cleared so that an older errno is not reported for this open; a failure that sets none
    // becomes EIO.
    errno = 0;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        error = errno != 0 ? errno : EIO;
    return PathKind::regular;
#endif
}
