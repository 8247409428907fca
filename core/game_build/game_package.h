#pragma once

#include "core/game_build/jar_writer.h"
#include "core/game_build/midlet_descriptor.h"

#include <QString>
#include <vector>

// The game's JAR: the manifest first, then the compiled classes by their names, then the
// resources in the order given (the build gives the level sheets by level name, the hero's,
// the enemies' and the cursor's sheets, then the icon and the title's picture), so that the
// same project gives the same bytes.
std::vector<JarEntry> gameJarEntries(const MidletSuite& suite, const QString& classFolder,
                                     const std::vector<JarEntry>& resources);

// The class files of a folder and its subfolders as JAR entries, by their paths inside it.
std::vector<JarEntry> classEntriesIn(const QString& classFolder);
