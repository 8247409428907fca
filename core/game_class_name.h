#pragma once

#include <QString>

// The names of the game's Java classes. The stages, the levels the map editor makes among
// them, are classes of the game's one package, the default one, beside the kit's own
// classes and in sight of the phone API's classes that the game's files see by their simple
// names: those of java.lang, those of every package the kit's Java imports whole (lcdui,
// lcdui.game and midlet of javax.microedition) and those it imports by name
// (java.io.IOException, in the level files). A class of the game named as one of them takes
// that name from it and the game no longer compiles; a Java keyword or literal names no class
// at all. The list is made when the kit is built, from the kit's Java and midp_api/.

// The kit's own classes in src, which no stage may be named as.
inline constexpr char kHeroClass[] = "Hero";
inline constexpr char kMidletClass[] = "GameMidlet";
inline constexpr char kScreenClass[] = "GameScreen";
inline constexpr char kEnemiesClass[] = "Enemies";
inline constexpr char kShotsClass[] = "Shots";
inline constexpr char kHudClass[] = "Hud";
inline constexpr const char* kKitClasses[] = {kHeroClass,    kMidletClass, kScreenClass,
                                              kEnemiesClass, kShotsClass,  kHudClass};

// Whether the whole text is a Latin letter followed by Latin letters, digits and "_".
bool isLatinClassName(const QString& name);

// Why a name still cannot name a class of the game, as a phrase: "это слово языка Java", "так
// называется класс GameScreen, который набор пишет для игры", "так называется класс
// javax.microedition.lcdui.Image из API телефона, который видят классы игры"; empty when it
// can. Exact case: Java tells "image" from "Image".
QString gameClassNameClash(const QString& name);

// Both, for a stage: the phrase for a name isLatinClassName() refuses ("имя класса Java — это
// латинские буквы, цифры и «_», первой — буква") or gameClassNameClash()'s; empty when the name
// can be a class of the game.
QString gameClassNameProblem(const QString& name);

// The phone API's class of that simple name in sight of the game's files, by its full name
// ("javax.microedition.lcdui.Image"); empty when there is none.
QString phoneApiClassNamed(const QString& name);
