#include "core/project_document/project_document.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

} // namespace

QString projectDocumentPath(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    return QDir(projectFolder).filePath(QLatin1String(kProjectDocumentName));
}

std::optional<ProjectWork> readProjectDocument(const QString& projectFolder)
{
    const QString path = projectDocumentPath(projectFolder);
    const auto refused = [&](const QString& reason) {
        return KitError(
            QStringLiteral("Файл проекта %1 не открыт: %2.").arg(fileQuoted(path), reason));
    };
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        throw refused(QStringLiteral("это папка, а не файл"));
    if (!info.isFile())
        throw refused(QStringLiteral("это не обычный файл"));
    if (info.size() > kLargestProjectDocument)
        throw refused(QStringLiteral("файл больше %1 МБ").arg(kLargestProjectDocument >> 20));
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw refused(QStringLiteral("файл не читается: %1")
                          .arg(systemErrorDescription(failureErrno(errno))));
    // At most one byte past the limit: a file that grows while it is read stops there.
    const QByteArray bytes = file.read(kLargestProjectDocument + 1);
    if (file.error() != QFile::NoError)
        throw refused(QStringLiteral("файл не читается: %1").arg(fileErrorText(file)));
    if (bytes.size() > kLargestProjectDocument)
        throw refused(QStringLiteral("файл больше %1 МБ").arg(kLargestProjectDocument >> 20));
    try {
        return parseProjectDocument(bytes, projectFolder);
    } catch (const KitError& error) {
        throw refused(error.text());
    }
}

ProjectWork currentProjectWork()
{
    return {engineEditorState().work, linkerState().work};
}

ProjectDocumentState& projectDocumentState()
{
    static ProjectDocumentState state;
    return state;
}

void saveProjectDocument(const QString& projectFolder)
{
    requireProjectFolder(projectFolder);
    const QString path = projectDocumentPath(projectFolder);
    ProjectWork work = currentProjectWork();
    const QByteArray bytes = projectDocumentBytes(work, projectFolder);
    try {
        replaceFilesTogether({{path, bytes}});
    } catch (const FileError& error) {
        throw KitError(QStringLiteral("Проект не сохранён в %1: %2")
                           .arg(fileQuoted(path), withClosingPeriod(error.text())));
    }
    projectDocumentState() = {projectFolder, std::move(work)};
}

bool loadProjectDocument(const QString& projectFolder)
{
    std::optional<ProjectWork> read = readProjectDocument(projectFolder);
    const bool found = read.has_value();
    putProjectWork(projectFolder, std::move(read));
    return found;
}

void putProjectWork(const QString& projectFolder, std::optional<ProjectWork> read)
{
    if (!read) {
        projectDocumentState() = {projectFolder, std::nullopt};
        return;
    }
    engineEditorState().work = read->engine;
    linkerState().work = read->linker;
    projectDocumentState() = {projectFolder, std::move(read)};
}

bool hasUnsavedProjectChanges()
{
    const ProjectDocumentState& document = projectDocumentState();
    return currentProjectWork() != (document.saved ? *document.saved : ProjectWork());
}

QString projectWindowTitle(const QString& caption, const QString& projectFolder)
{
    const bool unsaved = hasUnsavedProjectChanges();
    if (projectFolder.isEmpty() && !unsaved)
        return caption;
    const QString name = projectFolder.isEmpty() ? QStringLiteral("папка не выбрана")
                         : QFileInfo(projectFolder).fileName().isEmpty()
                             ? QDir::toNativeSeparators(projectFolder)
                             : QFileInfo(projectFolder).fileName();
    return caption + QStringLiteral(" - ") + name + (unsaved ? QStringLiteral("*") : QString());
}

void resetProjectWork()
{
    engineEditorState().work = EngineEditorWork();
    linkerState().work = LinkerWork();
    linkerState().sourceEntries.clear();
    projectDocumentState() = ProjectDocumentState();
}
