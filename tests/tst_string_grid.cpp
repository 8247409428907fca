// The text grid: selecting cells past its fixed headers, the highlighted range, cell places and
// texts.
#include "support/grid_hand.h"
#include "support/temp_project.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>

// The grid is checked through its own getters, through simulated mouse, wheel and key actions, and
// through pictures grabbed from it. Cells are given as column first, then row, in the action
// texts, in cellRect() and in the points.
class StringGridTest : public QObject
{
    Q_OBJECT

private slots:

    // The text grid here: 4 × 6 cells, one fixed column and row, columns 20, 30, 40, 25
    // wide (ending at x 118), rows 15 high, in 140 × 60, so rows 1 and 2 make a page.
    void stringGridSelect_data()
    {
        // A row gives the actions, the cell at which the select handler fails (empty for none),
        // the cells the handler was run for in order, and the current cell at the end.
        addSelectColumns();
        QTest::newRow("starts on the first non-fixed cell") << QStringList{} << ""
                                                            << ""
                                                            << "1,1";
        QTest::newRow("click") << QStringList{"click 2 2"} << ""
                               << "2,2"
                               << "2,2";
        // A click runs the handler even when the cell is already current. A key that cannot move
        // any further does not, as the row for arrows at the fixed cells shows.
        QTest::newRow("click on the current cell") << QStringList{"click 1 1", "click 1 1"} << ""
                                                   << "1,1 1,1"
                                                   << "1,1";
        QTest::newRow("fixed column") << QStringList{"click 0 2"} << ""
                                      << ""
                                      << "1,1";
        QTest::newRow("fixed row") << QStringList{"click 3 0"} << ""
                                   << ""
                                   << "1,1";
        // The last column ends at x 118, so 130 lies to the right of all cells, though 20 is a
        // height within row 1.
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
        // With arrows, Shift and Ctrl change neither the step nor the handler runs: 1,1 goes right
        // to 2,1, down to 2,2 and left to 1,2.
        QTest::newRow("arrows with shift and control")
            << QStringList{"key Shift+Right", "key Ctrl+Down", "key Shift+Ctrl+Left"} << ""
            << "2,1 2,2 1,2"
            << "1,2";
        // Home and End stay in the row, and Home stops at column 1, the first that is not fixed.
        QTest::newRow("home and end") << QStringList{"click 2 2", "key End", "key Home"} << ""
                                      << "2,2 3,2 1,2"
                                      << "1,2";
        QTest::newRow("control end and home") << QStringList{"key Ctrl+End", "key Ctrl+Home"} << ""
                                              << "3,5 1,1"
                                              << "1,1";
        // A page is two rows: from row 1 to 3 to 5. The third PgDown is already on the last row,
        // so it runs nothing, and PgUp goes back to 3.
        QTest::newRow("page keys")
            << QStringList{"key PgDown", "key PgDown", "key PgDown", "key PgUp"} << ""
            << "1,3 1,5 1,3"
            << "1,3";
        // A notch is 120 units. Two notches in one event make two separate moves, so -240 runs the
        // handler for 1,3 and again for 1,4.
        QTest::newRow("wheel one row per notch")
            << QStringList{"wheel -120", "wheel -240", "wheel 120"} << ""
            << "1,2 1,3 1,4 1,3"
            << "1,3";
        // Neither event alone is a full notch; the grid has to carry the first 60 over to the
        // second.
        QTest::newRow("wheel half notches add up") << QStringList{"wheel -60", "wheel -60"} << ""
                                                   << "1,2"
                                                   << "1,2";
        QTest::newRow("wheel stops at the fixed row") << QStringList{"wheel 120"} << ""
                                                      << ""
                                                      << "1,1";
        // A shift-click only extends the highlighted range. It neither runs the handler nor moves
        // the current cell, which stays at 2,1.
        QTest::newRow("shift-click") << QStringList{"click 2 1", "shift-click 3 2"} << ""
                                     << "2,1"
                                     << "2,1";
        // Only the pressed cell is selected; the cells passed on the way run no handler.
        QTest::newRow("drag") << QStringList{"drag 1 1 3 2"} << ""
                              << "1,1"
                              << "1,1";
        QTest::newRow("double click") << QStringList{"double-click 2 2"} << ""
                                      << "2,2"
                                      << "2,2";
        QTest::newRow("right button") << QStringList{"right-click 2 2"} << ""
                                      << ""
                                      << "1,1";
        // The handler does run for 3,1, but because it fails there the grid stays at 2,2.
        QTest::newRow("failing click keeps the current cell")
            << QStringList{"click 2 2", "click 3 1"} << "3,1"
            << "2,2 3,1"
            << "2,2";
        // The move to 1,3 fails, so Right starts from 1,2 and leads to 2,2, not 2,3.
        QTest::newRow("failing key move keeps the current cell")
            << QStringList{"key Down", "key Down", "key Right"} << "1,3"
            << "1,2 1,3 2,2"
            << "2,2";
        // The first of the two notches fails at 1,2, and the second is then dropped: the handler
        // has run once, not twice.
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
        // The widths add up to 115, and the one-pixel lines between the four columns add 3, which
        // gives the 118 mentioned above.
        const int widths[] = {20, 30, 40, 25};
        for (int column = 0; column < 4; ++column)
            grid.setColumnWidth(column, widths[column]);
        grid.show();
        // The table columns it relies on come from addSelectColumns(), so the two helpers have to
        // change together.
        checkSelectRow(grid);
    }

    void stringGridHighlightsTheExtendedRange_data()
    {
        QTest::addColumn<QStringList>("actions");
        // The rectangle counts cells, not pixels: first column, first row, number of columns,
        // number of rows.
        QTest::addColumn<QRect>("range");
        QTest::newRow("click") << QStringList{"click 2 2"} << QRect(2, 2, 1, 1);
        // From 2,1 to 3,2 is two columns by two rows, both end cells included.
        QTest::newRow("shift-click")
            << QStringList{"click 2 1", "shift-click 3 2"} << QRect(2, 1, 2, 2);
        // A fixed cell cannot be an end of the range, so the earlier single cell stays
        // highlighted.
        QTest::newRow("shift-click on a fixed cell")
            << QStringList{"click 2 1", "shift-click 0 2"} << QRect(2, 1, 1, 1);
        // Dragging up and to the left gives the same kind of rectangle, with its corner at the
        // smaller column and row.
        QTest::newRow("drag") << QStringList{"drag 3 2 1 1"} << QRect(1, 1, 3, 2);
        QTest::newRow("click after a range")
            << QStringList{"drag 1 1 3 2", "click 2 2"} << QRect(2, 2, 1, 1);
        QTest::newRow("shift-arrow")
            << QStringList{"key Shift+Down", "key Shift+Right"} << QRect(1, 1, 2, 2);
        // Shift+Down has moved the current cell to 1,2, so the plain Right goes on from there to
        // 2,2 and the range shrinks to that cell.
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
        // The picture below is taken only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        Hand<StringGrid> hand(grid);
        for (const QString& action : actions)
            hand.perform(action);
        QCOMPARE(grid.highlightedRange(), range);

        const QImage shown = grid.grab().toImage();
        const QColor highlight = grid.palette().color(QPalette::Highlight);
        for (int column = 1; column < grid.columnCount(); ++column) {
            for (int row = 1; row < grid.rowCount(); ++row) {
                // The point lies one pixel in from the cell's bottom right corner, clear of the
                // lines between cells. The cells have no text, so the pixel shows the cell's own
                // colour.
                const QPoint inside = grid.cellRect(column, row).bottomRight() - QPoint(1, 1);
                // Checks both directions: a cell in the range must be highlighted and one outside
                // must not. QRect::contains() includes the edges, so QRect(2, 1, 2, 2) covers
                // columns 2 and 3 and rows 1 and 2.
                QCOMPARE(pixelAt(shown, inside) == highlight, range.contains(column, row));
            }
        }
    }

    void stringGridFixedCounts_data()
    {
        QTest::addColumn<int>("fixedColumns");
        QTest::addColumn<int>("fixedRows");
        // One point serves two checks, because counting from 0 the number of fixed columns is also
        // the index of the first free column, and likewise for rows.
        QTest::addColumn<QPoint>("current");
        QTest::newRow("no fixed cells") << 0 << 0 << QPoint(0, 0);
        QTest::newRow("one of each") << 1 << 1 << QPoint(1, 1);
        QTest::newRow("two header rows") << 0 << 2 << QPoint(0, 2);
        // With three columns, 7 is cut down to 2, which leaves column 2 as the only one to select.
        QTest::newRow("at least one column stays selectable") << 7 << 1 << QPoint(2, 1);
    }

    void stringGridFixedCounts()
    {
        QFETCH(int, fixedColumns);
        QFETCH(int, fixedRows);
        QFETCH(QPoint, current);
        StringGrid grid;
        grid.setColumnCount(3);
        // Starts away from the expected cells, so the test shows that changing the fixed counts
        // moves the current cell to the first free one.
        grid.setCurrentCell(2, 3);
        grid.setFixedColumns(fixedColumns);
        grid.setFixedRows(fixedRows);
        QCOMPARE(QPoint(grid.currentColumn(), grid.currentRow()), current);
        QCOMPARE(QPoint(grid.fixedColumns(), grid.fixedRows()), current);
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
        // Each column takes its width plus a one-pixel line: 51, 105 and 91 come before column 3.
        // Rows take 15 + 1, so row 14 starts at 224.
        QCOMPARE(grid.cellRect(3, 14), QRect(51 + 105 + 91, 14 * 16, 108, 15));
        // Column 4 does not exist in a grid of four columns, and its place is an empty rectangle.
        QCOMPARE(grid.cellRect(4, 0), QRect());

        grid.setDefaultColumnWidth(64); // every column again
        // Setting the default replaces the widths set one by one: two columns of 64 and their
        // lines put column 2 at 130.
        QCOMPARE(grid.cellRect(2, 1), QRect(130, 16, 64, 15));
        grid.setColumnCount(6); // new columns take the default
        QCOMPARE(grid.columnWidth(5), 64);
    }

    void stringGridTexts()
    {
        StringGrid grid;
        grid.setCell(1, 2, QStringLiteral("ентер"));
        // Writing outside neither fails nor enlarges the grid, and reading there gives an empty
        // text.
        grid.setCell(9, 9, QStringLiteral("lost")); // outside: nothing
        QCOMPARE(grid.cell(1, 2), QStringLiteral("ентер"));
        QCOMPARE(grid.cell(9, 9), QString());
        // Shrinking to two rows throws the text of row 2 away, so the row that comes back with
        // setRowCount(5) is empty.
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
        // One fixed cell and one plain cell, since both have to keep the same inset.
        for (const QPoint cell : {QPoint(2, 0), QPoint(3, 3)}) {
            const QRect area = grid.cellRect(cell.x(), cell.y());
            // The bottom right pixel is taken as the background. That holds only while the text is
            // short enough not to reach the corner.
            const QColor background = pixelAt(shown, area.bottomRight());
            // Grows to the smallest rectangle around all pixels that differ from the background.
            QRect inked;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (pixelAt(shown, {x, y}) != background)
                        inked |= QRect(x, y, 1, 1);
            QVERIFY2(!inked.isEmpty(), "the text is drawn");
            // The ink has to keep two pixels clear at the left and top. Together with the next
            // check, its left edge may lie two to four pixels inside the cell.
            QVERIFY(area.adjusted(2, 2, 0, 0).contains(inked));
            QVERIFY(inked.left() <= area.left() + 4);
        }
        // A fixed cell is grey, a plain one white.
        QVERIFY(pixelAt(shown, grid.cellRect(0, 3).center()) != QColor(Qt::white));
        // Cell 4,4 is away from the current cell 1,1, whose highlight would hide the plain white.
        QCOMPARE(pixelAt(shown, grid.cellRect(4, 4).center()), QColor(Qt::white));
    }

    // A text wider than its column widens the column, and the grid to the right when its
    // columns no longer fit in it: the whole text shows, with room before the next line.
    void stringGridWidensColumnsForTheirTexts()
    {
        // The grid is a child widget here, so pos() is relative to the window and shows that
        // widening leaves the left edge in place.
        QWidget window;
        window.resize(300, 200);
        StringGrid grid(&window);
        grid.setDefaultColumnWidth(20);
        grid.setGeometry(10, 10, 120, 130); // 5 columns of 20 and their lines: 105 wide
        grid.setCell(1, 1, QStringLiteral("1"));
        QCOMPARE(grid.columnWidth(1), 20);
        QCOMPARE(grid.width(), 120);

        const QString wide = QStringLiteral("решетка");
        grid.setCell(2, 1, wide);
        // Four pixels beyond the text's own width are the least the column must offer. The exact
        // width depends on the font, so only a lower bound is checked.
        QVERIFY(grid.columnWidth(2) >= grid.fontMetrics().horizontalAdvance(wide) + 4);
        QCOMPARE(grid.columnWidth(1), 20);
        QCOMPARE(grid.pos(), QPoint(10, 10));
        // right() is the last pixel inside the column, so one is added for the line and one to
        // turn a position into a width. With the first widths that would be 103 + 2 = 105.
        QCOMPARE(grid.width(), grid.cellRect(4, 0).right() + 2); // the last column's line too

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = grid.grab().toImage();
        const QRect area = grid.cellRect(2, 1);
        const QColor background = pixelAt(shown, area.bottomRight());
        // Stays -1 if no ink is found, which the first check after the loops then reports.
        int inkRight = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (pixelAt(shown, {x, y}) != background)
                    inkRight = std::max(inkRight, x);
        QVERIFY(inkRight > area.left());
        // At least two pixels of the cell stay free after the last letter.
        QVERIFY(inkRight < area.right() - 1);
    }

    // A grid that keeps its column widths shows a text wider than its column shortened with
    // "…", its ink within the cell, and the whole text as the cell's tooltip; a text that fits
    // shows whole, without a tooltip.
    void keptColumnsShortenTheirTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("fits") << "Etap0" << false;
        QTest::newRow("one letter too many") << "ШШШШШШШШШШШШШШШШ" << true;
        QTest::newRow("sixty letters") << QStringLiteral("Level").repeated(12) << true;
    }
    void keptColumnsShortenTheirTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, shortened);
        QWidget window;
        window.resize(300, 200);
        StringGrid grid(&window);
        // This has to come before setCell(), because a text set earlier would already have widened
        // its column and perhaps the grid.
        grid.setKeepsColumnWidths(true);
        grid.setGeometry(10, 10, 326, 130); // 5 columns of 64 and their lines
        grid.setCell(2, 1, text);
        // cell() still returns the whole text; only what shownCellText() reports and the grid
        // draws is shortened.
        QCOMPARE(grid.cell(2, 1), text);
        QCOMPARE(grid.columnWidth(2), 64);
        QCOMPARE(grid.geometry(), QRect(10, 10, 326, 130));
        const QString shown = grid.shownCellText(2, 1);
        QCOMPARE(shown != text, shortened);
        if (shortened) {
            QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
            // The "…" is a single character, so chopped(1) removes just that mark. What remains
            // must be the unchanged beginning of the text.
            QVERIFY(text.startsWith(shown.chopped(1)));
        }

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage picture = grid.grab().toImage();
        const QRect area = grid.cellRect(2, 1);
        const QColor background = pixelAt(picture, area.bottomRight());
        int inkRight = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (pixelAt(picture, {x, y}) != background)
                    inkRight = std::max(inkRight, x);
        QVERIFY(inkRight > area.left());
        QVERIFY(inkRight <= area.right());

        const QPoint at = area.center();
        // The event carries the position twice: within the grid, to find the cell, and on the
        // screen, to place the tooltip.
        QHelpEvent help(QEvent::ToolTip, at, grid.mapToGlobal(at));
        // sendEvent() returns only after the grid has handled the event, so the tooltip can be
        // checked at once.
        QApplication::sendEvent(&grid, &help);
        // No visible tooltip counts as an empty text, which is what a row with a fitting text
        // expects.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(),
                 shortened ? text : QString());
        // The tooltip belongs to the whole application, so it is hidden before the next row looks
        // for one.
        QToolTip::hideText();
    }

    void setCurrentCellRunsNothing()
    {
        SelectRecorder recorder;
        StringGrid stringGrid;
        stringGrid.setSelectCellHandler(recorder.handler());
        stringGrid.setCurrentCell(2, 3);
        // Column 0 is fixed by default, so the call is ignored and 2,3 stays current.
        stringGrid.setCurrentCell(0, 1); // fixed: no move
        QCOMPARE(QPoint(stringGrid.currentColumn(), stringGrid.currentRow()), QPoint(2, 3));
        // Only user actions run the select handler, so code may place the current cell without
        // setting off the work tied to a selection.
        QVERIFY(recorder.runs.isEmpty());
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(StringGridTest)
#include "tst_string_grid.moc"
