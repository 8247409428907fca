#pragma once

#include <QString>
#include <optional>

// The phone keys a game built by the kit tells apart. Each has a number that the generated
// Java uses (Hero.is(keyCode, key) decides whether a key code is that key), so the key table
// of the engine editor and the conditions of the linker's transition table mean the same keys.
namespace game_key {
inline constexpr int leftSoft = 1;
inline constexpr int rightSoft = 2;
inline constexpr int up = 3;
inline constexpr int down = 4;
inline constexpr int left = 5;
inline constexpr int right = 6;
inline constexpr int fire = 7;
inline constexpr int num0 = 10; // num0 + d for the digit d
inline constexpr int star = 20;
inline constexpr int pound = 21;

// Conditions of a transition that are no single key.
inline constexpr int anyKey = -1;
inline constexpr int stageEnd = -2;
} // namespace game_key

// The key that pauses the game (the right soft key, the phones' usual «назад»), which no
// transition and no action of the key table may take; the other soft key chooses in the
// game's menus, as the centre key does.
inline constexpr int kPauseKey = game_key::rightSoft;
inline constexpr int kMenuChooseKey = game_key::leftSoft;

// The key a cell of the engine editor's key table names ("вверх", "5", "звездочка", "л. софт",
// ...); nothing for a text that names no key.
std::optional<int> keyOfKeyTableName(const QString& name);

// The condition a cell of the transition table names: a key as above (the direction keys are
// "ст. вверх" and so on, the star key "*"), game_key::anyKey for «любая», game_key::stageEnd
// for «по оконч.»; nothing for any other text.
std::optional<int> conditionOfTransitionText(const QString& text);
