#include "core/project/paths.h"

#include "core/kit_error.h"

#include <QDir>

namespace {

// Position of the last character that ends a folder part, or -1.
qsizetype lastFolderEnd(const QString& path)
{
    qsizetype end = path.lastIndexOf(QDir::separator());
#ifdef Q_OS_WIN
    end = std::max(end, path.lastIndexOf(QLatin1Char(':')));
#endif
    return end;
}

QString folderPart(const QString& path)
{
    return path.left(lastFolderEnd(path) + 1);
}

} // namespace

QString pathSeparator()
{
    return QString(QDir::separator());
}

QStringList projectFolderLayout()
{
    return {QStringLiteral("res"), QStringLiteral("bmp"), QStringLiteral("src")};
}

QString tileSheetStartFolder()
{
    return QStringLiteral("project1") + pathSeparator() + QStringLiteral("res") + pathSeparator();
}

QString mapDocumentStartFolder(const QString& documentPath, const QString& projectRoot)
{
    if (!documentPath.isEmpty())
        return documentPath.left(documentPath.size() - fileNamePart(documentPath).size());
    return projectRoot;
}

QString tileSheetCopyPath(const QString& projectRoot)
{
    return projectRoot + QStringLiteral("bmp") + pathSeparator() + QStringLiteral("qwer.bmp");
}

QString levelSourceFolder(const QString& projectRoot)
{
    return projectRoot + QStringLiteral("src") + pathSeparator();
}

QString levelClassPath(const QString& projectRoot, const QString& levelName)
{
    return levelSourceFolder(projectRoot) + levelName + QStringLiteral(".java");
}

QString obstacleClassPath(const QString& projectRoot, const QString& levelName)
{
    return levelSourceFolder(projectRoot) + QStringLiteral("Og") + levelName.toLower() +
           QStringLiteral(".java");
}

void requireProjectFolder(const QString& projectFolder)
{
    if (projectFolder.isEmpty())
        throw KitError(
            QStringLiteral("Папка проекта не выбрана. Сначала выберите её кнопкой «Настройки»."));
}

QString spriteStartFolder(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    return projectFolder + pathSeparator() + QStringLiteral("res");
}

QString spriteBitmapFolder(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    return projectFolder + pathSeparator() + QStringLiteral("bmp") + pathSeparator();
}

QString spriteCopyPath(const QString& projectFolder, const QString& spriteName)
{
    return spriteBitmapFolder(projectFolder) + spriteName + QStringLiteral(".bmp");
}

QString sourceFolder(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    return projectFolder + pathSeparator() + QStringLiteral("src");
}

QString sourceListingPattern(const QString& projectFolder)
{
    return sourceFolder(projectFolder) + pathSeparator() + QStringLiteral("*");
}

QString projectRootOf(const QString& tileSheetPath)
{
    QString folder = folderPart(tileSheetPath);
    if (folder.endsWith(QDir::separator()))
        folder.chop(1);
    return folderPart(folder);
}

QString fileNamePart(const QString& path)
{
    return path.mid(lastFolderEnd(path) + 1);
}

QString spriteNameOf(const QString& path)
{
    // QString::remove finds every match in the original text first, so text that a removal
    // brings together is not searched again.
    return fileNamePart(path).remove(QStringLiteral(".png"), Qt::CaseSensitive);
}

QString stageNameOf(const QString& entryName)
{
    return QString(entryName).remove(QStringLiteral(".java"), Qt::CaseSensitive);
}
