#pragma once

#include "core/game_class_name.h"
#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The game around the stages: a MIDlet (GameMidlet.java) that shows a GameCanvas
// (GameScreen.java). The screen starts at the first stage, ticks kTicksPerSecond times a
// second (run1 of the stage, then the transitions, then paint1), hands the key events to the
// stage and switches stage by the transition table. Their Java texts are written from plain
// values of the linker and of the levels' map documents.

inline constexpr int kTicksPerSecond = 20;

// A level the kit made: its map's pixel size, which the hero does not leave, and its exit
// area (corners in any order), which ends the stage when the hero's map point enters it.
struct KitLevel
{
    QString name;
    int mapWidth = 0;
    int mapHeight = 0;
    std::optional<Rect> exitArea;
};

// A row of the transition table as it stands; cells may be empty.
struct GameTransition
{
    QString fromStage;
    QString condition;
    QString toStage;
};

struct GameCode
{
    QStringList stages; // the stage list, in order
    QString firstStage;
    std::vector<GameTransition> transitions;
    std::vector<KitLevel> levels; // the stages the kit made; any other stage has no map limits
};

// The obstacle class of a level the kit made.
QString obstacleClassName(const QString& levelName);

// GameScreen.java. Raises KitError, in Russian, when the first stage is empty or not in the
// stage list, a stage name cannot be a Java class of the game (gameClassNameProblem()), two
// stages differ only in the case of their letters, or a transition row is half filled, names a
// stage not in the list or a condition the keypad does not have.
QString gameScreenJavaText(const GameCode& game);

// GameMidlet.java.
QString gameMidletJavaText();
