#include "core/game_code/game_keys.h"

#include <array>
#include <utility>

namespace {

std::optional<int> digitKey(const QString& name)
{
    if (name.size() == 1 && name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9'))
        return game_key::num0 + (name[0].unicode() - '0');
    return std::nullopt;
}

std::optional<int> lookUp(const QString& name,
                          std::initializer_list<std::pair<const char*, int>> table)
{
    for (const auto& [text, key] : table)
        if (name == QString::fromUtf8(text))
            return key;
    return digitKey(name);
}

} // namespace

std::optional<int> keyOfKeyTableName(const QString& name)
{
    return lookUp(name, {{"л. софт", game_key::leftSoft},
                         {"пр. софт", game_key::rightSoft},
                         {"вверх", game_key::up},
                         {"вниз", game_key::down},
                         {"влево", game_key::left},
                         {"вправо", game_key::right},
                         {"ентер", game_key::fire},
                         {"звездочка", game_key::star},
                         {"решетка", game_key::pound}});
}

std::optional<int> conditionOfTransitionText(const QString& text)
{
    return lookUp(text, {{"л. софт", game_key::leftSoft},
                         {"пр. софт", game_key::rightSoft},
                         {"ст. вверх", game_key::up},
                         {"ст. вниз", game_key::down},
                         {"ст. влево", game_key::left},
                         {"ст. вправо", game_key::right},
                         {"ентер", game_key::fire},
                         {"*", game_key::star},
                         {"решетка", game_key::pound},
                         {"любая", game_key::anyKey},
                         {"по оконч.", game_key::stageEnd}});
}
