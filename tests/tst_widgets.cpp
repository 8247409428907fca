#include "app/kit_error.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

using Cells = QList<QPoint>;

namespace {

// "2,1 3,1" → the cells (2, 1) and (3, 1).
Cells cells(const QString& text)
{
    Cells result;
    for (const QString& pair : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList numbers = pair.split(',');
        result.append(QPoint(numbers[0].toInt(), numbers[1].toInt()));
    }
    return result;
}

// The user's hand on a grid shown in its own window: every mouse action goes through the
// window, as the platform delivers it, so double clicks and the mouse grab are Qt's own.
template <typename Grid> class Hand
{
public:
    explicit Hand(Grid& grid) : grid_(grid) {}

    // One action of a table row: "click c r", "shift-click c r", "right-click c r",
    // "double-click c r", "drag c r c r", "press-at x y", "key Shift+Down", "wheel 120".
    void perform(const QString& action)
    {
        const QStringList words = action.split(' ');
        const QString& verb = words[0];
        auto number = [&](int i) { return words[i].toInt(); };
        if (verb == "click")
            click(centre(number(1), number(2)));
        else if (verb == "shift-click")
            click(centre(number(1), number(2)), Qt::LeftButton, Qt::ShiftModifier);
        else if (verb == "right-click")
            click(centre(number(1), number(2)), Qt::RightButton);
        else if (verb == "press-at")
            click(QPoint(number(1), number(2)));
        else if (verb == "double-click")
            QTest::mouseDClick(window(), Qt::LeftButton, {},
                               inWindow(centre(number(1), number(2))));
        else if (verb == "drag")
            drag(centre(number(1), number(2)), centre(number(3), number(4)));
        else if (verb == "key")
            key(words[1]);
        else if (verb == "wheel")
            wheel(number(1));
        else
            QFAIL(qPrintable("unknown action " + action));
    }

    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), button, modifiers, inWindow(at));
    }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, inWindow(from));
        QTest::mouseMove(window(), inWindow((from + to) / 2));
        QTest::mouseMove(window(), inWindow(to));
        QTest::mouseRelease(window(), Qt::LeftButton, {}, inWindow(to));
    }

    void key(const QString& combination)
    {
        const QKeyCombination pressed = QKeySequence::fromString(combination)[0];
        QTest::keyClick(&grid_, pressed.key(), pressed.keyboardModifiers());
    }

    void wheel(int angle)
    {
        const QPointF at = centre(grid_.currentColumn(), grid_.currentRow());
        QWheelEvent event(at, grid_.mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&grid_, &event);
    }

private:
    QPoint centre(int column, int row) const { return grid_.cellRect(column, row).center(); }
    QPoint inWindow(QPoint at) const { return grid_.mapTo(grid_.window(), at); }
    QWindow* window() const { return grid_.window()->windowHandle(); }

    Grid& grid_;
};

// Records each run of a select handler; a run for the failing cell ends with an error.
struct SelectRecorder
{
    Cells runs;
    QPoint failingCell{-1, -1};

    std::function<void(int, int)> handler()
    {
        return [this](int column, int row) {
            runs.append(QPoint(column, row));
            if (QPoint(column, row) == failingCell)
                throw KitError(QStringLiteral("List index out of bounds (-1)"));
        };
    }
};

void addSelectColumns()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QString>("runs");
    QTest::addColumn<QString>("current");
}

// Runs a select table row against a shown grid and checks the handler's runs, the error
// boxes of failing runs and where the current cell ends.
template <typename Grid> void checkSelectRow(Grid& grid)
{
    QFETCH(QStringList, actions);
    QFETCH(QString, failing);
    QFETCH(QString, runs);
    QFETCH(QString, current);

    SelectRecorder recorder;
    if (!failing.isEmpty())
        recorder.failingCell = cells(failing).first();
    grid.setSelectCellHandler(recorder.handler());
    QVERIFY(QTest::qWaitForWindowExposed(&grid));

    ModalAnswers answers;
    Hand<Grid> hand(grid);
    for (const QString& action : actions)
        hand.perform(action);

    QCOMPARE(recorder.runs, cells(runs));
    const auto failed =
        std::count(recorder.runs.begin(), recorder.runs.end(), recorder.failingCell);
    QCOMPARE(answers.messages(),
             QStringList(QList<QString>(failed, QStringLiteral("List index out of bounds (-1)"))));
    QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), cells(current).first());
}

QColor pixelAt(const QImage& image, QPoint at)
{
    return QColor(image.pixel(at));
}

} // namespace

class WidgetsTest : public QObject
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

    // The text grid here: 4 × 6 cells, one fixed column and row, columns 20, 30, 40, 25
    // wide (ending at x 118), rows 15 high, in 140 × 60, so rows 1 and 2 make a page.
    void stringGridSelect_data()
    {
        addSelectColumns();
        QTest::newRow("starts on the first non-fixed cell") << QStringList{} << ""
                                                            << ""
                                                            << "1,1";
        QTest::newRow("click") << QStringList{"click 2 2"} << ""
                               << "2,2"
                               << "2,2";
        QTest::newRow("click on the current cell") << QStringList{"click 1 1", "click 1 1"} << ""
                                                   << "1,1 1,1"
                                                   << "1,1";
        QTest::newRow("fixed column") << QStringList{"click 0 2"} << ""
                                      << ""
                                      << "1,1";
        QTest::newRow("fixed row") << QStringList{"click 3 0"} << ""
                                   << ""
                                   << "1,1";
        QTest::newRow("outside the cells") << QStringList{"press-at 130 20"} << ""
                                           << ""
                                           << "1,1";
        QTest::newRow("arrows") << QStringList{"key Right", "key Down", "key Down", "key Left"}
                                << ""
                                << "2,1 2,2 2,3 1,3"
                                << "1,3";
        QTest::newRow("arrows stop at the fixed cells") << QStringList{"key Left", "key Up"} << ""
                                                        << ""
                                                        << "1,1";
        QTest::newRow("arrows with shift and control")
            << QStringList{"key Shift+Right", "key Ctrl+Down", "key Shift+Ctrl+Left"} << ""
            << "2,1 2,2 1,2"
            << "1,2";
        QTest::newRow("home and end") << QStringList{"click 2 2", "key End", "key Home"} << ""
                                      << "2,2 3,2 1,2"
                                      << "1,2";
        QTest::newRow("control end and home") << QStringList{"key Ctrl+End", "key Ctrl+Home"} << ""
                                              << "3,5 1,1"
                                              << "1,1";
        QTest::newRow("page keys")
            << QStringList{"key PgDown", "key PgDown", "key PgDown", "key PgUp"} << ""
            << "1,3 1,5 1,3"
            << "1,3";
        QTest::newRow("wheel one row per notch")
            << QStringList{"wheel -120", "wheel -240", "wheel 120"} << ""
            << "1,2 1,3 1,4 1,3"
            << "1,3";
        QTest::newRow("wheel half notches add up") << QStringList{"wheel -60", "wheel -60"} << ""
                                                   << "1,2"
                                                   << "1,2";
        QTest::newRow("wheel stops at the fixed row") << QStringList{"wheel 120"} << ""
                                                      << ""
                                                      << "1,1";
        QTest::newRow("shift-click") << QStringList{"click 2 1", "shift-click 3 2"} << ""
                                     << "2,1"
                                     << "2,1";
        QTest::newRow("drag") << QStringList{"drag 1 1 3 2"} << ""
                              << "1,1"
                              << "1,1";
        QTest::newRow("double click") << QStringList{"double-click 2 2"} << ""
                                      << "2,2"
                                      << "2,2";
        QTest::newRow("right button") << QStringList{"right-click 2 2"} << ""
                                      << ""
                                      << "1,1";
        QTest::newRow("failing click keeps the current cell")
            << QStringList{"click 2 2", "click 3 1"} << "3,1"
            << "2,2 3,1"
            << "2,2";
        QTest::newRow("failing key move keeps the current cell")
            << QStringList{"key Down", "key Down", "key Right"} << "1,3"
            << "1,2 1,3 2,2"
            << "2,2";
        QTest::newRow("failing wheel notch keeps the current cell")
            << QStringList{"wheel -240"} << "1,2"
            << "1,2"
            << "1,1";
    }
    void stringGridSelect()
    {
        StringGrid grid;
        grid.resize(140, 60);
        grid.setColumnCount(4);
        grid.setRowCount(6);
        grid.setDefaultRowHeight(15);
        const int widths[] = {20, 30, 40, 25};
        for (int column = 0; column < 4; ++column)
            grid.setColumnWidth(column, widths[column]);
        grid.show();
        checkSelectRow(grid);
    }

    void stringGridHighlightsTheExtendedRange_data()
    {
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QRect>("range");
        QTest::newRow("click") << QStringList{"click 2 2"} << QRect(2, 2, 1, 1);
        QTest::newRow("shift-click")
            << QStringList{"click 2 1", "shift-click 3 2"} << QRect(2, 1, 2, 2);
        QTest::newRow("shift-click on a fixed cell")
            << QStringList{"click 2 1", "shift-click 0 2"} << QRect(2, 1, 1, 1);
        QTest::newRow("drag") << QStringList{"drag 3 2 1 1"} << QRect(1, 1, 3, 2);
        QTest::newRow("click after a range")
            << QStringList{"drag 1 1 3 2", "click 2 2"} << QRect(2, 2, 1, 1);
        QTest::newRow("shift-arrow")
            << QStringList{"key Shift+Down", "key Shift+Right"} << QRect(1, 1, 2, 2);
        QTest::newRow("arrow after a range")
            << QStringList{"key Shift+Down", "key Right"} << QRect(2, 2, 1, 1);
    }
    void stringGridHighlightsTheExtendedRange()
    {
        QFETCH(QStringList, actions);
        QFETCH(QRect, range);
        StringGrid grid;
        grid.resize(340, 130);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        Hand<StringGrid> hand(grid);
        for (const QString& action : actions)
            hand.perform(action);
        QCOMPARE(grid.highlightedRange(), range);

        const QImage shown = grid.grab().toImage();
        const QColor highlight = grid.palette().color(QPalette::Highlight);
        for (int column = 1; column < grid.columnCount(); ++column) {
            for (int row = 1; row < grid.rowCount(); ++row) {
                const QPoint inside = grid.cellRect(column, row).bottomRight() - QPoint(1, 1);
                QCOMPARE(pixelAt(shown, inside) == highlight, range.contains(column, row));
            }
        }
    }

    void setCurrentCellRunsNothing()
    {
        SelectRecorder recorder;
        DrawGrid drawGrid;
        drawGrid.setSelectCellHandler(recorder.handler());
        drawGrid.setCurrentCell(3, 2);
        drawGrid.setCurrentCell(9, 9); // outside: no move
        QCOMPARE(QPoint(drawGrid.currentColumn(), drawGrid.currentRow()), QPoint(3, 2));

        StringGrid stringGrid;
        stringGrid.setSelectCellHandler(recorder.handler());
        stringGrid.setCurrentCell(2, 3);
        stringGrid.setCurrentCell(0, 1); // fixed: no move
        QCOMPARE(QPoint(stringGrid.currentColumn(), stringGrid.currentRow()), QPoint(2, 3));
        QVERIFY(recorder.runs.isEmpty());
    }

    void stringGridFixedCounts_data()
    {
        QTest::addColumn<int>("fixedColumns");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<QPoint>("current");
        QTest::newRow("no fixed cells") << 0 << 0 << QPoint(0, 0);
        QTest::newRow("one of each") << 1 << 1 << QPoint(1, 1);
        QTest::newRow("two header rows") << 0 << 2 << QPoint(0, 2);
        QTest::newRow("at least one column stays selectable") << 7 << 1 << QPoint(2, 1);
    }
    void stringGridFixedCounts()
    {
        QFETCH(int, fixedColumns);
        QFETCH(int, fixedRows);
        QFETCH(QPoint, current);
        StringGrid grid;
        grid.setColumnCount(3);
        grid.setCurrentCell(2, 3);
        grid.setFixedColumns(fixedColumns);
        grid.setFixedRows(fixedRows);
        QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), current);
        QCOMPARE(QPoint(grid.fixedColumns(), grid.fixedRows()), current);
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

    void stringGridCellRect()
    {
        StringGrid grid;
        grid.setColumnCount(4);
        grid.setRowCount(15);
        grid.setDefaultRowHeight(15);
        const int widths[] = {50, 104, 90, 108};
        for (int column = 0; column < 4; ++column)
            grid.setColumnWidth(column, widths[column]);
        QCOMPARE(grid.cellRect(0, 0), QRect(0, 0, 50, 15));
        QCOMPARE(grid.cellRect(3, 14), QRect(51 + 105 + 91, 14 * 16, 108, 15));
        QCOMPARE(grid.cellRect(4, 0), QRect());

        grid.setDefaultColumnWidth(64); // every column again
        QCOMPARE(grid.cellRect(2, 1), QRect(130, 16, 64, 15));
        grid.setColumnCount(6); // new columns take the default
        QCOMPARE(grid.columnWidth(5), 64);
    }

    void stringGridTexts()
    {
        StringGrid grid;
        grid.setCell(1, 2, QStringLiteral("ентер"));
        grid.setCell(9, 9, QStringLiteral("lost")); // outside: nothing
        QCOMPARE(grid.cell(1, 2), QStringLiteral("ентер"));
        QCOMPARE(grid.cell(9, 9), QString());
        grid.setRowCount(2);
        grid.setRowCount(5);
        QCOMPARE(grid.cell(1, 2), QString());
    }

    void stringGridShowsTextsAtAnInset()
    {
        StringGrid grid;
        grid.resize(340, 130);
        grid.setCell(2, 0, QStringLiteral("ШШШ"));
        grid.setCell(3, 3, QStringLiteral("ШШШ"));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const QImage shown = grid.grab().toImage();
        for (const QPoint cell : {QPoint(2, 0), QPoint(3, 3)}) {
            const QRect area = grid.cellRect(cell.x(), cell.y());
            const QColor background = pixelAt(shown, area.bottomRight());
            QRect inked;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (pixelAt(shown, {x, y}) != background)
                        inked |= QRect(x, y, 1, 1);
            QVERIFY2(!inked.isEmpty(), "the text is drawn");
            QVERIFY(area.adjusted(2, 2, 0, 0).contains(inked));
            QVERIFY(inked.left() <= area.left() + 4);
        }
        // A fixed cell is grey, a plain one white.
        QVERIFY(pixelAt(shown, grid.cellRect(0, 3).center()) != QColor(Qt::white));
        QCOMPARE(pixelAt(shown, grid.cellRect(4, 4).center()), QColor(Qt::white));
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

    void pictureCreatedBlankAtTheControlsSize()
    {
        PictureBox box;
        box.resize(617, 473);
        QVERIFY(!box.hasPicture());
        QVERIFY(box.picture().isNull());

        QImage& picture = box.ensurePicture();
        QVERIFY(box.hasPicture());
        QCOMPARE(picture.size(), QSize(617, 473));
        QImage white(picture.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(samePixels(picture, white));

        picture.setPixel(5, 5, qRgb(255, 0, 0));
        box.resize(800, 600); // the picture keeps its size and what was drawn
        QCOMPARE(box.ensurePicture().size(), QSize(617, 473));
        QCOMPARE(pixelAt(box.picture(), {5, 5}), QColor(Qt::red));

        box.clearPicture();
        QVERIFY(!box.hasPicture());
        QCOMPARE(box.ensurePicture().size(), QSize(800, 600));
    }

    void pictureShownUnscaledAndCutOff_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::newRow("smaller than the control") << QSize(30, 20);
        QTest::newRow("larger than the control") << QSize(90, 70);
        QTest::newRow("wider, lower") << QSize(90, 10);
    }
    void pictureShownUnscaledAndCutOff()
    {
        QFETCH(QSize, pictureSize);
        const QImage picture = makeTestSheet(pictureSize);
        PictureBox box;
        box.resize(50, 40);
        box.setPicture(picture);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        const QImage shown = box.grab().toImage();
        const QRect covered = picture.rect() & box.rect();
        QVERIFY(samePixels(shown.copy(covered), picture.copy(covered)));
        const QColor background = box.palette().color(QPalette::Window);
        for (const QPoint corner : {QPoint(49, 0), QPoint(0, 39), QPoint(49, 39)})
            if (!covered.contains(corner))
                QCOMPARE(pixelAt(shown, corner), background);
    }

    void pressAndReleaseInPictureCoordinates_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::newRow("left inside") << Qt::LeftButton << QPoint(3, 4) << QPoint(30, 20);
        QTest::newRow("right at one point") << Qt::RightButton << QPoint(7, 7) << QPoint(7, 7);
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(0, 0) << QPoint(39, 29);
        QTest::newRow("released beyond the control")
            << Qt::LeftButton << QPoint(35, 25) << QPoint(70, 80);
        QTest::newRow("released above and left of it")
            << Qt::LeftButton << QPoint(2, 2) << QPoint(-8, -9);
        QTest::newRow("released outside the window")
            << Qt::RightButton << QPoint(2, 2) << QPoint(-15, 110);
    }
    void pressAndReleaseInPictureCoordinates()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QWidget window;
        window.resize(100, 100);
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(box, &PictureBox::mousePressed);
        QSignalSpy released(box, &PictureBox::mouseReleased);

        const QPoint offset(10, 10);
        QTest::mousePress(window.windowHandle(), button, {}, press + offset);
        QTest::mouseMove(window.windowHandle(), release + offset);
        QTest::mouseRelease(window.windowHandle(), button, {}, release + offset);

        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed[0], QVariantList({press.x(), press.y(), QVariant::fromValue(button)}));
        QCOMPARE(released.count(), 1);
        QCOMPARE(released[0],
                 QVariantList({release.x(), release.y(), QVariant::fromValue(button)}));
    }

    void pressBesideTheControlReportsNothing()
    {
        QWidget window;
        window.resize(100, 100);
        auto* box = new PictureBox(&window);
        box->setGeometry(10, 10, 40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(box, &PictureBox::mousePressed);
        QSignalSpy released(box, &PictureBox::mouseReleased);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(70, 70));
        QCOMPARE(pressed.count() + released.count(), 0);
    }
};

QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
