#pragma once

#include <QString>
#include <QStringList>

// Reads the document and its sheet with the checks of "открыть карту…" but copies nothing into
// bmp, then writes the level's two Java files, named after the map's level name, into the project's
// src folder as "сгенерировать
// код" does for the same state, both or neither, waiting for another command writing into the
// project as the command line does (kCommandLockWait). Returns the two paths written. Raises
// KitError with the reason, having written nothing.
QStringList generateLevelFromMapDocument(const QString& mapPath);
