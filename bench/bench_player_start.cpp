// The kit's player from its start to the first frame of the tests' fixture game (built once):
// interactive, as the game window starts it (java, the player, the JAR's check, the MIDlet
// made and its first tick shown), and scripted, to the first shot.

#include "bench/qt_benchmark_main.h"
#include "core/game_build/game_build.h"
#include "core/game_play/player_process.h"
#include "support/game_fixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

const BuiltGame& fixtureGame()
{
    static GameFixture fixture;
    static const BuiltGame built = buildGame(fixture.game);
    return built;
}

bool firstOf(PlayerProcess& player, PlayerMessage::Kind kind)
{
    while (const std::optional<PlayerMessage> message = player.waitForMessage(60000))
        if (message->kind == kind)
            return true;
    return false;
}

void PlayerStartToFirstFrameInteractive(benchmark::State& state)
{
    const BuiltGame& game = fixtureGame();
    for (auto _ : state) {
        PlayerProcess player;
        player.start({game.jarPath, game.jadPath, {}, false});
        player.send(QStringLiteral("size 240 320"));
        player.send(QStringLiteral("start"));
        if (!firstOf(player, PlayerMessage::Kind::frame)) {
            state.SkipWithError("no frame came");
            return;
        }
        state.PauseTiming();
        player.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(PlayerStartToFirstFrameInteractive)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

void PlayerStartToFirstShotScripted(benchmark::State& state)
{
    const BuiltGame& game = fixtureGame();
    for (auto _ : state) {
        PlayerProcess player;
        player.start({game.jarPath, game.jadPath, {}, true});
        player.send(QStringLiteral("size 240 320"));
        player.send(QStringLiteral("start"));
        player.send(QStringLiteral("shot"));
        if (!firstOf(player, PlayerMessage::Kind::frame)) {
            state.SkipWithError("no shot came");
            return;
        }
        state.PauseTiming();
        player.finish();
        state.ResumeTiming();
    }
}
BENCHMARK(PlayerStartToFirstShotScripted)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInQtApplication<QCoreApplication>(argc, argv);
}
