#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/markup_painter.h"
#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"
#include "support/golden.h"
#include "support/java_check.h"
#include "support/map_state_compare.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "support/zoom_check.h"
#include "ui/kit_window.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The caller owns the window, and leaving the caller's scope destroys it. A window that never
// shows ends the whole run through qFatal(), because QVERIFY leaves by a plain return and cannot
// be used in a function that returns a value.
std::unique_ptr<TForm1> openMapEditor()
{
    std::unique_ptr<TForm1> window(createWindow(Form1));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the map editor window did not show");
    return window;
}

// Both points are in the canvas's own coordinates, and no move event is sent between press and
// release. Passing the same point twice makes a click, which is how the entry point is set.
void drag(QWidget* window, QPoint from, QPoint to)
{
    auto* canvas = controlOf<PictureBox>(window, "Image3");
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

// The mask drops the alpha byte, so an opaque black of 0xff000000 counts as black just as
// 0x00000000 does.
bool isBlack(QRgb pixel)
{
    return (pixel & 0xffffff) == 0;
}

// The author's road up to the generator: a tile sheet from the project's res, split, a 3 × 2
// map of 32-pixel tiles painted, two obstacles dragged and the entry point clicked.
void markUpTheRoadMap(QWidget* w, const QString& sheetPath, ModalAnswers& answers)
{
    WindowHand hand(w);
    // The path has to be waiting before the click on BitBtn4, since that click is what asks for
    // the file.
    answers.chooseFile(sheetPath);
    hand.click("BitBtn4");
    hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32

    hand.showTab("TabSheet2");
    // 96 / 32 gives 3 columns and 64 / 32 gives 2 rows. The sizes are typed before BitBtn3 is
    // clicked, which applies them.
    hand.type("SpinEdit3", "96");
    hand.type("SpinEdit4", "64");
    hand.click("BitBtn3");
    // Cells are given as column, then row. The palette in DrawGrid3 runs downwards: row 1 of
    // column 0 is tile 2, and the top of column 1 is tile 16, so a palette column holds fifteen
    // tiles.
    hand.clickCell("DrawGrid3", 0, 0); // tile 1
    // A click in the palette picks the tile and the next click in the map paints it, so the two
    // come in pairs. Three of the six cells, (0,1), (1,1) and (2,0), are left unpainted.
    hand.clickCell("DrawGrid2", 0, 0);
    hand.clickCell("DrawGrid3", 0, 1); // tile 2
    hand.clickCell("DrawGrid2", 2, 1);
    hand.clickCell("DrawGrid3", 1, 0); // tile 16
    hand.clickCell("DrawGrid2", 1, 0);

    hand.showTab("TabSheet3");
    hand.click("SpeedButton1");
    drag(w, {10, 5}, {40, 30});
    // Dragged up and to the left, so the start corner is the larger one; the first obstacle covers
    // the usual direction.
    drag(w, {90, 60}, {50, 35});
    hand.click("SpeedButton4");
    // With SpeedButton4 chosen the press alone sets the entry point, so this is a click without
    // any movement.
    drag(w, {20, 50}, {20, 50});
}

std::vector<Rect> guardPoints()
{
    const std::span<const Rect> marks = marksOf(mapEditorState(), MarkKind::guard);
    return {marks.begin(), marks.end()};
}

std::vector<std::optional<Point>> guardRoutes()
{
    std::vector<std::optional<Point>> routes;
    for (std::size_t i = 0; i < guardPoints().size(); ++i)
        routes.push_back(routeOf(mapEditorState(), MarkKind::guard, i));
    return routes;
}

// The guard row's road on a 5 × 3 map of 32-pixel tiles, 160 × 96 map pixels, with the canvas
// zoomed: every press is made where the map pixel shows at that zoom. (At 50% a shown pixel
// shows two map pixels and takes the second, the one drawn there: the points are odd, so that a
// press reaches them at every zoom.)
class GuardRoad
{
public:
    GuardRoad(QWidget* window, int percent)
        : window_(window), hand_(window), percent_(percent),
          canvas_(controlOf<PictureBox>(window, "Image3"))
    {}

    QPoint shown(QPoint mapPoint) const
    {
        return {mapPoint.x() * percent_ / 100, mapPoint.y() * percent_ / 100};
    }

    void drag(QPoint from, QPoint to) const
    {
        QTest::mousePress(canvas_, Qt::LeftButton, {}, shown(from));
        QTest::mouseRelease(canvas_, Qt::LeftButton, {}, shown(to));
    }

    // Whether anything black shows on the canvas where the map's pixels of the area show.
    // (Zoomed out, a line one pixel wide shows only in part: an area the line crosses
    // slantwise shows some of it at every zoom.)
    bool drawsIn(QRect mapArea) const
    {
        const QImage picture = canvas_->grab().toImage();
        const QRect area(shown(mapArea.topLeft()), shown(mapArea.bottomRight()));
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (isBlack(picture.pixel(x, y)))
                    return true;
        return false;
    }

    QString undoText() const { return controlOf<QAbstractButton>(window_, "undoButton")->text(); }
    QString status() const
    {
        return controlOf<QStatusBar>(window_, "StatusBar1")->currentMessage();
    }

private:
    QWidget* window_;
    WindowHand hand_;
    int percent_;
    PictureBox* canvas_;
};

// A map document in the project's maps folder, larger than the canvas's area shows even at 25%:
// 150 × 120 cells of 32-pixel tiles cut from a sheet whose pixels all differ, every cell painted,
// with obstacles and walking guards whose routes cross it.
QString patternMapDocument(const ProjectWorkFolder& work)
{
    const QString sheet = work.project() + QStringLiteral("/res/tiles.png");
    if (!makeTestSheet(QSize(160, 160)).save(sheet, "PNG"))
        return {};
    auto made = std::make_unique<MapEditorState>();
    loadTileSheet(*made, sheet);
    splitTileSheet(*made, 5, 5);
    made->mapColumns = 150;
    made->mapRows = 120;
    for (int column = 0; column < made->mapColumns; ++column)
        for (int row = 0; row < made->mapRows; ++row)
            made->mapCells[column][row] = 1 + (column * 7 + row * 3) % 25;
    for (int i = 0; i < 30; ++i) {
        const int left = 40 + i % 6 * 230 + i;
        const int top = 60 + i / 6 * 190 + 2 * i;
        addMark(*made, MarkKind::obstacle, {left, top, left + 61 + i, top + 37 + i});
    }
    for (int i = 0; i < 10; ++i) {
        addMark(*made, MarkKind::guard, {100 + 97 * i, 130 + 41 * i, 0, 0});
        setRoute(*made, MarkKind::guard, std::size_t(i), Point{1900 - 113 * i, 90 + 170 * i});
    }
    const QString document = work.project() + QStringLiteral("/maps/pattern.tmx");
    saveMapDocument(*made, document);
    return document;
}

// "открыть карту…" with the document chosen in its dialog.
bool openMap(QWidget* window, const QString& document)
{
    ModalAnswers answers;
    answers.chooseFile(document);
    WindowHand(window).showTab("TabSheet4");
    WindowHand(window).click("openMapButton");
    return answers.waitUntilAnswered() && answers.messages().isEmpty();
}

// "сгенерировать код": the two files written, then removed again.
std::pair<QByteArray, QByteArray> generatedFiles(QWidget* window, const QString& src)
{
    WindowHand hand(window);
    hand.showTab("TabSheet4");
    ModalAnswers answers;
    hand.click("BitBtn6");
    if (!answers.messages().isEmpty())
        qWarning("%s", qPrintable(answers.messages().join(QLatin1Char('\n'))));
    const QString level = src + QStringLiteral("/Etap0.java");
    const QString obstacles = src + QStringLiteral("/Ogetap0.java");
    std::pair<QByteArray, QByteArray> files{readAll(level), readAll(obstacles)};
    QFile::remove(level);
    QFile::remove(obstacles);
    return files;
}

} // namespace

Q_DECLARE_METATYPE(MarkKind)

class MarkupWindowTest : public QObject
{
    Q_OBJECT

public:
    // The window's geometry follows the screen: these tests run on a 1024 × 768 one.
    static void initMain() { useOffscreenScreen(QSize(1024, 768)); }

private slots:
    void init()
    {
        mapEditorState() = MapEditorState();
        mapEditHistory().clear();
        mapEditorZoom() = MapEditorZoom(); // the zoom stays for the run: each test starts at 100%
    }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 0, 1024, 722) << "" << true;
        QTest::newRow("DrawGrid2") << "DrawGrid2" << QRect(110, 0, 914, 688) << "" << true;
        QTest::newRow("Image3") << "Image3" << QRect(112, 0, 617, 473) << "" << true;
        QTest::newRow("GroupBox3") << "GroupBox3" << QRect(0, 8, 97, 265) << "" << true;
        QTest::newRow("Label9") << "Label9" << QRect(16, 16, 49, 13) << "преграды" << true;
        QTest::newRow("SpeedButton1")
            << "SpeedButton1" << QRect(8, 32, 65, 17) << "разметить" << true;
        QTest::newRow("BitBtn5") << "BitBtn5" << QRect(8, 48, 65, 17) << "удалить" << true;
        QTest::newRow("Label10") << "Label10" << QRect(24, 80, 35, 13) << "охрана" << true;
        QTest::newRow("SpeedButton11")
            << "SpeedButton11" << QRect(8, 96, 65, 17) << "разметить" << true;
        QTest::newRow("SpeedButton17")
            << "SpeedButton17" << QRect(8, 112, 65, 17) << "насторойка" << true;
        QTest::newRow("BitBtn7") << "BitBtn7" << QRect(8, 128, 65, 17) << "удалить" << true;
        QTest::newRow("Label11") << "Label11" << QRect(24, 168, 41, 13) << "область" << true;
        QTest::newRow("SpeedButton4") << "SpeedButton4" << QRect(8, 184, 65, 17) << "входа" << true;
        QTest::newRow("SpeedButton7")
            << "SpeedButton7" << QRect(8, 200, 65, 17) << "выхода" << true;
        QTest::newRow("Label12") << "Label12" << QRect(128, 16, 148, 13)
                                 << "название уровня (латиницей)" << true;
        QTest::newRow("Edit1") << "Edit1" << QRect(128, 40, 121, 21) << "Etap0" << true;
        QTest::newRow("BitBtn6") << "BitBtn6" << QRect(128, 104, 121, 49) << "сгенерировать код"
                                 << true;
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        const auto window = openMapEditor();
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label keeps its place and grows to the right when its text needs more room.
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->height(), geometry.height());
            QCOMPARE(label->width(), std::max(geometry.width(), label->sizeHint().width()));
        } else if (qobject_cast<QAbstractButton*>(widget)) {
            QVERIFY2(standsAsDesigned(widget, geometry), placeText(widget));
        } else {
            // As it shows with its tab in front.
            auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(widget))
                    tabs->setCurrentIndex(page);
            QCOMPARE(placeOnPage(widget), geometry);
        }
        QCOMPARE(widget->isEnabled(), enabled);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            QVERIFY(button->isCheckable() == name.startsWith("SpeedButton"));
            QVERIFY(!button->isChecked());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            text = edit->text();
            QVERIFY(!edit->isReadOnly()); // the level's name is typed here
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            text = box->title();
        }
        QCOMPARE(text, caption);
    }

    void everyKindIsMarkedWithItsButton_data()
    {
        QTest::addColumn<MarkKind>("kind");
        for (const MarkKind kind : kMarkKinds)
            QTest::addRow("%s", markKindInfo(kind).button) << kind;
    }
    // Each kind of mark (mark_kinds.h) is marked on the canvas in the mode of its button of the
    // markup group, one undo step named after it; a kind whose button is disabled cannot be
    // chosen.
    void everyKindIsMarkedWithItsButton()
    {
        QFETCH(MarkKind, kind);
        const MarkKindInfo& info = markKindInfo(kind);
        const auto window = openMapEditor();
        WindowHand hand(window.get());
        hand.showTab("TabSheet3");
        auto* button = controlOf<QAbstractButton>(window.get(), info.button);
        QCOMPARE(button->group(), window->findChild<QButtonGroup*>("markupModeGroup"));
        const auto marksNow = [kind] {
            const std::span<const Rect> marks = marksOf(mapEditorState(), kind);
            return std::vector<Rect>(marks.begin(), marks.end());
        };
        const std::vector<Rect> before = marksNow();

        hand.click(info.button);
        drag(window.get(), {40, 30}, {90, 70});
        if (!button->isEnabled()) {
            QVERIFY(!button->isChecked());
            QCOMPARE(marksNow(), before);
            return;
        }
        QVERIFY(button->isChecked());
        const Rect expected =
            info.shape == MarkShape::point ? Rect{40, 30, 0, 0} : Rect{40, 30, 90, 70};
        QCOMPARE(marksNow().back(), expected);
        QCOMPARE(marksNow().size(), info.numbered() ? before.size() + 1 : 1);
        QCOMPARE(controlOf<QAbstractButton>(window.get(), "undoButton")->text(),
                 QStringLiteral("Отменить: ") + QString::fromUtf16(info.markingStep));
        hand.click("undoButton");
        QCOMPARE(marksNow(), before);
    }

    // Covers the three rules of the mode buttons: none is down at first, choosing one releases the
    // other, and a second click on the chosen one does not release it.
    void modeButtonsActAsOneSet()
    {
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        auto* obstacle = controlOf<QAbstractButton>(window.get(), "SpeedButton1");
        auto* entry = controlOf<QAbstractButton>(window.get(), "SpeedButton4");
        // No mode yet: a drag stores nothing.
        drag(window.get(), {30, 30}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 0);

        WindowHand(window.get()).click("SpeedButton1");
        WindowHand(window.get()).click("SpeedButton4");
        QVERIFY(entry->isChecked() && !obstacle->isChecked());
        // In an exclusive set, clicking the button that is already down must leave it down;
        // otherwise the drag below would run with no mode.
        WindowHand(window.get()).click("SpeedButton4");
        QVERIFY(entry->isChecked());
        drag(window.get(), {30, 30}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 0);
        // Only the press point is kept, in the first two numbers. The release at 60, 60 leaves no
        // trace and the last two stay 0.
        QCOMPARE(mapEditorState().entryPoint, (Rect{30, 30, 0, 0}));
    }

    // A press with no mode chosen marks nothing; the status bar names the two buttons, and
    // says nothing of them once a mode is chosen.
    void pressWithNoModeTellsHowToChooseOne()
    {
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        // The drag is made before any mode is chosen, so the hint must come from the press itself
        // and not from opening the tab.
        auto* status = controlOf<QStatusBar>(window.get(), "StatusBar1");
        drag(window.get(), {40, 40}, {60, 60});
        QVERIFY2(status->currentMessage().contains(QStringLiteral("«разметить»")) &&
                     status->currentMessage().contains(QStringLiteral("«входа»")),
                 qPrintable(status->currentMessage()));
        QCOMPARE(mapEditorState().obstacleCount, 0);

        WindowHand(window.get()).click("SpeedButton1");
        drag(window.get(), {40, 40}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 1);
        // The same drag now stores an obstacle, and the earlier hint must be gone instead of
        // lingering beside a valid mark.
        QCOMPARE(status->currentMessage(), QString());
    }

    void refusedObstacleLeavesNoMark()
    {
        // Filled in directly, as dragging 500 obstacles would be slow. At this count one more is
        // refused: a single message appears and the count does not move.
        mapEditorState().obstacleCount = 500;
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        WindowHand(window.get()).click("SpeedButton1");
        // Taken after the tab and the mode are set, so the comparison at the end sees only what
        // the drag did. QImage copies on write, so later drawing on the canvas cannot alter this
        // copy.
        const QImage before = controlOf<PictureBox>(window.get(), "Image3")->picture();
        ModalAnswers answers;
        drag(window.get(), {300, 200}, {350, 260});
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(mapEditorState().obstacleCount, 500);
        QCOMPARE(controlOf<PictureBox>(window.get(), "Image3")->picture(), before);
    }

    // The inner scope destroys the first window completely, so what the second one shows can come
    // only from mapEditorState().
    void marksSurviveReopening()
    {
        {
            const auto window = openMapEditor();
            WindowHand(window.get()).showTab("TabSheet3");
            WindowHand(window.get()).click("SpeedButton1");
            drag(window.get(), {30, 40}, {120, 90});
            drag(window.get(), {300, 300}, {310, 320});
            // BitBtn5 takes away the latest obstacle, leaving the count at 1 and the first
            // rectangle as it was.
            WindowHand(window.get()).click("BitBtn5"); // takes the second one away again
            WindowHand(window.get()).click("SpeedButton4");
            drag(window.get(), {200, 150}, {200, 150});
            window->close();
        }
        const auto window = openMapEditor();
        // The chosen mode belongs to the window and is not kept, unlike the marks.
        QVERIFY(!controlOf<QAbstractButton>(window.get(), "SpeedButton1")->isChecked());
        QCOMPARE(mapEditorState().obstacleCount, 1);
        // Obstacles are stored from index 1, so the last one sits at index obstacleCount.
        QCOMPARE(mapEditorState().obstacleRects[1], (Rect{30, 40, 120, 90}));
        QCOMPARE(mapEditorState().entryPoint, (Rect{200, 150, 0, 0}));

        WindowHand(window.get()).showTab("TabSheet3");
        const QImage picture = controlOf<PictureBox>(window.get(), "Image3")->picture();
        // No map was created here, so the picture has the size of the canvas control instead of
        // that of a map.
        QCOMPARE(picture.size(), QSize(617, 473));
        // The sides of the rectangle from 30, 40 to 120, 90 are at x 30 and x 119, as the right
        // edge falls one pixel short of 120. Rows 41 to 88 stay clear of the corners.
        for (int y = 41; y < 89; ++y)
            QVERIFY(isBlack(picture.pixel(30, y)) && isBlack(picture.pixel(119, y)));
        QVERIFY(!isBlack(picture.pixel(305, 310))); // the removed one is gone
        // Counts black pixels in the 5 × 5 block centred on the entry point 200, 150. One is
        // enough, so the test does not depend on how the circle is rasterised.
        int circle = 0;
        for (int y = 148; y <= 152; ++y)
            for (int x = 198; x <= 202; ++x)
                circle += isBlack(picture.pixel(x, y));
        QVERIFY(circle > 0);
    }

    // The guard row's buttons show their captions whole within their frame, which keeps clear
    // of the canvas.
    void guardRowFitsItsFrame()
    {
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        const auto* frame = controlOf<QWidget>(window.get(), "GroupBox3");
        for (const char* name : {"SpeedButton11", "SpeedButton17", "BitBtn7"}) {
            const auto* button = controlOf<QAbstractButton>(window.get(), name);
            QVERIFY2(frame->rect().contains(button->geometry()), qPrintable(placeText(button)));
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) < button->width(),
                     qPrintable(placeText(button)));
        }
        const auto* canvasArea = controlOf<QWidget>(window.get(), "markupCanvasScroll");
        QVERIFY2(frame->geometry().right() < canvasArea->x(), qPrintable(placeText(frame)));
    }

    void guardRowThroughTheWindow_data()
    {
        QTest::addColumn<int>("notches"); // Ctrl+wheel from 100%
        QTest::addColumn<int>("percent");
        QTest::newRow("50%") << -2 << 50;
        QTest::newRow("100%") << 0 << 100;
        QTest::newRow("300%") << 3 << 300;
    }
    // The guard row through the real window at a zoom: guard points marked with «разметить»,
    // patrols set with «насторойка» (a drag from on or near a point; a release on its point
    // takes the route away; a press near no guard says why), «удалить», undo and redo, each a
    // step named after it; saved with "сохранить карту как…" and opened again with "открыть
    // карту…" the same. The level's two files stay byte for byte those without guards.
    void guardRowThroughTheWindow()
    {
        QFETCH(int, notches);
        QFETCH(int, percent);
        ProjectWorkFolder work({QStringLiteral("maps")});
        QVERIFY(work.isValid());
        const QString sheet = work.project() + QStringLiteral("/res/tiles.png");
        QVERIFY(makeTestSheet(QSize(160, 160)).save(sheet, "PNG"));
        const QString src = work.project() + QStringLiteral("/src");
        auto window = openMapEditor();
        QWidget* w = window.get();
        WindowHand hand(w);
        {
            ModalAnswers answers;
            answers.chooseFile(sheet);
            hand.click("BitBtn4");
            QVERIFY(answers.waitUntilAnswered());
            hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32
            hand.showTab("TabSheet2");
            hand.type("SpinEdit3", "160");
            hand.type("SpinEdit4", "96");
            hand.click("BitBtn3");
            QCOMPARE(answers.messages(), QStringList());
        }
        const auto withoutGuards = generatedFiles(w, src);
        QVERIFY(!withoutGuards.first.isEmpty());

        hand.showTab("TabSheet3");
        hand.ctrlWheel("Image3", notches);
        QCOMPARE(controlOf<PictureBox>(w, "Image3")->zoom(), percent);
        const GuardRoad road(w, percent);
        // Where the second guard's route and the first's cross the canvas, slantwise.
        const QRect secondRoute(91, 55, 21, 13);
        const QRect firstRoute(25, 45, 13, 13);
        hand.click("SpeedButton11");
        road.drag({11, 11}, {11, 11});
        road.drag({61, 41}, {61, 41});
        road.drag({121, 71}, {125, 75}); // a guard is where it was pressed
        QCOMPARE(guardPoints(),
                 (std::vector<Rect>{{11, 11, 0, 0}, {61, 41, 0, 0}, {121, 71, 0, 0}}));
        QCOMPARE(road.undoText(), QStringLiteral("Отменить: точка охраны"));
        QVERIFY(!road.drawsIn(secondRoute));

        hand.click("SpeedButton17");
        QVERIFY(controlOf<QAbstractButton>(w, "SpeedButton17")->isChecked());
        QVERIFY(!controlOf<QAbstractButton>(w, "SpeedButton11")->isChecked());
        road.drag({63, 43}, {141, 81}); // pressed two pixels off the second guard
        const std::optional<Point> none;
        const std::optional<Point> second = Point{141, 81};
        QCOMPARE(guardRoutes(), (std::vector{none, second, none}));
        QCOMPARE(road.undoText(), QStringLiteral("Отменить: патруль охраны 2"));
        QVERIFY(road.drawsIn(secondRoute));
        QVERIFY(road.drawsIn(QRect(139, 79, 5, 5))); // the cross at its end
        road.drag({11, 11}, {51, 91});
        const std::optional<Point> first = Point{51, 91};
        QCOMPARE(guardRoutes(), (std::vector{first, second, none}));
        QVERIFY(road.drawsIn(firstRoute));

        // A press near no guard changes nothing and says why.
        road.drag({151, 91}, {31, 31});
        QCOMPARE(guardRoutes(), (std::vector{first, second, none}));
        QCOMPARE(road.undoText(), QStringLiteral("Отменить: патруль охраны 1"));
        QVERIFY2(road.status().startsWith(QStringLiteral("Рядом нет точек охраны")),
                 qPrintable(road.status()));
        // Released on its own point: the guard stands.
        road.drag({61, 41}, {63, 41});
        QCOMPARE(guardRoutes(), (std::vector{first, none, none}));
        QCOMPARE(road.undoText(), QStringLiteral("Отменить: снятие патруля охраны 2"));
        QCOMPARE(road.status(), QString());
        QVERIFY(!road.drawsIn(secondRoute));

        hand.click("undoButton");
        QCOMPARE(guardRoutes(), (std::vector{first, second, none}));
        QVERIFY(road.drawsIn(secondRoute));
        hand.click("redoButton");
        QCOMPARE(guardRoutes(), (std::vector{first, none, none}));
        QVERIFY(!road.drawsIn(secondRoute));
        hand.click("undoButton");

        // «удалить»: the last guard, then the second with its route; undone, it walks again.
        hand.click("BitBtn7");
        QCOMPARE(guardPoints().size(), std::size_t(2));
        QCOMPARE(road.undoText(), QStringLiteral("Отменить: удаление точки охраны"));
        hand.click("BitBtn7");
        QCOMPARE(guardPoints(), (std::vector<Rect>{{11, 11, 0, 0}}));
        QVERIFY(!road.drawsIn(secondRoute));
        hand.click("undoButton");
        QCOMPARE(guardPoints(), (std::vector<Rect>{{11, 11, 0, 0}, {61, 41, 0, 0}}));
        QCOMPARE(guardRoutes(), (std::vector{first, second}));
        QVERIFY(road.drawsIn(secondRoute));

        QCOMPARE(generatedFiles(w, src), withoutGuards);

        const QString document = work.project() + QStringLiteral("/maps/guards.tmx");
        {
            ModalAnswers answers;
            answers.chooseFile(document);
            hand.click("saveMapAsButton");
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        QVERIFY(!w->windowTitle().endsWith(QLatin1Char('*')));
        const auto saved = std::make_unique<MapEditorState>(mapEditorState());
        window->close();
        window.reset();

        mapEditorState() = MapEditorState();
        mapEditHistory().clear();
        window = openMapEditor();
        w = window.get();
        {
            ModalAnswers answers;
            answers.chooseFile(document);
            WindowHand(w).showTab("TabSheet4");
            WindowHand(w).click("openMapButton");
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        const QStringList differences = mapStateDifferences(*saved, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        WindowHand(w).showTab("TabSheet3");
        const GuardRoad reopened(w, percent);
        QVERIFY(reopened.drawsIn(QRect(91, 55, 21, 13)));
        QVERIFY(reopened.drawsIn(QRect(25, 45, 13, 13)));
    }

    // Zoomed, the canvas in view after scrolling a few pixels at a time shows in every pixel the
    // map's pixel that a press there finds, marks included, as the canvas drawn unzoomed has it.
    void zoomedCanvasShowsThePixelAPressFinds_data()
    {
        QTest::addColumn<int>("notches"); // Ctrl+wheel from 100%
        QTest::addColumn<int>("percent");
        QTest::newRow("75%") << -1 << 75;
        QTest::newRow("50%") << -2 << 50;
        QTest::newRow("25%") << -3 << 25;
        QTest::newRow("150%") << 1 << 150;
    }
    void zoomedCanvasShowsThePixelAPressFinds()
    {
        QFETCH(int, notches);
        QFETCH(int, percent);
        ProjectWorkFolder work({QStringLiteral("maps")});
        QVERIFY(work.isValid());
        const QString document = patternMapDocument(work);
        QVERIFY(!document.isEmpty());
        auto window = openMapEditor();
        QWidget* w = window.get();
        QVERIFY(openMap(w, document));
        WindowHand hand(w);
        hand.showTab("TabSheet3");
        auto* canvas = controlOf<PictureBox>(w, "Image3");
        const QSize canvasSize = canvas->size(); // unzoomed: one shown pixel a map pixel
        QCOMPARE(canvasSize, QSize(4800, 3840));
        hand.ctrlWheel("Image3", notches);
        QCOMPARE(canvas->zoom(), percent);

        auto* area = controlOf<QScrollArea>(w, "markupCanvasScroll");
        QScrollBar* across = area->horizontalScrollBar();
        QScrollBar* down = area->verticalScrollBar();
        for (int step = 1; step <= 12; ++step) {
            across->setValue(across->value() + step);
            down->setValue(down->value() + 2 * step - 1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(QPoint(across->value(), down->value()), QPoint(78, 144));
        QWidget* view = area->viewport();
        const QRect shown(canvas->mapFrom(view, QPoint(0, 0)), view->size());
        QVERIFY(canvas->rect().contains(shown));

        const QRect part = mapPixelsShownIn(shown, percent);
        QImage unzoomed;
        MarkupPainter().repaint(unzoomed, canvasSize, part, mapEditorState(),
                                MarkupMap{makeTestSheet(QSize(160, 160)), 150, 120});
        const QString mismatches =
            zoomedMismatches(onScreen(view), shown.topLeft(), percent,
                             [&](QPoint at) { return unzoomed.pixel(at - part.topLeft()); });
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches));
    }

    // At 50% a press on a line of an obstacle's outline, one map pixel wide, where it shows
    // finds that line's pixel: an entry point pressed on it stands on the outline.
    void pressOnAOnePixelLineFindsItsPixel()
    {
        ProjectWorkFolder work({QStringLiteral("maps")});
        QVERIFY(work.isValid());
        const QString sheet = work.project() + QStringLiteral("/res/tiles.png");
        QVERIFY(makeTestSheet(QSize(160, 160)).save(sheet, "PNG"));
        auto window = openMapEditor();
        QWidget* w = window.get();
        ModalAnswers answers;
        markUpTheRoadMap(w, sheet, answers); // a 96 × 64 canvas with two obstacles
        QCOMPARE(answers.messages(), QStringList());
        WindowHand hand(w);
        hand.ctrlWheel("Image3", -2);
        auto* canvas = controlOf<PictureBox>(w, "Image3");
        QCOMPARE(canvas->zoom(), 50);

        // The first obstacle, pressed at (10, 5) and released at (40, 30): its outline runs
        // along column 10, an even one, and column 39, an odd one. At 50% a shown pixel shows
        // one of two map pixels, so one of the two columns shows, whole.
        QCOMPARE(marksOf(mapEditorState(), MarkKind::obstacle).front(), (Rect{10, 5, 40, 30}));
        QImage unzoomed;
        MarkupPainter().repaint(unzoomed, QSize(96, 64), mapEditorState(),
                                MarkupMap{makeTestSheet(QSize(160, 160)), 3, 2});
        const QImage shown = canvas->grab().toImage();
        // Along the shown line through the middle of the obstacle (map row 17), the last black
        // pixel left of the second obstacle: the right edge of the first.
        const int middle = 8;
        int onLine = -1;
        for (int x = 0; x < 24; ++x)
            if (isBlack(shown.pixel(x, middle)))
                onLine = x;
        QVERIFY(onLine >= 0);
        hand.click("SpeedButton4");
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(onLine, middle));
        const Rect entry = mapEditorState().entryPoint;
        QVERIFY2(isBlack(unzoomed.pixel(entry.left, entry.top)),
                 qPrintable(QStringLiteral("(%1, %2)").arg(entry.left).arg(entry.top)));
        QCOMPARE(entry.left, 39);
    }

    // Before a sheet is loaded and split the level could not start: "сгенерировать код" says
    // so and writes nothing, not even into the working folder that an empty project folder
    // leaves it.
    void generatingBeforeASplitIsRefused()
    {
        TempProject project;
        WorkingFolder inProject(project.path());
        QVERIFY(inProject.entered());
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet4");
        ModalAnswers answers;
        WindowHand(window.get()).click("BitBtn6");
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("Сначала загрузите его"),
                 qPrintable(answers.messages().first()));
        // entryList() leaves hidden files out unless asked, so without QDir::Hidden a leftover dot
        // file would go unnoticed.
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The author's road: a tile sheet from the project's res, split, a 3 × 2 map of 32-pixel
    // tiles painted, two obstacles dragged and the entry point clicked, then the Java sources.
    void roadFromTileSheetToJavaSources()
    {
        // Repeats the steps of markUpTheRoadMap() inline because it checks the size label and the
        // painted canvas between them.
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        // Kept in memory to compare the painted canvas with the sheet, pixel by pixel.
        const QImage sheet = makeTestSheet(QSize(160, 160));
        const auto window = openMapEditor();
        QWidget* w = window.get();
        WindowHand hand(w);
        ModalAnswers answers;

        answers.chooseFile(sheetPath);
        hand.click("BitBtn4");
        hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32

        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", "96");
        hand.type("SpinEdit4", "64");
        hand.click("BitBtn3");
        QCOMPARE(controlOf<QLabel>(w, "Label8")->text(), QString("96x64"));
        hand.clickCell("DrawGrid3", 0, 0); // tile 1
        hand.clickCell("DrawGrid2", 0, 0);
        hand.clickCell("DrawGrid3", 0, 1); // tile 2
        hand.clickCell("DrawGrid2", 2, 1);
        hand.clickCell("DrawGrid3", 1, 0); // tile 16
        hand.clickCell("DrawGrid2", 1, 0);

        hand.showTab("TabSheet3");
        // Read before any drag, since marks are drawn into the same picture and would spoil the
        // comparison of tiles.
        const QImage shown = controlOf<PictureBox>(w, "Image3")->picture();
        QCOMPARE(shown.size(), QSize(96, 64));
        // Map cell (2,1) begins at 2 × 32, 1 × 32 = 64, 32. Tile 2 is the second in the sheet's
        // top row, at 32, 0.
        QVERIFY(samePixels(shown.copy(64, 32, 32, 32), sheet.copy(32, 0, 32, 32)));
        // The sheet has 5 tiles in a row, so tile 16 follows three full rows: it starts row 3, at
        // y 3 × 32 = 96.
        QVERIFY(samePixels(shown.copy(32, 0, 32, 32), sheet.copy(0, 96, 32, 32)));
        hand.click("SpeedButton1");
        drag(w, {10, 5}, {40, 30});
        drag(w, {90, 60}, {50, 35});
        hand.click("SpeedButton4");
        drag(w, {20, 50}, {20, 50});

        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        // An empty list means that generating raised no message; a refusal would show here before
        // the missing files do.
        QCOMPARE(answers.messages(), QStringList());

        for (const char* file : {"Etap0.java", "Ogetap0.java"}) {
            // The second file is named Og plus the level name with a small first letter: Etap0
            // gives Ogetap0.
            const QByteArray written = readAll(project.src() + "/" + file);
            QCOMPARE(written, goldenFile(QString("map_editor_road/") + file, written));
        }
        // Obstacle 1 blocks every way at 20, -10 from the hero, and so does the one dragged up
        // and left at 70, 15; nothing blocks at 70, 40.
        const std::vector<ProvProbe> probes = {
            {20, -10, 0, 0, false, false, false, false, false},
            {70, 15, 0, 0, false, false, false, false, false},
            {70, 40, 0, 0, true, true, true, true, true},
        };
        // Returns an empty string when all is well and otherwise the text of the problem, which
        // QCOMPARE then prints. 3 and 2 are the columns and rows of the map.
        QCOMPARE(checkGeneratedLevel(project.path() + "/", "Etap0", 3, 2, mapEditorState(), probes),
                 QString());
    }

    // «выхода»: a drag on the real canvas marks the exit area (corners as dragged), drawn with
    // its label, shown again by a reopened editor and kept in the map document, while the
    // level's two files stay byte for byte those of the same map without it.
    void exitAreaIsMarkedKeptAndLeftOutOfTheLevelFiles()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        {
            const auto window = openMapEditor();
            QWidget* w = window.get();
            ModalAnswers answers;
            markUpTheRoadMap(w, sheetPath, answers);
            WindowHand hand(w);
            hand.click("SpeedButton7");
            QVERIFY(controlOf<QAbstractButton>(w, "SpeedButton7")->isChecked());
            drag(w, {80, 50}, {60, 20}); // up and to the left
            // The corners are stored in the order dragged and are not sorted, so the first x, 80,
            // is larger than the second, 60.
            QCOMPARE(mapEditorState().exitRect, (Rect{80, 50, 60, 20}));
            // Its sides, wherever the painter puts their pixel.
            const QImage picture = controlOf<PictureBox>(w, "Image3")->picture();
            // Looks for a black pixel across a few columns of one row, which allows a side to lie
            // one pixel to either way.
            const auto sideAt = [&](int fromX, int toX, int y) {
                for (int x = fromX; x <= toX; ++x)
                    if (isBlack(picture.pixel(x, y)))
                        return true;
                return false;
            };
            // The area spans y 20 to 50; rows 24 to 47 keep away from the corners, so black found
            // there belongs to the vertical sides near x 60 and x 80.
            for (int y = 24; y < 48; ++y)
                QVERIFY(sideAt(59, 61, y) && sideAt(79, 81, y));

            hand.showTab("TabSheet4");
            hand.click("BitBtn6");
            QCOMPARE(answers.messages(), QStringList());
            for (const char* file : {"Etap0.java", "Ogetap0.java"}) {
                const QByteArray written = readAll(project.src() + "/" + file);
                // These are the same expected files as in the test without an exit area, so one
                // byte written because of the exit would fail here.
                QCOMPARE(written, goldenFile(QString("map_editor_road/") + file, written));
            }
            window->close();
        }
        const auto window = openMapEditor();
        QCOMPARE(mapEditorState().exitRect, (Rect{80, 50, 60, 20}));
        WindowHand(window.get()).showTab("TabSheet3");
        const QImage picture = controlOf<PictureBox>(window.get(), "Image3")->picture();
        // The counterpart of the earlier helper: it scans rows at a fixed x, so the reopened
        // window is checked on the horizontal sides near y 20 and y 50.
        const auto sideAt = [&](int x, int fromY, int toY) {
            for (int y = fromY; y <= toY; ++y)
                if (isBlack(picture.pixel(x, y)))
                    return true;
            return false;
        };
        for (int x = 64; x < 78; ++x)
            QVERIFY(sideAt(x, 19, 21) && sideAt(x, 49, 51));

        const QString documentPath = project.path() + "/road.tmx";
        saveMapDocument(mapEditorState(), documentPath);
        // Opening starts from an empty MapEditorState, so the exit area found in the result can
        // only have come from the document.
        const MapEditorState opened =
            openMapDocumentFile(documentPath, SheetLoad::withoutCopy, MapEditorState());
        QCOMPARE(opened.exitRect, (Rect{80, 50, 60, 20}));
    }

    // The level's name typed on the generator tab names the two files and their classes, is
    // kept with the work (a reopened editor shows it) and the pair compiles with the game.
    void typedLevelNameNamesTheLevel()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        {
            const auto window = openMapEditor();
            ModalAnswers answers;
            markUpTheRoadMap(window.get(), sheetPath, answers);
            WindowHand hand(window.get());
            hand.showTab("TabSheet4");
            hand.typeText("Edit1", "Forest2");
            // The name reaches the shared state while it is typed, before any generating.
            QCOMPARE(mapEditorState().levelName, QString("Forest2"));
            hand.click("BitBtn6");
            QCOMPARE(answers.messages(), QStringList());
            window->close();
        }
        // The exact list also proves that no Etap0 files were written beside the new pair.
        // entryList() sorts by name, so Forest2 comes first.
        QCOMPARE(QDir(project.src()).entryList(QDir::Files),
                 (QStringList{"Forest2.java", "Ogforest2.java"}));
        QVERIFY(readAll(project.src() + "/Ogforest2.java").contains("public class Ogforest2 {"));
        QVERIFY(readAll(project.src() + "/Forest2.java").contains("public class Forest2{"));
        QCOMPARE(checkGeneratedLevel(project.path() + "/", "Forest2", 3, 2, mapEditorState()),
                 QString());

        // The first window is gone by now, so the field must have been filled from the shared
        // state.
        const auto window = openMapEditor();
        QCOMPARE(controlOf<QLineEdit>(window.get(), "Edit1")->text(), QString("Forest2"));
    }

    // A name the game could not use is refused when generating, and nothing is written.
    void badLevelNameIsRefusedWhenGenerating()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        const auto window = openMapEditor();
        ModalAnswers answers;
        markUpTheRoadMap(window.get(), sheetPath, answers);
        WindowHand hand(window.get());
        hand.showTab("TabSheet4");
        const QStringList names = {
            QStringLiteral("2nd"),     QStringLiteral("Этап"),       QString(),
            QStringLiteral("Level_2"), QStringLiteral("GameScreen"), QStringLiteral("Image")};
        for (qsizetype i = 0; i < names.size(); ++i) {
            hand.typeText("Edit1", names[i]);
            QCOMPARE(mapEditorState().levelName, names[i]);
            hand.click("BitBtn6");
            QCOMPARE(answers.messages().size(), i + 1);
            QVERIFY2(answers.messages().last().contains(QStringLiteral("Название уровня")) &&
                         answers.messages().last().contains(QStringLiteral("не сгенерирован")),
                     qPrintable(answers.messages().last()));
            QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A level whose entry point the field no longer holds is written as always, and the status
    // bar warns that the game's build will refuse it.
    void anEntryPointOffTheMapIsWarnedOf()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        const auto window = openMapEditor();
        ModalAnswers answers;
        markUpTheRoadMap(window.get(), sheetPath, answers);
        WindowHand hand(window.get());
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", "32");
        hand.type("SpinEdit4", "32");
        hand.click("BitBtn3"); // one cell of 32 × 32: the entry point (20, 50) is off it
        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        QCOMPARE(answers.messages(), QStringList());
        const QString told = controlOf<QStatusBar>(window.get(), "StatusBar1")->currentMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Код уровня записан")) &&
                     told.contains(QStringLiteral("Внимание: точка входа (20, 50) лежит вне карты "
                                                  "32 × 32 пикс.")),
                 qPrintable(told));
        QVERIFY(readAll(project.src() + "/Ogetap0.java").contains("bx=20;by=50;"));
    }
};

// Builds the QApplication that the widgets need. As the test class is declared in a .cpp file, its
// moc output has to be included after it.
QTEST_MAIN(MarkupWindowTest)
#include "tst_markup_window.moc"
