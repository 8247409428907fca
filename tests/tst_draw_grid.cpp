// The painted grid: selecting cells, cell places, painting into cells, and the surface that empties
// when the grid is shown again.
#include "core/map_editor/map_zoom.h"
#include "support/grid_hand.h"
#include "support/temp_project.h"
#include "support/zoom_check.h"
#include "widgets/draw_grid.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A grid shown from a table whose every cell pixel differs from its neighbours: 244 × 244 cells
// of 8 × 8, each one of a hundred tiles cut from a sheet whose pixels all differ (tile 0 draws
// nothing), 2196 × 2196 of the grid's own pixels, more than one band of drawing holds.
class PatternGrid
{
public:
    static constexpr int kCells = 244;
    static constexpr int kCell = 8;

    PatternGrid() : sheet_(makeTestSheet(QSize(80, 80))), rects_{QRect()}
    {
        for (int tile = 0; tile < 100; ++tile)
            rects_.push_back(QRect(tile % 10 * kCell, tile / 10 * kCell, kCell, kCell));
    }

    std::unique_ptr<DrawGrid> grid(int percent) const
    {
        auto grid = std::make_unique<DrawGrid>();
        grid->setCellWidth(kCell);
        grid->setCellHeight(kCell);
        grid->setColumnCount(kCells);
        grid->setRowCount(kCells);
        grid->setCellSource({sheet_, rects_, &tileAt});
        grid->setZoom(percent);
        grid->resize(shownSize(grid->cellsSize(), percent));
        return grid;
    }

    // The grid's own pixel, unzoomed: the tile's pixel, the grey line after each cell, white
    // where a cell draws nothing and beyond the cells.
    QRgb pixel(QPoint at) const
    {
        const int step = kCell + 1;
        if (at.x() < 0 || at.y() < 0 || at.x() >= kCells * step || at.y() >= kCells * step)
            return qRgb(255, 255, 255);
        const QPoint inCell(at.x() % step, at.y() % step);
        if (inCell.x() == kCell || inCell.y() == kCell)
            return qRgb(192, 192, 192);
        const int tile = tileAt(at.x() / step, at.y() / step);
        if (tile == 0)
            return qRgb(255, 255, 255);
        return sheet_.pixel(rects_[std::size_t(tile)].topLeft() + inCell);
    }

private:
    static std::int32_t tileAt(int column, int row) { return (column * 7 + row * 3) % 101; }

    QImage sheet_;
    std::vector<QRect> rects_;
};

} // namespace

class DrawGridTest : public QObject
{
    Q_OBJECT

private slots:
    // The draw grid here: 6 × 10 cells of 10 × 8 in 80 × 50, so five rows make a page,
    // columns end at x 66 and rows 5 to 9 lie below the visible part.
    void drawGridSelect_data()
    {
        addSelectColumns();
        QTest::newRow("click") << QStringList{"click 2 1"} << ""
                               << "2,1"
                               << "2,1";
        QTest::newRow("click on the current cell") << QStringList{"click 0 0", "click 0 0"} << ""
                                                   << "0,0 0,0"
                                                   << "0,0";
        QTest::newRow("two cells") << QStringList{"click 2 1", "click 4 3"} << ""
                                   << "2,1 4,3"
                                   << "4,3";
        QTest::newRow("grid line belongs to the cell before it")
            << QStringList{"press-at 10 8"} << ""
            << "0,0"
            << "0,0";
        QTest::newRow("outside the cells") << QStringList{"press-at 72 20"} << ""
                                           << ""
                                           << "0,0";
        QTest::newRow("arrows") << QStringList{"key Right", "key Right", "key Down", "key Left"}
                                << ""
                                << "1,0 2,0 2,1 1,1"
                                << "1,1";
        QTest::newRow("arrow against the edge") << QStringList{"key Left", "key Up"} << ""
                                                << ""
                                                << "0,0";
        QTest::newRow("arrows with shift and control")
            << QStringList{"key Shift+Right", "key Ctrl+Down"} << ""
            << "1,0 1,1"
            << "1,1";
        QTest::newRow("home and end") << QStringList{"click 2 3", "key End", "key Home"} << ""
                                      << "2,3 5,3 0,3"
                                      << "0,3";
        QTest::newRow("control end and home")
            << QStringList{"click 2 3", "key Ctrl+End", "key Ctrl+Home"} << ""
            << "2,3 5,9 0,0"
            << "0,0";
        QTest::newRow("page keys")
            << QStringList{"key PgDown", "key PgDown", "key PgDown", "key PgUp"} << ""
            << "0,5 0,9 0,4"
            << "0,4";
        QTest::newRow("shift-click") << QStringList{"click 1 1", "shift-click 3 2"} << ""
                                     << "1,1"
                                     << "1,1";
        QTest::newRow("drag") << QStringList{"drag 1 1 4 3"} << ""
                              << "1,1"
                              << "1,1";
        QTest::newRow("double click") << QStringList{"double-click 3 2"} << ""
                                      << "3,2"
                                      << "3,2";
        QTest::newRow("right button") << QStringList{"right-click 3 2"} << ""
                                      << ""
                                      << "0,0";
        QTest::newRow("wheel moves nothing") << QStringList{"wheel -120"} << ""
                                             << ""
                                             << "0,0";
        QTest::newRow("failing click keeps the current cell")
            << QStringList{"click 2 1", "click 3 1"} << "3,1"
            << "2,1 3,1"
            << "2,1";
        QTest::newRow("failing key move keeps the current cell")
            << QStringList{"key Right", "key Right", "key Down"} << "2,0"
            << "1,0 2,0 1,1"
            << "1,1";
    }

    void drawGridSelect()
    {
        DrawGrid grid;
        grid.resize(80, 50);
        grid.setColumnCount(6);
        grid.setRowCount(10);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.show();
        checkSelectRow(grid);
    }

    // A grid larger than the scroll area it lies in: keys that move the current cell scroll it
    // into view, a page is the rows the area shows, and a click where the user sees a cell
    // selects that cell, however far the area is scrolled.
    void gridInAScrollAreaKeepsItsCurrentCellInView()
    {
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setWidgetResizable(true);
        area.resize(80, 50);
        auto* grid = new DrawGrid;
        grid->setColumnCount(20);
        grid->setRowCount(20);
        grid->setCellWidth(10);
        grid->setCellHeight(8);
        grid->setMinimumSize(20 * 11, 20 * 9);
        area.setWidget(grid);
        QList<QPoint> selected;
        grid->setSelectCellHandler([&](int column, int row) { selected << QPoint(column, row); });
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QVERIFY(area.horizontalScrollBar()->isVisible());
        QVERIFY(area.verticalScrollBar()->isVisible());
        const QRect shown = area.viewport()->rect();
        const auto inView = [&](QPoint cell) {
            const QRect place = grid->cellRect(cell.x(), cell.y());
            return shown.contains(
                QRect(grid->mapTo(area.viewport(), place.topLeft()), place.size()));
        };

        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(selected.last(), QPoint(19, 19));
        QVERIFY(inView({19, 19}));
        QTest::keyClick(grid, Qt::Key_Home);
        QCOMPARE(selected.last(), QPoint(0, 19));
        QVERIFY(inView({0, 19}));
        QTest::keyClick(grid, Qt::Key_PageUp);
        int pageRows = 0; // the rows that show whole in the area
        while (grid->cellRect(0, pageRows).bottom() < shown.height())
            ++pageRows;
        QCOMPARE(selected.last(), QPoint(0, 19 - pageRows));
        QVERIFY(inView(selected.last()));

        // The cell the user sees in the area's middle, clicked there.
        const QPoint middle = shown.center();
        const QPoint onGrid = grid->mapFrom(area.viewport(), middle);
        const QPoint cell(onGrid.x() / 11, onGrid.y() / 9);
        QVERIFY(cell.y() > 0);
        QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {},
                          area.viewport()->mapTo(&area, middle));
        QCOMPARE(selected.last(), cell);

        QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(selected.last(), QPoint(0, 0));
        QCOMPARE(area.horizontalScrollBar()->value(), 0);
        QCOMPARE(area.verticalScrollBar()->value(), 0);
    }

    // Page Up and Page Down move by the rows that the scroll area shows whole, at the grid's
    // zoom: the rows on screen, not those the grid would show unzoomed.
    void pageKeysMoveByTheRowsInView_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("pageRows");
        // An area 72 pixels high; rows of 8 pixels and a line, 9 pixels unzoomed.
        QTest::newRow("100%: 8 rows of 9 pixels") << 100 << 8;
        QTest::newRow("200%: 4 rows of 18 pixels") << 200 << 4;
        QTest::newRow("50%: 16 rows of 4.5 pixels") << 50 << 16;
    }

    void pageKeysMoveByTheRowsInView()
    {
        QFETCH(int, percent);
        QFETCH(int, pageRows);
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area.resize(200, 72);
        auto* grid = new DrawGrid;
        grid->setColumnCount(10);
        grid->setRowCount(60);
        grid->setCellWidth(10);
        grid->setCellHeight(8);
        QImage sheet(8, 8, QImage::Format_RGB32);
        sheet.fill(Qt::red);
        grid->setCellSource({sheet, {QRect(), sheet.rect()}, [](int, int) { return 1; }});
        grid->setZoom(percent);
        grid->resize(shownSize(grid->cellsSize(), percent));
        area.setWidget(grid);
        QList<QPoint> selected;
        grid->setSelectCellHandler([&](int column, int row) { selected << QPoint(column, row); });
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(area.viewport()->height(), 72);
        grid->setFocus();

        QTest::keyClick(grid, Qt::Key_PageDown);
        QTest::keyClick(grid, Qt::Key_PageDown);
        QTest::keyClick(grid, Qt::Key_PageUp);
        QCOMPARE(selected, (QList<QPoint>{{0, pageRows}, {0, 2 * pageRows}, {0, pageRows}}));
    }

    void drawGridCellRect_data()
    {
        QTest::addColumn<QSize>("cellSize");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("first") << QSize(15, 15) << QPoint(0, 0) << QRect(0, 0, 15, 15);
        QTest::newRow("palette cell") << QSize(15, 15) << QPoint(4, 14) << QRect(64, 224, 15, 15);
        QTest::newRow("map cell of 2 pixels")
            << QSize(2, 2) << QPoint(500, 500) << QRect(1500, 1500, 2, 2);
        QTest::newRow("wide cells") << QSize(32, 16) << QPoint(3, 2) << QRect(99, 34, 32, 16);
        QTest::newRow("column outside") << QSize(15, 15) << QPoint(501, 0) << QRect();
        QTest::newRow("negative row") << QSize(15, 15) << QPoint(0, -1) << QRect();
    }

    void drawGridCellRect()
    {
        QFETCH(QSize, cellSize);
        QFETCH(QPoint, cell);
        QFETCH(QRect, rect);
        DrawGrid grid;
        grid.setColumnCount(501);
        grid.setRowCount(501);
        grid.setCellWidth(cellSize.width());
        grid.setCellHeight(cellSize.height());
        QCOMPARE(grid.cellRect(cell.x(), cell.y()), rect);
    }

    void paintCellStretchesTheSourceRect_data()
    {
        QTest::addColumn<QRect>("sourceRect");
        QTest::newRow("same size") << QRect(3, 2, 10, 8);
        QTest::newRow("shrunk") << QRect(0, 0, 20, 16);
        QTest::newRow("stretched") << QRect(5, 5, 4, 3);
        QTest::newRow("uneven") << QRect(1, 1, 13, 11);
    }

    void paintCellStretchesTheSourceRect()
    {
        QFETCH(QRect, sourceRect);
        const QImage sheet = makeTestSheet(QSize(24, 18));
        DrawGrid grid;
        grid.resize(80, 50);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.paintCell(2, 1, sheet, sourceRect);

        const QRect cell = grid.cellRect(2, 1);
        // Each cell pixel shows the source pixel under its centre.
        QImage expected(cell.size(), QImage::Format_RGB32);
        for (int y = 0; y < cell.height(); ++y) {
            for (int x = 0; x < cell.width(); ++x) {
                const double sourceX = (x + 0.5) * sourceRect.width() / cell.width();
                const double sourceY = (y + 0.5) * sourceRect.height() / cell.height();
                expected.setPixel(
                    x, y,
                    sheet.pixel(sourceRect.x() + int(sourceX), sourceRect.y() + int(sourceY)));
            }
        }
        QVERIFY(samePixels(grid.surface().copy(cell), expected));
        // Nothing outside the cell changed, the grid lines around it included.
        QImage outside = grid.surface();
        QPainter(&outside).fillRect(cell, Qt::white);
        QImage white(grid.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(outside, white));
    }

    void paintCellThatDrawsNothing_data()
    {
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QRect>("sourceRect");
        QTest::newRow("empty source rect") << QPoint(1, 1) << QRect(4, 4, 0, 5);
        QTest::newRow("inverted source rect") << QPoint(1, 1) << QRect(QPoint(9, 9), QPoint(2, 2));
        QTest::newRow("source rect outside the source") << QPoint(1, 1) << QRect(40, 0, 10, 8);
        QTest::newRow("cell outside the grid") << QPoint(5, 0) << QRect(0, 0, 10, 8);
        QTest::newRow("cell below the widget") << QPoint(0, 4) << QRect(0, 0, 10, 8);
    }

    void paintCellThatDrawsNothing()
    {
        QFETCH(QPoint, cell);
        QFETCH(QRect, sourceRect);
        DrawGrid grid;
        grid.resize(50, 30);
        grid.setColumnCount(5);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.paintCell(cell.x(), cell.y(), makeTestSheet(QSize(24, 18)), sourceRect);
        QImage white(grid.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(grid.surface(), white));
    }

    void paintCellCutOffAtTheWidgetEdge()
    {
        const QImage sheet = makeTestSheet(QSize(10, 8));
        DrawGrid grid;
        grid.resize(25, 20);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.paintCell(2, 2, sheet, sheet.rect()); // cell at 22, 18: 3 × 2 pixels show
        QVERIFY(samePixels(grid.surface().copy(22, 18, 3, 2), sheet.copy(0, 0, 3, 2)));
    }

    void paintCellTakesAnyImageFormat()
    {
        QImage sheet = makeTestSheet(QSize(10, 8)).convertToFormat(QImage::Format_RGB888);
        DrawGrid grid;
        grid.resize(40, 30);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.paintCell(1, 0, sheet, sheet.rect());
        QVERIFY(samePixels(grid.surface().copy(grid.cellRect(1, 0)), sheet));
        sheet.fill(Qt::red); // a changed source is read again, not taken from before
        grid.paintCell(1, 0, sheet, sheet.rect());
        QCOMPARE(pixelAt(grid.surface(), grid.cellRect(1, 0).center()), QColor(Qt::red));
    }

    void drawGridShowsItsSurfaceAndLines()
    {
        const QImage sheet = makeTestSheet(QSize(10, 8));
        DrawGrid grid;
        grid.resize(60, 40);
        grid.setColumnCount(3);
        grid.setRowCount(2);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.paintCell(1, 1, sheet, sheet.rect());

        const QImage shown = grid.grab().toImage();
        QVERIFY(samePixels(shown.copy(grid.cellRect(1, 1)), sheet));
        QCOMPARE(pixelAt(shown, {3, 3}), QColor(Qt::white));
        const QColor line = pixelAt(shown, {10, 3});
        QVERIFY(line != QColor(Qt::white));
        QCOMPARE(pixelAt(shown, {21, 3}), line);              // after column 1
        QCOMPARE(pixelAt(shown, {32, 3}), line);              // after the last column
        QCOMPARE(pixelAt(shown, {5, 8}), line);               // below row 0
        QCOMPARE(pixelAt(shown, {45, 3}), QColor(Qt::white)); // beyond the cells
        QCOMPARE(pixelAt(shown, {5, 25}), QColor(Qt::white));
    }

    void surfaceEmptiedWhenShownAgain()
    {
        const QImage sheet = makeTestSheet(QSize(10, 8));
        QWidget window;
        auto* grid = new DrawGrid(&window);
        grid->resize(40, 30);
        grid->setCellWidth(10);
        grid->setCellHeight(8);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        grid->paintCell(0, 0, sheet, sheet.rect());
        const QImage painted = grid->surface();

        grid->hide();
        QVERIFY(samePixels(grid->surface(), painted)); // only showing again empties it
        grid->show();
        QImage white(grid->size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(grid->surface(), white));

        grid->paintCell(0, 0, sheet, sheet.rect());
        grid->show(); // shown already: nothing happens
        QVERIFY(samePixels(grid->surface(), painted));
    }

    // A window's own commands may hide and show its grid before the window is on screen.
    void surfaceBeforeTheWindowIsShown_data()
    {
        QTest::addColumn<bool>("hiddenAndShown");
        QTest::addColumn<bool>("kept");
        QTest::newRow("painted only") << false << true;
        QTest::newRow("hidden and shown") << true << false;
    }

    void surfaceBeforeTheWindowIsShown()
    {
        QFETCH(bool, hiddenAndShown);
        QFETCH(bool, kept);
        const QImage sheet = makeTestSheet(QSize(10, 8));
        QWidget window;
        auto* grid = new DrawGrid(&window);
        grid->resize(40, 30);
        grid->setCellWidth(10);
        grid->setCellHeight(8);
        grid->paintCell(0, 0, sheet, sheet.rect());
        if (hiddenAndShown) {
            grid->hide();
            grid->show();
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(pixelAt(grid->surface(), {2, 2}),
                 kept ? pixelAt(sheet, {2, 2}) : QColor(Qt::white));
    }

    // The editors repaint their grids in a tab's show handler: what it paints must stay.
    void tabSwitchEmptiesBeforeTheShowHandlerPaints()
    {
        const QImage sheet = makeTestSheet(QSize(10, 8));
        QTabWidget tabs;
        auto* grid = new DrawGrid;
        grid->setCellWidth(10);
        grid->setCellHeight(8);
        tabs.addTab(grid, QStringLiteral("составление"));
        tabs.addTab(new QWidget, QStringLiteral("разметка"));
        tabs.resize(200, 150);
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        grid->paintCell(0, 0, sheet, sheet.rect());
        grid->paintCell(2, 2, sheet, sheet.rect());

        QObject::connect(&tabs, &QTabWidget::currentChanged, grid, [&](int index) {
            if (index == 0)
                grid->paintCell(1, 1, sheet, sheet.rect());
        });
        tabs.setCurrentIndex(1);
        tabs.setCurrentIndex(0);
        QCOMPARE(pixelAt(grid->surface(), grid->cellRect(0, 0).center()), QColor(Qt::white));
        QCOMPARE(pixelAt(grid->surface(), grid->cellRect(2, 2).center()), QColor(Qt::white));
        QVERIFY(samePixels(grid->surface().copy(grid->cellRect(1, 1)), sheet));
    }

    void surfaceFollowsTheWidgetSize()
    {
        const QImage sheet = makeTestSheet(QSize(10, 8));
        DrawGrid grid;
        grid.resize(40, 30);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.paintCell(0, 0, sheet, sheet.rect());
        grid.paintCell(3, 0, sheet, sheet.rect());

        grid.resize(25, 20);
        QCOMPARE(grid.surface().size(), QSize(25, 20));
        grid.resize(60, 40);
        QCOMPARE(grid.surface().size(), QSize(60, 40));
        QVERIFY(samePixels(grid.surface().copy(grid.cellRect(0, 0)), sheet));
        // Column 3 was cut off by the smaller size: it comes back white.
        QCOMPARE(pixelAt(grid.surface(), grid.cellRect(3, 0).center()), QColor(Qt::white));

        grid.setCellWidth(4); // the pixels stay where they are
        QVERIFY(samePixels(grid.surface().copy(0, 0, 10, 8), sheet));
    }

    // A grid that shows its cells from a table draws, in any part exposed, what a grid painted
    // cell by cell from the same table shows there: tiles stretched alike (the narrowest and the
    // common widths, which are copied a line at a time, too), cut off alike at the widget's
    // edges, and parts whose source lies outside the source image left white.
    void cellSourceShowsAsPaintCellOneByOne_data()
    {
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QSize>("widget");
        QTest::addColumn<QRect>("part"); // exposed, in the grid's pixels
        QTest::addColumn<int>("format");
        const QSize large(120, 100);
        QTest::newRow("the whole grid")
            << QSize(6, 5) << large << QRect(0, 0, 80, 60) << int(QImage::Format_RGB32);
        QTest::newRow("a part cutting cells")
            << QSize(7, 5) << large << QRect(10, 9, 33, 20) << int(QImage::Format_RGB32);
        QTest::newRow("beyond the cells")
            << QSize(2, 2) << large << QRect(9, 6, 40, 40) << int(QImage::Format_RGB32);
        QTest::newRow("cells larger than their tiles")
            << QSize(15, 13) << large << QRect(5, 5, 100, 90) << int(QImage::Format_RGB32);
        QTest::newRow("a source of another pixel format")
            << QSize(6, 6) << large << QRect(3, 4, 50, 40) << int(QImage::Format_RGB888);
        QTest::newRow("cells as large as their tiles")
            << QSize(8, 8) << large << QRect(0, 0, 120, 100) << int(QImage::Format_RGB32);
        QTest::newRow("8-pixel cells, part cutting cells")
            << QSize(8, 8) << large << QRect(4, 13, 71, 50) << int(QImage::Format_RGB32);
        QTest::newRow("16-pixel cells")
            << QSize(16, 16) << large << QRect(0, 0, 120, 100) << int(QImage::Format_RGB32);
        QTest::newRow("a part narrower than a cell at the left edge")
            << QSize(16, 16) << large << QRect(0, 0, 5, 100) << int(QImage::Format_RGB32);
        QTest::newRow("a part lower than a cell at the top edge")
            << QSize(16, 16) << large << QRect(0, 0, 120, 3) << int(QImage::Format_RGB32);
        QTest::newRow("32-pixel cells, part cutting cells")
            << QSize(32, 7) << large << QRect(20, 3, 90, 80) << int(QImage::Format_RGB32);
        QTest::newRow("1 × 3 cells")
            << QSize(1, 3) << QSize(40, 50) << QRect(0, 0, 40, 50) << int(QImage::Format_RGB32);
        QTest::newRow("2 × 2 cells")
            << QSize(2, 2) << QSize(40, 30) << QRect(0, 0, 40, 30) << int(QImage::Format_RGB32);
        QTest::newRow("3 × 1 cells")
            << QSize(3, 1) << QSize(50, 20) << QRect(0, 0, 50, 20) << int(QImage::Format_RGB32);
        QTest::newRow("4 × 4 cells")
            << QSize(4, 4) << QSize(60, 50) << QRect(0, 0, 60, 50) << int(QImage::Format_RGB32);
        QTest::newRow("7 × 5 cells, cut off at both edges of the widget")
            << QSize(7, 5) << QSize(61, 40) << QRect(0, 0, 61, 40) << int(QImage::Format_RGB32);
    }

    // Zoomed out, a large exposed part is drawn in bands of lines; the whole shows as its
    // pieces shown one by one (each small enough for one band), with no seam between bands.
    void zoomedOutPartDrawnInBandsWithoutSeams_data()
    {
        QTest::addColumn<int>("percent");
        QTest::newRow("25%") << 25;
        QTest::newRow("75%") << 75;
    }
    void zoomedOutPartDrawnInBandsWithoutSeams()
    {
        QFETCH(int, percent);
        const QImage sheet = makeTestSheet(QSize(40, 40));
        std::vector<QRect> rects = {QRect()};
        for (int tile = 0; tile < 25; ++tile)
            rects.push_back(QRect(tile % 5 * 8, tile / 5 * 8, 8, 8));
        DrawGrid grid;
        grid.setCellWidth(19);
        grid.setCellHeight(19);
        grid.setColumnCount(230);
        grid.setRowCount(230);
        grid.setCellSource({sheet, rects, [](int c, int r) { return (c * 3 + r * 7) % 26; }});
        grid.setZoom(percent);
        const QSize shown(grid.cellsSize() * percent / 100);
        grid.resize(shown);
        QVERIFY(qint64(shown.width()) * shown.height() * 10000 / (percent * percent) > 4 << 20);
        const QImage whole = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage pieces(shown, QImage::Format_RGB32);
        QPainter painter(&pieces);
        for (int y = 0; y < shown.height(); y += 200)
            for (int x = 0; x < shown.width(); x += 200) {
                const QRect piece(x, y, 200, 200);
                painter.drawImage(piece.topLeft(),
                                  grid.grab(piece).toImage().convertToFormat(QImage::Format_RGB32));
            }
        painter.end();
        QVERIFY(samePixels(whole, pieces));
    }
    // Zoomed, every shown pixel shows the grid's pixel that a press on it finds: zoomed out
    // drawn whole (in bands), and at any zoom in view after scrolling a few pixels at a time,
    // where Qt moves what shows and the grid paints the strips uncovered.
    void zoomedGridShowsThePixelAPressFinds_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("scrolled");
        for (const int percent : {25, 50, 75})
            QTest::addRow("%d%%, drawn whole", percent) << percent << false;
        for (const int percent : {25, 50, 75, 150, 300})
            QTest::addRow("%d%%, in view after scrolling", percent) << percent << true;
    }
    void zoomedGridShowsThePixelAPressFinds()
    {
        QFETCH(int, percent);
        QFETCH(bool, scrolled);
        const PatternGrid pattern;
        const auto pixel = [&](QPoint at) { return pattern.pixel(at); };
        if (!scrolled) {
            const auto grid = pattern.grid(percent);
            const QString mismatches =
                zoomedMismatches(grid->grab().toImage(), QPoint(0, 0), percent, pixel);
            QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
            return;
        }
        QScrollArea area;
        area.setFrameShape(QFrame::NoFrame);
        area.resize(230, 170);
        DrawGrid* grid = pattern.grid(percent).release();
        area.setWidget(grid);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* across = area.horizontalScrollBar();
        QScrollBar* down = area.verticalScrollBar();
        for (int step = 1; step <= 12; ++step) {
            across->setValue(across->value() + step);
            down->setValue(down->value() + 2 * step - 1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(QPoint(across->value(), down->value()), QPoint(78, 144));
        const QString mismatches =
            zoomedMismatches(onScreen(area.viewport()),
                             grid->mapFrom(area.viewport(), QPoint(0, 0)), percent, pixel);
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    }

    void cellSourceShowsAsPaintCellOneByOne()
    {
        QFETCH(QSize, cell);
        QFETCH(QSize, widget);
        QFETCH(QRect, part);
        QFETCH(int, format);
        const QImage sheet = makeTestSheet(QSize(37, 29)).convertToFormat(QImage::Format(format));
        std::vector<QRect> rects = {QRect()};
        for (int tile = 0; tile < 20; ++tile)
            rects.push_back(QRect(tile % 5 * 8, tile / 5 * 8, 8, 8));
        // Rectangles beside the sheet, across its corner, outside it and empty.
        rects.insert(rects.end(), {QRect(-3, 2, 6, 5), QRect(30, 25, 12, 9), QRect(40, 0, 5, 5),
                                   QRect(2, 2, 0, 4)});
        const auto numberAt = [&](int c, int r) -> std::int32_t {
            return (c * 7 + r * 3) % int(rects.size() + 2) - 1; // below 0 and past the end too
        };
        const auto grid = [&] {
            auto made = std::make_unique<DrawGrid>();
            made->resize(widget);
            made->setCellWidth(cell.width());
            made->setCellHeight(cell.height());
            made->setColumnCount(9);
            made->setRowCount(7);
            return made;
        };
        const auto oneByOne = grid();
        for (int c = 0; c < 9; ++c)
            for (int r = 0; r < 7; ++r) {
                const int n = numberAt(c, r);
                if (n >= 0 && n < int(rects.size()))
                    oneByOne->paintCell(c, r, sheet, rects[n]);
            }
        const auto fromSource = grid();
        fromSource->setCellSource({sheet, rects, numberAt});

        QVERIFY(samePixels(fromSource->surface(), oneByOne->surface()));
        const QImage shown = fromSource->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(samePixels(shown,
                           oneByOne->grab(part).toImage().convertToFormat(QImage::Format_RGB32)));
        QVERIFY(
            !samePixels(shown, grid()->grab(part).toImage().convertToFormat(QImage::Format_RGB32)));
    }

    // A grid shown from a table keeps the painted surface's rule: cells it gains after the table
    // was set stay empty until painted, or until the table is set again.
    void cellSourceGainedCellsStayEmptyUntilPainted()
    {
        QImage sheet(8, 8, QImage::Format_RGB32);
        sheet.fill(Qt::red);
        DrawGrid grid;
        grid.resize(100, 100);
        grid.setCellWidth(8);
        grid.setCellHeight(8);
        grid.setColumnCount(4);
        grid.setRowCount(4);
        grid.setCellSource({sheet, {QRect(), sheet.rect()}, [](int, int) { return 1; }});
        const auto colourOf = [&](int c, int r) {
            return grid.surface().pixelColor(grid.cellRect(c, r).center()).rgb();
        };
        QCOMPARE(colourOf(3, 3), qRgb(255, 0, 0));
        grid.setColumnCount(2);
        grid.setColumnCount(4);
        QCOMPARE(colourOf(1, 3), qRgb(255, 0, 0));
        QCOMPARE(colourOf(3, 3), qRgb(255, 255, 255));
        grid.paintCell(3, 3, sheet, sheet.rect());
        QCOMPARE(colourOf(3, 3), qRgb(255, 0, 0));
        QCOMPARE(colourOf(2, 3), qRgb(255, 255, 255));
        grid.setCellSource({sheet, {QRect(), sheet.rect()}, [](int, int) { return 1; }});
        QCOMPARE(colourOf(2, 3), qRgb(255, 0, 0));
    }

    // Beyond the last column and row the grid shows nothing: what a larger grid showed there
    // is emptied, so cells that the grid gains again are empty until painted.
    void nothingShowsBeyondTheCells_data()
    {
        QTest::addColumn<QSize>("smallerCounts");
        QTest::addColumn<QSize>("smallerCell");
        QTest::newRow("fewer columns") << QSize(2, 4) << QSize(10, 8);
        QTest::newRow("fewer rows") << QSize(4, 1) << QSize(10, 8);
        QTest::newRow("fewer of both") << QSize(1, 1) << QSize(10, 8);
        QTest::newRow("narrower cells") << QSize(4, 4) << QSize(4, 8);
        QTest::newRow("lower cells") << QSize(4, 4) << QSize(10, 3);
    }

    void nothingShowsBeyondTheCells()
    {
        QFETCH(QSize, smallerCounts);
        QFETCH(QSize, smallerCell);
        const QImage sheet = makeTestSheet(QSize(10, 8));
        DrawGrid grid;
        grid.resize(70, 50);
        grid.setColumnCount(4);
        grid.setRowCount(4);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                grid.paintCell(c, r, sheet, sheet.rect());

        grid.setColumnCount(smallerCounts.width());
        grid.setRowCount(smallerCounts.height());
        grid.setCellWidth(smallerCell.width());
        grid.setCellHeight(smallerCell.height());
        const QRect cells(0, 0, smallerCounts.width() * (smallerCell.width() + 1),
                          smallerCounts.height() * (smallerCell.height() + 1));
        QImage shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage outside = shown;
        QPainter(&outside).fillRect(cells, Qt::white);
        QImage white(grid.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(outside, white));
        QVERIFY(samePixels(
            shown.copy(0, 0, std::min(10, smallerCell.width()), std::min(8, smallerCell.height())),
            sheet.copy(0, 0, std::min(10, smallerCell.width()),
                       std::min(8, smallerCell.height()))));

        grid.setColumnCount(4);
        grid.setRowCount(4);
        grid.setCellWidth(10);
        grid.setCellHeight(8);
        shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(samePixels(shown.copy(grid.cellRect(0, 0)), sheet));
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (!grid.cellRect(c, r).intersects(cells))
                    QCOMPARE(pixelAt(shown, grid.cellRect(c, r).center()), QColor(Qt::white));
    }

    void setCurrentCellRunsNothing()
    {
        SelectRecorder recorder;
        DrawGrid drawGrid;
        drawGrid.setSelectCellHandler(recorder.handler());
        drawGrid.setCurrentCell(3, 2);
        drawGrid.setCurrentCell(9, 9); // outside: no move
        QCOMPARE(QPoint(drawGrid.currentColumn(), drawGrid.currentRow()), QPoint(3, 2));
        QVERIFY(recorder.runs.isEmpty());
    }
};

QTEST_MAIN(DrawGridTest)
#include "tst_draw_grid.moc"
