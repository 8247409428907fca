#pragma once

#include "core/project/file_errors.h"

#include <QString>
#include <functional>
#include <optional>

// What an action raises, for tests that check refusals and file errors.

// The text of the KitError the action raises, or "<no error>".
QString errorTextOf(const std::function<void()>& action);

// The FileError the action raises, or nothing.
std::optional<FileError> fileErrorOf(const std::function<void()>& action);
