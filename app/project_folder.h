#pragma once

#include <QString>

// The project folder the engine editor and the linker work in: the text of the launcher's
// folder field, read anew at every use. Empty before a folder has been chosen, and while no
// launcher exists.
QString projectFolder();
