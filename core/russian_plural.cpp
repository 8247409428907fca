#include "core/russian_plural.h"

QString nounForm(qint64 count, const NounForms& forms)
{
    const qint64 lastTwo = (count < 0 ? -(count % 100) : count % 100);
    const qint64 last = lastTwo % 10;
    if (lastTwo >= 11 && lastTwo <= 14)
        return forms.many;
    if (last == 1)
        return forms.one;
    if (last >= 2 && last <= 4)
        return forms.few;
    return forms.many;
}

QString countedNoun(qint64 count, const NounForms& forms)
{
    return QString::number(count) + QLatin1Char(' ') + nounForm(count, forms);
}

NounForms partNoun()
{
    return {QStringLiteral("часть"), QStringLiteral("части"), QStringLiteral("частей")};
}
