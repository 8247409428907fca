#pragma once

#include "core/game_build/game_build.h"
#include "support/temp_project.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// A whole game project for the build's tests: the level Etap0 made by the kit from its map
// document level.tmx, two stages of the author's (Menu, Finale), a hero of four 16 × 24 frames,
// the stage order and transitions, and the name Game1.

// The level: 20 × 15 cells of 16 × 16 (320 × 240 pixels), a wall to the right of the entry
// point, the exit area below it.
inline constexpr int kMapWidth = 320, kMapHeight = 240;
inline constexpr QPoint kEntry(40, 100);
inline const QRect kWall(100, 20, 40, 180); // left 100, top 20, right 140, bottom 200
inline const QRect kExit(30, 130, 30, 20);  // left 30, top 130, right 60, bottom 150

// The level's map document on the sheet at the path given (relative to the document), with the
// level name property when one is given.
QString tmxText(const QString& levelNameProperty, const QString& sheet);

// An author's own stage: a class with the level's methods and no map.
QByteArray authorStage(const QString& name);

struct GameFixture
{
    TempProject project;
    GameProject game;
    QString mapPath;

    GameFixture();

    QString bin() const { return project.folder(QStringLiteral("bin")); }
};

// Puts the game project's work into the engine editor's and the linker's states, where the
// windows and the project document keep it: the hero sheet as chosen (under the project
// folder), the storyboard's boxes, the key table's cells, the stages and the transitions.
void keepGameWork(const GameProject& game, EngineEditorState& engine, LinkerState& linker);

// Keeps the game project's work in the project document of its folder, as «сохранить проект»
// saves it, for `brelvant build`; the editors' states are left empty.
void saveGameWork(const GameProject& game);

// One tick of a game played on the JVM with the tests' phone stand-ins: the stage shown, the
// map layer's position ("x y"), the hero's frame and its map point.
struct TraceLine
{
    QString stage;
    QString layer;
    QString frame;
    QPoint map;
};

// Plays the JAR's MIDlet on a screen of the size, running the script ("tick N", "press CODE",
// "release CODE"); fills the trace a line a tick. Returns what went wrong, empty when nothing.
QString playGame(const QString& jar, QSize screen, const QString& script, QList<TraceLine>* trace);
