#include "core/map_editor/level_name.h"

#include <algorithm>

QString levelNameRefusal(const QString& name)
{
    static const QString rule =
        QStringLiteral("Название уровня — имя класса Java: латинские буквы и цифры, первой — "
                       "буква, не длиннее %1 знаков.")
            .arg(kLongestLevelName);
    if (name.isEmpty())
        return QStringLiteral("Название уровня не задано. ") + rule;
    const auto latinLetter = [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    };
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const bool allowed =
        name.size() <= kLongestLevelName && latinLetter(name.front()) &&
        std::all_of(name.begin(), name.end(), [&](QChar c) { return latinLetter(c) || digit(c); });
    if (allowed)
        return {};
    // A name of any length is shown by its start only.
    const QString shown = name.size() > 40 ? name.left(40) + QStringLiteral("…") : name;
    return QStringLiteral("Название уровня «%1» не годится. ").arg(shown) + rule;
}
