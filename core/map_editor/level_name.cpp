#include "core/map_editor/level_name.h"

#include "core/game_class_name.h"
#include "core/quoted_text.h"

#include <algorithm>

QString levelNameRefusal(const QString& name)
{
    static const QString rule =
        QStringLiteral("Название уровня — имя класса Java: латинские буквы и цифры, первой — "
                       "буква, не длиннее %1 знаков.")
            .arg(kLongestLevelName);
    if (name.isEmpty())
        return QStringLiteral("Название уровня не задано. ") + rule;
    const bool lettersAndDigits =
        name.size() <= kLongestLevelName && isLatinClassName(name) &&
        std::none_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char('_'); });
    if (!lettersAndDigits)
        return QStringLiteral("Название уровня %1 не годится. ").arg(quotedText(name)) + rule;
    // A name of the right letters may still be taken: the level's class would clash.
    const QString clash = gameClassNameClash(name);
    if (!clash.isEmpty())
        return QStringLiteral("Название уровня %1 не годится: %2. Дайте уровню другое название.")
            .arg(quotedText(name), clash);
    return {};
}
