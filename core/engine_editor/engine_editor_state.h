#pragma once

#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// One sprite tab's sheet and frame count.
struct SpriteWork
{
    QString sheet;               // the PNG last loaded on the tab, as chosen; empty: none yet
    std::int32_t frameCount = 0; // "кол-во кадров"

    friend bool operator==(const SpriteWork&, const SpriteWork&) = default;
};

// What the author enters in the engine editor, kept for the project document: every box and
// cell as typed or clicked. The window writes each change here as it happens and shows it
// again when it opens; the defaults are the window's design values.
struct EngineEditorWork
{
    static constexpr int kStoryboardBoxes = 24; // Edit1 to Edit24, Edit25 to Edit48
    static constexpr int kKeyCells = 10;        // the key table's cells, row by row
    static constexpr int kWeaponValues = 4;     // SpinEdit7 to SpinEdit10

    SpriteWork hero;    // TabSheet1: Image1, SpinEdit1
    SpriteWork enemies; // TabSheet2: Image2, SpinEdit2
    SpriteWork cursor;  // TabSheet3: Image3, SpinEdit3
    std::array<QString, kStoryboardBoxes> heroStoryboard;
    std::array<QString, kStoryboardBoxes> enemyStoryboard;
    std::array<std::int32_t, 3> cursorNumbers{}; // normal, when attacking, of actions
    // The key table's cells that hold keys: columns 1 and 2 of rows 1 to 5, row by row.
    std::array<QString, kKeyCells> keyCells;
    bool burstFire = false;                                 // CheckBox1
    std::array<std::int32_t, kWeaponValues> weaponValues{}; // magazine, effect, enemies' two
    QString codeFileName;                                   // "Название файла"
    // What the game's descriptor tells a phone, as typed; empty boxes keep the descriptor's
    // defaults (midlet_descriptor.h).
    QString gameName;       // «Название игры»
    QString gameVendor;     // «Разработчик»
    QString gameVersion;    // «Версия»
    QString gameIcon;       // «Значок»: the PNG as chosen; empty: none
    QString titlePicture;   // «Заставка»: the title's PNG as chosen; empty: none
    bool shrinkJar = false; // «сжать JAR»

    friend bool operator==(const EngineEditorWork&, const EngineEditorWork&) = default;
};

// The key cell of the work's index (0 to 9) in the key table's columns and rows.
inline int keyCellColumn(int index)
{
    return 1 + index % 2;
}
inline int keyCellRow(int index)
{
    return 1 + index / 2;
}

// The storyboard's boxes by the rows they stand in, "влево", "вправо", "вверх", "вниз": each
// row's still box (Edit1 to Edit4), then its five movement boxes (Edit5 to Edit24, a row after
// the other), as typed.
inline constexpr int kStoryboardRows = 4;
inline constexpr int kStoryboardMovementColumns = 5;
inline std::array<QString, kStoryboardRows>
storyboardStillBoxes(const std::array<QString, EngineEditorWork::kStoryboardBoxes>& boxes)
{
    return {boxes[0], boxes[1], boxes[2], boxes[3]};
}
inline std::array<std::array<QString, kStoryboardMovementColumns>, kStoryboardRows>
storyboardMovementBoxes(const std::array<QString, EngineEditorWork::kStoryboardBoxes>& boxes)
{
    std::array<std::array<QString, kStoryboardMovementColumns>, kStoryboardRows> rows;
    for (int row = 0; row < kStoryboardRows; ++row)
        for (int column = 0; column < kStoryboardMovementColumns; ++column)
            rows[row][column] = boxes[kStoryboardRows + row * kStoryboardMovementColumns + column];
    return rows;
}

// The key table's cells by its five actions: each action's first and second key.
inline std::array<std::array<QString, 2>, 5> keyCellsByAction(const EngineEditorWork& work)
{
    std::array<std::array<QString, 2>, 5> actions;
    for (int index = 0; index < EngineEditorWork::kKeyCells; ++index)
        actions[keyCellRow(index) - 1][keyCellColumn(index) - 1] = work.keyCells[index];
    return actions;
}

// The engine editor's working data: one instance for the whole run, outliving every window.
// The three sprite tabs share the sprite fields; they describe the latest load that succeeded.
struct EngineEditorState
{
    QString spriteName;                 // bare name of the latest sprite sheet ("hero")
    QString bitmapFolder;               // the project's bmp folder, with its closing separator
    std::optional<QImage> spritePng;    // the sprite sheet as read
    std::optional<QImage> spriteBitmap; // its bitmap, as written to the BMP copy
    QString selectedKeyName;            // the key chosen last on the keypad
    EngineEditorWork work;              // kept in the project document
};

// The process-wide instance.
EngineEditorState& engineEditorState();
