#pragma once

#include <QString>
#include <functional>

// The project folder the engine editor and the linker work in. The launcher owns it (the text
// of its folder field) and registers where to read it; every use reads it anew. Empty before a
// folder has been chosen, and while no source is registered.
QString projectFolder();

// Where projectFolder() reads from; an empty function removes the source.
void setProjectFolderSource(std::function<QString()> source);
