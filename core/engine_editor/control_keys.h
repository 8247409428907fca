#pragma once

#include <QString>
#include <vector>

// The control-key tab: a phone keypad whose buttons each store a key name, and a key table
// binding up to two keys to each of five game actions.

struct KeypadKey
{
    QString button;  // the keypad button's control name
    QString keyName; // what pressing it stores as the selected key
};

// The 19 keypad buttons: soft keys, direction pad, number pad.
const std::vector<KeypadKey>& keypadKeys();

// The key name stored by the named keypad button; empty for any other name.
QString keypadKeyName(const QString& button);

struct KeyTableCell
{
    int column = 0;
    int row = 0;
    QString text;
};

// The key table's header texts, in the order they are written when the tab is shown.
const std::vector<KeyTableCell>& keyTableHeaders();

inline constexpr int kKeyTableColumns = 3;
inline constexpr int kKeyTableRows = 6;

// What a key cell holds after it is selected: a filled cell empties, an empty cell takes the
// selected key (and stays empty while no key has been chosen).
QString toggledKeyCell(const QString& cellText, const QString& selectedKeyName);
