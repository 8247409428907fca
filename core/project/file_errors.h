#pragma once

#include "core/kit_error.h"

// Failures of the kit's own file writes, named by the system's file error codes:
// 3 a folder that does not exist, 4 too many open files, 5 access denied, 101 disk full,
// anything else the errno itself ("I/O error N").
class FileError : public KitError
{
public:
    explicit FileError(int code);

    int code() const { return code_; }

private:
    int code_;
};

// The code for an errno value; the one place where errno is mapped.
int fileErrorCode(int errnoValue);

// The text for a code: "Invalid filename", "File access denied", "Disk full", "I/O error N", ...
QString fileErrorText(int code);

// The system's description of an errno value, closing periods and blanks cut off.
QString systemErrorDescription(int errnoValue);
