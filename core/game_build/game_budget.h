#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <vector>

// The game's size budget: what a built game asks of a phone, told after every build, and the
// classes of phones that would not take it. Nothing is refused for it: the author decides.
//
// The JAR's figures are those of the JAR itself: its size, and what its entries take packed in
// it. The heap a level takes is estimated as a MIDP implementation holds its parts while the
// level runs:
// - every picture decoded, kBytesPerPixel bytes a pixel: the level's tile sheet, and the
//   sprite sheets the game holds in every level (the hero's);
// - the map's cells twice, kBytesPerCell bytes each: the tiled layer's table, and the level's
//   own array of the map's values that fills it when the level starts.
// The game's classes, the screen's buffer and the phone's own objects come on top, so a level
// near a class's heap is already too large for it.

inline constexpr qint64 kBytesPerPixel = 4; // a decoded image: 32 bits a pixel
inline constexpr qint64 kBytesPerCell = 4;  // an int
inline constexpr qint64 kCellCopies = 2;    // the tiled layer's table and the level's array

// A class of phones by the largest JAR they install and the heap a game gets there.
struct PhoneClass
{
    const char* name; // in Russian, UTF-8, as a message names them
    qint64 largestJar;
    qint64 largestHeap;
};

// The classes, from the oldest MIDP 2.0 phones to the common ones of their last years.
inline constexpr std::array<PhoneClass, 2> kPhoneClasses{{
    {"старые телефоны MIDP 2.0", 64 * 1024, 512 * 1024},
    {"распространённые телефоны MIDP 2.0", 1024 * 1024, 2 * 1024 * 1024},
}};

// What a level holds while it runs, from its map.
struct LevelFootprint
{
    QString level;
    QSize sheet;      // the tile sheet's pixels
    qint64 cells = 0; // the map's columns × rows
};

struct LevelHeap
{
    QString level;
    qint64 sheetBytes = 0;
    qint64 cellBytes = 0;
    qint64 spriteBytes = 0;

    qint64 total() const { return sheetBytes + cellBytes + spriteBytes; }
};

struct GameBudget
{
    qint64 jarBytes = 0;
    qint64 plainJarBytes = 0;   // before shrinking; 0: the JAR was not shrunk
    qint64 kitClassBytes = 0;   // packed: the kit's classes (kKitClasses)
    qint64 otherClassBytes = 0; // packed: every other class, the levels' and the author's
    qint64 otherBytes = 0;      // packed: the manifest and the pictures
    std::vector<LevelHeap> levels;
};

// The budget of the JAR's bytes; `originalClasses` names the class each class file was made
// from when the JAR was shrunk (jar_shrinker.h: originalClassFiles), `sprites` the sheets every
// level holds besides its own.
GameBudget gameBudget(const QByteArray& jar, const std::map<QString, QString>& originalClasses,
                      const std::vector<LevelFootprint>& levels, const std::vector<QSize>& sprites,
                      qint64 plainJarBytes = 0);

// The budget told in Russian, a line each: the JAR, its classes and its pictures, and each
// level's heap.
QStringList budgetReport(const GameBudget& budget);

// A warning for each class of phones that would not take the game, naming what is too large;
// none when every class takes it.
QStringList budgetWarnings(const GameBudget& budget);
