#pragma once

#include <QByteArray>
#include <QString>

// Golden files: the exact bytes a generated file must have, kept under tests/data/golden
// (see its README). goldenFile() gives what the golden file holds. Run with
// KIT_UPDATE_GOLDEN=1 in the environment and it first writes `actual` there, so a deliberate
// change of the generated text refreshes every golden file a test reaches; the diff is then
// reviewed line by line before it is committed.
QByteArray goldenFile(const QString& name, const QByteArray& actual);

// What the golden file holds, for a test that reads it without producing it.
QByteArray goldenFile(const QString& name);
