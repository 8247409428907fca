#pragma once

#include "core/game_play/play_script.h"

#include <QString>
#include <QStringList>

class QTextStream;

// The program's command line. With no arguments (or with only the GUI toolkit's own options)
// the kit opens its windows; "PROJECT_DIR" opens them with that project folder chosen, as
// «Настройки» would choose it (a folder that does not exist is misuse), and so does the path of
// a project document (project.brelvant) with its folder; "MAP.tmx" opens them with that map
// document open in the map editor; "generate MAP.tmx" writes a level's sources from a map
// document without any window or display; "build [--shrink] PROJECT_DIR" builds the project's
// game from its project document, also without a display (with --shrink, the JAR shrunk by
// ProGuard); "new PROJECT_DIR" makes a project folder;
// "play JAR --size WxH --shots DIR STEP…" plays a game on the kit's player by a script, without
// a display; "play PROJECT_DIR" (or "play JAR") is the window form, which needs the game
// window; "--help" tells them all, "generate --help", "build --help", "new --help" and
// "play --help" one command, "--version" the program's version. The windows take the GUI
// toolkit's own options after the project folder or map (or alone); any other option or word
// is misuse.
struct CommandLine
{
    enum class Action {
        openWindows,
        openProject,
        openMap,
        generate,
        build,
        newProject,
        help,
        generateHelp,
        buildHelp,
        newHelp,
        play,
        playWindow,
        playHelp,
        version,
        misuse
    };

    Action action = Action::openWindows;
    QString mapPath;       // generate: as given; openMap: made absolute
    QString projectFolder; // openProject, build, newProject: as given
    bool shrink = false;   // build --shrink: the JAR shrunk, whatever the project says
    QString misuse;        // what is wrong with the arguments
    PlayScript play;       // play
    QString playTarget;    // playWindow: the project folder or the JAR, as given
};

// The arguments after the program's name.
CommandLine parseCommandLine(const QStringList& arguments);

// The same from main()'s argc and argv, before any application object exists.
CommandLine parseCommandLine(int argc, char* argv[]);

// The text "--help" prints.
QString commandLineHelp();

// The texts "generate --help", "build --help", "new --help" and "play --help" print.
QString generateHelp();
QString buildHelp();
QString newHelp();
QString playHelp();

// The line "--version" prints: the program's name and its version.
QString versionLine();

// The platform the toolkit's "-platform" option asks for (the last one given), or empty.
QString toolkitPlatformAsked(const QStringList& arguments);

// Runs a command other than opening the windows: prints to out and err and returns the exit
// status (0 done, 1 refused or failed, 2 arguments misused).
int runCommandLine(const CommandLine& command, QTextStream& out, QTextStream& err);

// The same on the process's standard output and standard error.
int runCommandLine(const CommandLine& command);
