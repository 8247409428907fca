#include "core/game_class_name.h"

#include <algorithm>
#include <iterator>

namespace {

// The full names, listed from midp_api/ when the kit is built.
const char* const kPhoneApiClasses[] = {
#include "phone_api_classes.inc"
};

bool isJavaKeyword(const QString& name)
{
    static const char* const keywords[] = {
        "abstract", "boolean",    "break",     "byte",       "case",    "catch",        "char",
        "class",    "const",      "continue",  "default",    "do",      "double",       "else",
        "extends",  "false",      "final",     "finally",    "float",   "for",          "goto",
        "if",       "implements", "import",    "instanceof", "int",     "interface",    "long",
        "native",   "new",        "null",      "package",    "private", "protected",    "public",
        "return",   "short",      "static",    "super",      "switch",  "synchronized", "this",
        "throw",    "throws",     "transient", "true",       "try",     "void",         "volatile",
        "while",    "assert",     "enum",      "strictfp"};
    return std::any_of(std::begin(keywords), std::end(keywords),
                       [&](const char* keyword) { return name == QLatin1String(keyword); });
}

bool isLatinLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

} // namespace

bool isLatinClassName(const QString& name)
{
    const auto allowed = [](QChar c) {
        return isLatinLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               c == QLatin1Char('_');
    };
    return !name.isEmpty() && isLatinLetter(name.front()) &&
           std::all_of(name.begin(), name.end(), allowed);
}

QString phoneApiClassNamed(const QString& name)
{
    for (const char* full : kPhoneApiClasses) {
        const QLatin1String fullName(full);
        const qsizetype dot = fullName.lastIndexOf(QLatin1Char('.'));
        if (fullName.sliced(dot + 1) == name)
            return fullName;
    }
    return {};
}

QString gameClassNameClash(const QString& name)
{
    if (isJavaKeyword(name))
        return QStringLiteral("это слово языка Java");
    for (const char* kitClass : kKitClasses)
        if (name == QLatin1String(kitClass))
            return QStringLiteral("так называется класс %1, который набор пишет для игры")
                .arg(name);
    if (const QString api = phoneApiClassNamed(name); !api.isEmpty())
        return QStringLiteral("так называется класс %1 из API телефона, который видят классы "
                              "игры")
            .arg(api);
    return {};
}

QString gameClassNameProblem(const QString& name)
{
    if (!isLatinClassName(name))
        return QStringLiteral("имя класса Java — это латинские буквы, цифры и «_», первой — буква");
    return gameClassNameClash(name);
}
