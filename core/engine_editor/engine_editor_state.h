#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <optional>

// Rows of the storyboard boxes and of the key table's movement actions, top to bottom.
enum class Direction { left = 0, right = 1, up = 2, down = 3 };
inline constexpr int kDirections = 4;
inline constexpr int kMovementColumns = 5;

struct Storyboard
{
    std::array<QString, kDirections> staticFrames; // boxes as typed
    std::array<std::array<QString, kMovementColumns>, kDirections>
        movementFrames; // [direction][column]
};

// The hero tab and the enemies tab.
struct SpriteSheetWork
{
    // The PNG loaded last on this tab, relative to the project folder with '/'
    // ("res/hero.png"); empty: none.
    QString sheetPath;
    int frameCount = 0; // «кол-во кадров» as typed
    Storyboard storyboard;
};

struct CursorWork
{
    QString sheetPath;
    int frameCount = 0;
    int normal = 0;
    int attack = 0;
    int action = 0;
};

struct WeaponWork
{
    bool burstFire = false;
    int magazineRounds = 0;
    int effectiveness = 0;
    int enemyFireRatePercent = 0;
    int enemyWeaponEffectiveness = 0;
};

// The engine editor's working data: one instance for the whole run, outliving every window.
// The three sprite tabs share the sprite fields; they describe the latest load that succeeded.
struct EngineEditorState
{
    QString spriteName;                 // bare name of the latest sprite sheet ("hero")
    QString bitmapFolder;               // the project's bmp folder, with its closing separator
    std::optional<QImage> spritePng;    // the sprite sheet as read
    std::optional<QImage> spriteBitmap; // its bitmap, as written to the BMP copy
    QString selectedKeyName;            // the key chosen last on the keypad

    // The author's work on the tabs, which the game is built from.
    SpriteSheetWork hero;
    SpriteSheetWork enemies;
    CursorWork cursor;
    // [action: 0 дв. влево, 1 дв. вправо, 2 дв. вверх, 3 дв.вниз, 4 действие][first/second
    // key], key names as the keypad stores them ("вверх", "5", "звездочка", "л. софт", ...)
    std::array<std::array<QString, 2>, 5> keyCells;
    WeaponWork weapon;
    QString codeFileName; // «Название файла»
};

// The process-wide instance.
EngineEditorState& engineEditorState();
