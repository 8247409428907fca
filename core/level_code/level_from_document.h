#pragma once

#include <QString>
#include <QStringList>

// What generating a level from a map document did.
struct GeneratedLevel
{
    QStringList written; // the two paths
    QString warning;     // generatedLevelWarning()'s, empty when there is none
};

// Reads the document and its sheet with the checks of "открыть карту…" but copies nothing into
// bmp, then writes the level's two Java files, named after the map's level name, into the
// project's src folder as "сгенерировать код" does for the same state, both or neither, waiting
// for another command writing into the project as the command line does (kCommandLockWait), and
// tells what it warns of. Raises KitError with the reason, having written nothing.
GeneratedLevel generateLevelFromMapDocument(const QString& mapPath);
