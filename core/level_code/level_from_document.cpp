#include "core/level_code/level_from_document.h"

#include "core/kit_error.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"

#include <QDir>
#include <QFileInfo>

GeneratedLevel generateLevelFromMapDocument(const QString& mapPath)
{
    MapEditorState state = openMapDocumentFile(mapPath, SheetLoad::withoutCopy, MapEditorState());
    const QString level = state.levelName;
    const QStringList written = {levelClassPath(state.projectRoot, level),
                                 obstacleClassPath(state.projectRoot, level)};
    try {
        generateLevelCode(level, state.mapColumns, state.mapRows, state, kCommandLockWait);
    } catch (const FileError& error) {
        throw KitError(QStringLiteral("Файлы уровня не записаны в папку %1: %2")
                           .arg(QDir::toNativeSeparators(QFileInfo(written.front()).path()),
                                withClosingPeriod(error.text())));
    }
    return {written, generatedLevelWarning(state, state.mapColumns, state.mapRows)};
}
