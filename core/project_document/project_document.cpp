#include "core/project_document/project_document.h"

#include "core/kit_error.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/project/project_input.h"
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
    // Read as every input of the project is: inside it once links are resolved, a regular file,
    // its size that of what was opened.
    ProjectInput input = readProjectInput(projectFolder, path, kLargestProjectDocument);
    if (input.missing)
        return std::nullopt;
    if (!input.problem.isEmpty())
        throw refused(input.problem);
    const QByteArray bytes = std::move(input.bytes);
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
        const ProjectLock lock(projectFolder,
                               QStringLiteral("Проект не сохранён в %1").arg(fileQuoted(path)),
                               kWindowLockWait);
        replaceFilesTogether(lock, {{path, bytes}});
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
