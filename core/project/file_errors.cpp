#include "core/project/file_errors.h"

#include <cerrno>
#include <cstring>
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

} // namespace

FileError::FileError(int code, const QString& text) : KitError(text), code_(code) {}

int failureErrno(int errnoValue)
{
    return errnoValue != 0 ? errnoValue : EIO;
}

FileError FileError::fromErrno(int errnoValue)
{
    const int failure = failureErrno(errnoValue);
    if (const std::optional<TableError> known = tableErrorOf(failure))
        return FileError(known->code, known->text);
    return FileError(failure, QStringLiteral("I/O error %1").arg(failure));
}

QString systemErrorDescription(int errnoValue)
{
    QString text = QString::fromLocal8Bit(std::strerror(errnoValue));
    while (!text.isEmpty() && (text.back() == QLatin1Char('.') || text.back().isSpace()))
        text.chop(1);
    return text;
}
