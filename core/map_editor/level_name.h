#pragma once

#include <QString>

// The level's name: the class name of the level's Java class and the base of its files' and
// its tile image's names.

// The level's name when none was given: every map made before names existed.
inline constexpr char kDefaultLevelName[] = "Etap0";
// The longest level name.
inline constexpr int kLongestLevelName = 32;

// Why the text cannot name a level, as a sentence for the author; empty when it can. A name is
// a Java class name the game can use: Latin letters and digits, starting with a letter, at most
// kLongestLevelName characters, and no name gameClassNameClash() refuses (a Java keyword, the
// kit's own classes, the phone API's classes the game's files see).
QString levelNameRefusal(const QString& name);
