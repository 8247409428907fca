#include "core/game_build/game_package.h"

#include "core/game_build/build_files.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>

std::vector<JarEntry> classEntriesIn(const QString& classFolder)
{
    QStringList names;
    QDirIterator it(classFolder, {QStringLiteral("*.class")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(classFolder).relativeFilePath(it.next());
    names.sort();
    std::vector<JarEntry> entries;
    for (const QString& className : names)
        entries.push_back({className, readBuildInput(QDir(classFolder).filePath(className),
                                                     QStringLiteral("Класс"))});
    return entries;
}

std::vector<JarEntry> gameJarEntries(const MidletSuite& suite, const QString& classFolder,
                                     const std::vector<JarEntry>& resources)
{
    std::vector<JarEntry> entries{{QLatin1String(kManifestEntry), manifestBytes(suite)}};
    for (JarEntry& entry : classEntriesIn(classFolder))
        entries.push_back(std::move(entry));
    entries.insert(entries.end(), resources.begin(), resources.end());
    return entries;
}
