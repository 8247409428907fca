/*
 * Holds one replaceable reader function.
 */
#include "ui/project_folder.h"

namespace {

std::function<QString()>& source()
{
    // Created on the first call, so static initialisation order cannot matter.
    static std::function<QString()> registered;
    return registered;
}

} // namespace

QString projectFolder()
{
    return source() ? source()() : QString();
}

void setProjectFolderSource(std::function<QString()> reader)
{
    source() = std::move(reader);
}
