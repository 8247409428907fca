#pragma once

#include "core/game_class_name.h"
#include "core/game_code/engine_text.h"
#include "core/game_code/game_rules.h"
#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The game around the stages: a MIDlet (GameMidlet.java) that shows a GameCanvas
// (GameScreen.java). The screen opens on the title (the game's name, its picture, a menu), starts
// at the first stage or at the saved progress, ticks kTicksPerSecond times a second by the clock
// (run1 of the stage, on a level the kit made the fight of engine_text.h, then the transitions,
// then the picture), hands the key events to the stage, switches stage by the transition table,
// pauses by the pause key (game_keys.h) and when the phone takes the screen away, keeps the stage
// reached in a record store and ends the game with the hero's last life. Their Java texts are
// written from plain values of the linker, the engine editor and the levels' map documents.

// A level the kit made: its map's pixel size, which the hero does not leave, its exit area
// (corners in any order), which ends the stage when the hero's map point enters it, and its
// guards, where its enemies stand at the start of the stage; mapFile names the map document in
// refusals (may be empty).
struct KitLevel
{
    QString name;
    int mapWidth = 0;
    int mapHeight = 0;
    std::optional<Rect> exitArea;
    std::vector<LevelGuard> guards;
    QString mapFile;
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
    QString name;              // the game's name, as MIDlet-Name: the title and the record store
    bool titlePicture = false; // whether the JAR holds the title's picture (kTitlePictureResource)
    QStringList stages;        // the stage list, in order
    QString firstStage;
    std::vector<GameTransition> transitions;
    std::vector<KitLevel> levels; // the stages the kit made; any other stage has no map limits
    EngineCode engine;            // the enemies, the cursor and the weapon
};

// Whether a level of the game has guards.
bool hasGuards(const GameCode& game);

// The obstacle class of a level the kit made.
QString obstacleClassName(const QString& levelName);

// GameScreen.java. Raises KitError, in Russian, when the game has no name, the first stage is
// empty or not in the stage list, a stage name cannot be a Java class of the game
// (gameClassNameProblem()), two stages differ only in the case of their letters, a transition row
// is half filled, names a stage not in the list, a condition the keypad does not have or the pause
// key, a level has more than kMostEnemiesPerLevel guards or has guards and no enemies' sheet is
// loaded, and what requireEngineValues refuses.
QString gameScreenJavaText(const GameCode& game);

// The fight's classes of the game: Enemies.java for the game's levels, Shots.java and Hud.java.
// Refuses what gameScreenJavaText refuses of the engine's values.
struct KitClassText
{
    QString className;
    QString text;
};
std::vector<KitClassText> engineJavaTexts(const GameCode& game);

// GameMidlet.java.
QString gameMidletJavaText();
