#include "core/level_code/level_code_generator.h"

#include "core/kit_error.h"
#include "core/level_code/entry_point.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "core/project/project_input.h"

#include <QDir>

LevelFiles levelFiles(const QString& projectRoot, const QString& levelName)
{
    return {levelClassPath(projectRoot, levelName), obstacleClassPath(projectRoot, levelName)};
}

LevelFiles generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state,
                             std::chrono::milliseconds lockWait)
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
    // One writer at a time per project: two runs would race in setting the earlier versions
    // aside and could leave a pair of two runs, and a build would compile a level of one run with
    // the obstacles of another. A src that leads out of the project gets neither the lock nor the
    // files.
    const QString folder = levelSourceFolder(state.projectRoot);
    const QString outside =
        pathOutsideProject(state.projectRoot.isEmpty() ? QStringLiteral(".") : state.projectRoot,
                           folder, ProjectAccess::write);
    if (!outside.isEmpty())
        throw KitError(QStringLiteral("Код уровня не записан: папка %1 — %2.")
                           .arg(QDir::toNativeSeparators(folder), outside));
    const ProjectLock lock(state.projectRoot, QStringLiteral("Код уровня не записан"), lockWait);
    // Both outputs are checked before either is written.
    requireOutputWithinProject(paths.levelClass);
    requireOutputWithinProject(paths.obstacleClass);
    FileGroupWriter files(lock);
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
