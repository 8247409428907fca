#pragma once

#include "core/game_build/jar_writer.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The game's JAR: the manifest first, then the compiled classes by their names, then the
// resources in the order given (the build gives the level sheets by level name, then the
// hero's, the enemies' and the cursor's sheets), so that the same project gives the same bytes.
QByteArray gameJarBytes(const QString& name, const QString& classFolder,
                        const std::vector<JarEntry>& resources);
