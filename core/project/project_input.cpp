#include "core/project/project_input.h"

#include "core/project/file_errors.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// The folder with every link resolved; made whole when it does not exist, so that nothing
// counts as inside a project that is not there.
QString resolvedFolder(const QString& folder)
{
    const QString canonical = QDir(folder).canonicalPath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

bool isWithin(const QString& path, const QString& folder)
{
    if (QDir(folder).isRoot())
        return true;
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

QString notAFileText(PathKind kind)
{
    if (kind == PathKind::missing)
        return QStringLiteral("файл не найден");
    return pathKindText(kind) + QStringLiteral(", а не файл");
}

} // namespace

QString writtenFileOf(const QString& path)
{
    QFileInfo file(path);
    // A link to nothing is followed to what it names, as far as links lead.
    for (int depth = 0; depth < 128 && file.isSymLink() && !file.exists(); ++depth)
        file.setFile(file.symLinkTarget());
    if (file.exists())
        return file.canonicalFilePath();
    if (file.isSymLink())
        return {};
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + file.fileName();
}

QString pathOutsideProject(const QString& projectFolder, const QString& path, ProjectAccess access)
{
    const QString resolved =
        access == ProjectAccess::write ? writtenFileOf(path) : QFileInfo(path).canonicalFilePath();
    if (resolved.isEmpty())
        return {};
    const QString project = resolvedFolder(projectFolder);
    if (isWithin(resolved, project))
        return {};
    return QStringLiteral("путь ведёт в %1, вне папки проекта %2; %3")
        .arg(fileQuoted(resolved), fileQuoted(project),
             access == ProjectAccess::read ? QStringLiteral("набор читает только файлы своего "
                                                            "проекта")
                                           : QStringLiteral("набор пишет только в свой проект"));
}

QString projectInputProblem(const QString& projectFolder, const QString& path)
{
    const QString outside = pathOutsideProject(projectFolder, path);
    if (!outside.isEmpty())
        return outside;
    const PathKind kind = pathKindOf(path);
    return kind == PathKind::regular ? QString() : notAFileText(kind);
}

QString openProjectInput(QFile& file, const QString& projectFolder, const QString& path)
{
    if (const QString problem = projectInputProblem(projectFolder, path); !problem.isEmpty())
        return problem;
    // The file the links lead to, checked above, is the one opened: a link changed meanwhile
    // cannot lead the reading elsewhere.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    int error = 0;
    const PathKind kind = openRegularFile(file, resolved.isEmpty() ? path : resolved, error);
    if (kind != PathKind::regular)
        return notAFileText(kind);
    if (error != 0)
        return QStringLiteral("файл не читается: %1").arg(systemErrorDescription(error));
    return {};
}

ProjectInput readProjectInput(const QString& projectFolder, const QString& path,
                              qint64 largestBytes)
{
    ProjectInput input;
    QFile file;
    input.problem = openProjectInput(file, projectFolder, path);
    if (!input.problem.isEmpty()) {
        const QFileInfo entry(path);
        input.missing = !entry.exists() && !entry.isSymLink();
        return input;
    }
    const QString tooLarge = QStringLiteral("файл больше %1 МБ").arg(largestBytes / (1024 * 1024));
    // The size of what was opened; a file that grows while it is read stops at the bound.
    if (file.size() > largestBytes) {
        input.problem = tooLarge;
        return input;
    }
    input.bytes = file.read(largestBytes + 1);
    if (file.error() != QFile::NoError) {
        input.bytes.clear();
        input.problem = QStringLiteral("файл не читается: %1").arg(fileErrorText(file));
    } else if (input.bytes.size() > largestBytes) {
        input.bytes.clear();
        input.problem = tooLarge;
    }
    return input;
}
