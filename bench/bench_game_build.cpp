// Building the game of a project whose level is the largest the editor holds (501 × 501
// cells), beside the compiler alone compiling the same sources against the same phone classes
// in the same run: the difference is what the build adds (texts, map documents, JAR, JAD).

#include "core/game_build/compiler.h"
#include "core/game_build/game_build.h"
#include "core/game_build/midp_api.h"
#include "core/level_code/level_from_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// The map header in mapDocument() spells this side out as 501, so the two must change together.
constexpr int kSide = 501;

// False when the file cannot be opened or takes fewer bytes than given.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray mapDocument()
{
    QByteArray cells;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            // Column 2 of row 3 gives 1 + (14 + 39) % 400 = 54. Values stay within 1 to 400, the
            // tileset's range from firstgid 1 with 400 tiles, so no cell is empty.
            cells += QByteArray::number(1 + (column * 7 + row * 13) % 400);
            // A comma follows every number but the very last, also at a row's end: 251001 cells,
            // 251000 commas.
            if (column + 1 < kSide || row + 1 < kSide)
                cells += ',';
        }
        cells += '\n';
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
           "width=\"501\" height=\"501\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
           "nextlayerid=\"3\" nextobjectid=\"3\">\n"
           " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" "
           "tilecount=\"400\" columns=\"20\">\n"
           "  <image source=\"res/tiles.png\" width=\"320\" height=\"320\"/>\n"
           " </tileset>\n"
           " <layer id=\"1\" name=\"map\" width=\"501\" height=\"501\">\n"
           "  <data encoding=\"csv\">\n" +
           cells +
           "</data>\n </layer>\n"
           " <objectgroup id=\"2\" name=\"marks\">\n"
           "  <object id=\"1\" name=\"вх\" x=\"100\" y=\"100\"><point/></object>\n"
           "  <object id=\"2\" name=\"вых\" type=\"exit\" x=\"400\" y=\"400\" width=\"40\" "
           "height=\"40\"/>\n"
           " </objectgroup>\n</map>\n";
}

struct Fixture
{
    QTemporaryDir dir;
    GameProject project;

    Fixture()
    {
        QDir folder(dir.path());
        // The folders come first because the images are saved into res. The chain stops at the
        // first failure, and the abort keeps a half-made project from being measured.
        if (!dir.isValid() || !folder.mkdir("res") || !folder.mkdir("src") ||
            !QImage(320, 320, QImage::Format_RGB32).save(folder.filePath("res/tiles.png")) ||
            !QImage(64, 24, QImage::Format_RGB32).save(folder.filePath("res/hero.png")) ||
            !write(folder.filePath("level.tmx"), mapDocument()))
            std::abort();
        // Runs once the document and the tile sheet it names are on disk.
        generateLevelFromMapDocument(folder.filePath("level.tmx"));
        project.folder = dir.path();
        project.heroSheetPath = "res/hero.png";
        project.hero.frameCount = 4;
        project.hero.keyCells = {{{"влево", ""}, {"вправо", ""}, {"вверх", ""}, {"вниз", ""}, {}}};
        project.game.stages = {"Etap0"};
        project.game.firstStage = "Etap0";
        project.codeFileName = "Big";
        buildGame(project); // writes the kit's classes, so both runs compile the same sources
    }

    // Called after the constructor's build, so the list includes the classes that build wrote;
    // sorting by name keeps the compiler's input order fixed.
    QStringList sources() const
    {
        QStringList files;
        const QDir src(dir.filePath("src"));
        for (const QString& name : src.entryList({"*.java"}, QDir::Files, QDir::Name))
            files << src.filePath(name);
        return files;
    }
};

Fixture& fixture()
{
    // Made on the first call and shared by both benchmarks, which call it before their timed
    // loops, so the set-up and its first build are not measured.
    static Fixture shared;
    return shared;
}

void BuildGameOf501x501Level(benchmark::State& run)
{
    Fixture& f = fixture();
    BuildControl control;
    QElapsedTimer timer;
    QString last;
    if (qEnvironmentVariableIsSet("KIT_BENCH_STEPS"))
        control.progress = [&](const QString& step) {
            // A step's time is known only when the next one is announced: for steps A and B, A
            // starts the timer, and B prints A's time and restarts it.
            if (!last.isEmpty())
                fprintf(stderr, "%s: %lld ms\n", qPrintable(last), timer.restart());
            else
                timer.start();
            last = step;
        };
    for (auto _ : run) {
        // Forgetting the previous iteration's step makes the first announcement start the timer
        // afresh.
        last.clear();
        buildGame(f.project, control);
        // No later step closes the last one, so it is printed here. Without the environment
        // variable the name stays empty and nothing is printed.
        if (!last.isEmpty())
            fprintf(stderr, "%s: %lld ms\n", qPrintable(last), timer.restart());
    }
}
BENCHMARK(BuildGameOf501x501Level)->Unit(benchmark::kMillisecond);

void EcjAloneOnTheSameSources(benchmark::State& run)
{
    Fixture& f = fixture();
    const QString ecj = ecjProgram();
    // Made once outside the loop and kept alive through it, since every compilation reads its
    // folder.
    const MidpApiClasses api;
    const QStringList sources = f.sources();
    for (auto _ : run) {
        // Each compilation gets an empty output folder; making and removing it counts in the
        // measured time.
        QTemporaryDir classes;
        compileForPhone(ecj, sources, api.folder(), classes.path());
    }
}
BENCHMARK(EcjAloneOnTheSameSources)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Outlives all benchmark runs; Initialize then takes the benchmark library's own flags out of
    // the arguments.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
