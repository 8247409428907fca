#pragma once

#include "core/kit_error.h"

// Failures of the kit's own file writes, in the system's file error texts, each followed by
// the cause in Russian ("Invalid filename. Папка "…/src" не существует"). The errors the table
// names get its codes: 3 "Invalid filename" for a folder that does not exist, 4 "Too many open
// files", 5 "File access denied" (a folder in place of the file included), 101 "Disk full".
// Any other failure is "I/O error N" with the system's own error number N, also where N
// happens to equal a code of the table.
class FileError : public KitError
{
public:
    // The error for a failed call's errno, the one place where errno is mapped. A call that
    // failed without setting errno (0) counts as an input/output error, EIO. The path is the
    // file the call was about, when known: a folder missing on its way is then named.
    static FileError fromErrno(int errnoValue, const QString& path = {});

    // An existing file with no write bit, which the kit does not replace.
    static FileError readOnlyFile(const QString& path);

    // The table's code, or the errno that "I/O error N" names.
    int code() const { return code_; }
    // The file the error is about, when known.
    const QString& path() const { return path_; }
    // The cause alone, in Russian, in lower case and without a closing period, for a message of
    // the kit's own that names the file itself ("он помечен только для чтения", "папка "…/src"
    // не существует", "на устройстве не осталось места").
    const QString& reason() const { return reason_; }

private:
    FileError(int code, const QString& text, const QString& path, const QString& reason);

    int code_;
    QString path_;
    QString reason_;
};

// The errno of a failed call: the value itself, or EIO for a call that failed without setting
// one.
int failureErrno(int errnoValue);

// The system's description of an errno value, in Russian, without a closing period.
QString systemErrorDescription(int errnoValue);

// Why a file at the path could not be made, in Russian: the folder that does not exist named
// where that is the cause, else the errno's description.
QString createFailureText(const QString& path, int errnoValue);
