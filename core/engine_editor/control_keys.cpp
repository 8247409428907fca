/*
 * Supplies the control-key tab with its fixed keypad and table texts, and with the rule for a
 * click on a key cell. A pressed button is looked up by its control name, and the key name found
 * is what toggledKeyCell can later put into an empty cell. Nothing here remembers the selection;
 * the caller passes it in.
 */
#include "core/engine_editor/control_keys.h"

const std::vector<KeypadKey>& keypadKeys()
{
    // Built on the first call and shared afterwards, so a returned reference stays valid. The
    // bottom row runs star, 0, hash, which puts BitBtn20 before BitBtn19.
    static const std::vector<KeypadKey> keys = {
        {QStringLiteral("BitBtn2"), QStringLiteral("л. софт")},
        {QStringLiteral("BitBtn3"), QStringLiteral("пр. софт")},
        {QStringLiteral("BitBtn4"), QStringLiteral("вверх")},
        {QStringLiteral("BitBtn5"), QStringLiteral("влево")},
        {QStringLiteral("BitBtn6"), QStringLiteral("ентер")},
        {QStringLiteral("BitBtn7"), QStringLiteral("вправо")},
        {QStringLiteral("BitBtn8"), QStringLiteral("вниз")},
        {QStringLiteral("BitBtn9"), QStringLiteral("1")},
        {QStringLiteral("BitBtn10"), QStringLiteral("2")},
        {QStringLiteral("BitBtn11"), QStringLiteral("3")},
        {QStringLiteral("BitBtn12"), QStringLiteral("4")},
        {QStringLiteral("BitBtn13"), QStringLiteral("5")},
        {QStringLiteral("BitBtn14"), QStringLiteral("6")},
        {QStringLiteral("BitBtn15"), QStringLiteral("7")},
        {QStringLiteral("BitBtn16"), QStringLiteral("8")},
        {QStringLiteral("BitBtn17"), QStringLiteral("9")},
        {QStringLiteral("BitBtn18"), QStringLiteral("звездочка")},
        {QStringLiteral("BitBtn20"), QStringLiteral("0")},
        {QStringLiteral("BitBtn19"), QStringLiteral("решетка")},
    };
    return keys;
}

QString keypadKeyName(const QString& button)
{
    for (const KeypadKey& key : keypadKeys())
        if (key.button == button)
            return key.keyName;
    return {};
}

const std::vector<KeyTableCell>& keyTableHeaders()
{
    // Entries are column, row, text: {0, 3} is the fourth cell down the first column.
    static const std::vector<KeyTableCell> headers = {
        {1, 0, QStringLiteral("1 клавиша")},  {2, 0, QStringLiteral("2 клавиша")},
        {0, 0, QStringLiteral("действия")},   {0, 1, QStringLiteral("дв. влево")},
        {0, 2, QStringLiteral("дв. вправо")}, {0, 3, QStringLiteral("дв. вверх")},
        {0, 4, QStringLiteral("дв.вниз")},    {0, 5, QStringLiteral("действие")},
    };
    return headers;
}

QString toggledKeyCell(const QString& cellText, const QString& selectedKeyName)
{
    // A filled cell empties even when another key is selected, so replacing a key takes two
    // clicks.
    return cellText.isEmpty() ? selectedKeyName : QString();
}
