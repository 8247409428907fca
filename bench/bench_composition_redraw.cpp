// The composition tab's redraw: both palettes and every cell of the largest map the grid
// allows, its cells holding tiles spread over all 400 of the split, beside one blit of an
// image as large as that map grid.
#include "bench/qt_benchmark_main.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// 400 tiles of 2 × 2 pixels: the smallest cells, so the most of them.
constexpr int kSplit = 20;
constexpr int kTile = 2;

QImage benchSheet()
{
    QImage sheet(kSplit * kTile, kSplit * kTile, QImage::Format_RGB32);
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x)
            sheet.setPixel(x, y, qRgb(x * 6, y * 6, (x + y) * 3));
    return sheet;
}

// The map grid sized to show all of its largest map.
QSize fullMapGridSize()
{
    return QSize(kMaxMapCells * (kTile + 1), kMaxMapCells * (kTile + 1));
}

void BM_CompositionTabRedraw(benchmark::State& run)
{
    MapEditorState& state = mapEditorState();
    state = MapEditorState();
    state.tileSheet = benchSheet();
    splitTileSheet(state, kSplit, kSplit);
    for (int column = 0; column < kMaxMapCells; ++column)
        for (int row = 0; row < kMaxMapCells; ++row)
            state.mapCells[column][row] = 1 + (column * 7 + row * 13) % 400; // tiles 1 to 400

    TForm1 form;
    form.findChild<PictureBox*>(QStringLiteral("Image1"))->setPicture(benchSheet());
    auto* map = form.findChild<DrawGrid*>(QStringLiteral("DrawGrid2"));
    map->resize(fullMapGridSize());
    map->setCellWidth(kTile);
    map->setCellHeight(kTile);
    map->setColumnCount(kMaxMapCells);
    map->setRowCount(kMaxMapCells);

    for (auto _ : run) {
        form.TabSheet2Show();
        benchmark::DoNotOptimize(map->surface().constBits());
    }
    run.counters["cells"] = double(kMaxMapCells) * kMaxMapCells;
}
BENCHMARK(BM_CompositionTabRedraw)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_OneBlitOfTheMapGrid(benchmark::State& run)
{
    QImage source(fullMapGridSize(), QImage::Format_RGB32);
    source.fill(qRgb(10, 200, 30));
    QImage target(fullMapGridSize(), QImage::Format_RGB32);
    for (auto _ : run) {
        QPainter painter(&target);
        painter.drawImage(QRect(QPoint(0, 0), fullMapGridSize()), source, source.rect());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_OneBlitOfTheMapGrid)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInQtApplication<QApplication>(argc, argv);
}
