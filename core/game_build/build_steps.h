#pragma once

#include "core/game_build/build_files.h"
#include "core/game_build/game_budget.h"
#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/game_build/level_search.h"
#include "core/project/project_files.h"
#include "core/project/project_lock.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <vector>

// The steps of a game's build, in their order: check the project, find the levels
// (findStageMaps, level_search.h) and make the Java, compile, package (gameJarEntries,
// game_package.h), shrink when the project asks for it (shrinkGame, jar_shrinker.h), commit.
// buildGame() runs them one after the other, each on what the steps before it made, holding the
// project's lock from finding the levels to the commit. Everything is checked and every text made
// before the compiler runs; nothing goes into src or bin before commitGame(), which puts the
// kit's classes into src and the JAR and the JAD into bin as one group.

// What checking the project found: all that needs no map.
struct CheckedProject
{
    QString folder;         // the project folder
    QString src;            // its src
    QString ecj;            // the compiler
    QString heroSheet;      // the hero's sheet, inside the project folder
    GameImage heroImage;    // its bytes as read and checked, which go into the JAR
    QString heroText;       // Hero.java, made here: it checks the hero's values
    QString cursorSheet;    // the cursor's sheet inside the project folder; empty: none loaded
    GameImage cursorImage;  // its bytes as read and checked, when there is one
    QString icon;           // the icon's PNG, inside the project folder; empty: none
    GameImage titlePicture; // the title's picture as read and checked; empty: none
};

// Refuses a bad «Название файла», what midletSuiteProblem() refuses, a missing project folder
// or src, a src or bin that leads out of the project folder, a missing compiler, a hero sheet
// not loaded, outside the project, unreadable or larger than the game loads (readGameImage()),
// what heroJavaText() refuses, a weapon without a key to fire it, a cursor's sheet that
// readGameImage() refuses, an icon outside the project, and a title picture that
// readTitlePicture() refuses.
CheckedProject checkProject(const GameProject& project, const QString& ecj);

// The game's Java, and what the JAR takes besides the classes.
struct GameSources
{
    std::vector<FileContents> kitClasses; // the kit's classes in src (kKitClasses)
    QStringList authorSources;            // every other .java of src, checked as inputs
    // The level sheets by level name, then the hero's, the enemies' when a level has guards, the
    // cursor's when one is loaded, then the icon and the title's picture.
    std::vector<JarEntry> resources;
    // What each level and every level hold while they run, for the size budget.
    std::vector<LevelFootprint> levelFootprints;
    std::vector<QSize> sprites;
};

// The kit's classes with the levels found, and the sheets and the icon read. Refuses what
// gameScreenJavaText() refuses, a stage without its source in src, a level without its
// obstacle class, a level whose entry point lies off its map, a stage the map editor made whose
// map is not in the project, a .java of src that is no regular file inside the project, a sheet
// that readGameImage() refuses or that changed since its map was read (the enemies' when a
// level has guards), and an icon that readGameIcon() refuses. Writes nothing.
GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps);

// Compiles the game for the phone into a temporary class folder: the author's sources checked by
// gameSources() and the kit's classes taken from the sources made (written into a temporary
// folder of their own, so that src stays as it was), the errors in the kit's own classes listed
// last. The compiler stops on the control's cancel and time limit.
QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const BuildControl& control);

// Puts the kit's classes into src and bin/<file name>.jar and bin/<file name>.jad into bin as one
// group with the project's journal, all or none, also through a kill; a bin the build makes goes
// again with a group that is not written, also after a kill. A bin that leads out of the project
// folder is refused before anything is written.
BuiltGame commitGame(const ProjectLock& lock, const CheckedProject& checked,
                     const MidletSuite& suite, const GameSources& sources, const QByteArray& jar);
