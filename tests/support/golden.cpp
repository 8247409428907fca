/*
 * Reads golden files from the test data folder. In update mode the two-argument form writes the
 * actual bytes first and then reads the file back like the other.
 */
#include "support/golden.h"

#include "support/temp_project.h"

#include <QtGlobal>

namespace {

QString goldenPath(const QString& name)
{
    return QStringLiteral(KIT_TEST_DATA_DIR "/golden/") + name;
}

} // namespace

QByteArray goldenFile(const QString& name)
{
    return readAll(goldenPath(name));
}

QByteArray goldenFile(const QString& name, const QByteArray& actual)
{
    const QString path = goldenPath(name);
    if (qEnvironmentVariableIntValue("KIT_UPDATE_GOLDEN") == 1) {
        // qFatal() ends the process, so a failed update cannot go on with the old file.
        if (!writeAll(path, actual))
            qFatal("cannot write the golden file %s", qPrintable(path));
        qWarning("golden file %s written anew", qPrintable(path));
    }
    return goldenFile(name);
}
