#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_paint_tools.h"

#include <QTest>
#include <memory>

namespace {

// A small map written as text, one string a row: '.' is an empty cell, a digit a tile.
void putMap(MapEditorState& state, const QStringList& rows)
{
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < rows[row].size(); ++column) {
            const QChar c = rows[row][column];
            state.mapCells[column][row] = c == QLatin1Char('.') ? 0 : c.digitValue();
        }
}

QStringList mapText(const CellGrid& cells, QSize map)
{
    QStringList rows;
    for (int row = 0; row < map.height(); ++row) {
        QString line;
        for (int column = 0; column < map.width(); ++column) {
            const int value = cells[column][row];
            line += value == 0 ? QLatin1Char('.') : QChar(u'0' + value);
        }
        rows << line;
    }
    return rows;
}

QSize sizeOf(const QStringList& rows)
{
    return QSize(int(rows.first().size()), int(rows.size()));
}

// A state with a split sheet of 9 tiles and tile `picked` picked, holding the map.
std::unique_ptr<MapEditorState> stateWith(const QStringList& rows, int picked)
{
    auto state = std::make_unique<MapEditorState>();
    state->tileCount = 9;
    state->selectedTile = picked;
    putMap(*state, rows);
    return state;
}

using Samples = QList<QPoint>;

} // namespace

class MapPaintToolsTest : public QObject
{
    Q_OBJECT

private slots:
    // Between two samples of the mouse every cell passed over is taken, each next to the one
    // before, from the first sample to the second.
    void segmentHasNoGaps_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<Samples>("cells");
        QTest::newRow("one cell") << QPoint(2, 3) << QPoint(2, 3) << Samples{{2, 3}};
        QTest::newRow("across") << QPoint(0, 1) << QPoint(3, 1)
                                << Samples{{0, 1}, {1, 1}, {2, 1}, {3, 1}};
        QTest::newRow("up") << QPoint(1, 3) << QPoint(1, 0)
                            << Samples{{1, 3}, {1, 2}, {1, 1}, {1, 0}};
        QTest::newRow("diagonal") << QPoint(0, 0) << QPoint(3, 3)
                                  << Samples{{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        QTest::newRow("shallow") << QPoint(0, 0) << QPoint(4, 1)
                                 << Samples{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}};
        QTest::newRow("steep back")
            << QPoint(2, 4) << QPoint(0, 0) << Samples{{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}};
        QTest::newRow("off the map")
            << QPoint(-2, 0) << QPoint(1, 0) << Samples{{-2, 0}, {-1, 0}, {0, 0}, {1, 0}};
    }
    void segmentHasNoGaps()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(Samples, cells);
        const std::vector<QPoint> segment = strokeSegmentCells(from, to);
        QCOMPARE(Samples(segment.begin(), segment.end()), cells);
    }

    // A long fast move: as many cells as the longer side has, each touching the one before.
    void longSegmentTouchesEachCell()
    {
        const std::vector<QPoint> segment = strokeSegmentCells({3, 490}, {497, 7});
        QCOMPARE(segment.size(), std::size_t(497 - 3 + 1));
        QCOMPARE(segment.front(), QPoint(3, 490));
        QCOMPARE(segment.back(), QPoint(497, 7));
        for (std::size_t i = 1; i < segment.size(); ++i) {
            const QPoint step = segment[i] - segment[i - 1];
            QVERIFY(std::abs(step.x()) <= 1 && std::abs(step.y()) <= 1 && step != QPoint());
        }
    }

    // A brush stroke paints every cell the mouse passed over, the pressed one included, on the
    // map only, and is recorded as the map it made; the state's map is as before until then.
    void brushStrokes_data()
    {
        QTest::addColumn<QStringList>("map");
        QTest::addColumn<Samples>("samples"); // the press, then the moves
        QTest::addColumn<QStringList>("painted");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("step");
        const QStringList empty{".....", ".....", ".....", "....."};
        QTest::newRow("press only")
            << empty << Samples{{2, 1}} << QStringList{".....", "..4..", ".....", "....."} << 1
            << "покраска 1 клетки кистью";
        QTest::newRow("fast drag across")
            << empty << Samples{{0, 2}, {4, 2}} << QStringList{".....", ".....", "44444", "....."}
            << 5 << "покраска 5 клеток кистью";
        QTest::newRow("corner to corner")
            << empty << Samples{{0, 0}, {3, 3}, {4, 3}}
            << QStringList{"4....", ".4...", "..4..", "...44"} << 5 << "покраска 5 клеток кистью";
        QTest::newRow("turns back over itself")
            << empty << Samples{{1, 0}, {1, 3}, {1, 1}, {3, 1}}
            << QStringList{".4...", ".444.", ".4...", ".4..."} << 6 << "покраска 6 клеток кистью";
        QTest::newRow("off the map and back")
            << empty << Samples{{4, 0}, {7, 0}, {7, 3}, {3, 3}}
            << QStringList{"....4", ".....", ".....", "...44"} << 3 << "покраска 3 клеток кистью";
        QTest::newRow("over painted cells")
            << QStringList{"1234.", ".....", ".....", "....."} << Samples{{0, 0}, {4, 0}}
            << QStringList{"44444", ".....", ".....", "....."} << 4 << "покраска 4 клеток кистью";
        QTest::newRow("over its own tile")
            << QStringList{"44444", ".....", ".....", "....."} << Samples{{0, 0}, {4, 0}}
            << QStringList{"44444", ".....", ".....", "....."} << 0 << "покраска 0 клеток кистью";
    }
    void brushStrokes()
    {
        QFETCH(QStringList, map);
        QFETCH(Samples, samples);
        QFETCH(QStringList, painted);
        QFETCH(int, changed);
        QFETCH(QString, step);
        auto state = stateWith(map, 4);
        std::optional<MapPaintStroke> stroke =
            MapPaintStroke::start(*state, MapPaintTool::brush, sizeOf(map), samples.first());
        QVERIFY(stroke);
        for (qsizetype i = 1; i < samples.size(); ++i)
            stroke->moveTo(samples[i]);
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), painted); // shows as it goes
        const MapPaintStroke::Result result = stroke->finish();
        QCOMPARE(mapText(result.cells, sizeOf(map)), painted);
        QCOMPARE(result.changed, changed);
        QCOMPARE(result.stepText, step);
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), map);
    }

    // A move returns the cells whose tile changed, for the window to show them again.
    void brushMoveNamesTheChangedCells()
    {
        auto state = stateWith({"..4..", "....."}, 4);
        auto stroke = MapPaintStroke::start(*state, MapPaintTool::brush, {5, 2}, {0, 0});
        QVERIFY(stroke);
        const std::vector<QPoint> changed = stroke->moveTo({4, 0});
        QCOMPARE(Samples(changed.begin(), changed.end()), (Samples{{1, 0}, {3, 0}, {4, 0}}));
        QVERIFY(stroke->moveTo({4, 0}).empty());
    }

    // A rectangle fills the cells between the press and the release, in either direction and
    // as far as the map reaches; nothing is painted before the release.
    void rectangleFills_data()
    {
        QTest::addColumn<QStringList>("map");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<Samples>("moves"); // the last one is where the mouse is released
        QTest::addColumn<QStringList>("painted");
        QTest::addColumn<QRect>("shown"); // while dragging, after the last move
        const QStringList map{"1....", ".....", "...2.", "....."};
        QTest::newRow("one cell") << map << QPoint(1, 1) << Samples{}
                                  << QStringList{"1....", ".5...", "...2.", "....."}
                                  << QRect(1, 1, 1, 1);
        QTest::newRow("down right")
            << map << QPoint(1, 1) << Samples{{2, 2}, {3, 2}}
            << QStringList{"1....", ".555.", ".555.", "....."} << QRect(1, 1, 3, 2);
        QTest::newRow("up left") << map << QPoint(4, 3) << Samples{{2, 0}}
                                 << QStringList{"1.555", "..555", "..555", "..555"}
                                 << QRect(2, 0, 3, 4);
        QTest::newRow("released off the map")
            << map << QPoint(1, 2) << Samples{{-3, 9}}
            << QStringList{"1....", ".....", "55.2.", "55..."} << QRect(0, 2, 2, 2);
        QTest::newRow("whole map")
            << map << QPoint(0, 0) << Samples{{4, 3}}
            << QStringList{"55555", "55555", "55555", "55555"} << QRect(0, 0, 5, 4);
    }
    void rectangleFills()
    {
        QFETCH(QStringList, map);
        QFETCH(QPoint, press);
        QFETCH(Samples, moves);
        QFETCH(QStringList, painted);
        QFETCH(QRect, shown);
        auto state = stateWith(map, 5);
        auto stroke = MapPaintStroke::start(*state, MapPaintTool::rectangle, sizeOf(map), press);
        QVERIFY(stroke);
        for (const QPoint move : moves)
            QVERIFY(stroke->moveTo(move).empty());
        QCOMPARE(stroke->shownRectangle(), shown);
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), map);
        const MapPaintStroke::Result result = stroke->finish();
        QCOMPARE(mapText(result.cells, sizeOf(map)), painted);
        QCOMPARE(result.stepText,
                 paintedCellsStepTextOf(map, painted) + QStringLiteral(" прямоугольником"));
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), map);
    }

    // A flood fill paints the cells joined by their sides to the pressed one that hold its
    // tile (empty cells too); corners do not join, and the map's edge ends it.
    void floodFills_data()
    {
        QTest::addColumn<QStringList>("map");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QStringList>("painted");
        QTest::addColumn<QString>("step");
        QTest::newRow("empty map") << QStringList{"...", "..."} << QPoint(1, 1)
                                   << QStringList{"777", "777"} << "заливка 6 клеток";
        QTest::newRow("walled room")
            << QStringList{"..1..", "111..", "..1..", "..1.."} << QPoint(0, 0)
            << QStringList{"771..", "111..", "..1..", "..1.."} << "заливка 2 клеток";
        QTest::newRow("corners do not join")
            << QStringList{"2.2", ".2.", "2.2"} << QPoint(1, 1) << QStringList{"2.2", ".7.", "2.2"}
            << "заливка 1 клетки";
        QTest::newRow("a tile's region")
            << QStringList{"33.3", ".333", "3..3"} << QPoint(1, 0)
            << QStringList{"77.7", ".777", "3..7"} << "заливка 7 клеток";
        QTest::newRow("spiral") << QStringList{".....", "1111.", "...1.", ".111.", "....."}
                                << QPoint(0, 2)
                                << QStringList{"77777", "11117", "77717", "71117", "77777"}
                                << "заливка 17 клеток";
        QTest::newRow("its own tile") << QStringList{"77.", "..."} << QPoint(0, 0)
                                      << QStringList{"77.", "..."} << "заливка 0 клеток";
    }
    void floodFills()
    {
        QFETCH(QStringList, map);
        QFETCH(QPoint, press);
        QFETCH(QStringList, painted);
        QFETCH(QString, step);
        auto state = stateWith(map, 7);
        auto stroke = MapPaintStroke::start(*state, MapPaintTool::flood, sizeOf(map), press);
        QVERIFY(stroke);
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), painted); // shows at the press
        stroke->moveTo({0, 0});
        const MapPaintStroke::Result result = stroke->finish();
        QCOMPARE(mapText(result.cells, sizeOf(map)), painted);
        QCOMPARE(result.stepText, step);
        QCOMPARE(mapText(state->mapCells, sizeOf(map)), map);
    }

    // The largest map, empty, and a comb of walls on it whose one path winds through every row:
    // each is filled without a deep call stack; the cells beyond the map are never touched.
    void floodFillsTheLargestMap()
    {
        auto state = stateWith({"."}, 3);
        std::vector<QPoint> region = floodCells(state->mapCells, {250, 250}, {501, 501});
        QCOMPARE(region.size(), std::size_t(501 * 501));

        // Every odd row is a wall but for one end, the ends taking turns: one path of all the
        // even rows.
        for (int row = 1; row < kTableSize; row += 2)
            for (int column = 0; column < kTableSize; ++column)
                state->mapCells[column][row] = 1;
        for (int row = 1; row < kTableSize; row += 2)
            state->mapCells[(row / 2) % 2 == 0 ? kTableSize - 1 : 0][row] = 0;
        auto stroke = MapPaintStroke::start(*state, MapPaintTool::flood, {501, 501}, {0, 0});
        QVERIFY(stroke);
        const MapPaintStroke::Result result = stroke->finish();
        QCOMPARE(result.changed, 251 * 501 + 250);
        QCOMPARE(result.cells[0][kTableSize - 1], 3);
        QCOMPARE(result.cells[1][1], 1);

        // The edge of a smaller map ends the flood: three rows, the first two joined by one gap.
        region = floodCells(state->mapCells, {0, 0}, {501, 3});
        QCOMPARE(region.size(), std::size_t(501 + 1 + 501));
    }

    // A press of a painting tool with nothing to paint, with the toggle, or beside the map
    // starts nothing, and the map stays as it was.
    void pressWithoutATileDoesNothing_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<int>("tileCount");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QPoint>("press");
        for (const auto& [name, tool] : {std::pair{"brush", MapPaintTool::brush},
                                         std::pair{"rectangle", MapPaintTool::rectangle},
                                         std::pair{"flood", MapPaintTool::flood}}) {
            QTest::addRow("%s, no tile picked", name) << int(tool) << 9 << 0 << QPoint(1, 1);
            QTest::addRow("%s, no split", name) << int(tool) << 0 << 4 << QPoint(1, 1);
            QTest::addRow("%s, tile of an earlier split", name)
                << int(tool) << 3 << 4 << QPoint(1, 1);
            QTest::addRow("%s, beside the map", name) << int(tool) << 9 << 4 << QPoint(3, 0);
            QTest::addRow("%s, above the map", name) << int(tool) << 9 << 4 << QPoint(0, -1);
        }
        QTest::newRow("toggle") << int(MapPaintTool::toggle) << 9 << 4 << QPoint(1, 1);
    }
    void pressWithoutATileDoesNothing()
    {
        QFETCH(int, tool);
        QFETCH(int, tileCount);
        QFETCH(int, picked);
        QFETCH(QPoint, press);
        const QStringList map{"1..", "..."};
        auto state = stateWith(map, picked);
        state->tileCount = tileCount;
        QVERIFY(!MapPaintStroke::start(*state, MapPaintTool(tool), {3, 2}, press));
        QCOMPARE(mapText(state->mapCells, {3, 3}), (QStringList{"1..", "...", "..."}));
    }

private:
    static QString paintedCellsStepTextOf(const QStringList& before, const QStringList& after)
    {
        int changed = 0;
        for (qsizetype row = 0; row < before.size(); ++row)
            for (qsizetype column = 0; column < before[row].size(); ++column)
                changed += before[row][column] != after[row][column];
        return paintedCellsStepText(changed);
    }
};

QTEST_GUILESS_MAIN(MapPaintToolsTest)
#include "tst_map_paint_tools.moc"
