#include "core/game_build/jar_shrinker.h"

#include "core/game_build/build_control.h"
#include "core/game_build/build_files.h"
#include "core/game_build/build_tool.h"
#include "core/game_build/game_package.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_build/midp_api.h"
#include "core/game_code/game_text.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>

namespace {

const QString kClassSuffix = QStringLiteral(".class");

// Relative names inside the shrinker's own folder, so that no path of the author's ever reaches
// ProGuard's option parser, where commas, brackets and quotes have meanings of their own.
const QString kClassesIn = QStringLiteral("in");
const QString kClassesOut = QStringLiteral("out");
const QString kLibrary = QStringLiteral("api");
const QString kMapping = QStringLiteral("mapping.txt");

QStringList proguardArguments()
{
    const QString midlet = QLatin1String(kMidletClass);
    return {QStringLiteral("-injars"), kClassesIn, QStringLiteral("-outjars"), kClassesOut,
            QStringLiteral("-libraryjars"), kLibrary, QStringLiteral("-microedition"),
            QStringLiteral("-dontoptimize"),
            // Class files of names that differ in case only would overwrite each other where a
            // phone unpacks a JAR onto a FAT memory card.
            QStringLiteral("-dontusemixedcaseclassnames"), QStringLiteral("-keep"),
            QStringLiteral("public"), QStringLiteral("class"), midlet, QStringLiteral("{"),
            QStringLiteral("public <init>();"), QStringLiteral("}"),
            QStringLiteral("-printmapping"), kMapping};
}

void writeClasses(const QString& folder, const std::vector<JarEntry>& entries)
{
    for (const JarEntry& entry : entries) {
        if (!entry.name.endsWith(kClassSuffix))
            continue;
        QFile file(QDir(folder).filePath(entry.name));
        if (!QDir().mkpath(QFileInfo(file).path()) || !file.open(QIODevice::WriteOnly) ||
            file.write(entry.data) != entry.data.size() || !file.flush())
            throw KitError(QStringLiteral("Классы для сжатия не записаны во временную папку %1: "
                                          "%2")
                               .arg(QDir::toNativeSeparators(folder), fileErrorText(file)));
    }
}

// Runs ProGuard in the folder; raises KitError for a failure, the time limit and a cancel.
void runProguard(const QString& proguard, const QString& folder, const std::atomic_bool* cancel,
                 std::chrono::milliseconds timeLimit)
{
    const BuildToolRun run = runBuildTool(QStringLiteral("ProGuard"), proguard, proguardArguments(),
                                          folder, cancel, timeLimit);
    if (run.timedOut)
        throw KitError(QStringLiteral("ProGuard не сжал JAR за %1 и остановлен: соберите игру "
                                      "без сжатия")
                           .arg(timeLimitText(timeLimit)));
    if (run.exitCode != 0)
        throw KitError(QStringLiteral("ProGuard не сжал JAR (код %1), bin не изменён:\n%2")
                           .arg(run.exitCode)
                           .arg(QString::fromLocal8Bit(run.output).trimmed().right(2000)));
}

} // namespace

QString findProguard(const QString& program)
{
    const QString found =
        program.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("proguard")) : program;
    return !found.isEmpty() && QFileInfo(found).isExecutable() ? found : QString();
}

QString proguardProgram(const QString& program)
{
    const QString found = findProguard(program);
    if (found.isEmpty())
        throw KitError(QStringLiteral("Не найден ProGuard: JAR сжимается им, установите пакет "
                                      "Debian «%1» (apt-get install %1) или соберите игру без "
                                      "сжатия")
                           .arg(QLatin1String(kProguardPackage)));
    return found;
}

ShrunkGame shrinkGame(const QString& proguard, const std::vector<JarEntry>& entries,
                      const std::atomic_bool* cancel, std::chrono::milliseconds timeLimit)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw KitError(QStringLiteral("Нет временной папки для сжатия JAR: %1")
                           .arg(systemTextInRussian(work.errorString())));
    const QDir folder(work.path());
    if (!folder.mkdir(kClassesIn) || !folder.mkdir(kLibrary))
        throw KitError(QStringLiteral("Во временной папке %1 не созданы папки для сжатия JAR")
                           .arg(QDir::toNativeSeparators(work.path())));
    writeClasses(folder.filePath(kClassesIn), entries);
    writeMidpApiClasses(folder.filePath(kLibrary));
    runProguard(proguard, work.path(), cancel, timeLimit);

    ShrunkGame shrunk;
    const std::vector<JarEntry> classes = classEntriesIn(folder.filePath(kClassesOut));
    const QString midlet = QLatin1String(kMidletClass) + kClassSuffix;
    if (std::none_of(classes.begin(), classes.end(),
                     [&](const JarEntry& entry) { return entry.name == midlet; }))
        throw KitError(QStringLiteral("ProGuard не оставил в JAR класс %1, который запускает "
                                      "телефон: bin не изменён")
                           .arg(midlet));
    shrunk.entries.push_back(entries.front()); // the manifest
    shrunk.entries.insert(shrunk.entries.end(), classes.begin(), classes.end());
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (!entries[i].name.endsWith(kClassSuffix))
            shrunk.entries.push_back(entries[i]);
    shrunk.mapping = QString::fromUtf8(
        readBuildInput(folder.filePath(kMapping), QStringLiteral("Список имён ProGuard")));
    return shrunk;
}

std::map<QString, QString> originalClassFiles(const QString& mapping)
{
    // A class's line: "Etap0 -> a:"; its members' lines start with blanks.
    static const QRegularExpression classLine(QStringLiteral("^(\\S+) -> (\\S+):$"));
    std::map<QString, QString> original;
    for (const QString& line : mapping.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = classLine.match(line.trimmed());
        if (match.hasMatch() && !line.startsWith(QLatin1Char(' ')))
            original[QString(match.captured(2)).replace(QLatin1Char('.'), QLatin1Char('/')) +
                     kClassSuffix] = match.captured(1);
    }
    return original;
}
