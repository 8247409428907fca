#pragma once

#include "core/level_code/level_class_text.h"
#include "core/map_editor/map_editor_state.h"
#include "core/project/project_lock.h"

#include <QString>
#include <chrono>

// The level's two files, as the generator names them under projectRoot.
struct LevelFiles
{
    QString levelClass;
    QString obstacleClass;
};
LevelFiles levelFiles(const QString& projectRoot, const QString& levelName);

// "сгенерировать код": writes the level class file and the obstacle class file into
// projectRoot's src folder as a pair: either both are replaced whole, or the first failure
// raises its FileError and both files that stood there before stay as they were. A level that
// could not run or be written as asked is refused before anything is written, with codeBuffer
// as it was: a level name that levelNameRefusal() refuses, no sheet loaded or none split (a tile
// size of 0), a map outside the cell table, more obstacles than the table holds, no Windows-1251
// encoder on the system. The obstacle class file is not opened when the level class file fails.
// codeBuffer holds the map value text while the level class is written and the obstacle assignment
// text from then on. One command at a time writes into a project: a run holds the project's lock
// (project_lock.h) while it writes, waiting for another command at most lockWait (a window's
// command briefly, the command line longer), and is refused saying that another command is
// writing. The pair is committed with the project's journal, and taking the lock first finishes
// what a command which died in the project left, so that the pair is always whole.
// Returns the two files' paths.
LevelFiles generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state,
                             std::chrono::milliseconds lockWait = kWindowLockWait);

// What the map editor tells after a run: the two files written, with their full paths.
QString writtenFilesText(const LevelFiles& files);

// What a run on the state writes as always but tells as a warning (entryPointWarning()): an
// entry point off the map of columns × rows cells. Empty when there is nothing to tell.
QString generatedLevelWarning(const MapEditorState& state, int columns, int rows);

// Where the generator writes, as the generator tab tells it: the project's src folder, or,
// while no tile sheet has given a project folder, that loading one will.
QString levelFolderText(const QString& projectRoot);
