#include "core/game_build/compiler.h"

#include "core/game_build/build_control.h"
#include "core/game_build/build_tool.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>

QString ecjProgram(const QString& program)
{
    const QString found =
        program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ecj")) : program;
    if (found.isEmpty() || !QFileInfo(found).isExecutable())
        throw KitError(QStringLiteral("Не найден компилятор ecj: игры собираются им, установите "
                                      "пакет Debian «%1» (apt-get install %1)")
                           .arg(QLatin1String(kEcjPackage)));
    return found;
}

std::vector<CompileError> parseEcjErrors(const QString& report)
{
    // ecj writes each problem as "N. ERROR in FILE (at line L)", the source line, a line of
    // carets, then the message, until the separator of dashes.
    static const QRegularExpression head(
        QStringLiteral("^\\d+\\. ERROR in (.+) \\(at line (\\d+)\\)$"));
    std::vector<CompileError> errors;
    const QStringList lines = report.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = head.match(lines[i].trimmed());
        if (!match.hasMatch())
            continue;
        CompileError error{match.captured(1), match.captured(2).toInt(), {}};
        QStringList message;
        int j = i + 3; // past the source line and the carets
        for (; j < lines.size() && !lines[j].startsWith(QLatin1String("----------")); ++j)
            message << lines[j].trimmed();
        error.text = message.join(QLatin1Char(' ')).trimmed();
        errors.push_back(error);
        i = j;
    }
    return errors;
}

QString russianCompileErrors(const std::vector<CompileError>& errors)
{
    QStringList lines;
    for (const CompileError& error : errors)
        lines << QStringLiteral("Ошибка в %1, строка %2: %3")
                     .arg(QFileInfo(error.file).fileName())
                     .arg(error.line)
                     .arg(error.text);
    return lines.join(QLatin1Char('\n'));
}

namespace {

// A name that ecj's argument file can hold: there a name in double quotes is taken whole, blanks
// and all, but nothing writes a double quote or a line break.
bool fitsArgumentFile(const QString& path)
{
    return !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r'));
}

} // namespace

void compileForPhone(const QString& ecj, const QStringList& sources, const QString& apiClasses,
                     const QString& outputFolder, const std::atomic_bool* cancel,
                     const QStringList& kitFiles, std::chrono::milliseconds timeLimit)
{
    // Every path whole, and the compiler started in the folder it writes to: the kit's own
    // working folder may be gone (a project folder removed while the kit runs), and the
    // compiler's launcher cannot start in a folder that no longer exists.
    const auto whole = [](const QString& path) { return QFileInfo(path).absoluteFilePath(); };
    // The author's sources are the kit's Windows-1251 text; the kit's own are plain ASCII.
    QStringList arguments{QStringLiteral("-source"),
                          QStringLiteral("1.3"),
                          QStringLiteral("-target"),
                          QStringLiteral("cldc1.1"),
                          QStringLiteral("-nowarn"),
                          QStringLiteral("-encoding"),
                          QStringLiteral("windows-1251"),
                          QStringLiteral("-bootclasspath"),
                          whole(apiClasses),
                          QStringLiteral("-classpath"),
                          whole(apiClasses),
                          QStringLiteral("-d"),
                          whole(outputFolder)};
    // The sources go in an argument file: tens of thousands of them overflow the system's
    // argument list. A name the file cannot hold goes on the command line itself.
    QByteArray listed;
    for (const QString& source : sources) {
        const QString path = whole(source);
        if (fitsArgumentFile(path))
            listed += '"' + QFile::encodeName(path) + "\"\n";
        else
            arguments << path;
    }
    QTemporaryFile argumentFile(QDir::tempPath() + QStringLiteral("/brelvant-sources-XXXXXX"));
    if (!argumentFile.open() || argumentFile.write(listed) != listed.size() ||
        !argumentFile.flush())
        throw KitError(
            QStringLiteral("Список файлов для компилятора ecj не записан во временную "
                           "папку %1: %2")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), fileErrorText(argumentFile)));
    arguments << QLatin1Char('@') + argumentFile.fileName();

    const BuildToolRun run = runBuildTool(QStringLiteral("Компилятор ecj"), ecj, arguments,
                                          whole(outputFolder), cancel, timeLimit);
    if (run.timedOut)
        refuseCancelledBuild(
            QStringLiteral("компилятор ecj не закончил работу за %1 и остановлен (столько не "
                           "компилируется ни одна игра для телефона: похоже, он завис)")
                .arg(timeLimitText(timeLimit)));
    const QString text = QString::fromLocal8Bit(run.output);
    if (run.exitCode != 0) {
        std::vector<CompileError> errors = parseEcjErrors(text);
        std::stable_partition(errors.begin(), errors.end(), [&](const CompileError& error) {
            return !kitFiles.contains(QFileInfo(error.file).absoluteFilePath());
        });
        if (errors.empty())
            throw KitError(QStringLiteral("Компилятор ecj завершился с кодом %1:\n%2")
                               .arg(run.exitCode)
                               .arg(text.trimmed().left(2000)));
        throw KitError(QStringLiteral("Игра не скомпилирована:\n") + russianCompileErrors(errors));
    }
}
