#include "support/raised_errors.h"

#include "core/kit_error.h"

QString errorTextOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KitError& error) {
        return error.text();
    }
    return QStringLiteral("<no error>");
}

std::optional<FileError> fileErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}
