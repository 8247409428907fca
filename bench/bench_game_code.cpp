// The game's screen and hero texts filled from their templates, for a game of as many stages
// as the project document holds, each a level the kit made with an exit area and a transition.

#include "core/game_code/game_text.h"
#include "core/game_code/hero_text.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kStages = 1000;

GameCode largestGame()
{
    GameCode game;
    game.name = QStringLiteral("Game1");
    for (int i = 0; i < kStages; ++i) {
        const QString stage = QStringLiteral("Etap%1").arg(i);
        game.stages << stage;
        game.levels.push_back({stage, 320, 240, Rect{0, 0, 16, 16}, {}, {}});
        game.transitions.push_back(
            {stage, QStringLiteral("по оконч."), QStringLiteral("Etap%1").arg((i + 1) % kStages)});
    }
    game.firstStage = game.stages.first();
    return game;
}

void ScreenTextOf1000Stages(benchmark::State& state)
{
    const GameCode game = largestGame();
    qsizetype size = 0;
    for (auto _ : state) {
        const QString text = gameScreenJavaText(game);
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["characters"] = double(size);
}
BENCHMARK(ScreenTextOf1000Stages)->Unit(benchmark::kMillisecond);

void HeroText(benchmark::State& state)
{
    HeroCode hero;
    hero.sheetSize = QSize(64, 24);
    hero.frameCount = 4;
    hero.staticFrames = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                         QStringLiteral("4")};
    hero.keyCells = {{{QStringLiteral("влево"), {}},
                      {QStringLiteral("вправо"), {}},
                      {QStringLiteral("вверх"), {}},
                      {QStringLiteral("вниз"), {}},
                      {}}};
    for (auto _ : state)
        benchmark::DoNotOptimize(heroJavaText(hero).data());
}
BENCHMARK(HeroText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
