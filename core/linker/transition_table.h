#pragma once

#include <QString>
#include <optional>

// The stage transition table: row 0 holds the headers, column 0 is an empty fixed column,
// rows 1 to 14 are the transitions "from stage, on condition, to stage".
namespace transition_table {
constexpr int columnCount = 4;
constexpr int rowCount = 15;
constexpr int fromStageColumn = 1;
constexpr int conditionColumn = 2;
constexpr int toStageColumn = 3;
} // namespace transition_table

// The header of a column of the transition table (empty for the fixed column 0).
QString transitionHeader(int column);

// The condition keypad, laid out like a phone's keys: 3 columns by 9 rows.
namespace condition_keypad {
constexpr int columnCount = 3;
constexpr int rowCount = 9;
} // namespace condition_keypad

// The condition a keypad cell stands for; empty for the six cells that hold none.
QString keypadCondition(int column, int row);

// What a cell of the transition table holds once it is clicked: a filled cell empties, an
// empty one takes the current choice.
QString toggledConditionCell(const QString& cell, const QString& selectedCondition);
// As above for a stage cell; an empty stage cell with no stage chosen fails with a message
// naming the list to choose from.
QString toggledStageCell(const QString& cell, const std::optional<QString>& selectedStage);
// As above for any transition cell by its column.
QString toggledTransitionCell(int column, const QString& cell, const QString& selectedCondition,
                              const std::optional<QString>& selectedStage);
