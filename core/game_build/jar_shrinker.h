#pragma once

#include "core/game_build/jar_writer.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <map>
#include <vector>

// Shrinking the game's JAR with ProGuard (Debian's package "proguard-cli"), for phones that
// take small JARs only: the classes renamed to short names and what nothing uses left out,
// against the kit's own phone API classes as the library, keeping the MIDlet class the
// descriptor names and its constructor, which the phone calls. It runs with -microedition, so
// that the classes it writes are preverified for a phone's verifier (StackMap), and without
// ProGuard's optimizer: the shrunk game runs the same code as the plain one, only renamed, so
// it plays as the plain one does on any phone that plays that. The resources are not touched.

inline constexpr char kProguardPackage[] = "proguard-cli";
// The longest a shrinking may take: a game's classes take ProGuard seconds.
inline constexpr std::chrono::milliseconds kShrinkTimeLimit{std::chrono::minutes(5)};

// ProGuard: "proguard" on PATH unless the program is given; empty when there is none.
QString findProguard(const QString& program = {});

// The same, raising KitError that names the Debian package when there is none.
QString proguardProgram(const QString& program = {});

struct ShrunkGame
{
    std::vector<JarEntry> entries; // the JAR's entries in their order, the classes shrunk
    QString mapping;               // ProGuard's mapping: each class and member by its new name
};

// Shrinks the class entries of the JAR's entries (a manifest first, then the classes, then the
// resources): the manifest first again, the shrunk classes by their names, then the other
// entries as they were. Raises KitError in Russian when ProGuard cannot run, fails (with what
// it said), takes longer than the time limit (then it is stopped with all it started,
// runBuildTool()), or keeps no MIDlet class; when cancel becomes true ProGuard is stopped and
// the build ends as cancelled.
ShrunkGame shrinkGame(const QString& proguard, const std::vector<JarEntry>& entries,
                      const std::atomic_bool* cancel = nullptr,
                      std::chrono::milliseconds timeLimit = kShrinkTimeLimit);

// The class each class file of a shrunk JAR was made from, by the mapping: "a.class" → "Etap0".
std::map<QString, QString> originalClassFiles(const QString& mapping);
