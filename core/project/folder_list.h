#pragma once

#include <QString>
#include <vector>

// What the folder dialog's list shows for its current folder: the chain of folders from the
// root down to the current one, one entry a level, then the current folder's subfolders in
// name order without regard to case. Hidden folders are left out.
struct FolderListEntry
{
    QString name;         // as shown: the folder's own name, the root's full text
    QString path;         // the folder's full path
    int level = 0;        // 0 for the root
    bool onChain = false; // the root, the folders below it, and the current folder last
};

std::vector<FolderListEntry> folderListEntries(const QString& currentFolder);

// The full path as the kit writes it into the project folder field: absolute, with the host's
// separators, no closing separator except the root's.
QString folderPathText(const QString& folder);

// Makes the folder the process's working directory. A folder that cannot be entered (removed
// meanwhile, no longer a folder, no access) raises the file error of the failure and leaves the
// working directory as it was.
void enterFolder(const QString& folder);

// The working directory by the path it was entered by: the folder last entered with
// enterFolder as it was named there, through links, while the working directory is still that
// folder; otherwise the working directory as the system reports it, links resolved.
QString workingFolder();
