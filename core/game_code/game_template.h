#pragma once

#include "core/game_code/sprite_code.h"
#include "core/text_template.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// The Java classes the kit writes for the game are template files (core/game_code/templates),
// carried in the program as this resource folder; the C++ beside them computes the values only.
inline constexpr char kGameTemplateFolder[] = ":/game_code";

// The class's text from its template file (such as "Hero.java.in") filled with the values;
// raises the template's refusals.
QString fillGameTemplate(QStringView fileName, const TemplateValues& values);

// Java array initializers for the templates' tables: "{a, b}", "{1, 2}".
QString javaArray(const QStringList& items);
QString javaIntArray(const std::vector<int>& values);

// A Java string literal of the text, every character beyond ASCII written as a \u escape, so
// that the kit's classes stay plain ASCII.
QString javaString(const QString& text);

// "true" or "false".
QString javaBoolean(bool value);

// The storyboard's frames as the hero and the enemies keep them: "stillFrames" {l, r, u, d} and
// "movingFrames" {{...}, {...}, {...}, {...}}.
TemplateValues& setSpriteFrameValues(TemplateValues& values, const SpriteFrames& frames);
