#pragma once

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

// Creates the windows, shows the launcher and runs the event loop until it is closed.
int runKit();
