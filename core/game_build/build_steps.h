#pragma once

#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/game_build/level_search.h"
#include "core/project/project_files.h"
#include "core/project/project_lock.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <vector>

// The steps of a game's build, in their order: check the project, find the levels
// (findStageMaps, level_search.h) and make the Java, compile, package (gameJarBytes,
// game_package.h), commit. buildGame() runs them one after the other, each on what the steps
// before it made, holding the project's lock from finding the levels to the commit. Everything
// is checked and every text made before the compiler runs; nothing goes into src or bin before
// commitGame(), which puts the kit's three classes into src and the JAR and the JAD into bin as
// one group.

// What checking the project found: all that needs no map.
struct CheckedProject
{
    QString folder;    // the project folder
    QString src;       // its src
    QString ecj;       // the compiler
    QString heroSheet; // the hero's sheet, inside the project folder
    QString heroText;  // Hero.java, made here: it checks the hero's values
};

// Refuses a bad «Название файла», a missing project folder or src, a missing compiler, a hero
// sheet not loaded, outside the project or unreadable, and what heroJavaText() refuses.
CheckedProject checkProject(const GameProject& project, const QString& ecj);

// The game's Java, and what the JAR takes besides the classes.
struct GameSources
{
    std::vector<FileContents> kitClasses; // Hero.java, GameMidlet.java, GameScreen.java in src
    std::vector<JarEntry> resources;      // the level sheets by level name, then the hero's
};

// The kit's three classes with the levels found, and the sheets read. Refuses what
// gameScreenJavaText() refuses, a stage without its source in src, a level without its
// obstacle class and a sheet that cannot be read. Writes nothing.
GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps);

// Compiles the game for the phone into a temporary class folder: every .java of src, the kit's
// three classes taken from the sources made (written into a temporary folder of their own, so
// that src stays as it was), the errors in the kit's own classes listed last. The compiler
// stops on the control's cancel and time limit.
QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const BuildControl& control);

// Puts the kit's three classes into src and bin/<name>.jar and bin/<name>.jad into bin as one
// group with the project's journal, all or none, also through a kill; a bin the build makes goes
// again with a group that is not written, also after a kill.
BuiltGame commitGame(const ProjectLock& lock, const CheckedProject& checked, const QString& name,
                     const GameSources& sources, const QByteArray& jar);
