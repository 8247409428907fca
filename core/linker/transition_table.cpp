#include "core/linker/transition_table.h"

#include "core/kit_error.h"

#include <array>

namespace {

using KeypadRow = std::array<const char*, condition_keypad::columnCount>;

// Soft keys in the top corners, the direction keys around the centre key, the digit keys,
// and last the two conditions that are no single key: any key, and the end of the stage.
constexpr std::array<KeypadRow, condition_keypad::rowCount> keypadTexts{{
    {"л. софт", "", "пр. софт"},
    {"", "ст. вверх", ""},
    {"ст. влево", "ентер", "ст. вправо"},
    {"", "ст. вниз", ""},
    {"1", "2", "3"},
    {"4", "5", "6"},
    {"7", "8", "9"},
    {"*", "0", "решетка"},
    {"любая", "", "по оконч."},
}};

constexpr std::array<const char*, transition_table::columnCount> headers{
    "", "с какого этапа", "условие перехода", "на какой этап"};

QString toggled(const QString& cell, const QString& choice)
{
    return cell.isEmpty() ? choice : QString();
}

} // namespace

QString transitionHeader(int column)
{
    return QString::fromUtf8(headers.at(column));
}

QString keypadCondition(int column, int row)
{
    return QString::fromUtf8(keypadTexts.at(row).at(column));
}

QString toggledConditionCell(const QString& cell, const QString& selectedCondition)
{
    return toggled(cell, selectedCondition);
}

QString toggledStageCell(const QString& cell, const std::optional<QString>& selectedStage)
{
    if (cell.isEmpty() && !selectedStage)
        throw KitError(QStringLiteral("Выберите этап в списке «выбор этапа»"));
    return toggled(cell, selectedStage.value_or(QString()));
}

QString toggledTransitionCell(int column, const QString& cell, const QString& selectedCondition,
                              const std::optional<QString>& selectedStage)
{
    if (column == transition_table::conditionColumn)
        return toggledConditionCell(cell, selectedCondition);
    return toggledStageCell(cell, selectedStage);
}
