// Opening and saving the largest map document (501 × 501 cells painted with tiles up to 400,
// 500 obstacles), beside what the file costs without the kit's work in the same run: the XML
// reader merely tokenizing the same file, and the same bytes written plainly (as one file and
// through a save file forced to the disk, as saving does).

#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "xml_tokens.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kSide = kTableSize;

QImage testSheet(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * 13) % 256, (y * 11 + x) % 256));
    return image;
}

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<MapEditorState> state = std::make_unique<MapEditorState>();
    QString documentPath;
    QByteArray documentBytes;

    Fixture()
    {
        QDir root(dir.path());
        if (!dir.isValid() || !root.mkdir(QStringLiteral("res")) ||
            !root.mkdir(QStringLiteral("bmp")) || !root.mkdir(QStringLiteral("src")))
            std::abort();
        const QString sheet = dir.filePath(QStringLiteral("res/tiles.png"));
        if (!testSheet(QSize(320, 240)).save(sheet, "PNG"))
            std::abort();
        loadTileSheet(*state, sheet);
        splitTileSheet(*state, 20, 20);
        state->mapColumns = kSide;
        state->mapRows = kSide;
        for (int column = 0; column < kSide; ++column)
            for (int row = 0; row < kSide; ++row)
                state->mapCells[column][row] = (column * 37 + row * 11) % 401;
        for (int i = 0; i < kLastMarkEntry; ++i) {
            pressOnCanvas(*state, MarkKind::obstacle, {i * 16, 8000 - i * 8});
            releaseOnCanvas(*state, MarkKind::obstacle, {i * 16 + (i % 2 ? 48 : -48), i * 8});
        }
        pressOnCanvas(*state, MarkKind::entry, {120, 64});
        documentPath = dir.filePath(QStringLiteral("level.tmx"));
        saveMapDocument(*state, documentPath);
        QFile file(documentPath);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        documentBytes = file.readAll();
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// The XML reader alone: every token of the file, nothing kept.
void TokenizeTheDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run) {
        QFile file(f.documentPath);
        if (!file.open(QIODevice::ReadOnly))
            run.SkipWithError("cannot read the document");
        const std::optional<qint64> tokens = xmlTokens(file.readAll());
        if (!tokens)
            run.SkipWithError("the document is no XML");
        benchmark::DoNotOptimize(tokens);
    }
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(TokenizeTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the document with every check, the sheet measured from its header.
void ReadTheDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    for (auto _ : run)
        benchmark::DoNotOptimize(readMapDocument(f.documentPath));
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(ReadTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// "открыть карту…" whole: reading, loading the sheet with its BMP copy, the new state.
void OpenTheDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    auto state = std::make_unique<MapEditorState>();
    for (auto _ : run)
        openMapDocument(*state, f.documentPath);
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(OpenTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// "сохранить карту": the document built from the state, checked, written and put in place.
void SaveTheDocument(benchmark::State& run)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("saved.tmx"));
    for (auto _ : run)
        saveMapDocument(*f.state, path);
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(SaveTheDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes through a save file, forced to the disk and put in place as saving does.
void PlainSaveOfTheSameBytes(benchmark::State& run)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain.tmx"));
    for (auto _ : run) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(f.documentBytes) != f.documentBytes.size() || !file.commit())
            run.SkipWithError("plain save failed");
    }
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(PlainSaveOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written once into one file, not forced to the disk.
void PlainWriteOfTheSameBytes(benchmark::State& run)
{
    Fixture& f = fixture();
    const QString path = f.dir.filePath(QStringLiteral("plain.bin"));
    for (auto _ : run) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(f.documentBytes) != f.documentBytes.size())
            run.SkipWithError("plain write failed");
    }
    run.SetBytesProcessed(run.iterations() * f.documentBytes.size());
}
BENCHMARK(PlainWriteOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
