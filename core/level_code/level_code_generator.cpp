#include "core/level_code/level_code_generator.h"

#include "core/kit_error.h"
#include "core/level_code/entry_point.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/project/project_input.h"

#include <QDir>
#include <QLockFile>

namespace {

// Beside the sources in src: hidden, and no Java file, so that a build ignores them.
constexpr char kGenerationLockName[] = ".brelvant-generate.lock";
constexpr char kGenerationJournalName[] = ".brelvant-generate.journal";
// A second run waits this long for the first before it tells that one is running.
constexpr int kGenerationLockWaitMs = 10000;

} // namespace

LevelFiles levelFiles(const QString& projectRoot, const QString& levelName)
{
    return {levelClassPath(projectRoot, levelName), obstacleClassPath(projectRoot, levelName)};
}

LevelFiles generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state)
{
    if (const QString refusal = levelNameRefusal(levelName); !refusal.isEmpty())
        throw KitError(refusal + QStringLiteral(" Код не сгенерирован."));
    requireMapWithinTables(columns, rows);
    requireObstacleCountWithinTable(state.obstacleCount);
    // The game's tiled layer refuses tiles of 0 pixels: a level from an unsplit sheet could
    // not start.
    requireSplitSheet(state, QStringLiteral("сгенерируйте код"));
    requireEncoder(kSourceEncoding);

    const LevelFiles paths = levelFiles(state.projectRoot, levelName);
    // One generation at a time per project: two runs would race in setting the earlier
    // versions aside and could leave a pair of two runs. A src folder where no lock can be made
    // (missing, read-only) is left to the write, which reports it; one that leads out of the
    // project gets neither the lock nor the files.
    const QString folder = levelSourceFolder(state.projectRoot);
    const QString outside =
        pathOutsideProject(state.projectRoot.isEmpty() ? QStringLiteral(".") : state.projectRoot,
                           folder, ProjectAccess::write);
    if (!outside.isEmpty())
        throw KitError(QStringLiteral("Код уровня не записан: папка %1 — %2.")
                           .arg(QDir::toNativeSeparators(folder), outside));
    QLockFile lock(folder + QLatin1String(kGenerationLockName));
    if (!lock.tryLock(kGenerationLockWaitMs) && lock.error() == QLockFile::LockFailedError)
        throw KitError(QStringLiteral("Код уровня не записан: в папку %1 уже пишет другая "
                                      "генерация кода. Повторите, когда она закончится.")
                           .arg(QDir::toNativeSeparators(folder)));
    const QString journal = folder + QLatin1String(kGenerationJournalName);
    try {
        recoverFileGroup(journal);
    } catch (const FileError& error) {
        throw KitError(QStringLiteral("Код уровня не записан: прежние файлы уровня, отложенные "
                                      "прерванной генерацией, не удалось вернуть на место (%1).")
                           .arg(error.text()));
    }
    // Both outputs are checked before either is written.
    requireOutputWithinProject(paths.levelClass);
    requireOutputWithinProject(paths.obstacleClass);
    FileGroupWriter files;
    files.keepJournal(journal);
    files.open(paths.levelClass);
    // From here until the obstacle assignments are collected codeBuffer holds the map value
    // text. Nothing reads it in between, so it is filled only when a failure ends the run there.
    try {
        files.write(levelClassText(levelName, columns, rows, state));
        files.open(paths.obstacleClass);
    } catch (...) {
        state.codeBuffer = mapValueText(state, columns, rows);
        throw;
    }

    state.codeBuffer = obstacleAssignmentText(state);
    files.write(obstacleClassText(levelName, state));

    files.commit();
    return paths;
}

QString writtenFilesText(const LevelFiles& files)
{
    return QStringLiteral("Код уровня записан: %1 и %2").arg(files.levelClass, files.obstacleClass);
}

QString generatedLevelWarning(const MapEditorState& state, int columns, int rows)
{
    return entryPointWarning(state.entryPoint, columns * state.tileWidth, rows * state.tileHeight);
}

QString levelFolderText(const QString& projectRoot)
{
    if (projectRoot.isEmpty())
        return QStringLiteral("Папка для файлов уровня станет известна, когда на вкладке "
                              "«загрузка» будет загружен лист тайлов.");
    return QStringLiteral("Файлы уровня будут записаны в папку %1")
        .arg(levelSourceFolder(projectRoot));
}
