// The game's tick on the JVM, with the tests' phone stand-ins, for a level of 0, 16 and the most
// enemies a level may hold, with 0, 16 and the most shots of the hero kept in flight. The
// enemies patrol the map's open right side, clear of the hero's line of fire, and the shots
// fly up and down its left side, so that each enemy and each shot costs what the others do: a
// step tested against the level's 21 obstacles, and a shot's test of every enemy's frame at
// each of its test steps. The "in line" runs put every enemy in the hero's column, each testing
// its shot's way to the hero every tick, the dearest an enemy can be.
//
// The time is measured inside the JVM around each tick and its picture (tests/java/GameTiming.java:
// the median of seven rounds of 2000 ticks after 4000 of warm-up, on the tests' quick JVM, which
// compiles with its first tier only) and reported to Google Benchmark as the iteration's time;
// the JVM's start and the build are left out. The counter bytes_per_tick is what a tick made on
// the heap.

#include "core/game_build/game_build.h"
#include "core/game_code/game_rules.h"
#include "qt_benchmark_main.h"
#include "support/game_fixture.h"
#include "support/java_check.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Obstacles beside the fixture's wall, as small blocks over the map: a level of some twenty
// obstacles, which the obstacle class tests one by one.
QString withObstacles(QString map)
{
    QString blocks;
    for (int i = 0; i < 20; ++i)
        blocks += QStringLiteral("  <object id=\"%1\" name=\"%2\" x=\"%3\" y=\"%4\" width=\"8\" "
                                 "height=\"8\"/>\n")
                      .arg(200 + i)
                      .arg(i + 2)
                      .arg(150 + (i % 5) * 36)
                      .arg(8 + (i / 5) * 56);
    return map.replace(QStringLiteral(" </objectgroup>"),
                       blocks + QStringLiteral(" </objectgroup>"));
}

// A built game whose one stage is the fixture's level with the enemies given.
struct TickGame
{
    GameFixture fixture;
    QString jar;

    TickGame(int enemies, bool inLine)
    {
        QList<QPoint> guards;
        std::vector<std::optional<QPoint>> routes;
        for (int i = 0; i < enemies; ++i) {
            if (inLine) {
                // Below the hero, in its column and within the range, walking up and down.
                guards << QPoint(34 + i % 12, 125 + i);
                routes.push_back(QPoint(34 + i % 12, 185));
            } else {
                // Rows above and below the hero's, walking across.
                guards << QPoint(160 + (i % 4) * 34, (i / 4 < 3 ? 20 : 100) + (i / 4) * 20);
                routes.push_back(guards.last() + QPoint(24, 0));
            }
        }
        writeAll(fixture.mapPath, withObstacles(tmxText(QString(), QStringLiteral("res/tiles.png"),
                                                        guards, kEntry, routes))
                                      .toUtf8());
        fixture.giveEnemies();
        fixture.giveCursor();
        GameProject& project = fixture.game;
        project.game.stages = {QStringLiteral("Etap0")};
        project.game.firstStage = QStringLiteral("Etap0");
        project.game.transitions.clear();
        project.game.engine.weapon = {true, 30, 1, 100, 1};
        jar = buildGame(project).jarPath;
    }
};

TickGame& gameOf(int enemies, bool inLine)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<TickGame>> games;
    std::unique_ptr<TickGame>& game = games[{enemies, inLine}];
    if (!game)
        game = std::make_unique<TickGame>(enemies, inLine);
    return *game;
}

void GameTick(benchmark::State& state)
{
    const int enemies = int(state.range(0));
    const int shots = int(state.range(1));
    const TickGame& game = gameOf(enemies, state.range(2) != 0);
    for (auto _ : state) {
        QString output;
        const QString failure =
            runWithStandIns({game.jar}, QStringLiteral("GameTiming"),
                            {game.jar, QString::number(shots), QStringLiteral("4000"),
                             QStringLiteral("2000"), QStringLiteral("7")},
                            &output);
        const QStringList words = output.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!failure.isEmpty() || words.size() < 8) {
            state.SkipWithError(qPrintable(failure.isEmpty() ? output : failure));
            return;
        }
        state.SetIterationTime(words[1].toDouble() * 1e-9);
        state.counters["bytes_per_tick"] = words[3].toDouble();
        state.counters["enemies"] = words[5].toDouble();
        state.counters["shots"] = words[7].toDouble();
    }
}
BENCHMARK(GameTick)
    ->ArgsProduct({{0, 16, kMostEnemiesPerLevel}, {0, 16, kMostShots}, {0}})
    ->ArgsProduct({{16, kMostEnemiesPerLevel}, {0, kMostShots}, {1}})
    ->ArgNames({"enemies", "shots", "in_line"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInQtApplication<QCoreApplication>(argc, argv);
}
