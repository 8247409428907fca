#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The program's command line. With no arguments (or with only the GUI toolkit's own options)
// the kit opens its windows; "PROJECT_DIR" opens them with that project folder chosen, as
// «Настройки» would choose it (a folder that does not exist is misuse); "generate MAP.tmx"
// writes a level's sources from a map document without any window or display; "build
// [--shrink] PROJECT_DIR" builds the project's game from its project document, also without a
// display (with --shrink, the JAR shrunk by ProGuard);
// "--help" tells all four, "generate --help" and "build --help" one command, "--version" the
// program's version. The windows take the GUI toolkit's own options after the project folder
// (or alone); any other option or word is misuse.
struct CommandLine
{
    enum class Action {
        openWindows,
        openProject,
        generate,
        build,
        help,
        generateHelp,
        buildHelp,
        version,
        misuse
    };

    Action action = Action::openWindows;
    QString mapPath;       // generate
    QString projectFolder; // openProject, build: as given
    bool shrink = false;   // build --shrink: the JAR shrunk, whatever the project says
    QString misuse;        // what is wrong with the arguments
};

// The arguments after the program's name.
CommandLine parseCommandLine(const QStringList& arguments);

// The same from main()'s argc and argv, before any application object exists.
CommandLine parseCommandLine(int argc, char* argv[]);

// The text "--help" prints.
QString commandLineHelp();

// The texts "generate --help" and "build --help" print.
QString generateHelp();
QString buildHelp();

// The line "--version" prints: the program's name and its version.
QString versionLine();

// The platform the toolkit's "-platform" option asks for (the last one given), or empty.
QString toolkitPlatformAsked(const QStringList& arguments);

// Runs a command other than opening the windows: prints to out and err and returns the exit
// status (0 done, 1 refused or failed, 2 arguments misused).
int runCommandLine(const CommandLine& command, QTextStream& out, QTextStream& err);

// The same on the process's standard output and standard error.
int runCommandLine(const CommandLine& command);
