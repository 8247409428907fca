#pragma once

#include "core/engine_editor/engine_editor_state.h"
#include "core/game_build/build_control.h"
#include "core/game_build/game_budget.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_code/game_text.h"
#include "core/game_code/hero_text.h"
#include "core/linker/linker_state.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

// Building the game: the kit's classes written into src (Hero.java, GameMidlet.java,
// GameScreen.java and the fight's Enemies.java, Shots.java, Hud.java), every .java of src
// compiled for the phone, and bin/<name>.jar with its bin/<name>.jad. The build is a list of steps
// (build_steps.h); the levels are found through their map documents (level_search.h).

struct GameProject
{
    QString folder;           // the project folder
    QString heroSheetPath;    // the hero's PNG, relative to the project folder ("res/hero.png")
    HeroCode hero;            // its sheet size is read from the PNG
    GameCode game;            // its levels are found from the map documents; the engine's sheet
                              // sizes are read from the PNGs below
    QString enemySheetPath;   // the enemies' PNG, relative as above; empty: none loaded
    QString cursorSheetPath;  // the cursor's PNG, relative as above; empty: none loaded
    QString codeFileName;     // «Название файла»: <name> of the JAR and the JAD
    QString gameName;         // «Название игры»; empty: the file name
    QString gameVendor;       // «Разработчик»; empty: the file name
    QString gameVersion;      // «Версия»; empty: 1.0.0
    QString iconPath;         // «Значок», relative to the project folder; empty: none
    QString titlePicturePath; // «Заставка», relative to the project folder; empty: none
    bool shrinkJar = false;   // «сжать JAR»: the classes shrunk with ProGuard
};

// The project as the engine editor and the linker keep it.
GameProject gameProjectOf(const QString& folder, const EngineEditorState& engine,
                          const LinkerState& linker);

struct BuiltGame
{
    QString jarPath;
    QString jadPath;
    QStringList sourcesWritten;
    GameBudget budget;     // what the game asks of a phone
    QString shrinkMapping; // a shrunk JAR's new names of the classes and members (ProGuard's)
};

// The game's descriptor as the project gives it.
MidletSuite midletSuiteOf(const GameProject& project);

// Builds the game. Refuses, in Russian and before anything is written, a bad «Название файла»,
// what midletSuiteProblem refuses of the game's name, maker and version, an icon that
// readGameIcon refuses, what heroJavaText and gameScreenJavaText refuse (the engine editor's values
// among them), a map document that gives no level name, a stage without its source in src, a
// missing sheet, a missing compiler, and a missing ProGuard when the project asks for shrinking.
// Compile errors, a failed shrinking, a cancel and failed writes raise KitError too; the JAR and
// the JAD are replaced as a pair or not at all, so nothing half-built is left in bin. The built
// game comes with its size budget.
BuiltGame buildGame(const GameProject& project, const BuildControl& control = {});

// The command line's build of the project folder from the work in the two states, which the
// caller has filled from what the project keeps: prints the JAR's and the JAD's paths, then
// the size budget and its warnings, or the reason on err; returns the exit status (0 built,
// warnings or not; 1 refused or failed).
int runBuildCommand(const QString& projectFolder, const EngineEditorState& engine,
                    const LinkerState& linker, QTextStream& out, QTextStream& err);
