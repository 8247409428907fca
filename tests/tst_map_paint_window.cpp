#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"
#include "support/map_state_compare.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/draw_grid.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using Cells = QList<QPoint>;

// A colour for each tile of a 5 × 5 split, none of them white, grey or blue.
QRgb tileColour(int tile)
{
    return qRgb(20 + tile * 9, 200 - tile * 7, 40);
}

// A 160 × 160 sheet whose 32-pixel tiles of a 5 × 5 split are each one colour.
QImage tiledSheet()
{
    QImage sheet(160, 160, QImage::Format_RGB32);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x)
            sheet.setPixel(x, y, tileColour(y / 32 * 5 + x / 32 + 1));
    return sheet;
}

std::unique_ptr<MapEditorState> copyOf(const MapEditorState& state)
{
    return std::make_unique<MapEditorState>(state);
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class MapPaintWindowTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreen(QSize(1280, 1024)); }

private:
    std::unique_ptr<ProjectWorkFolder> work;
    std::unique_ptr<TForm1> form;

    DrawGrid* map() const { return controlOf<DrawGrid>(form.get(), "DrawGrid2"); }
    QPoint centreOf(QPoint cell) const { return map()->cellRect(cell.x(), cell.y()).center(); }

    void openWindow()
    {
        form.reset(createWindow(Form1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // The sheet loaded and split 5 × 5 (tiles of 32 pixels), a field of 6 × 4 cells defined,
    // with the composition tab in front.
    void makeField(WindowHand& hand)
    {
        const QString sheet = work->project() + QStringLiteral("/res/tiles.png");
        QVERIFY(tiledSheet().save(sheet, "PNG"));
        hand.showTab("TabSheet1");
        ModalAnswers answers;
        answers.chooseFile(sheet);
        hand.click("BitBtn4");
        QVERIFY(answers.waitUntilAnswered());
        hand.type("SpinEdit1", QStringLiteral("5"));
        hand.type("SpinEdit2", QStringLiteral("5"));
        hand.click("BitBtn1");
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", QStringLiteral("192"));
        hand.type("SpinEdit4", QStringLiteral("128"));
        hand.click("BitBtn3");
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(map()->columnCount(), 6);
        QCOMPARE(map()->rowCount(), 4);
    }

    void pick(WindowHand& hand, int tile)
    {
        const PaletteCell cell = paletteCellOf(tile);
        hand.clickCell("DrawGrid3", cell.column, cell.row);
    }

    // The mouse pressed on the first cell, moved over the others in turn and released on the
    // last, as a hand drags it.
    void drag(const Cells& path)
    {
        QTest::mousePress(map(), Qt::LeftButton, {}, centreOf(path.first()));
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(map(), centreOf(path[i]));
        QTest::mouseRelease(map(), Qt::LeftButton, {}, centreOf(path.last()));
    }

    // The map's cells as text, one string a row: '.' empty, a letter from 'a' for tile 1.
    QStringList mapText() const
    {
        QStringList rows;
        for (int row = 0; row < 4; ++row) {
            QString line;
            for (int column = 0; column < 6; ++column) {
                const int tile = mapEditorState().mapCells[column][row];
                line += tile == 0 ? QLatin1Char('.') : QChar(u'a' + tile - 1);
            }
            rows << line;
        }
        return rows;
    }

    // The map as the grid shows it, in the same letters (white for an empty cell).
    QStringList shownText() const
    {
        const QImage shown = map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QStringList rows;
        for (int row = 0; row < 4; ++row) {
            QString line;
            for (int column = 0; column < 6; ++column) {
                const QRgb colour = shown.pixel(centreOf({column, row})) | 0xff000000u;
                QChar letter = QLatin1Char('?');
                if (colour == qRgb(255, 255, 255))
                    letter = QLatin1Char('.');
                for (int tile = 1; tile <= 25; ++tile)
                    if (colour == tileColour(tile))
                        letter = QChar(u'a' + tile - 1);
                line += letter;
            }
            rows << line;
        }
        return rows;
    }

    QString undoText() const { return controlOf<QPushButton>(form.get(), "undoButton")->text(); }

private slots:
    void init()
    {
        mapEditorState() = MapEditorState();
        mapEditHistory().clear();
        mapEditorZoom() = MapEditorZoom();
        work = std::make_unique<ProjectWorkFolder>();
        QVERIFY(work->isValid());
        openWindow();
    }
    void cleanup()
    {
        form.reset();
        work.reset();
    }

    // The tools stand on the composition tab as one choice, the toggle chosen when the window
    // opens.
    void toolsAreOneChoice()
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");
        const char* const names[] = {"toggleToolButton", "brushToolButton",
                                     "rectangleFillToolButton", "floodFillToolButton"};
        const QString captions[] = {QStringLiteral("переключение"), QStringLiteral("кисть"),
                                    QStringLiteral("прямоугольник"), QStringLiteral("заливка")};
        for (int i = 0; i < 4; ++i) {
            auto* tool = controlOf<QToolButton>(form.get(), names[i]);
            QCOMPARE(tool->text(), captions[i]);
            QVERIFY(!tool->toolTip().isEmpty());
            QVERIFY(tool->isVisible());
            QCOMPARE(tool->isChecked(), i == 0);
        }
        for (int chosen = 3; chosen >= 0; --chosen) {
            hand.click(names[chosen]);
            for (int i = 0; i < 4; ++i)
                QCOMPARE(controlOf<QToolButton>(form.get(), names[i])->isChecked(), i == chosen);
        }
    }

    // Each tool's press, drag and release paints the expected cells with the picked tile,
    // shows them, and is one undo step that puts the map back; at 200% the same map cells.
    void toolsPaintThroughTheWindow_data()
    {
        QTest::addColumn<QByteArray>("tool");
        QTest::addColumn<int>("notches"); // Ctrl+wheel over the grid from 100%
        QTest::addColumn<Cells>("path");
        QTest::addColumn<QStringList>("painted");
        QTest::addColumn<QString>("step");
        // The map before: tile 2 (b) in a wall down column 2, tile 3 (c) at (4, 0).
        QTest::newRow("brush, fast drag")
            << QByteArray("brushToolButton") << 0 << Cells{{0, 0}, {5, 3}}
            << QStringList{"g.b.c.", ".gg...", "..bgg.", "..b..g"} << "покраска 6 клеток кистью";
        QTest::newRow("brush, turning")
            << QByteArray("brushToolButton") << 0 << Cells{{0, 3}, {0, 1}, {1, 1}, {1, 3}}
            << QStringList{"..b.c.", "ggb...", "ggb...", "ggb..."} << "покраска 6 клеток кистью";
        QTest::newRow("brush at 200%")
            << QByteArray("brushToolButton") << 2 << Cells{{0, 0}, {5, 3}}
            << QStringList{"g.b.c.", ".gg...", "..bgg.", "..b..g"} << "покраска 6 клеток кистью";
        QTest::newRow("rectangle")
            << QByteArray("rectangleFillToolButton") << 0 << Cells{{5, 3}, {4, 2}, {1, 1}}
            << QStringList{"..b.c.", ".ggggg", ".ggggg", ".ggggg"}
            << "покраска 15 клеток прямоугольником";
        QTest::newRow("rectangle at 50%")
            << QByteArray("rectangleFillToolButton") << -2 << Cells{{5, 3}, {4, 2}, {1, 1}}
            << QStringList{"..b.c.", ".ggggg", ".ggggg", ".ggggg"}
            << "покраска 15 клеток прямоугольником";
        QTest::newRow("flood, empty cells")
            << QByteArray("floodFillToolButton") << 0 << Cells{{5, 3}, {0, 0}}
            << QStringList{"..bgcg", "..bggg", "..bggg", "..bggg"} << "заливка 11 клеток";
        QTest::newRow("flood, a tile")
            << QByteArray("floodFillToolButton") << 0 << Cells{{2, 1}}
            << QStringList{"..g.c.", "..g...", "..g...", "..g..."} << "заливка 4 клеток";
        QTest::newRow("flood at 300%")
            << QByteArray("floodFillToolButton") << 3 << Cells{{0, 2}}
            << QStringList{"ggb.c.", "ggb...", "ggb...", "ggb..."} << "заливка 8 клеток";
    }
    void toolsPaintThroughTheWindow()
    {
        QFETCH(QByteArray, tool);
        QFETCH(int, notches);
        QFETCH(Cells, path);
        QFETCH(QStringList, painted);
        QFETCH(QString, step);
        WindowHand hand(form.get());
        makeField(hand);
        pick(hand, 2);
        for (int row = 0; row < 4; ++row)
            hand.clickCell("DrawGrid2", 2, row);
        pick(hand, 3);
        hand.clickCell("DrawGrid2", 4, 0);
        const QStringList before{"..b.c.", "..b...", "..b...", "..b..."};
        QCOMPARE(mapText(), before);
        hand.ctrlWheel("DrawGrid2", notches);
        int percent = kNoZoom;
        for (int notch = 0; notch < std::abs(notches); ++notch)
            percent = notches > 0 ? zoomedIn(percent) : zoomedOut(percent);
        QCOMPARE(map()->zoom(), percent);
        QVERIFY(percent != kNoZoom || notches == 0);
        pick(hand, 7);
        hand.click(tool.constData());
        const int steps = mapEditHistory().count();
        const auto beforeState = copyOf(mapEditorState());

        drag(path);
        QCOMPARE(mapText(), painted);
        QCOMPARE(shownText(), painted);
        QCOMPARE(mapEditHistory().count(), steps + 1);
        QCOMPARE(undoText(), QStringLiteral("Отменить: ") + step);
        // The buttons show the step's whole name, inside the window.
        for (const char* name : {"undoButton", "redoButton"}) {
            const QPushButton* button = controlOf<QPushButton>(form.get(), name);
            QTRY_VERIFY2(button->width() >= button->sizeHint().width(), name);
            const QRect inWindow(button->mapTo(form.get(), QPoint()), button->size());
            QVERIFY2(form->rect().contains(inWindow), name);
            QVERIFY2(form->geometry().right() <= form->screen()->availableGeometry().right(), name);
        }
        QCOMPARE(map()->cellFrame(), QRect());

        hand.click("undoButton");
        const QStringList differences = mapStateDifferences(*beforeState, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(shownText(), before);
        hand.click("redoButton");
        QCOMPARE(mapText(), painted);
        QCOMPARE(shownText(), painted);
    }

    // While a rectangle is dragged its frame shows over the cells between the corners, and
    // nothing is painted before the release.
    void rectangleShowsWhileDragged()
    {
        WindowHand hand(form.get());
        makeField(hand);
        pick(hand, 4);
        hand.click("rectangleFillToolButton");
        QTest::mousePress(map(), Qt::LeftButton, {}, centreOf({1, 2}));
        QTest::mouseMove(map(), centreOf({3, 0}));
        QCOMPARE(map()->cellFrame(), QRect(1, 0, 3, 3));
        const QImage shown = map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect frame = map()->cellRect(1, 0).united(map()->cellRect(3, 2));
        QCOMPARE(shown.pixel(frame.topLeft()) | 0xff000000u, qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(frame.bottomRight()) | 0xff000000u, qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(frame.center()) | 0xff000000u, qRgb(255, 255, 255));
        QCOMPARE(mapText(), (QStringList{"......", "......", "......", "......"}));
        QTest::mouseRelease(map(), Qt::LeftButton, {}, centreOf({3, 0}));
        QCOMPARE(mapText(), (QStringList{".ddd..", ".ddd..", ".ddd..", "......"}));
        QCOMPARE(map()->cellFrame(), QRect());
    }

    // With no tile picked, or no sheet split, a tool's press changes nothing and records no
    // step.
    void toolPressWithoutATileDoesNothing_data()
    {
        QTest::addColumn<QByteArray>("tool");
        QTest::addColumn<bool>("split");
        for (const char* tool :
             {"brushToolButton", "rectangleFillToolButton", "floodFillToolButton"}) {
            QTest::addRow("%s, no tile picked", tool) << QByteArray(tool) << true;
            QTest::addRow("%s, no split", tool) << QByteArray(tool) << false;
        }
    }
    void toolPressWithoutATileDoesNothing()
    {
        QFETCH(QByteArray, tool);
        QFETCH(bool, split);
        WindowHand hand(form.get());
        if (split)
            makeField(hand);
        else
            hand.showTab("TabSheet2");
        const auto before = copyOf(mapEditorState());
        const int steps = mapEditHistory().count();
        const QString title = form->windowTitle();
        hand.click(tool.constData());
        drag({{0, 0}, {map()->columnCount() - 1, map()->rowCount() - 1}});
        const QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(mapEditHistory().count(), steps);
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(map()->cellFrame(), QRect());
    }

    // Ctrl+Z pressed while the brush is still dragged first keeps the stroke so far as its
    // step and then undoes it; the rest of the drag and its release paint and record nothing.
    void undoDuringAStrokeUndoesItWhole()
    {
        WindowHand hand(form.get());
        makeField(hand);
        pick(hand, 2);
        hand.clickCell("DrawGrid2", 5, 0);
        pick(hand, 3);
        hand.click("brushToolButton");
        const int steps = mapEditHistory().count();
        const auto before = copyOf(mapEditorState());
        QTest::mousePress(map(), Qt::LeftButton, {}, centreOf({0, 1}));
        QTest::mouseMove(map(), centreOf({3, 1}));
        QCOMPARE(mapText(), (QStringList{".....b", "cccc..", "......", "......"}));
        // (The test platform gives the activation back to no window when a dialog closes; the
        // author's desktop gives it back to the window.)
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
        const QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(mapEditHistory().count(), steps + 1);
        QCOMPARE(controlOf<QPushButton>(form.get(), "redoButton")->text(),
                 QStringLiteral("Вернуть: покраска 4 клеток кистью"));
        QTest::mouseMove(map(), centreOf({3, 3}));
        QTest::mouseRelease(map(), Qt::LeftButton, {}, centreOf({3, 3}));
        QCOMPARE(mapText(), (QStringList{".....b", "......", "......", "......"}));
        QCOMPARE(shownText(), mapText());
        QVERIFY(controlOf<QPushButton>(form.get(), "redoButton")->isEnabled());
    }

    // The keys toggle whatever the tool; and once «переключение» is chosen again, a press
    // toggles one cell as before: paints an empty cell, empties a filled one, one step each.
    void toggleComesBackAsItWas()
    {
        WindowHand hand(form.get());
        makeField(hand);
        pick(hand, 5);
        hand.click("floodFillToolButton");
        drag({{0, 0}});
        QCOMPARE(mapText(), (QStringList{"eeeeee", "eeeeee", "eeeeee", "eeeeee"}));
        hand.click("brushToolButton");
        pick(hand, 6);
        drag({{0, 1}, {5, 1}});
        map()->setFocus();
        map()->setCurrentCell(0, 3);
        QTest::keyClick(map(), Qt::Key_Right); // toggles (1, 3), filled: empties it
        QCOMPARE(mapText(), (QStringList{"eeeeee", "ffffff", "eeeeee", "e.eeee"}));

        hand.click("toggleToolButton");
        const int steps = mapEditHistory().count();
        hand.clickCell("DrawGrid2", 3, 1);
        hand.clickCell("DrawGrid2", 1, 3);
        QTest::mousePress(map(), Qt::LeftButton, {}, centreOf({4, 0}));
        QTest::mouseMove(map(), centreOf({5, 3})); // a drag selects nothing
        QTest::mouseRelease(map(), Qt::LeftButton, {}, centreOf({5, 3}));
        QCOMPARE(mapText(), (QStringList{"eeee.e", "fff.ff", "eeeeee", "efeeee"}));
        QCOMPARE(shownText(), mapText());
        QCOMPARE(mapEditHistory().count(), steps + 3);
        QCOMPARE(undoText(), QStringLiteral("Отменить: ") + paintedCellsStepText(1));
    }
};

QTEST_MAIN(MapPaintWindowTest)
#include "tst_map_paint_window.moc"
