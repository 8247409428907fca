#pragma once

#include "core/game_code/game_rules.h"
#include "core/game_code/sprite_code.h"

#include <QSize>
#include <QString>
#include <array>
#include <vector>

// The game's hero (Hero.java), the class every level made by the kit expects: it cuts its
// sheet into equal frames in one row, moves by holding the movement keys, shows the
// storyboard's frames and tells the game's screen of its action key. Its Java text is written
// from plain values of the engine editor.

// Rows of the storyboard and of the key table's movement actions, top to bottom.
inline constexpr int kHeroDirections = kSpriteDirections;           // left, right, up, down
inline constexpr int kHeroMovementColumns = kSpriteMovementColumns; // movement boxes of a row
inline constexpr int kHeroActions = 5; // the four movements, then «действие»

// The resource the hero loads its sheet from. No level name (Latin letters and digits) can
// take it, so a level's sheet never replaces it.
inline constexpr char kHeroSheetResource[] = "/hero_sheet.png";

// The hero tab's sheet, frame count and storyboard, and the key table.
struct HeroCode : SpriteCode
{
    std::array<std::array<QString, 2>, kHeroActions>
        keyCells; // key names as the keypad stores them
};

// Hero.java. Raises KitError, in Russian, when the frame count does not divide the sheet's
// width (naming both), a storyboard box holds no frame number from 1 to the frame count
// (naming its direction and column), a movement action has no key, or a key cell names no key.
QString heroJavaText(const HeroCode& hero);

// Refuses a weapon (rounds in the magazine) without a key for «действие», which fires it, and
// what heroJavaText refuses of the key table.
void requireFireKey(const HeroCode& hero, int magazine);

// The frames (from 0) the hero shows, by its storyboard (spriteFrames); refuses as above.
using HeroFrames = SpriteFrames;
HeroFrames heroFrames(const HeroCode& hero);
