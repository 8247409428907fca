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

void writeBuildOutputs(const ProjectLock& lock, const std::vector<FileContents>& files,
                       const QStringList& foldersToMake)
{
    try {
        FileGroupWriter writer(lock);
        for (const QString& folder : foldersToMake)
            writer.makeFolder(folder);
        for (const FileContents& file : files) {
            writer.open(file.path);
            writer.write(file.bytes);
        }
        writer.commit();
    } catch (const FileError& error) {
        // The system's English file error texts belong to the level's generated files; the build
        // speaks Russian only.
        const QString failed = error.path().isEmpty() ? files.front().path : error.path();
        const QString what = foldersToMake.contains(failed) ? QStringLiteral("папка %1 не создана")
                                                            : QStringLiteral("файл %1 не записан");
        throw KitError(QStringLiteral("Файлы игры не записаны, src и bin остались как были: ") +
                       what.arg(QDir::toNativeSeparators(failed)) + QStringLiteral(", ") +
                       error.reason());
    }
}
