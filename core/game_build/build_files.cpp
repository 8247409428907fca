#include "core/game_build/build_files.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>

QByteArray readBuildInput(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KitError(QStringLiteral("%1 %2 не прочитан: %3")
                           .arg(what, QDir::toNativeSeparators(path), fileErrorText(file)));
    return file.readAll();
}

void writeBuildOutputs(const std::vector<FileContents>& files)
{
    try {
        FileGroupWriter writer;
        for (const FileContents& file : files) {
            writer.open(file.path);
            writer.write(file.bytes);
        }
        writer.commit();
    } catch (const FileError& error) {
        throw KitError(QStringLiteral("Не записаны %1: %2")
                           .arg(QDir::toNativeSeparators(files.front().path), error.text()));
    }
}
