// The markup canvas's repaint for the largest map the map editor allows on a 1920 × 1080
// screen, with no marks, 500 obstacles or 500 walking guards, beside one blit of an image of
// the canvas's size.
//
// On that screen the map grid is 1810 × 1000 pixels, and the field-size command decides how
// large a map may be for a tile size. The sizes measured, each cut 20 × 20 from its sheet:
// 2-pixel tiles give the most cells (452 × 250, a 904 × 500 canvas); 16-pixel tiles 105 × 58
// cells on 1680 × 928 pixels; 32-pixel tiles 54 × 30 cells on 1728 × 960 pixels, within half
// a percent of the largest canvas any tile size allows.
#include "bench/qt_benchmark_main.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/map_editor_layout.h"
#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/markup_painter.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <limits>
#include <memory>

namespace {

constexpr int kSplit = 20;

struct LargestMap
{
    int tile;
    int columns;
    int rows;
    QSize canvas() const { return {tile * columns, tile * rows}; }
};

// The field-size command asked for the largest field, with the map grid as the window
// places it on the screen.
LargestMap largestMap(int tile)
{
    const QSize mapGrid = mapEditorGeometry(QSize(1920, 1080), 21, 105).mapGrid.size();
    constexpr int kAsLargeAsAllowed = std::numeric_limits<int>::max();
    const FieldSize field = computeFieldSize({QSize(tile * kSplit, tile * kSplit), kSplit, kSplit,
                                              mapGrid, kAsLargeAsAllowed, kAsLargeAsAllowed});
    return {tile, field.gridColumns, field.gridRows};
}

QImage tileSheet(int tile)
{
    QImage sheet(tile * kSplit, tile * kSplit, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * 13) % 256, (y * 11 + x) % 256));
    return sheet;
}

// Every cell painted; `obstacles` rectangles of two to four tiles a side spread over the map,
// each dragged from its upper left corner; `guards` guard points spread the same way, each
// walking to a point across the map, so that the routes cross the whole canvas.
std::unique_ptr<MapEditorState> markedMap(const LargestMap& map, int obstacles, int guards = 0)
{
    auto state = std::make_unique<MapEditorState>();
    state->markFontSize = 10;
    state->tileWidth = map.tile;
    state->tileHeight = map.tile;
    state->tileCount = kSplit * kSplit;
    for (int k = 1; k <= state->tileCount; ++k) {
        const int col = (k - 1) % kSplit;
        const int row = (k - 1) / kSplit;
        state->tileRects[k] = {col * map.tile, row * map.tile, (col + 1) * map.tile,
                               (row + 1) * map.tile};
    }
    for (int c = 0; c < map.columns; ++c)
        for (int r = 0; r < map.rows; ++r)
            state->mapCells[c][r] = 1 + (c * 31 + r * 17) % state->tileCount;
    for (int i = 0; i < obstacles; ++i) {
        const int left = (i * 37) % (map.columns - 4) * map.tile;
        const int top = (i * 23) % (map.rows - 4) * map.tile;
        const int width = (2 + i % 3) * map.tile;
        const int height = (2 + (i / 3) % 3) * map.tile;
        pressOnCanvas(*state, MarkKind::obstacle, {left, top});
        releaseOnCanvas(*state, MarkKind::obstacle, {left + width, top + height});
    }
    const QSize canvas = map.canvas();
    for (int i = 0; i < guards; ++i) {
        const Point at{(i * 41) % canvas.width(), (i * 29) % canvas.height()};
        pressOnCanvas(*state, MarkKind::guard, at);
        setRoute(*state, MarkKind::guard, std::size_t(i),
                 Point{canvas.width() - 1 - at.x, canvas.height() - 1 - (i * 7) % canvas.height()});
    }
    pressOnCanvas(*state, MarkKind::entry, {canvas.width() / 2, canvas.height() / 2});
    return state;
}

void BM_BlitCanvasImage(benchmark::State& run)
{
    const QSize canvas = largestMap(int(run.range(0))).canvas();
    QImage source(canvas, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    QImage target(canvas, QImage::Format_RGB32);
    for (auto _ : run) {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

void repaintLoop(benchmark::State& run, int obstacles, int guards = 0)
{
    const LargestMap map = largestMap(int(run.range(0)));
    const QImage sheet = tileSheet(map.tile);
    const auto state = markedMap(map, obstacles, guards);
    MarkupPainter painter;
    QImage picture;
    painter.repaint(picture, map.canvas(), *state, MarkupMap{sheet, map.columns, map.rows});
    for (auto _ : run) {
        painter.repaint(picture, map.canvas(), *state, MarkupMap{sheet, map.columns, map.rows});
        benchmark::DoNotOptimize(picture.constBits());
    }
    run.counters["cells"] = double(map.columns) * map.rows;
    run.counters["pixels"] = double(map.canvas().width()) * map.canvas().height();
}

void BM_RepaintNoMarks(benchmark::State& run)
{
    repaintLoop(run, 0);
}

void BM_Repaint500Obstacles(benchmark::State& run)
{
    repaintLoop(run, 500);
}

// 500 guards, each with a route across the canvas: a line and a cross each.
void BM_Repaint500WalkingGuards(benchmark::State& run)
{
    repaintLoop(run, 0, 500);
}

// The first repaint after the map changed: every tile is drawn again.
void BM_RepaintAfterMapChange(benchmark::State& run)
{
    const LargestMap map = largestMap(int(run.range(0)));
    const QImage sheet = tileSheet(map.tile);
    const auto state = markedMap(map, 500);
    MarkupPainter painter;
    QImage picture;
    for (auto _ : run) {
        state->mapCells[0][0] = state->mapCells[0][0] % 400 + 1;
        painter.repaint(picture, map.canvas(), *state, MarkupMap{sheet, map.columns, map.rows});
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void configure(benchmark::internal::Benchmark* b)
{
    b->Arg(2)
        ->Arg(16)
        ->Arg(32)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BlitCanvasImage)->Apply(configure);
BENCHMARK(BM_RepaintNoMarks)->Apply(configure);
BENCHMARK(BM_Repaint500Obstacles)->Apply(configure);
BENCHMARK(BM_Repaint500WalkingGuards)->Apply(configure);
BENCHMARK(BM_RepaintAfterMapChange)->Apply(configure);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInQtApplication<QGuiApplication>(argc, argv);
}
