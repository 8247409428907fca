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

void writeBuildOutputs(const ProjectLock& lock, const std::vector<FileContents>& files)
{
    try {
        FileGroupWriter writer(lock);
        for (const FileContents& file : files) {
            writer.open(file.path);
            writer.write(file.bytes);
        }
        writer.commit();
    } catch (const FileError& error) {
        // The system's English table texts belong to the level's generated files; the build
        // speaks Russian only.
        throw KitError(QStringLiteral("Файлы игры не записаны, src и bin остались как были: файл "
                                      "%1 не записан, %2")
                           .arg(QDir::toNativeSeparators(error.path().isEmpty() ? files.front().path
                                                                                : error.path()),
                                error.reason()));
    }
}
