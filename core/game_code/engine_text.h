#pragma once

#include "core/game_code/game_rules.h"
#include "core/game_code/sprite_code.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

// The fight on the levels the kit made, from the engine editor's enemies, cursor and weapon
// tabs: enemies at the guard points of each level's map (Enemies.java), the shots of the hero
// and of the enemies (Shots.java) and the line at the top with the end of the game (Hud.java);
// the game's screen (game_text.h) runs them each tick. Every number of the rules is in
// game_rules.h.

// The resources the enemies' and the cursor's sheets are packed as, when the game uses them.
// No level name (Latin letters and digits) can take them.
inline constexpr char kEnemySheetResource[] = "/enemy_sheet.png";
inline constexpr char kCursorSheetResource[] = "/cursor_sheet.png";
// The title's picture («Заставка»), when the game has one.
inline constexpr char kTitlePictureResource[] = "/game_title.png";

// The cursor tab: its sheet (empty: none loaded, the game draws no aim), «кол-во кадров» and
// the three numbers of «номер курсора»: «обычный», «при отаке», «действия».
struct CursorCode
{
    QSize sheetSize;
    int frameCount = 0;
    std::array<int, 3> numbers{};
};

// The weapon tab.
struct WeaponCode
{
    bool burstFire = false; // «возможность стрельбы очередью»
    int magazine = 0;       // «патронов в магазине»; 0: the hero has no weapon
    int effect = 0; // «эффективность»: the health a hit of the hero takes from an enemy
    int enemyRate = 0; // «Скорость стрельбы противников, %»; 0: enemies never fire
    int enemyEffect = 0; // «Эффективность оружия противников»: the health their hit takes
};

struct EngineCode
{
    SpriteCode enemies; // the enemies tab; its sheet matters only to a game with guards
    CursorCode cursor;
    WeaponCode weapon;
};

// A guard point of a level's map, where an enemy stands at the start of the stage, and the far
// end of its patrol, both in map pixels; without one the enemy stands.
struct LevelGuard
{
    QPoint point;
    std::optional<QPoint> routeEnd;
};

// Refuses, in Russian and naming the tab and the box, what the game cannot take from the
// engine editor: a negative number in any box; a weapon whose hits would take no health; when
// the game has guards, an enemies' sheet not loaded, a frame count that does not cut it,
// storyboard numbers beyond its frames, and enemies that fire but do no harm; with a cursor
// sheet loaded, a frame count that does not cut it and cursor numbers beyond its frames. What
// the game does not use is not asked for.
void requireEngineValues(const EngineCode& engine, bool hasGuards);

// The cursor's frames (from 0) for «обычный», «при отаке» and «действия»: a number counts
// from 1; 0 takes the frame of «обычный», and «обычный» 0 the first frame.
std::array<int, 3> cursorFrames(const CursorCode& cursor);

// Enemies.java for levels of at most mostEnemies guards, Shots.java and Hud.java (the line at
// the top, the end of the game, the title with its picture when it has one, and the menus);
// each raises what requireEngineValues raises for the values it takes.
QString enemiesJavaText(const EngineCode& engine, int mostEnemies);
QString shotsJavaText(const EngineCode& engine);
QString hudJavaText(bool titlePicture);
