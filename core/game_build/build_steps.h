#pragma once

#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/game_build/level_search.h"
#include "core/project/project_files.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <map>
#include <vector>

// The steps of a game's build, in their order: check the project, find the levels
// (findStageMaps, level_search.h), write the Java, compile, package (gameJarBytes,
// game_package.h), commit. buildGame() runs them one after the other, each on what the steps
// before it made. Everything is checked and every text made before writeGameSources() writes
// the first file; nothing goes into bin before commitGame().

// What checking the project found: all that needs no map.
struct CheckedProject
{
    QString folder;      // the project folder
    QString src;         // its src
    QString ecj;         // the compiler
    QString heroSheet;   // the hero's sheet, inside the project folder
    QString heroText;    // Hero.java, made here: it checks the hero's values
    QString cursorSheet; // the cursor's sheet inside the project folder; empty: none loaded
};

// Refuses a bad «Название файла», a missing project folder or src, a missing compiler, a hero
// sheet not loaded, outside the project or unreadable, what heroJavaText() refuses, a weapon
// without a key to fire it, and a cursor's sheet outside the project.
CheckedProject checkProject(const GameProject& project, const QString& ecj);

// The game's Java, and what the JAR takes besides the classes.
struct GameSources
{
    std::vector<FileContents> kitClasses; // the kit's classes in src (kKitClasses)
    std::vector<JarEntry> resources;      // the level sheets by level name, then the hero's, then
                                          // the enemies' when a level has guards and the cursor's
                                          // when one is loaded
};

// The kit's classes with the levels found, and the sheets read. Refuses what
// gameScreenJavaText() refuses, a stage without its source in src, a level without its
// obstacle class, a sheet that cannot be read and, when a level has guards, an enemies' sheet
// outside the project. Writes nothing.
GameSources gameSources(const GameProject& project, const CheckedProject& checked,
                        const std::map<QString, StageMap>& maps);

// Writes the kit's classes into src, as one group.
void writeGameSources(const GameSources& sources);

// Compiles every .java of src for the phone into a temporary class folder, the errors in the
// kit's own classes listed last.
QTemporaryDir compileGame(const CheckedProject& checked, const GameSources& sources,
                          const std::atomic_bool* cancel);

// Puts bin/<name>.jar and bin/<name>.jad in place as a pair, or neither; a bin the build made
// is removed again when the pair cannot be written.
BuiltGame commitGame(const CheckedProject& checked, const QString& name, const QByteArray& jar);
