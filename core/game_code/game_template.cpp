#include "core/game_code/game_template.h"

#include "core/number_text.h"

QString fillGameTemplate(QStringView fileName, const TemplateValues& values)
{
    return TextTemplate::fromFile(QLatin1String(kGameTemplateFolder) + QLatin1Char('/') +
                                  fileName.toString())
        .fill(values);
}

QString javaArray(const QStringList& items)
{
    return QLatin1Char('{') + items.join(QStringLiteral(", ")) + QLatin1Char('}');
}

QString javaIntArray(const std::vector<int>& values)
{
    QStringList texts;
    for (int value : values)
        texts << numberText(value);
    return javaArray(texts);
}
