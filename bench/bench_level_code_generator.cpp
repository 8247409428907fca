// Generating the level's two files for the largest map the editor holds (501 × 501 cells,
// 500 obstacles), beside a plain write of the same bytes into one file in the same run, with
// and without forcing it to the disk, and beside building the two texts alone: the differences
// are what building the text and replacing two files safely as a pair cost.

#include "core/level_code/level_code_generator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

const QString kLevel = QStringLiteral("Etap0");
constexpr int kSide = kTableSize;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<MapEditorState> state = std::make_unique<MapEditorState>();

    Fixture()
    {
        if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("src")))
            std::abort();
        state->projectRoot = dir.path() + QDir::separator();
        state->tileSheet = QImage(320, 320, QImage::Format_RGB32);
        state->tileWidth = 16;
        state->tileHeight = 16;
        for (int column = 0; column < kSide; ++column)
            for (int row = 0; row < kSide; ++row)
                state->mapCells[column][row] = (column * 7 + row * 13) % 401;
        state->obstacleCount = kTableSize - 1;
        for (int i = 1; i < kTableSize; ++i)
            state->obstacleRects[i] = {i * 16, i * 8, i * 16 + 48, i * 8 + 32};
        state->entryPoint = {120, 64, 0, 0};
    }

    QByteArray bothFiles() const
    {
        return levelClassText(kLevel, kSide, kSide, *state) + obstacleClassText(kLevel, *state);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

void GenerateLevelCode(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        generateLevelCode(kLevel, kSide, kSide, *f.state);
    run.SetBytesProcessed(run.iterations() * f.bothFiles().size());
}
BENCHMARK(GenerateLevelCode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written once into one file with no text to build.
void PlainWriteOfTheSameBytes(benchmark::State& run)
{
    Fixture& f = fixture();
    const QByteArray bytes = f.bothFiles();
    const QString path = f.dir.filePath(QStringLiteral("plain.bin"));
    for (auto _ : run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            run.SkipWithError("plain write failed");
    }
    run.SetBytesProcessed(run.iterations() * bytes.size());
}
BENCHMARK(PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same plain write, forced to the disk as the pair's replacement forces each of its files
// before putting it in place.
void PlainWriteOfTheSameBytesSynced(benchmark::State& run)
{
    Fixture& f = fixture();
    const QByteArray bytes = f.bothFiles();
    const QString path = f.dir.filePath(QStringLiteral("plain.bin"));
    for (auto _ : run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size() || !file.flush() || ::fdatasync(file.handle()) != 0)
            run.SkipWithError("plain write failed");
    }
    run.SetBytesProcessed(run.iterations() * bytes.size());
}
BENCHMARK(PlainWriteOfTheSameBytesSynced)->Unit(benchmark::kMillisecond)->UseRealTime();

// The text alone, without any file.
void BuildBothTexts(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        benchmark::DoNotOptimize(levelClassText(kLevel, kSide, kSide, *f.state));
        benchmark::DoNotOptimize(obstacleClassText(kLevel, *f.state));
    }
}
BENCHMARK(BuildBothTexts)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
