#pragma once

#include "core/map_editor/map_editor_state.h"

#include <QString>
#include <QStringList>
#include <vector>

// Checks generated level sources the way a game uses them: compiles them with javac against
// the MIDP stand-in classes and the Hero stand-in in tests/java, then runs the LevelCheck
// harness there. Every function returns an empty text on success, else what went wrong.
// javac and java are looked up on PATH; a missing JDK is a failure, never a skip.

// One call of the obstacle class's collision test prov(bx, by, kx, ky) and the flags it must
// leave.
struct ProvProbe
{
    int bx = 0, by = 0, kx = 0, ky = 0;
    bool left = true, right = true, up = true, down = true, dvbond = true;
};

// Checks the pair that the generator wrote into projectRoot's src folder for the level: the
// layer has columns × rows cells of the state's tile size, layer cell (i, j) holds
// state.mapCells[i][j], the obstacle table holds the state's obstacles with their corners
// ordered (Left ≤ Right, Top ≤ Bottom), ogrkol, bx and by are the state's, and each probe leaves
// its flags.
QString checkGeneratedLevel(const QString& projectRoot, const QString& levelName, int columns,
                            int rows, const MapEditorState& state,
                            const std::vector<ProvProbe>& probes = {});

// Generates the pair for a copy of the state into a temporary project, then checks it as above.
QString generateAndCheckLevel(const QString& levelName, int columns, int rows,
                              const MapEditorState& state,
                              const std::vector<ProvProbe>& probes = {});

// The steps underneath, for checks of their own.
// Compiles Java sources (Windows-1251) against the stand-ins into outputFolder.
QString compileAgainstStandIns(const QStringList& sources, const QString& outputFolder);
// Runs LevelCheck on expectation files with the stand-ins and classFolder on the class path.
QString runLevelCheck(const QString& classFolder, const QStringList& expectationFiles);

// Runs mainClass on the JVM with the given folders or JARs first on the class path, then the
// stand-ins and the harnesses; *output receives what it printed on standard output.
QString runWithStandIns(const QStringList& classPath, const QString& mainClass,
                        const QStringList& arguments, QString* output);
