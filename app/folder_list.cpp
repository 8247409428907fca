/*
 * Supplies the folder list with its rows and changes the working directory. The rows are the chain
 * from the root to the current folder, followed by its direct subfolders one level deeper.
 */
#include "app/folder_list.h"

#include "project/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool folderNameLess(const QString& a, const QString& b)
{
    // Names that differ only in case compare by exact characters, which keeps the order definite.
    const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
    return byLetters != 0 ? byLetters < 0 : a < b;
}

// The folders from the root down to the folder itself, as absolute clean paths.
QStringList chainOf(const QString& folder)
{
    QStringList chain;
    QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    chain.prepend(dir.absolutePath());
    while (dir.cdUp())
        chain.prepend(dir.absolutePath());
    return chain;
}

QString shownName(const QString& path)
{
    // A root has no file name, so its path is shown instead.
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
    // For /w/game the chain takes levels 0 to 2, so the subfolders get 3.
    const int level = int(chain.size());
    for (const QString& name : subfolders)
        entries.push_back({name, QDir(chain.last()).filePath(name), level, false});
    return entries;
}

QString folderPathText(const QString& folder)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

void enterFolder(const QString& folder)
{
    std::error_code error;
#ifdef Q_OS_WIN
    const std::filesystem::path native(folder.toStdWString());
#else
    const std::filesystem::path native(QFile::encodeName(folder).toStdString());
#endif
    // The error code form does not throw for a failed change; the failure is turned into the
    // program's own FileError.
    std::filesystem::current_path(native, error);
    if (error)
        throw FileError(fileErrorCode(error.value()));
}
