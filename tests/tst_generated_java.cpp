#include "core/level_code/level_code_generator.h"
#include "core/level_code/packed_map_writer.h"
#include "support/java_check.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

namespace {

// Varied tile numbers from 0 to 400 over the whole map, 0 and 400 included.
void fillMap(MapEditorState& state, int columns, int rows)
{
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            state.mapCells[column][row] = (column * 7 + row * 13) % 401;
    state.mapCells[0][0] = 0;
    state.mapCells[columns - 1][rows - 1] = 400;
}

// Obstacle 1 is the rectangle the probes test; obstacle 2 was dragged upwards and blocks all the
// same; the others lie far away.
void placeObstacles(MapEditorState& state, int count)
{
    state.obstacleCount = count;
    state.obstacleRects[1] = {100, 100, 200, 200};
    state.obstacleRects[2] = {300, 300, 400, 250};
    for (int i = 3; i <= count; ++i)
        state.obstacleRects[i] = {5000 + 40 * i, -5000, 5020 + 40 * i, -4980};
    state.entryPoint = {120, 64, 0, 0};
}

ProvProbe probe(int bx, int by, int kx, int ky, bool left, bool right, bool up, bool down)
{
    return {bx, by, kx, ky, left, right, up, down, left && right && up && down};
}

// The flags the collision test implies for points around obstacle 1 and inside obstacle 2.
const std::vector<ProvProbe> kProbes = {
    probe(150, 130, 0, 0, false, false, false, false),   // inside: every way blocked
    probe(160, 140, 10, 10, false, false, false, false), // the same point, offset by kx, ky
    probe(90, 130, 0, 0, true, false, true, true),       // just left of it: moving right blocked
    probe(1000, 1000, 0, 0, true, true, true, true),     // far away: nothing blocked
    probe(350, 240, 0, 0, false, false, false, false),   // inside the upward-dragged one
};

QByteArray lineFour(const QByteArray& levelClass)
{
    return levelClass.split('\n')[3].chopped(1);
}

} // namespace

class GeneratedJavaTest : public QObject
{
    Q_OBJECT

private slots:
    void levelBuildsTheMap_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("tileHeight");
        QTest::addColumn<int>("obstacles");
        QTest::addColumn<QString>("level");
        QTest::newRow("3 x 2") << 3 << 2 << 16 << 12 << 2 << "Etap0";
        // A level of another name: both classes are named after their files.
        QTest::newRow("3 x 2, level Forest2") << 3 << 2 << 16 << 12 << 2 << "Forest2";
        QTest::newRow("40 x 30, level of 32 letters and digits")
            << 40 << 30 << 8 << 8 << 25 << "Z1234567890abcdefghijklmnopqrstu";
        QTest::newRow("40 x 30, 25 obstacles") << 40 << 30 << 8 << 8 << 25 << "Etap0";
        QTest::newRow("100 x 80, largest plain map") << 100 << 80 << 4 << 4 << 3 << "Etap0";
        QTest::newRow("90 x 90, packed") << 90 << 90 << 24 << 16 << 2 << "Etap0";
        QTest::newRow("501 x 501") << 501 << 501 << 2 << 3 << 500 << "Etap0";
    }
    void levelBuildsTheMap()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, tileWidth);
        QFETCH(int, tileHeight);
        QFETCH(int, obstacles);
        QFETCH(QString, level);
        auto state = std::make_unique<MapEditorState>();
        state->tileSheet = QImage(20 * tileWidth, 20 * tileHeight, QImage::Format_RGB32);
        state->tileWidth = tileWidth;
        state->tileHeight = tileHeight;
        fillMap(*state, columns, rows);
        placeObstacles(*state, obstacles);

        const QString failure = generateAndCheckLevel(level, columns, rows, *state, kProbes);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Line 4 rebuilds any 32-bit value, in both of its forms.
    void mapValuesSurviveCompilation()
    {
        const std::int32_t extremes[] = {std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max(),
                                         -1,
                                         0,
                                         31,
                                         32,
                                         1023,
                                         1024,
                                         -32,
                                         65536};
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QStringList sources, expectations;
        for (const auto& [name, columns, rows] :
             {std::tuple{QString("PlainMap"), 5, 2}, std::tuple{QString("PackedMap"), 90, 90}}) {
            auto state = std::make_unique<MapEditorState>();
            QByteArray expected =
                "values " + name.toLatin1() + " " + QByteArray::number(columns * rows) + "\n";
            std::uint32_t scramble = 12345;
            for (int cell = 0; cell < columns * rows; ++cell) {
                scramble = scramble * 1103515245u + 12345u;
                const std::int32_t value =
                    cell < 10 ? extremes[cell] : std::int32_t(scramble) >> (cell % 31);
                state->mapCells[cell % columns][cell / columns] = value;
                expected += QByteArray::number(value) + " ";
            }
            const QByteArray line = lineFour(levelClassText("Etap0", columns, rows, *state));
            QCOMPARE(line.startsWith("int[]pole={"), columns * rows <= kLargestPlainMap);

            const QString source = work.filePath(name + ".java");
            QFile java(source), values(work.filePath(name + ".txt"));
            QVERIFY(java.open(QIODevice::WriteOnly) && values.open(QIODevice::WriteOnly));
            java.write("class " + name.toLatin1() + "{static int[] pole(){" + line +
                       "return pole;}}\n");
            values.write(expected);
            sources << source;
            expectations << values.fileName();
        }
        QString failure = compileAgainstStandIns(sources, work.path());
        if (failure.isEmpty())
            failure = runLevelCheck(work.path(), expectations);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

QTEST_GUILESS_MAIN(GeneratedJavaTest)
#include "tst_generated_java.moc"
