#include "core/project/folder_list.h"

#include "core/project/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// The folder last entered with enterFolder, as it was named there.
QString& lastEnteredFolder()
{
    static QString folder;
    return folder;
}

bool folderNameLess(const QString& a, const QString& b)
{
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters < 0 : a < b;
}

// The folder as an absolute clean path; the root when there is none to tell, as for a working
// directory that has been removed (the system then reports it as empty).
QString absoluteFolder(const QString& folder)
{
    const QString path =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::isAbsolutePath(path) ? path : QDir::rootPath();
}

// The folders from the root down to the folder itself, taken from the path's text, so that a
// chain whose folders are gone meanwhile still reads as it did.
QStringList chainOf(const QString& folder)
{
    QStringList chain{absoluteFolder(folder)};
    for (QString parent = QFileInfo(chain.first()).path(); parent != chain.first();
         parent = QFileInfo(chain.first()).path())
        chain.prepend(parent);
    return chain;
}

QString shownName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

} // namespace

std::vector<FolderListEntry> folderListEntries(const QString& currentFolder)
{
    std::vector<FolderListEntry> entries;
    const QStringList chain = chainOf(currentFolder);
    for (const QString& path : chain)
        entries.push_back({shownName(path), path, int(entries.size()), true});

    QStringList subfolders =
        QDir(chain.last()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    std::sort(subfolders.begin(), subfolders.end(), folderNameLess);
    const int level = int(chain.size());
    for (const QString& name : subfolders)
        entries.push_back({name, QDir(chain.last()).filePath(name), level, false});
    return entries;
}

QString folderPathText(const QString& folder)
{
    return QDir::toNativeSeparators(absoluteFolder(folder));
}

void enterFolder(const QString& folder)
{
    std::error_code error;
#ifdef Q_OS_WIN
    const std::filesystem::path native(folder.toStdWString());
#else
    const std::filesystem::path native(QFile::encodeName(folder).toStdString());
#endif
    std::filesystem::current_path(native, error);
    if (error)
        throw FileError::fromErrno(error.value());
    lastEnteredFolder() = absoluteFolder(folder);
}

QString workingFolder()
{
    // The system knows the working directory only with its links resolved.
    const QString entered = lastEnteredFolder();
    const QString current = QDir::current().canonicalPath();
    if (!entered.isEmpty() && !current.isEmpty() &&
        QFileInfo(entered).canonicalFilePath() == current)
        return entered;
    return QDir::currentPath();
}
