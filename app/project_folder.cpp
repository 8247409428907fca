/*
 * Reads the launcher's folder through the global Form4, keeping no copy.
 */
#include "app/project_folder.h"

#include "app/launcher_window.h"

QString projectFolder()
{
    return Form4 ? Form4->projectFolderText() : QString();
}
