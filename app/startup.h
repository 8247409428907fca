#pragma once

#include <QString>

// The kit's windows for one run: one instance of each window class, created in the order
// launcher, folder dialog, map editor, linker, engine editor, spare window. The launcher is the
// main window; the others stay hidden until the run ends, when all six are deleted.
class StartupWindows
{
public:
    StartupWindows();
    ~StartupWindows();

    StartupWindows(const StartupWindows&) = delete;
    StartupWindows& operator=(const StartupWindows&) = delete;
};

// Creates the windows, shows the launcher and runs the event loop until it is closed. A
// project folder given is chosen first, as «Настройки» would choose it: it becomes the working
// directory and the project folder, and its project document is loaded (a document that
// cannot be read shows its error, and no folder is chosen then). A map document given opens in
// the map editor once the launcher shows.
int runKit(const QString& projectFolder = {}, const QString& mapPath = {});
