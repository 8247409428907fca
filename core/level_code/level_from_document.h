#pragma once

#include <QString>
#include <QStringList>

// The level name the map editor's generator field holds, which generating from a document
// writes too.
QString generatedLevelName();

// Reads the document and its sheet with the checks of "открыть карту…" but copies nothing into
// bmp, then writes the level's two Java files into the project's src folder as "сгенерировать
// код" does for the same state, both or neither. Returns the two paths written. Raises KitError
// with the reason, having written nothing.
QStringList generateLevelFromMapDocument(const QString& mapPath);
