#include "core/map_editor/level_code_generator.h"

#include "core/map_editor/tile_sheet.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"

void generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state)
{
    requireMapWithinTables(columns, rows);
    requireObstacleCountWithinTable(state.obstacleCount);
    // The game's tiled layer refuses tiles of 0 pixels: a level from an unsplit sheet could
    // not start.
    requireSplitSheet(state, QStringLiteral("сгенерируйте код"));
    requireEncoder(kSourceEncoding);

    FileGroupWriter files;
    files.open(levelClassPath(state.projectRoot, levelName));
    // From here until the obstacle assignments are collected codeBuffer holds the map value
    // text. Nothing reads it in between, so it is filled only when a failure ends the run there.
    try {
        files.write(levelClassText(levelName, columns, rows, state));
        files.open(obstacleClassPath(state.projectRoot, levelName));
    } catch (...) {
        state.codeBuffer = mapValueText(state, columns, rows);
        throw;
    }

    state.codeBuffer = obstacleAssignmentText(state);
    files.write(obstacleClassText(state));

    files.commit();
}
