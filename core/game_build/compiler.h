#pragma once

#include "core/game_build/build_control.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <vector>

// The game's sources are compiled with the Eclipse compiler of Debian's package "ecj" for the
// phone: Java 1.3 source, CLDC 1.1 class files (version 45.3 with the StackMap attribute a
// phone's verifier takes), against the kit's own phone API classes.

inline constexpr char kEcjPackage[] = "ecj";

// The compiler: "ecj" on PATH unless the program is given. Raises KitError naming the Debian
// package when there is none.
QString ecjProgram(const QString& program = {});

// One error of the compiler's report.
struct CompileError
{
    QString file; // as the compiler names it
    int line = 0;
    QString text;
};

// The errors of ecj's report (its warnings are left out).
std::vector<CompileError> parseEcjErrors(const QString& report);

// The errors for the author: "Ошибка в Etap1.java, строка 3: …", one a line, the file's name
// without its folder.
QString russianCompileErrors(const std::vector<CompileError>& errors);

// Compiles the sources into outputFolder, naming them to the compiler in an argument file, so
// that any number of them and any name fit. Raises KitError with the errors in Russian, when the
// compiler cannot run, or when cancel becomes true or the compiler runs past timeLimit (the
// compiler and all it started are stopped then, and the build is refused as a cancel is, saying
// why). The errors in the files of kitFiles come last: they follow from errors in the author's
// files more often than not.
void compileForPhone(const QString& ecj, const QStringList& sources, const QString& apiClasses,
                     const QString& outputFolder, const std::atomic_bool* cancel = nullptr,
                     const QStringList& kitFiles = {},
                     std::chrono::milliseconds timeLimit = kCompileTimeLimit);
