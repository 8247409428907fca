#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <vector>

// The game's hero (Hero.java), the class every level made by the kit expects: it cuts its
// sheet into equal frames in one row, moves by holding the movement keys and shows the
// storyboard's frames. Its Java text is written from plain values of the engine editor.

// Rows of the storyboard and of the key table's movement actions, top to bottom.
inline constexpr int kHeroDirections = 4;      // left, right, up, down
inline constexpr int kHeroMovementColumns = 5; // movement boxes of a row
inline constexpr int kHeroActions = 5;         // the four movements, then «действие»

// The resource the hero loads its sheet from. No level name (Latin letters and digits) can
// take it, so a level's sheet never replaces it.
inline constexpr char kHeroSheetResource[] = "/hero_sheet.png";

// Pixels the hero moves in a tick while a movement key is held.
inline constexpr int kHeroStep = 2;

struct HeroCode
{
    QSize sheetSize;                                   // the hero sheet's pixels
    int frameCount = 0;                                // «кол-во кадров»
    std::array<QString, kHeroDirections> staticFrames; // boxes as typed: frame numbers from 1
    std::array<std::array<QString, kHeroMovementColumns>, kHeroDirections> movementFrames;
    std::array<std::array<QString, 2>, kHeroActions>
        keyCells; // key names as the keypad stores them
};

// Hero.java. Raises KitError, in Russian, when the frame count does not divide the sheet's
// width (naming both), a storyboard box holds no frame number from 1 to the frame count
// (naming its direction and column), a movement action has no key, or a key cell names no key.
QString heroJavaText(const HeroCode& hero);

// The frames (from 0) the hero shows for a direction: still, and in turn while it moves. An
// empty box is unused; a direction without movement frames moves with its still frame, and one
// without a still frame stands in its first movement frame, else in frame 0. Refuses as above.
struct HeroFrames
{
    std::array<int, kHeroDirections> still{};
    std::array<std::vector<int>, kHeroDirections> moving;
};
HeroFrames heroFrames(const HeroCode& hero);

// The direction's name as the storyboard's rows and the key table's actions say it.
QString heroDirectionName(int direction);
