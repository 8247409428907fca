#include "core/project/project_lock.h"

#include "core/project/file_errors.h"
#include "core/project/project_files.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace {

constexpr qint64 kLockRetryMs = 100;

// The project folder as a message names it: the current folder for an empty one.
QString shownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(
        QFileInfo(folder.isEmpty() ? QStringLiteral(".") : folder).absoluteFilePath());
}

// What taking the lock once found.
enum class Attempt { taken, busy, failed };

} // namespace

#ifdef Q_OS_UNIX

// The lock is the system's lock on the open lock file (flock): the system lets it go when its
// process ends, however it ends, so a killed command never blocks the next one. The file is
// created empty, and so also on a full disk. Its holder removes it before letting go; a command
// that took the lock of a file removed meanwhile takes the new one instead.
struct ProjectLock::Held
{
    QByteArray path;
    int fd = -1;
    int error = 0; // the errno of a failed attempt

    Attempt take()
    {
        for (int tries = 0; tries < 100; ++tries) {
            // Only read: the lock needs no write, and a lock file left by another user serves.
            const int opened =
                ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
            if (opened < 0) {
                error = errno;
                return Attempt::failed;
            }
            struct stat held = {};
            if (::fstat(opened, &held) != 0 || !S_ISREG(held.st_mode)) {
                error = EEXIST;
                ::close(opened);
                return Attempt::failed;
            }
            if (::flock(opened, LOCK_EX | LOCK_NB) != 0) {
                error = errno;
                ::close(opened);
                return error == EWOULDBLOCK ? Attempt::busy : Attempt::failed;
            }
            struct stat named = {};
            if (::stat(path.constData(), &named) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino) {
                fd = opened;
                return Attempt::taken;
            }
            ::close(opened);
        }
        return Attempt::busy;
    }

    ~Held()
    {
        if (fd < 0)
            return;
        ::unlink(path.constData());
        ::close(fd);
    }
};

#else

struct ProjectLock::Held
{
    QString path;
    std::unique_ptr<QLockFile> lock;
    int error = 0;

    Attempt take()
    {
        if (!lock) {
            lock = std::make_unique<QLockFile>(path);
            // A build may hold the lock for minutes: only a lock of a process gone is stale.
            lock->setStaleLockTime(0);
        }
        if (lock->tryLock(0))
            return Attempt::taken;
        error = lock->error() == QLockFile::PermissionError ? EACCES : EIO;
        return lock->error() == QLockFile::LockFailedError ? Attempt::busy : Attempt::failed;
    }
};

#endif

ProjectLock::ProjectLock(const QString& projectFolder, const QString& refused,
                         std::chrono::milliseconds wait, const std::function<void()>& whileWaiting)
    : folder_(projectFolder), held_(std::make_unique<Held>())
{
    const QString lockPath = QDir(projectFolder).filePath(QLatin1String(kProjectLockName));
#ifdef Q_OS_UNIX
    held_->path = QFile::encodeName(lockPath);
#else
    held_->path = lockPath;
#endif
    const QDeadlineTimer deadline(wait);
    for (Attempt attempt = held_->take(); attempt != Attempt::taken; attempt = held_->take()) {
        if (attempt == Attempt::failed) {
            if (!QFileInfo(projectFolder.isEmpty() ? QStringLiteral(".") : projectFolder).isDir())
                throw KitError(QStringLiteral("%1: папки проекта %2 нет")
                                   .arg(refused, shownFolder(projectFolder)));
            const PathKind kind = pathKindOf(lockPath);
            const QString cause = kind != PathKind::missing && kind != PathKind::regular
                                      ? pathKindText(kind) + QStringLiteral(", а не обычный файл")
                                      : errnoText(held_->error);
            throw KitError(QStringLiteral("%1: в папке проекта %2 нельзя создать файл блокировки "
                                          "%3 (%4), а без него в проект могли бы писать две "
                                          "команды сразу")
                               .arg(refused, shownFolder(projectFolder),
                                    QLatin1String(kProjectLockName), cause));
        }
        if (deadline.hasExpired())
            throw ProjectBusy(QStringLiteral("%1: в папку проекта %2 сейчас пишет другая команда "
                                             "набора (сборка игры, генерация кода уровня или "
                                             "сохранение); повторите, когда она закончится")
                                  .arg(refused, shownFolder(projectFolder)));
        if (whileWaiting)
            whileWaiting();
        QThread::msleep(std::max<qint64>(0, std::min(kLockRetryMs, deadline.remainingTime())));
    }
    canonicalFolder_ = QDir(projectFolder).canonicalPath();
    try {
        recoverFileGroup(*this);
    } catch (const FileError& error) {
        throw KitError(QStringLiteral("%1: запись прерванной команды в папке проекта %2 не "
                                      "удалось завершить: %3")
                           .arg(refused, shownFolder(projectFolder), error.reason()));
    }
}

ProjectLock::~ProjectLock() = default;

QString ProjectLock::journalPath() const
{
    return QDir(folder_).filePath(QLatin1String(kProjectJournalName));
}

void finishDeadProjectWrite(const QString& projectFolder, const QString& refused)
{
    const QDir folder(projectFolder);
    const bool journal = QFileInfo::exists(folder.filePath(QLatin1String(kProjectJournalName)));
    const QFileInfo lockFile(folder.filePath(QLatin1String(kProjectLockName)));
    if (!journal && !lockFile.exists() && !lockFile.isSymLink())
        return;
    try {
        // A lock file alone is all a command killed after its write left: taken once, and so
        // removed, when nobody holds it.
        const ProjectLock lock(projectFolder, refused,
                               journal ? kWindowLockWait : std::chrono::milliseconds(0));
    } catch (const ProjectBusy&) {
        // The journal is that command's own, and it finishes it.
    } catch (const KitError&) {
        if (journal)
            throw;
    }
}
