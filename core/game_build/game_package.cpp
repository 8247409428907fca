#include "core/game_build/game_package.h"

#include "core/game_build/build_files.h"
#include "core/game_build/midlet_descriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace {

// The class files under the folder, by their paths inside it.
QStringList classFilesIn(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.class")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

} // namespace

QByteArray gameJarBytes(const QString& name, const QString& classFolder,
                        const std::vector<JarEntry>& resources)
{
    std::vector<JarEntry> entries;
    entries.push_back({QLatin1String(kManifestEntry), manifestBytes(name)});
    for (const QString& className : classFilesIn(classFolder))
        entries.push_back({className, readBuildInput(QDir(classFolder).filePath(className),
                                                     QStringLiteral("Класс"))});
    entries.insert(entries.end(), resources.begin(), resources.end());
    return jarBytes(entries);
}
