#include "core/project/file_errors.h"

#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace {

struct TableError
{
    int code;
    QString text;
};

// The system's table, for the errors it names; none for any other.
std::optional<TableError> tableErrorOf(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR:
        return TableError{3, QStringLiteral("Invalid filename")};
    case EMFILE:
    case ENFILE:
        return TableError{4, QStringLiteral("Too many open files")};
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: // Windows reports a folder where a file is to be as access denied
        return TableError{5, QStringLiteral("File access denied")};
    case ENOSPC:
    case EDQUOT:
        return TableError{101, QStringLiteral("Disk full")};
    default:
        return std::nullopt;
    }
}

// The table's text stays the system's; the cause follows it as a sentence of its own.
QString withCause(const QString& tableText, const QString& cause)
{
    return tableText + QStringLiteral(". ") + asSentence(cause);
}

} // namespace

FileError::FileError(int code, const QString& text, const QString& path, const QString& reason)
    : KitError(text), code_(code), path_(path), reason_(reason)
{}

int failureErrno(int errnoValue)
{
    return errnoValue != 0 ? errnoValue : EIO;
}

FileError FileError::fromErrno(int errnoValue, const QString& path)
{
    const int failure = failureErrno(errnoValue);
    const QString cause = path.isEmpty() ? errnoText(failure) : createFailureText(path, failure);
    if (const std::optional<TableError> known = tableErrorOf(failure))
        return FileError(known->code, withCause(known->text, cause), path, cause);
    return FileError(failure, withCause(QStringLiteral("I/O error %1").arg(failure), cause), path,
                     cause);
}

FileError FileError::readOnlyFile(const QString& path)
{
    return FileError(5,
                     withCause(QStringLiteral("File access denied"),
                               QStringLiteral("файл \"%1\" помечен только для чтения")
                                   .arg(QDir::toNativeSeparators(path))),
                     path, QStringLiteral("он помечен только для чтения"));
}

QString systemErrorDescription(int errnoValue)
{
    return errnoText(errnoValue);
}

QString createFailureText(const QString& path, int errnoValue)
{
    if (errnoValue == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("папка \"%1\" не существует")
                .arg(QDir::toNativeSeparators(folder));
    }
    return errnoText(errnoValue);
}
