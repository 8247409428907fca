#pragma once

#include <QSize>
#include <QString>
#include <array>
#include <vector>

// A sprite tab of the engine editor as the game takes it: the sheet cut into «кол-во кадров»
// equal frames in one row, and, for the hero and the enemies, the storyboard: by direction a
// still frame and those shown in turn while moving, numbered from 1 as the author types them.

// Rows of the storyboard, top to bottom: left, right, up, down; movement boxes of a row.
inline constexpr int kSpriteDirections = 4;
inline constexpr int kSpriteMovementColumns = 5;

// The tab a sprite's values stand on, for the refusals: whose sheet it is (in the genitive,
// "героя") and the tab's caption.
struct SpriteTab
{
    const char* whose;
    const char* caption;
};
inline constexpr SpriteTab kHeroTab{"героя", "Настройки героя"};
inline constexpr SpriteTab kEnemiesTab{"противников", "Настройка противников"};
inline constexpr SpriteTab kCursorTab{"курсора", "Настройка курсора"};

struct SpriteCode
{
    QSize sheetSize; // the sheet's pixels
    int frameCount = 0;
    std::array<QString, kSpriteDirections> staticFrames; // boxes as typed: frame numbers from 1
    std::array<std::array<QString, kSpriteMovementColumns>, kSpriteDirections> movementFrames;
};

// Refuses, naming the tab and «кол-во кадров», an empty sheet and a frame count that does not
// cut the sheet's width into equal whole frames.
void requireFrameSplit(QSize sheetSize, int frameCount, const SpriteTab& tab);

// The frames (from 0) the sprite shows for a direction: still, and in turn while it moves. An
// empty box is unused; a direction without movement frames moves with its still frame, and one
// without a still frame stands in its first movement frame, else in frame 0. Refuses what
// requireFrameSplit refuses and a box that holds no frame number from 1 to the frame count,
// naming the tab, the direction and the column.
struct SpriteFrames
{
    std::array<int, kSpriteDirections> still{};
    std::array<std::vector<int>, kSpriteDirections> moving;
};
SpriteFrames spriteFrames(const SpriteCode& sprite, const SpriteTab& tab);

// The direction's name as the storyboard's rows say it.
QString spriteDirectionName(int direction);

// The tab's caption and whose sheet it is, as the refusals write them.
QString tabCaption(const SpriteTab& tab);
QString whoseSheet(const SpriteTab& tab);
