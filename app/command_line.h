#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The program's command line. With no arguments (or with only the GUI toolkit's own options)
// the kit opens its windows; "PROJECT_DIR" opens them with that project folder chosen, as
// «Настройки» would choose it (a folder that does not exist is misuse); "generate MAP.tmx"
// writes a level's sources from a map document without any window or display; "build
// PROJECT_DIR" builds the project's game from its project document, also without a display;
// "--help" tells all four. Only the first argument is the kit's: the ones after it are the
// toolkit's.
struct CommandLine
{
    enum class Action { openWindows, openProject, generate, build, help, misuse };

    Action action = Action::openWindows;
    QString mapPath;       // generate
    QString projectFolder; // openProject, build: as given
    QString misuse;        // what is wrong with the arguments
};

// The arguments after the program's name.
CommandLine parseCommandLine(const QStringList& arguments);

// The same from main()'s argc and argv, before any application object exists.
CommandLine parseCommandLine(int argc, char* argv[]);

// The text "--help" prints.
QString commandLineHelp();

// Runs a command other than opening the windows: prints to out and err and returns the exit
// status (0 done, 1 refused or failed, 2 arguments misused).
int runCommandLine(const CommandLine& command, QTextStream& out, QTextStream& err);

// The same on the process's standard output and standard error.
int runCommandLine(const CommandLine& command);
