// The map editor with the largest map, 501 × 501 cells, opened from a map document: the peak
// resident memory of opening it and showing all four tabs, and the frame of scrolling the
// composition grid and the markup canvas by one screen, at a zoom (the argument, in percent),
// beside one blit of the area shown (the counters frame_us, contents_us and blit_us of the two
// scroll benchmarks, side by side).
//
// Peak resident memory only grows within a process, so the 16-pixel map, the case measured,
// runs first; the 64-pixel one shows that a map of the largest tiles opens and shows.
#include "bench/qt_benchmark_main.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <sys/resource.h>
#include <time.h>

namespace {

constexpr int kSplit = 20;

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A project folder holding a 501 × 501 map document of `tile`-pixel tiles, every cell painted.
struct LargestMapProject
{
    QTemporaryDir folder;
    QString document;

    explicit LargestMapProject(int tile)
    {
        const QDir root(folder.path());
        for (const char* sub : {"res", "bmp", "src"})
            root.mkpath(QString::fromLatin1(sub));
        QImage sheet(tile * kSplit, tile * kSplit, QImage::Format_RGB32);
        for (int y = 0; y < sheet.height(); ++y)
            for (int x = 0; x < sheet.width(); ++x)
                sheet.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * 13) % 256, (y * 11) % 256));
        const QString sheetPath = root.filePath(QStringLiteral("res/tiles.png"));
        sheet.save(sheetPath, "PNG");
        auto made = std::make_unique<MapEditorState>();
        loadTileSheet(*made, sheetPath);
        splitTileSheet(*made, kSplit, kSplit);
        made->mapColumns = made->mapRows = kMaxMapCells;
        for (int column = 0; column < kMaxMapCells; ++column)
            for (int row = 0; row < kMaxMapCells; ++row)
                made->mapCells[column][row] = 1 + (column * 7 + row * 13) % 400;
        document = root.filePath(QStringLiteral("level.tmx"));
        saveMapDocument(*made, document);
    }
};

// The editor with the map opened as "открыть карту…" opens it, on screen.
std::unique_ptr<TForm1> editorWith(const QString& document)
{
    mapEditorState() = MapEditorState();
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
    openMapDocument(mapEditorState(), document);
    form->showWorkFromState();
    QApplication::processEvents();
    return form;
}

void showEveryTab(TForm1& form)
{
    auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QApplication::processEvents();
    }
}

void BM_OpenLargestMapAndShowEveryTab(benchmark::State& run)
{
    const LargestMapProject project(int(run.range(0)));
    for (auto _ : run) {
        const auto form = editorWith(project.document);
        showEveryTab(*form);
        benchmark::DoNotOptimize(form.get());
    }
    run.counters["peak_resident_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_OpenLargestMapAndShowEveryTab)
    ->Arg(16)
    ->Arg(64)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The processor time of the whole process (the painter's helper threads count too) since the
// start, in microseconds: on a machine shared with other work, the time waited for a processor
// would hide what a frame costs.
double processMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The mean processor time of `times` runs of work, in microseconds.
template <typename Work> double meanMicroseconds(int times, Work work)
{
    const double start = processMicroseconds();
    for (int i = 0; i < times; ++i)
        work();
    return (processMicroseconds() - start) / times;
}

// One blit of an image of the area shown onto another, as a painter draws it: the yardstick of
// a frame.
double blitMicroseconds(QSize shown, int times)
{
    QImage source(shown, QImage::Format_RGB32);
    source.fill(qRgb(10, 200, 30));
    QImage target(shown, QImage::Format_RGB32);
    return meanMicroseconds(times, [&] {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    });
}

// Each frame scrolls the area down by one screen (back to the top at the end) and paints what
// it shows at the run's zoom, the scroll bars included, as the window does. Beside it, in the same
// run: the processor time of the frame, of painting only the area's contents (the grid or the
// canvas drawing the part in view into an image of the area's size) and of one blit of the area's
// size, each per frame, and the frame and the contents in blits.
void scrollByOneScreen(benchmark::State& run, const char* tab, const char* area)
{
    const LargestMapProject project(16);
    const int percent = int(run.range(0));
    mapEditorZoom() = {percent, percent};
    const auto form = editorWith(project.document);
    auto* tabs = form->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    tabs->setCurrentWidget(form->findChild<QWidget*>(QString::fromLatin1(tab)));
    QApplication::processEvents();
    auto* scroll = form->findChild<QScrollArea*>(QString::fromLatin1(area));
    QScrollBar* bar = scroll->verticalScrollBar();
    const auto scrollOneScreen = [bar] {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
    };
    std::int64_t frames = 0;
    const double start = processMicroseconds();
    for (auto _ : run) {
        scrollOneScreen();
        scroll->viewport()->repaint();
        ++frames;
    }
    const double frame =
        (processMicroseconds() - start) / double(std::max<std::int64_t>(frames, 1));

    QWidget* viewport = scroll->viewport();
    QImage shownArea(viewport->size(), QImage::Format_RGB32);
    const int times = int(std::clamp<std::int64_t>(frames, 10, 500));
    const double contents = meanMicroseconds(times, [&] {
        scrollOneScreen();
        viewport->render(&shownArea);
        benchmark::DoNotOptimize(shownArea.constBits());
    });
    const double blit = blitMicroseconds(viewport->size(), times);
    run.counters["shown_width"] = viewport->width();
    run.counters["shown_height"] = viewport->height();
    run.counters["frame_us"] = frame;
    run.counters["contents_us"] = contents;
    run.counters["blit_us"] = blit;
    run.counters["frame_blits"] = frame / blit;
    run.counters["contents_blits"] = contents / blit;
    mapEditorZoom() = MapEditorZoom();
}

// Unzoomed, the zoomed-out steps and two zoomed in.
void zoomSteps(benchmark::internal::Benchmark* b)
{
    for (const int percent : {100, 25, 50, 75, 150, 400})
        b->Arg(percent);
    b->Unit(benchmark::kMicrosecond);
}

void BM_ScrollCompositionGridOneScreen(benchmark::State& run)
{
    scrollByOneScreen(run, "TabSheet2", "mapGridScroll");
}
BENCHMARK(BM_ScrollCompositionGridOneScreen)->Apply(zoomSteps);

void BM_ScrollMarkupCanvasOneScreen(benchmark::State& run)
{
    scrollByOneScreen(run, "TabSheet3", "markupCanvasScroll");
}
BENCHMARK(BM_ScrollMarkupCanvasOneScreen)->Apply(zoomSteps);

// One blit of an image of the area shown, the yardstick of a frame.
void BM_OneBlitOfTheShownArea(benchmark::State& run)
{
    const LargestMapProject project(16);
    const auto form = editorWith(project.document);
    const QSize shown =
        form->findChild<QScrollArea*>(QStringLiteral("mapGridScroll"))->viewport()->size();
    for (auto _ : run)
        benchmark::DoNotOptimize(blitMicroseconds(shown, 1));
}
BENCHMARK(BM_OneBlitOfTheShownArea)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksInQtApplication<QApplication>(argc, argv);
}
