#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
#include <memory>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);

// A colour for every tile number of the largest split, none of them white.
QRgb tileColour(int tile)
{
    return qRgb(tile % 256, tile / 256 * 100 + 50, 255 - tile % 256);
}

// A sheet whose tiles of a columns × rows split are each one solid colour, so that any copy
// of a tile, stretched or not, shows which tile it is.
QImage tiledSheet(QSize size, int columns, int rows)
{
    QImage sheet(size, QImage::Format_RGB32);
    const int tileWidth = size.width() / columns, tileHeight = size.height() / rows;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            sheet.setPixel(x, y, tileColour(y / tileHeight * columns + x / tileWidth + 1));
    return sheet;
}

QRgb cellColour(const DrawGrid* grid, int column, int row)
{
    return grid->surface().pixelColor(grid->cellRect(column, row).center()).rgb();
}

QRgb pictureColour(const PictureBox* box)
{
    const QImage& picture = box->picture();
    return picture.isNull() ? kWhite : picture.pixelColor(picture.rect().center()).rgb();
}

void clickCell(DrawGrid* grid, int column, int row)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
}

// The pixels of the area that are not the colour, counted.
int pixelsOtherThan(const QImage& image, const QRect& area, QRgb colour)
{
    int others = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            others += (image.pixel(x, y) & 0xffffff) != (colour & 0xffffff);
    return others;
}

} // namespace

class MapEditorWindowTest : public QObject
{
    Q_OBJECT

public:
    // The window's geometry follows the screen: these tests run on a 1280 × 1024 one.
    static void initMain() { useOffscreenScreen(QSize(1280, 1024)); }

private:
    std::unique_ptr<ProjectWorkFolder> work;
    std::unique_ptr<TForm1> form;

    QString project() const { return work->project(); }
    WindowHand hand() { return WindowHand(form.get()); }

    QString writeSheet(const QString& name, const QImage& sheet)
    {
        const QString path = project() + QStringLiteral("/res/") + name;
        sheet.save(path, "PNG");
        return path;
    }

    DrawGrid* grid(const char* name) { return controlOf<DrawGrid>(form.get(), name); }
    void click(const char* button) { hand().click(button); }

    // A click of the mouse on a control, delivered to the window as the platform delivers it.
    void userClick(QWidget* control)
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          control->mapTo(form.get(), control->rect().center()));
    }

    void openWindow()
    {
        form.reset(createWindow(Form1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void showTab(int index)
    {
        static const char* const pages[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
        hand().showTab(pages[index]);
    }

    // Loads the sheet through the window's file dialog; returns the messages shown.
    QStringList load(const QString& path)
    {
        ModalAnswers answers;
        answers.chooseFile(path);
        click("BitBtn4");
        return answers.messages();
    }

    QStringList split(int columns, int rows)
    {
        hand().type("SpinEdit1", QString::number(columns));
        hand().type("SpinEdit2", QString::number(rows));
        ModalAnswers answers;
        click("BitBtn1");
        return answers.messages();
    }

    QStringList defineField(int width, int height)
    {
        hand().type("SpinEdit3", QString::number(width));
        hand().type("SpinEdit4", QString::number(height));
        ModalAnswers answers;
        click("BitBtn3");
        return answers.messages();
    }

private slots:
    void init()
    {
        mapEditorState() = MapEditorState();
        work = std::make_unique<ProjectWorkFolder>();
        QVERIFY(work->isValid());
        openWindow();
    }
    void cleanup()
    {
        form.reset();
        work.reset();
    }

    void loadSplitPickAndCompose()
    {
        const QImage sheet = tiledSheet(QSize(160, 160), 5, 5);
        const QString path = writeSheet(QStringLiteral("tiles.png"), sheet);
        ModalAnswers answers;
        answers.chooseFile(path);
        click("BitBtn4");
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(answers.fileDialogFolders(), QStringList(project() + QStringLiteral("/res")));
        QCOMPARE(controlOf<QFileDialog>(form.get(), "OpenDialog1")->nameFilters(),
                 QStringList(QStringLiteral("Рисунок PNG (*.png)")));
        MapEditorState& state = mapEditorState();
        QCOMPARE(state.projectRoot, project() + QStringLiteral("/"));
        QVERIFY(samePixels(QImage(project() + QStringLiteral("/bmp/qwer.bmp"), "BMP"), sheet));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image1")->picture(), sheet));

        QCOMPARE(split(5, 5), QStringList());
        QCOMPARE(state.tileCount, 25);
        QCOMPARE(state.tileWidth, 32);
        QCOMPARE(state.tileHeight, 32);
        QCOMPARE(state.tileRects[7], (Rect{32, 32, 64, 64}));
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(map->cellWidth(), 32);
        QCOMPARE(map->cellHeight(), 32);
        QCOMPARE(controlOf<QStatusBar>(form.get(), "StatusBar1")->currentMessage(), QString());

        DrawGrid* palette = grid("DrawGrid1");
        QCOMPARE(state.paletteCells[0][0], 1);
        QCOMPARE(cellColour(palette, 0, 0), tileColour(1));
        QCOMPARE(cellColour(palette, 0, 14), tileColour(15));
        QCOMPARE(cellColour(palette, 1, 0), tileColour(16));
        QCOMPARE(cellColour(palette, 1, 9), tileColour(25));
        QCOMPARE(cellColour(palette, 1, 10), kWhite);

        clickCell(palette, 0, 1);
        QCOMPARE(state.selectedTile, 2);
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image2")), tileColour(2));
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image4")), tileColour(2));

        showTab(1);
        DrawGrid* composition = grid("DrawGrid3");
        QCOMPARE(cellColour(composition, 0, 0), tileColour(1));
        QCOMPARE(cellColour(composition, 1, 9), tileColour(25));
        clickCell(composition, 1, 0);
        QCOMPARE(state.selectedTile, 16);
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image2")), tileColour(16));
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image4")), tileColour(16));

        QCOMPARE(defineField(160, 96), QStringList());
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(), QStringLiteral("160x96"));
        QCOMPARE(controlOf<QLabel>(form.get(), "Label6")->text(), QStringLiteral("1116x899"));
        QCOMPARE(map->columnCount(), 5);
        QCOMPARE(map->rowCount(), 3);
        QCOMPARE(form->markupCanvasSize(), QSize(160, 96));
        QCOMPARE(controlOf<PictureBox>(form.get(), "Image3")->size(), QSize(160, 96));

        clickCell(map, 4, 2);
        QCOMPARE(state.mapCells[4][2], 16);
        QCOMPARE(cellColour(map, 4, 2), tileColour(16));
        clickCell(map, 4, 2);
        QCOMPARE(state.mapCells[4][2], 0);
        QCOMPARE(cellColour(map, 4, 2), kWhite);

        clickCell(map, 0, 0);
        clickCell(map, 3, 1);
        state.mapCells[5][0] = 9; // outside the map: the clear leaves it
        click("BitBtn2");
        QCOMPARE(state.mapCells[0][0], 0);
        QCOMPARE(state.mapCells[3][1], 0);
        QCOMPARE(state.mapCells[5][0], 9);
        QCOMPARE(cellColour(map, 0, 0), kWhite);
        QCOMPARE(cellColour(map, 3, 1), kWhite);
    }

    void tabShowRedrawsCellsOfAGrownMap()
    {
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        QCOMPARE(split(5, 5), QStringList());
        showTab(1);
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(defineField(160, 96), QStringList());
        clickCell(grid("DrawGrid3"), 0, 2); // tile 3
        clickCell(map, 4, 2);
        clickCell(map, 1, 1);

        QCOMPARE(defineField(64, 64), QStringList());
        QCOMPARE(map->columnCount(), 2);
        showTab(0);
        showTab(1);
        QCOMPARE(cellColour(map, 1, 1), tileColour(3));

        QCOMPARE(defineField(160, 96), QStringList());
        showTab(0);
        showTab(1);
        QCOMPARE(cellColour(map, 4, 2), tileColour(3));
        QCOMPARE(cellColour(map, 1, 1), tileColour(3));
        QCOMPARE(cellColour(map, 0, 0), kWhite);
    }

    // The map grid shows only its cells: "определить" paints nothing, so after it shrinks the
    // grid nothing of the removed columns and rows shows beside or below it, and the cells a
    // grown grid gains stay empty until the composition tab's next show paints them.
    void resizedMapGridShowsOnlyItsCells()
    {
        WindowHand hand(form.get());
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", QStringLiteral("160"));
        hand.type("SpinEdit4", QStringLiteral("96"));
        hand.click("BitBtn3");
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(QSize(map->columnCount(), map->rowCount()), QSize(5, 3));
        hand.clickCell("DrawGrid3", 0, 2); // tile 3
        const QList<QPoint> painted = {{4, 2}, {1, 1}, {4, 0}, {0, 2}};
        for (const QPoint cell : painted)
            hand.clickCell("DrawGrid2", cell.x(), cell.y());
        QImage shown = hand.shown("DrawGrid2");
        for (const QPoint cell : painted)
            QCOMPARE(pixelsOtherThan(shown, map->cellRect(cell.x(), cell.y()), tileColour(3)), 0);

        hand.type("SpinEdit3", QStringLiteral("64"));
        hand.type("SpinEdit4", QStringLiteral("64"));
        hand.click("BitBtn3");
        QCOMPARE(QSize(map->columnCount(), map->rowCount()), QSize(2, 2));
        shown = hand.shown("DrawGrid2");
        const QRect twoByTwo(0, 0, 2 * 33, 2 * 33);
        QCOMPARE(pixelsOtherThan(
                     shown, QRect(twoByTwo.right() + 1, 0, shown.width(), shown.height()), kWhite),
                 0);
        QCOMPARE(pixelsOtherThan(
                     shown, QRect(0, twoByTwo.bottom() + 1, shown.width(), shown.height()), kWhite),
                 0);
        QCOMPARE(pixelsOtherThan(shown, map->cellRect(1, 1), tileColour(3)), 0);

        hand.type("SpinEdit3", QStringLiteral("160"));
        hand.type("SpinEdit4", QStringLiteral("96"));
        hand.click("BitBtn3");
        shown = hand.shown("DrawGrid2");
        for (const QPoint cell : {QPoint(4, 2), QPoint(4, 0), QPoint(0, 2)})
            QCOMPARE(pixelsOtherThan(shown, map->cellRect(cell.x(), cell.y()), kWhite), 0);
        QCOMPARE(pixelsOtherThan(shown, map->cellRect(1, 1), tileColour(3)), 0);

        hand.showTab("TabSheet1");
        hand.showTab("TabSheet2");
        shown = hand.shown("DrawGrid2");
        for (const QPoint cell : painted)
            QCOMPARE(pixelsOtherThan(shown, map->cellRect(cell.x(), cell.y()), tileColour(3)), 0);
    }

    // The composition tab's show draws every tile number of the split, the 400th included.
    void tabShowRedrawsEveryTileNumber()
    {
        WindowHand hand(form.get());
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 20, 20))),
                 QStringList());
        hand.type("SpinEdit1", QStringLiteral("20"));
        hand.type("SpinEdit2", QStringLiteral("20"));
        hand.click("BitBtn1"); // 400 tiles of 8 × 8
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", QStringLiteral("32"));
        hand.type("SpinEdit4", QStringLiteral("16"));
        hand.click("BitBtn3");
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(QSize(map->columnCount(), map->rowCount()), QSize(4, 2));
        // The palettes reach tiles 1 to 75 only; the higher numbers stand in the map as a map
        // of this split made elsewhere leaves them.
        const QList<int> tiles = {1, 75, 99, 100, 101, 250, 399, 400};
        for (int i = 0; i < tiles.size(); ++i)
            mapEditorState().mapCells[i % 4][i / 4] = tiles[i];

        hand.showTab("TabSheet1");
        hand.showTab("TabSheet2");
        const QImage shown = hand.shown("DrawGrid2");
        for (int i = 0; i < tiles.size(); ++i)
            QVERIFY2(pixelsOtherThan(shown, map->cellRect(i % 4, i / 4), tileColour(tiles[i])) == 0,
                     qPrintable(QStringLiteral("tile %1").arg(tiles[i])));
    }

    void statusBarTellsWhenTilesDoNotCoverTheSheet()
    {
        QStatusBar* bar = controlOf<QStatusBar>(form.get(), "StatusBar1");
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({70, 70}, 5, 5))),
                 QStringList());
        QCOMPARE(split(4, 4), QStringList());
        QCOMPARE(mapEditorState().tileWidth, 18);
        QVERIFY2(bar->currentMessage().contains(QStringLiteral("18 × 18")),
                 qPrintable(bar->currentMessage()));
        QVERIFY(bar->currentMessage().contains(QStringLiteral("70 × 70")));
        QCOMPARE(split(5, 7), QStringList());
        QCOMPARE(bar->currentMessage(), QString());
    }

    void paletteShowsTheFirst75Tiles()
    {
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 20, 20))),
                 QStringList());
        QCOMPARE(split(20, 20), QStringList());
        DrawGrid* palette = grid("DrawGrid1");
        QCOMPARE(palette->columnCount(), 5);
        QCOMPARE(cellColour(palette, 4, 14), tileColour(75));
        QCOMPARE(mapEditorState().paletteCells[5][0], 76);
        clickCell(palette, 4, 14);
        QCOMPARE(mapEditorState().selectedTile, 75);

        // A smaller split: the cells past its last tile show nothing and pick nothing.
        QCOMPARE(split(2, 2), QStringList());
        QVERIFY(cellColour(palette, 0, 3) != kWhite);
        QCOMPARE(cellColour(palette, 0, 4), kWhite);
        QCOMPARE(cellColour(palette, 4, 14), kWhite);
        clickCell(palette, 4, 14);
        QCOMPARE(mapEditorState().selectedTile, 0);
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image2")), tileColour(75));
    }

    void reopenedWindowShowsTheWorkAsItWasLeft()
    {
        const QImage sheet = tiledSheet({160, 160}, 5, 5);
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), sheet)), QStringList());
        QCOMPARE(split(5, 5), QStringList());
        showTab(1);
        QCOMPARE(defineField(160, 96), QStringList());
        clickCell(grid("DrawGrid3"), 0, 3); // tile 4
        clickCell(grid("DrawGrid2"), 2, 1);
        form->close();
        form.reset();
        mapEditorState().markFontSize = 0;

        openWindow();
        MapEditorState& state = mapEditorState();
        QCOMPARE(state.markFontSize, 10);
        QCOMPARE(state.mapCells[2][1], 4);
        QCOMPARE(state.selectedTile, 4);
        QCOMPARE(state.projectRoot, project() + QStringLiteral("/"));
        QCOMPARE(controlOf<QTabWidget>(form.get(), "PageControl1")->currentIndex(), 0);
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image1")->picture(), sheet));
        QCOMPARE(controlOf<QSpinBox>(form.get(), "SpinEdit1")->value(), 5);
        QCOMPARE(controlOf<QSpinBox>(form.get(), "SpinEdit2")->value(), 5);
        QCOMPARE(controlOf<QSpinBox>(form.get(), "SpinEdit3")->value(), 160);
        QCOMPARE(controlOf<QSpinBox>(form.get(), "SpinEdit4")->value(), 96);
        QCOMPARE(controlOf<QLabel>(form.get(), "Label6")->text(), QStringLiteral("1116x899"));
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(), QStringLiteral("160x96"));
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(QSize(map->columnCount(), map->rowCount()), QSize(5, 3));
        QCOMPARE(QSize(map->cellWidth(), map->cellHeight()), QSize(32, 32));
        QCOMPARE(form->markupCanvasSize(), QSize(160, 96));
        QCOMPARE(controlOf<PictureBox>(form.get(), "Image3")->size(), QSize(160, 96));
        QCOMPARE(cellColour(grid("DrawGrid1"), 0, 3), tileColour(4));
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image2")), tileColour(4));
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image4")), tileColour(4));

        showTab(1);
        QCOMPARE(cellColour(grid("DrawGrid3"), 0, 3), tileColour(4));
        QCOMPARE(cellColour(map, 2, 1), tileColour(4));
        QCOMPARE(cellColour(map, 1, 1), kWhite);
    }

    // Shown again on a window on screen, the work of another state replaces what the window
    // showed, and the tab in front is painted from it at once.
    void workFromAnotherStateReplacesWhatTheWindowShows()
    {
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        QCOMPARE(split(5, 5), QStringList());
        showTab(1);
        QCOMPARE(defineField(160, 96), QStringList());
        clickCell(grid("DrawGrid3"), 0, 3); // tile 4
        clickCell(grid("DrawGrid2"), 2, 1);

        MapEditorState& state = mapEditorState();
        state.mapCells[2][1] = 0;
        state.mapCells[4][2] = 7;
        form->showWorkFromState();
        DrawGrid* map = grid("DrawGrid2");
        QCOMPARE(cellColour(map, 2, 1), kWhite);
        QCOMPARE(cellColour(map, 4, 2), tileColour(7));

        state = MapEditorState();
        form->showWorkFromState();
        QVERIFY(!controlOf<PictureBox>(form.get(), "Image1")->hasPicture() ||
                pictureColour(controlOf<PictureBox>(form.get(), "Image1")) == kWhite);
        QCOMPARE(QSize(map->columnCount(), map->rowCount()), QSize(1, 1));
        QCOMPARE(QSize(map->cellWidth(), map->cellHeight()), QSize(10, 10));
        QCOMPARE(controlOf<QSpinBox>(form.get(), "SpinEdit3")->value(), 0);
        QCOMPARE(controlOf<QLabel>(form.get(), "Label6")->text(), QString());
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(), QString());
        QCOMPARE(form->markupCanvasSize(), QSize());
        QCOMPARE(controlOf<PictureBox>(form.get(), "Image3")->size(), QSize(617, 473));
        QCOMPARE(pictureColour(controlOf<PictureBox>(form.get(), "Image4")), kWhite);
        QCOMPARE(cellColour(map, 0, 0), kWhite);
        QCOMPARE(cellColour(grid("DrawGrid3"), 0, 3), kWhite);
    }

    // The generator tab tells where the level's files go, following the loaded sheet, and a
    // run that succeeds tells in the status bar which two files it wrote.
    void generatorTellsWhereTheFilesGo()
    {
        WindowHand hand(form.get());
        auto* folder = controlOf<QLabel>(form.get(), "levelFolderLabel");
        QStatusBar* bar = controlOf<QStatusBar>(form.get(), "StatusBar1");
        hand.showTab("TabSheet4");
        QCOMPARE(folder->text(), QStringLiteral("Папка для файлов уровня станет известна, когда "
                                                "на вкладке «загрузка» будет загружен лист "
                                                "тайлов."));
        QVERIFY(folder->width() >= folder->sizeHint().width());

        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        const QString src = project() + QStringLiteral("/src/");
        QCOMPARE(folder->text(), QStringLiteral("Файлы уровня будут записаны в папку ") + src);
        QVERIFY(folder->width() >= folder->sizeHint().width());

        hand.click("BitBtn1");
        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        QCOMPARE(bar->currentMessage(), QStringLiteral("Код уровня записан: %1Etap0.java и "
                                                       "%1Ogetap0.java")
                                            .arg(src));
        QVERIFY(QFile::exists(src + QStringLiteral("Etap0.java")));
        QVERIFY(QFile::exists(src + QStringLiteral("Ogetap0.java")));

        // A run that fails leaves no word of the files of the one before.
        QVERIFY(QDir(src).removeRecursively());
        {
            ModalAnswers answers;
            hand.click("BitBtn6");
            QCOMPARE(answers.messages().size(), 1);
        }
        QCOMPARE(bar->currentMessage(), QString());

        // A sheet of another project: the tab tells its src folder, also when opened again.
        QTemporaryDir other;
        for (const char* sub : {"res", "bmp"})
            QVERIFY(QDir(other.path()).mkdir(QString::fromLatin1(sub)));
        const QString otherSheet = other.path() + QStringLiteral("/res/more.png");
        QVERIFY(tiledSheet({40, 40}, 2, 2).save(otherSheet, "PNG"));
        QCOMPARE(load(otherSheet), QStringList());
        const QString otherText =
            QStringLiteral("Файлы уровня будут записаны в папку %1/src/").arg(other.path());
        QCOMPARE(folder->text(), otherText);
        form->close();
        form.reset();
        openWindow();
        QCOMPARE(controlOf<QLabel>(form.get(), "levelFolderLabel")->text(), otherText);
    }

    void geometryFollowsTheScreen()
    {
        QVERIFY(form->isMaximized());
        QCOMPARE(controlOf<QTabWidget>(form.get(), "PageControl1")->geometry(),
                 QRect(0, 0, 1280, 978));
        showTab(1); // the grid as it shows on its tab
        QCOMPARE(placeOnPage(grid("DrawGrid2")), QRect(110, 0, 1170, 944));
        QCOMPARE(form->mapGridSize(), QSize(1170, 944));
        // Its area scrolls only a map larger than it: none here.
        auto* area = controlOf<QScrollArea>(form.get(), "mapGridScroll");
        QCOMPARE(area->geometry(), QRect(110, 0, 1170, 944));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        QCOMPARE(controlOf<QStatusBar>(form.get(), "StatusBar1")->height(), 21);
        // The toggles "вх" and "вых" lie under the page control.
        for (const char* toggle : {"SpeedButton19", "SpeedButton20"}) {
            const QRect place = controlOf<QWidget>(form.get(), toggle)->geometry();
            QVERIFY(controlOf<QTabWidget>(form.get(), "PageControl1")
                        ->isAncestorOf(form->childAt(place.center())));
        }
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry"); // no width: the design gives the place only
        QTest::addColumn<QString>("caption");
        const auto row = [](const char* name, QRect geometry, const char* caption = "") {
            QTest::newRow(name) << QString::fromLatin1(name) << geometry
                                << QString::fromUtf8(caption);
        };
        row("SpeedButton19", {8, 16, 25, 17}, "вх");
        row("SpeedButton20", {32, 16, 25, 17}, "вых");
        row("GroupBox1", {0, 0, 105, 329}, "фрагменты");
        row("DrawGrid1", {8, 16, 89, 249});
        row("Image2", {8, 272, 49, 49});
        row("Image1", {112, 0, 561, 481});
        row("Label1", {0, 344, 0, 0}, "кол-во в ширину");
        row("SpinEdit1", {0, 360, 57, 22}, "5");
        row("Label2", {0, 384, 0, 0}, "кол-во в высоту");
        row("SpinEdit2", {0, 400, 57, 22}, "5");
        row("BitBtn1", {0, 424, 57, 25}, "разбить");
        row("BitBtn4", {8, 456, 75, 25}, "загрузить");
        row("GroupBox2", {0, 0, 105, 329}, "фрагменты");
        row("DrawGrid3", {8, 16, 89, 249});
        row("Image4", {8, 272, 49, 49});
        row("Image5", {64, 280, 17, 17});
        row("Label5", {8, 328, 0, 0}, "макс.");
        row("Label6", {48, 328, 0, 0});
        row("Label7", {8, 344, 0, 0}, "реал.");
        row("Label8", {48, 344, 0, 0});
        row("Label3", {8, 360, 0, 0}, "ширина поля");
        row("SpinEdit3", {8, 376, 57, 22}, "0");
        row("Label4", {8, 400, 0, 0}, "высота поля");
        row("SpinEdit4", {8, 416, 57, 22}, "0");
        row("BitBtn3", {8, 440, 75, 17}, "определить");
        row("BitBtn2", {8, 464, 75, 17}, "очистить");
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        const QWidget* widget = controlOf<QWidget>(form.get(), name.toLatin1().constData());
        QCOMPARE(widget->pos(), geometry.topLeft());
        if (geometry.width() > 0)
            QVERIFY2(standsAsDesigned(widget, geometry), placeText(widget));
        QString text;
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<const QLabel*>(widget))
            text = label->text();
        else if (auto* spin = qobject_cast<const QSpinBox*>(widget))
            text = QString::number(spin->value());
        else if (auto* box = qobject_cast<const QGroupBox*>(widget))
            text = box->title();
        QCOMPARE(text, caption);
    }

    void tabsGridsAndSpinEditsAsDesigned()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("Brelvant - Редактор карт"));
        auto* tabs = controlOf<QTabWidget>(form.get(), "PageControl1");
        const QStringList titles = {"загрузка", "составление", "разметка", "генератор"};
        QCOMPARE(tabs->count(), titles.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), titles[i]);
            QCOMPARE(tabs->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        }
        for (const char* palette : {"DrawGrid1", "DrawGrid3"}) {
            const DrawGrid* cells = grid(palette);
            QCOMPARE(QSize(cells->columnCount(), cells->rowCount()), QSize(5, 15));
            QCOMPARE(QSize(cells->cellWidth(), cells->cellHeight()), QSize(15, 15));
        }
        for (const char* split : {"SpinEdit1", "SpinEdit2"}) {
            QCOMPARE(controlOf<QSpinBox>(form.get(), split)->minimum(), 1);
            QCOMPARE(controlOf<QSpinBox>(form.get(), split)->maximum(), 20);
        }
        for (const char* field : {"SpinEdit3", "SpinEdit4"}) {
            QCOMPARE(controlOf<QSpinBox>(form.get(), field)->minimum(),
                     std::numeric_limits<int>::min());
            QCOMPARE(controlOf<QSpinBox>(form.get(), field)->maximum(),
                     std::numeric_limits<int>::max());
        }
    }

    void emptiedSpinEditReadsAsZero()
    {
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        showTab(1);
        hand().type("SpinEdit3", QStringLiteral("640"));
        hand().type("SpinEdit3", QString());
        hand().type("SpinEdit4", QStringLiteral("-100"));
        ModalAnswers answers;
        click("BitBtn3");
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(), QStringLiteral("0x-96"));
        QCOMPARE(form->markupCanvasSize(), QSize(0, 0));
        QCOMPARE(grid("DrawGrid2")->rowCount(), 1);
    }

    // A number box as a user fills it: the box has the focus, its text is selected and typed
    // over, then the mouse clicks the command's button, which takes the focus. The command
    // reads the box as the text says, and the box shows what it read.
    void numberBoxesReadAsTypedWhenTheFocusMoves_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("read");
        const auto row = [](const char* name, const char* box, const char* typed, int read) {
            QTest::newRow(name) << QString::fromLatin1(box) << QString::fromLatin1(typed) << read;
        };
        row("columns emptied", "SpinEdit1", "", 1);
        row("columns 0", "SpinEdit1", "0", 1);
        row("columns 25", "SpinEdit1", "25", 20);
        row("columns -", "SpinEdit1", "-", 1);
        row("columns -3", "SpinEdit1", "-3", 1);
        row("columns 7", "SpinEdit1", "7", 7);
        row("rows emptied", "SpinEdit2", "", 1);
        row("rows 0", "SpinEdit2", "0", 1);
        row("rows 25", "SpinEdit2", "25", 20);
        row("field width emptied", "SpinEdit3", "", 0);
        row("field width -", "SpinEdit3", "-", 0);
        row("field width -100", "SpinEdit3", "-100", -100);
        row("field width 640", "SpinEdit3", "640", 640);
        row("field height emptied", "SpinEdit4", "", 0);
        row("field height -", "SpinEdit4", "-", 0);
        row("field height -100", "SpinEdit4", "-100", -100);
    }
    void numberBoxesReadAsTypedWhenTheFocusMoves()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, read);
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        const bool splitBox = box == "SpinEdit1" || box == "SpinEdit2";
        if (!splitBox)
            showTab(1);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        auto* spin = controlOf<QSpinBox>(form.get(), box);
        if (!splitBox) // a value before, which no typed text may bring back
            hand().type(box.toLatin1().constData(), QStringLiteral("300"));
        userClick(spin);
        QVERIFY(spin->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        else
            QTest::keyClicks(QApplication::focusWidget(), typed);
        QCOMPARE(spin->text(), typed);

        ModalAnswers answers;
        auto* button = controlOf<QPushButton>(form.get(), splitBox ? "BitBtn1" : "BitBtn3");
        userClick(button);
        QVERIFY(button->hasFocus());
        QCOMPARE(answers.messages(), QStringList());
        const MapEditorState& state = mapEditorState();
        const QMap<QString, int> used = {{"SpinEdit1", state.splitColumns},
                                         {"SpinEdit2", state.splitRows},
                                         {"SpinEdit3", state.requestedFieldWidth},
                                         {"SpinEdit4", state.requestedFieldHeight}};
        QCOMPARE(used.value(box), read);
        if (box == "SpinEdit1")
            QCOMPARE(state.tileCount, read * 5);
        QCOMPARE(spin->text(), QString::number(read));
    }

    // The size labels get their texts from "определить", long after the window was built;
    // they show them whole all the same.
    void sizeLabelsShowTheirWholeText()
    {
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5))),
                 QStringList());
        showTab(1);
        QCOMPARE(defineField(-1000000, -1000000), QStringList());
        QCoreApplication::processEvents(); // what a user sees is drawn at the next event turn
        for (const char* name : {"Label6", "Label8"}) {
            const auto* label = controlOf<QLabel>(form.get(), name);
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <=
                         label->contentsRect().width(),
                     qPrintable(QStringLiteral("%1 \"%2\" is %3 pixels wide")
                                    .arg(QLatin1String(name), label->text())
                                    .arg(label->width())));
        }
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(),
                 QStringLiteral("-1000000x-1000000"));
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->pos(), QPoint(48, 344));
    }

    // A user picks the sheet by typing the start of its name, takes the name the completion
    // offers with the arrow key and Enter, and confirms with Enter. No pop-up outlives the
    // dialog: the next click on "разбить" splits the sheet.
    void nameCompletionLeavesNoPopUpBehind()
    {
        writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5));
        writeSheet(QStringLiteral("tower.png"), tiledSheet({40, 40}, 2, 2));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));

        bool listed = false;
        bool offered = false;
        ModalAnswers answers;
        answers.onFileDialog([&](QFileDialog* dialog) {
            if (!QTest::qWaitForWindowActive(dialog))
                return;
            // The user types where the dialog puts the focus: its name box.
            auto* name = qobject_cast<QLineEdit*>(dialog->focusWidget());
            if (!name || !name->hasFocus())
                return;
            // The dialog lists the folder on a thread of its own; a user types once the files
            // show, and only then can the name be completed.
            listed = QTest::qWaitFor(
                [dialog] {
                    auto* files = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                    return files && files->model()->rowCount(files->rootIndex()) >= 2;
                },
                20000);
            QTest::keyClicks(name, QStringLiteral("til"));
            offered =
                QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 20000);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
            QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
            if (dialog->isVisible() && name->text() == QStringLiteral("tiles.png"))
                QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
        });
        userClick(controlOf<QPushButton>(form.get(), "BitBtn4"));
        QVERIFY(answers.waitUntilAnswered());
        QVERIFY(listed);
        QVERIFY(offered);
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(mapEditorState().projectRoot, project() + QStringLiteral("/"));
        QVERIFY(!controlOf<QFileDialog>(form.get(), "OpenDialog1")->isVisible());

        QStringList leftOnScreen;
        for (const QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != form.get())
                leftOnScreen << QString::fromLatin1(window->metaObject()->className());
        userClick(controlOf<QPushButton>(form.get(), "BitBtn1"));
        QCOMPARE(mapEditorState().tileCount, 25);
        QCOMPARE(leftOnScreen, QStringList());
    }

    // The sheet dialog offers PNG pictures only, named in Russian, names a PNG picture so in its
    // detail view, and loads the sheet typed into it.
    void sheetDialogNamesItsFilesInRussian()
    {
        const QString path = writeSheet(QStringLiteral("tiles.png"), tiledSheet({160, 160}, 5, 5));
        QStringList filters;
        QString kind;
        ModalAnswers answers;
        answers.onFileDialog([&](QFileDialog* dialog) {
            filters = fileFiltersShown(dialog);
            kind = fileKindShown(dialog, QStringLiteral("tiles.png"));
            answerByTyping(dialog, path);
        });
        click("BitBtn4");
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(filters, QStringList(QStringLiteral("Рисунок PNG (*.png)")));
        QCOMPARE(kind, QStringLiteral("Рисунок PNG"));
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(mapEditorState().projectRoot, project() + QStringLiteral("/"));
    }

    void entryAndExitTogglesReleaseEachOther()
    {
        auto* entry = controlOf<QAbstractButton>(form.get(), "SpeedButton19");
        auto* exit = controlOf<QAbstractButton>(form.get(), "SpeedButton20");
        QVERIFY(!entry->isChecked() && !exit->isChecked());
        // The two stand under the page control, out of the mouse's reach on screen: the clicks
        // go to the buttons themselves.
        hand().click("SpeedButton19");
        hand().click("SpeedButton20");
        QVERIFY(!entry->isChecked());
        hand().click("SpeedButton20");
        QVERIFY(exit->isChecked());
    }

    void cancelledLoadChangesNothing()
    {
        const QImage sheet = tiledSheet({160, 160}, 5, 5);
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), sheet)), QStringList());
        const QString root = mapEditorState().projectRoot;
        ModalAnswers answers;
        answers.cancelFileDialog();
        click("BitBtn4");
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(mapEditorState().projectRoot, root);
        QVERIFY(samePixels(*mapEditorState().tileSheet, sheet));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image1")->picture(), sheet));
    }

    void failedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("typed name of no file") << "missing";
        QTest::newRow("not a png") << "not a png";
        QTest::newRow("no bmp folder") << "no bmp folder";
    }
    void failedLoadChangesNothing()
    {
        QFETCH(QString, fault);
        const QImage sheet = tiledSheet({160, 160}, 5, 5);
        QCOMPARE(load(writeSheet(QStringLiteral("tiles.png"), sheet)), QStringList());
        QCOMPARE(split(5, 5), QStringList());

        QTemporaryDir other;
        for (const char* folder : {"res", "bmp"})
            QVERIFY(QDir(other.path()).mkdir(QString::fromLatin1(folder)));
        QString path = other.path() + QStringLiteral("/res/next.png");
        QString named = path;
        if (fault == "not a png") {
            QVERIFY(writeAll(path, "not a picture"));
        } else if (fault == "no bmp folder") {
            tiledSheet({40, 40}, 2, 2).save(path, "PNG");
            QDir(other.path() + QStringLiteral("/bmp")).removeRecursively();
            named = other.path() + QStringLiteral("/bmp/qwer.bmp");
        }
        const QStringList messages = load(path);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(named), qPrintable(messages.first()));
        QCOMPARE(mapEditorState().projectRoot, project() + QStringLiteral("/"));
        QVERIFY(samePixels(*mapEditorState().tileSheet, sheet));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image1")->picture(), sheet));
        QCOMPARE(split(5, 5), QStringList());
        QCOMPARE(cellColour(grid("DrawGrid1"), 0, 1), tileColour(2));
    }

    void splitWithoutSheetIsRefused()
    {
        ModalAnswers answers;
        click("BitBtn1");
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY(answers.messages().first().contains(QStringLiteral("загрузите")));
        QCOMPARE(mapEditorState().tileCount, 0);
        QCOMPARE(grid("DrawGrid2")->cellWidth(), 10);
        QCOMPARE(controlOf<QStatusBar>(form.get(), "StatusBar1")->currentMessage(), QString());
    }

    void fieldSizeRefusals_data()
    {
        QTest::addColumn<QSize>("sheet"); // empty: none loaded
        QTest::addColumn<QString>("advice");
        QTest::newRow("no sheet") << QSize() << "загрузите";
        QTest::newRow("narrower than its split") << QSize(4, 160) << "кол-во в ширину";
        QTest::newRow("lower than its split") << QSize(160, 3) << "кол-во в высоту";
    }
    void fieldSizeRefusals()
    {
        QFETCH(QSize, sheet);
        QFETCH(QString, advice);
        showTab(1);
        if (!sheet.isEmpty())
            QCOMPARE(load(writeSheet(QStringLiteral("thin.png"), makeTestSheet(sheet))),
                     QStringList());
        const QStringList messages = defineField(640, 480);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(advice), qPrintable(messages.first()));
        QCOMPARE(controlOf<QLabel>(form.get(), "Label6")->text(), QString());
        QCOMPARE(controlOf<QLabel>(form.get(), "Label8")->text(), QString());
        QCOMPARE(grid("DrawGrid2")->columnCount(), 1);
        QCOMPARE(form->markupCanvasSize(), QSize());
        QCOMPARE(mapEditorState().fieldWidth, 0.0);
    }
};

QTEST_MAIN(MapEditorWindowTest)
#include "tst_map_editor_window.moc"
