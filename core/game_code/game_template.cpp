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

QString javaString(const QString& text)
{
    QString literal = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            literal += QLatin1Char('\\') + c;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            literal += c;
        else
            literal += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return literal + QLatin1Char('"');
}

QString javaBoolean(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

TemplateValues& setSpriteFrameValues(TemplateValues& values, const SpriteFrames& frames)
{
    QStringList moving;
    for (const std::vector<int>& row : frames.moving)
        moving << javaIntArray(row);
    return values.set("stillFrames", javaIntArray({frames.still.begin(), frames.still.end()}))
        .set("movingFrames", javaArray(moving));
}
