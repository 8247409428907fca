#pragma once

#include "core/kit_error.h"

// Failures of the kit's own file writes, in the system's file error texts. The errors the
// table names get its codes: 3 "Invalid filename" for a folder that does not exist, 4 "Too many
// open files", 5 "File access denied" (a folder in place of the file included), 101 "Disk
// full". Any other failure is "I/O error N" with the system's own error number N, also where
// N happens to equal a code of the table.
class FileError : public KitError
{
public:
    // The error for a failed call's errno, the one place where errno is mapped. A call that
    // failed without setting errno (0) counts as an input/output error, EIO.
    static FileError fromErrno(int errnoValue);

    // The table's code, or the errno that "I/O error N" names.
    int code() const { return code_; }

private:
    FileError(int code, const QString& text);

    int code_;
};

// The errno of a failed call: the value itself, or EIO for a call that failed without setting
// one.
int failureErrno(int errnoValue);

// The system's description of an errno value, closing periods and blanks cut off.
QString systemErrorDescription(int errnoValue);
