#pragma once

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
