#include "core/kit_error.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/markup_painter.h"
#include "support/temp_project.h"

#include <QPainter>
#include <QTest>
#include <functional>
#include <memory>

Q_DECLARE_METATYPE(MarkupMode)
Q_DECLARE_METATYPE(Rect)
Q_DECLARE_METATYPE(MarkupDrawing)

char* toString(const Rect& r)
{
    return QTest::toString(
        QStringLiteral("(%1, %2, %3, %4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom));
}

char* toString(const MarkupDrawing& d)
{
    QString text = d.repaint ? QStringLiteral("repaint") : QStringLiteral("no repaint");
    if (d.pressMark)
        text += QStringLiteral(", press mark at %1,%2").arg(d.pressMark->x).arg(d.pressMark->y);
    if (d.rectangle) {
        const Rect& r = *d.rectangle;
        text += QStringLiteral(", rectangle %1,%2,%3,%4")
                    .arg(r.left)
                    .arg(r.top)
                    .arg(r.right)
                    .arg(r.bottom);
    }
    if (d.label)
        text += QStringLiteral(", \"%1\" at %2,%3")
                    .arg(d.label->text)
                    .arg(d.label->at.x)
                    .arg(d.label->at.y);
    if (!d.notice.isEmpty())
        text += QStringLiteral(", notice \"%1\"").arg(d.notice);
    return QTest::toString(text);
}

namespace {

// The marks part of the state that a step may change.
struct Marks
{
    int obstacleCount = 0;
    Rect lastObstacle; // the slot of obstacleCount
    int guardCount = 0;
    Rect lastGuard;
    Rect entry;
    Rect exit;
    Point pressPoint;

    static Marks of(const MapEditorState& s)
    {
        return {s.obstacleCount, s.obstacleRects[s.obstacleCount],
                s.guardCount,    s.guardPoints[s.guardCount],
                s.entryPoint,    s.exitRect,
                s.pressPoint};
    }
    friend bool operator==(const Marks&, const Marks&) = default;
};

// How a failed comparison shows the marks; found by argument-dependent lookup beside Marks.
char* toString(const Marks& m)
{
    auto rect = [](const Rect& r) {
        return QStringLiteral("(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    };
    return QTest::toString(QStringLiteral("obstacles %1 last %2, guards %3 last %4, entry %5, "
                                          "exit %6, press point %7,%8")
                               .arg(m.obstacleCount)
                               .arg(rect(m.lastObstacle))
                               .arg(m.guardCount)
                               .arg(rect(m.lastGuard))
                               .arg(rect(m.entry))
                               .arg(rect(m.exit))
                               .arg(m.pressPoint.x)
                               .arg(m.pressPoint.y));
}

} // namespace

Q_DECLARE_METATYPE(Marks)

// Each guard's route in order; none: it stands.
using Routes = std::vector<std::optional<Point>>;
Q_DECLARE_METATYPE(Routes)

namespace {

Routes routesOf(const MapEditorState& state)
{
    Routes routes;
    for (std::size_t i = 0; i < marksOf(state, MarkKind::guard).size(); ++i)
        routes.push_back(routeOf(state, MarkKind::guard, i));
    return routes;
}

} // namespace

char* toString(const Routes& routes)
{
    QStringList texts;
    for (const std::optional<Point>& route : routes)
        texts << (route ? QStringLiteral("%1,%2").arg(route->x).arg(route->y)
                        : QStringLiteral("-"));
    return QTest::toString(texts.join(QLatin1String("; ")));
}

namespace {

Point pointOf(QPoint p)
{
    return {p.x(), p.y()};
}

// A state whose marks were made on the canvas as a user makes them: `made` obstacles dragged
// and then `removed` of them taken away again, and `guards` guard points.
std::unique_ptr<MapEditorState> markedState(int made, int removed, int guards)
{
    auto state = std::make_unique<MapEditorState>();
    state->markFontSize = 10;
    for (int i = 1; i <= made; ++i) {
        pressOnCanvas(*state, MarkKind::obstacle, {i, i});
        releaseOnCanvas(*state, MarkKind::obstacle, {i + 10, i + 20});
    }
    for (int i = 0; i < removed; ++i)
        removeLastMark(*state, MarkKind::obstacle);
    for (int i = 1; i <= guards; ++i)
        pressOnCanvas(*state, MarkKind::guard, {i, 2 * i});
    state->pressPoint = {};
    return state;
}

// Runs one step and tells what it asked to draw, or the text of its refusal.
std::pair<MarkupDrawing, QString> attempt(const std::function<MarkupDrawing()>& step)
{
    try {
        return {step(), QString()};
    } catch (const KitError& error) {
        return {MarkupDrawing(), error.text()};
    }
}

MarkupDrawing repaintDrawing(std::optional<Point> pressMark = std::nullopt)
{
    MarkupDrawing d;
    d.repaint = true;
    d.pressMark = pressMark;
    return d;
}

MarkupDrawing rectangleDrawing(Rect rect, const QString& label)
{
    MarkupDrawing d;
    d.rectangle = rect;
    d.label = CanvasLabel{{rect.left + 4, rect.top + 4}, label};
    return d;
}

const QString kObstacleRefusal =
    QStringLiteral("Больше 500 преград отметить нельзя: новая преграда не сохранена");
const QString kGuardRefusal =
    QStringLiteral("Больше 500 точек охраны отметить нельзя: новая точка не сохранена");

bool isBlack(QRgb pixel)
{
    return (pixel & 0xffffff) == 0;
}

// A 64 × 32 sheet cut into two 32 × 32 tiles, and the state that uses it.
struct TwoTileMap
{
    QImage sheet = makeTestSheet(QSize(64, 32));
    std::unique_ptr<MapEditorState> state = std::make_unique<MapEditorState>();
    int columns = 2;
    int rows = 2;
    QSize canvas{64, 64};

    TwoTileMap()
    {
        state->markFontSize = 10;
        state->tileWidth = 32;
        state->tileHeight = 32;
        state->tileCount = 2;
        state->tileRects[1] = {0, 0, 32, 32};
        state->tileRects[2] = {32, 0, 64, 32};
        state->mapCells[1][0] = 1; // top right
        state->mapCells[0][1] = 2; // bottom left
    }

    QImage repaint(MarkupPainter& painter, QImage picture = QImage()) const
    {
        painter.repaint(picture, canvas, *state, MarkupMap{sheet, columns, rows});
        return picture;
    }
    QImage repaint() const
    {
        MarkupPainter painter;
        return repaint(painter);
    }
};

enum class MapChange { cell, gridCounts, sheetReplaced, sheetPaintedOver, split, tileSize, canvas };

// The map as the canvas shows it, drawn the plain way to compare with: the background, the
// canvas's top and left lines, and each cell's tile (its rectangle of the sheet, stretched to
// the state's tile size) one by one with a painter. Empty rectangles draw nothing.
QImage mapDrawnCellByCell(const MapEditorState& state, const QImage& sheet, QSize canvas,
                          int columns, int rows)
{
    QImage expected(canvas, QImage::Format_RGB32);
    expected.fill(kCanvasBackground);
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    painter.drawLine(0, 0, canvas.width() - 1, 0);
    painter.drawLine(0, 0, 0, canvas.height() - 1);
    const int w = state.tileWidth, h = state.tileHeight;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const Rect& source = state.tileRects[state.mapCells[c][r]];
            if (source.right > source.left && source.bottom > source.top)
                painter.drawImage(QRect(w * c, h * r, w, h), sheet,
                                  QRect(QPoint(source.left, source.top),
                                        QPoint(source.right - 1, source.bottom - 1)));
        }
    return expected;
}

} // namespace

Q_DECLARE_METATYPE(MapChange)

class MarkupTest : public QObject
{
    Q_OBJECT

private slots:
    void pressAndRelease_data()
    {
        QTest::addColumn<MarkupMode>("mode");
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("guards");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<Marks>("marks");
        QTest::addColumn<MarkupDrawing>("pressDrawing");
        QTest::addColumn<MarkupDrawing>("releaseDrawing");
        QTest::addColumn<QString>("refusal");

        const auto obstacle = MarkupMode(MarkKind::obstacle);
        QTest::newRow("obstacle dragged down and right")
            << obstacle << 0 << 0 << 0 << QPoint(10, 20) << QPoint(50, 60)
            << Marks{1, {10, 20, 50, 60}, 0, {}, {}, {}, {10, 20}} << repaintDrawing(Point{10, 20})
            << rectangleDrawing({10, 20, 50, 60}, "1") << "";
        QTest::newRow("obstacle dragged up and left keeps its corners")
            << obstacle << 0 << 0 << 0 << QPoint(50, 60) << QPoint(10, 20)
            << Marks{1, {50, 60, 10, 20}, 0, {}, {}, {}, {50, 60}} << repaintDrawing(Point{50, 60})
            << rectangleDrawing({50, 60, 10, 20}, "1") << "";
        QTest::newRow("released left of and above the canvas")
            << obstacle << 0 << 0 << 0 << QPoint(5, 5) << QPoint(-30, -7)
            << Marks{1, {5, 5, -30, -7}, 0, {}, {}, {}, {5, 5}} << repaintDrawing(Point{5, 5})
            << rectangleDrawing({5, 5, -30, -7}, "1") << "";
        QTest::newRow("released beyond the canvas")
            << obstacle << 0 << 0 << 0 << QPoint(600, 400) << QPoint(2500, 1800)
            << Marks{1, {600, 400, 2500, 1800}, 0, {}, {}, {}, {600, 400}}
            << repaintDrawing(Point{600, 400}) << rectangleDrawing({600, 400, 2500, 1800}, "1")
            << "";
        QTest::newRow("pressed and released at one point")
            << obstacle << 0 << 0 << 0 << QPoint(30, 30) << QPoint(30, 30)
            << Marks{1, {30, 30, 30, 30}, 0, {}, {}, {}, {30, 30}} << repaintDrawing(Point{30, 30})
            << rectangleDrawing({30, 30, 30, 30}, "1") << "";
        QTest::newRow("after a removal the new obstacle takes the freed number")
            << obstacle << 3 << 1 << 0 << QPoint(70, 80) << QPoint(90, 95)
            << Marks{3, {70, 80, 90, 95}, 0, {}, {}, {}, {70, 80}} << repaintDrawing(Point{70, 80})
            << rectangleDrawing({70, 80, 90, 95}, "3") << "";
        QTest::newRow("the 500th obstacle")
            << obstacle << 499 << 0 << 0 << QPoint(1, 2) << QPoint(3, 4)
            << Marks{500, {1, 2, 3, 4}, 0, {}, {}, {}, {1, 2}} << repaintDrawing(Point{1, 2})
            << rectangleDrawing({1, 2, 3, 4}, "500") << "";
        QTest::newRow("the 501st obstacle is refused")
            << obstacle << 500 << 0 << 0 << QPoint(1, 2) << QPoint(3, 4)
            << Marks{500, {500, 500, 510, 520}, 0, {}, {}, {}, {1, 2}}
            << repaintDrawing(Point{1, 2}) << MarkupDrawing() << kObstacleRefusal;
        QTest::newRow("guard point")
            << MarkupMode(MarkKind::guard) << 0 << 0 << 2 << QPoint(40, 50) << QPoint(45, 55)
            << Marks{0, {}, 3, {40, 50, 0, 0}, {}, {}, {}} << repaintDrawing() << MarkupDrawing()
            << "";
        QTest::newRow("the 501st guard point is refused")
            << MarkupMode(MarkKind::guard) << 0 << 0 << 500 << QPoint(40, 50) << QPoint(45, 55)
            << Marks{0, {}, 500, {500, 1000, 0, 0}, {}, {}, {}} << MarkupDrawing()
            << MarkupDrawing() << kGuardRefusal;
        QTest::newRow("entry point moves at the press")
            << MarkupMode(MarkKind::entry) << 1 << 0 << 0 << QPoint(70, 80) << QPoint(75, 85)
            << Marks{1, {1, 1, 11, 21}, 0, {}, {70, 80, 0, 0}, {}, {}} << repaintDrawing()
            << MarkupDrawing() << "";
        QTest::newRow("exit area")
            << MarkupMode(MarkKind::exit) << 0 << 0 << 0 << QPoint(90, 40) << QPoint(10, 10)
            << Marks{0, {}, 0, {}, {}, {90, 40, 10, 10}, {90, 40}} << repaintDrawing(Point{90, 40})
            << repaintDrawing() << "";
        MarkupDrawing chooseAMode;
        chooseAMode.notice = QStringLiteral("Выберите, что отмечать: «разметить» у преград или у "
                                            "охраны, «входа» или «выхода»; «насторойка» задаёт "
                                            "патруль охраны.");
        QTest::newRow("no mode: nothing drawn or stored, the press tells how to choose one")
            << MarkupMode() << 1 << 0 << 1 << QPoint(70, 80) << QPoint(75, 85)
            << Marks{1, {1, 1, 11, 21}, 1, {1, 2, 0, 0}, {}, {}, {}} << chooseAMode
            << MarkupDrawing() << "";
    }
    void pressAndRelease()
    {
        QFETCH(MarkupMode, mode);
        QFETCH(int, made);
        QFETCH(int, removed);
        QFETCH(int, guards);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(Marks, marks);
        QFETCH(MarkupDrawing, pressDrawing);
        QFETCH(MarkupDrawing, releaseDrawing);
        QFETCH(QString, refusal);

        const auto state = markedState(made, removed, guards);
        const auto pressed = attempt([&] { return pressOnCanvas(*state, mode, pointOf(press)); });
        const auto released =
            attempt([&] { return releaseOnCanvas(*state, mode, pointOf(release)); });

        QCOMPARE(Marks::of(*state), marks);
        QCOMPARE(pressed.first, pressDrawing);
        QCOMPARE(released.first, releaseDrawing);
        QCOMPARE(pressed.second + released.second, refusal);
    }

    void removal_data()
    {
        QTest::addColumn<int>("made");
        QTest::addColumn<int>("removals");
        QTest::addColumn<int>("left");
        QTest::newRow("none left stays at 0") << 0 << 1 << 0;
        QTest::newRow("the last of three") << 3 << 1 << 2;
        QTest::newRow("more removals than marks") << 2 << 3 << 0;
    }
    void removal()
    {
        QFETCH(int, made);
        QFETCH(int, removals);
        QFETCH(int, left);
        const auto state = markedState(made, 0, made);
        const RectTable obstacles = state->obstacleRects;
        const RectTable guards = state->guardPoints;
        for (int i = 0; i < removals; ++i) {
            removeLastMark(*state, MarkKind::obstacle);
            removeLastMark(*state, MarkKind::guard);
        }
        QCOMPARE(state->obstacleCount, left);
        QCOMPARE(state->guardCount, left);
        // The slots keep their marks until a new one takes the number.
        QVERIFY(state->obstacleRects == obstacles);
        QVERIFY(state->guardPoints == guards);
    }

    // «насторойка»: a press takes the guard whose point lies nearest it within the reach, a
    // drag sets where it walks, a release within the reach of its point takes the route away;
    // a press that takes no guard changes nothing and tells why.
    void patrol_data()
    {
        QTest::addColumn<QList<QPoint>>("guards");
        QTest::addColumn<Routes>("before");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<Routes>("after");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("notice");

        const QList<QPoint> two = {{40, 40}, {100, 40}};
        const QString noneNear = QStringLiteral("Рядом нет точек охраны: нажмите не дальше 5 "
                                                "пикс. от отметки и протяните туда, куда она "
                                                "ходит.");
        QTest::newRow("pressed on a point, dragged away")
            << two << Routes{} << QPoint(100, 40) << QPoint(160, 90)
            << Routes{std::nullopt, Point{160, 90}} << "патруль охраны 2"
            << "";
        QTest::newRow("pressed a few pixels off: the nearest guard")
            << QList<QPoint>{{40, 40}, {46, 40}} << Routes{} << QPoint(44, 41) << QPoint(46, 100)
            << Routes{std::nullopt, Point{46, 100}} << "патруль охраны 2"
            << "";
        QTest::newRow("two equally near: the first")
            << QList<QPoint>{{40, 40}, {50, 40}} << Routes{} << QPoint(45, 40) << QPoint(45, 90)
            << Routes{Point{45, 90}, std::nullopt} << "патруль охраны 1"
            << "";
        QTest::newRow("pressed at the edge of the reach")
            << two << Routes{} << QPoint(43, 44) << QPoint(0, 0)
            << Routes{Point{0, 0}, std::nullopt} << "патруль охраны 1"
            << "";
        QTest::newRow("pressed just beyond the reach: nothing")
            << two << Routes{} << QPoint(44, 44) << QPoint(90, 90)
            << Routes{std::nullopt, std::nullopt} << "патруль охраны" << noneNear;
        QTest::newRow("a new route in place of the one before")
            << two << Routes{Point{10, 10}, Point{200, 5}} << QPoint(40, 40) << QPoint(40, 120)
            << Routes{Point{40, 120}, Point{200, 5}} << "патруль охраны 1"
            << "";
        QTest::newRow("released on its own point: the guard stands")
            << two << Routes{Point{10, 10}, Point{200, 5}} << QPoint(101, 41) << QPoint(103, 43)
            << Routes{Point{10, 10}, std::nullopt} << "снятие патруля охраны 2"
            << "";
        QTest::newRow("pressed and released at one point")
            << two << Routes{Point{10, 10}} << QPoint(38, 38) << QPoint(38, 38)
            << Routes{std::nullopt, std::nullopt} << "снятие патруля охраны 1"
            << "";
        QTest::newRow("released outside the canvas: kept as it comes")
            << two << Routes{} << QPoint(40, 40) << QPoint(-30, -7)
            << Routes{Point{-30, -7}, std::nullopt} << "патруль охраны 1"
            << "";
        QTest::newRow("no guard marked yet") << QList<QPoint>{} << Routes{} << QPoint(40, 40)
                                             << QPoint(90, 90) << Routes{} << "патруль охраны"
                                             << "На карте нет точек охраны: сначала отметьте их.";
    }
    void patrol()
    {
        QFETCH(QList<QPoint>, guards);
        QFETCH(Routes, before);
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(Routes, after);
        QFETCH(QString, step);
        QFETCH(QString, notice);
        const auto state = std::make_unique<MapEditorState>();
        for (const QPoint guard : guards)
            pressOnCanvas(*state, MarkKind::guard, pointOf(guard));
        for (std::size_t i = 0; i < before.size(); ++i)
            setRoute(*state, MarkKind::guard, i, before[i]);
        const MarkupMode patrol = markupModeOfButton(u"SpeedButton17");
        QCOMPARE(patrol, MarkupMode(PatrolMode{MarkKind::guard}));

        const MarkupDrawing pressed = pressOnCanvas(*state, patrol, pointOf(press));
        QCOMPARE(pressed.notice, notice);
        QVERIFY(!pressed.repaint && !pressed.pressMark && !pressed.rectangle && !pressed.label);
        QCOMPARE(markupStepText(*state, patrol, pointOf(release)), step);
        const MarkupDrawing released = releaseOnCanvas(*state, patrol, pointOf(release));
        QCOMPARE(routesOf(*state), after);
        QCOMPARE(released.repaint, notice.isEmpty());
        QCOMPARE(marksOf(*state, MarkKind::guard).size(), std::size_t(guards.size()));
    }

    // «удалить» takes the last guard with its route; a guard marked again with that number
    // stands, whatever its slot held.
    void removedGuardTakesItsRouteAlong()
    {
        const auto state = markedState(0, 0, 3);
        for (std::size_t i = 0; i < 3; ++i)
            setRoute(*state, MarkKind::guard, i, Point{100, int(i)});
        removeLastMark(*state, MarkKind::guard);
        QCOMPARE(routesOf(*state), (Routes{Point{100, 0}, Point{100, 1}}));
        setRoute(*state, MarkKind::guard, 2, Point{7, 7}); // beyond the guards: nothing
        pressOnCanvas(*state, MarkKind::guard, {50, 50});
        QCOMPARE(routesOf(*state), (Routes{Point{100, 0}, Point{100, 1}, std::nullopt}));
        QCOMPARE(routeOf(*state, MarkKind::guard, 3), std::nullopt);
        QCOMPARE(routeOf(*state, MarkKind::obstacle, 0), std::nullopt); // obstacles stand
    }

    void repaintClearsToTheBackground()
    {
        TwoTileMap map;
        map.columns = 1;
        map.rows = 1;
        map.state->mapCells[0][0] = 0;
        const QImage picture = map.repaint();
        QCOMPARE(picture.size(), map.canvas);
        QCOMPARE(picture.pixel(40, 50), kCanvasBackground.rgb());
        QCOMPARE(picture.pixel(63, 63), kCanvasBackground.rgb());
        QCOMPARE(picture.pixel(40, 1), kCanvasBackground.rgb());
        QVERIFY(isBlack(picture.pixel(40, 0)));                   // the line along the top
        QVERIFY(isBlack(picture.pixel(0, 50)));                   // and along the left edge
        QCOMPARE(picture.pixel(63, 40), kCanvasBackground.rgb()); // none along the right
    }

    void pictureTakesTheCanvasSize_data()
    {
        QTest::addColumn<QSize>("pictureBefore");
        QTest::addColumn<QSize>("canvas");
        QTest::newRow("no picture yet") << QSize() << QSize(200, 150);
        QTest::newRow("canvas grew") << QSize(100, 100) << QSize(200, 150);
        QTest::newRow("canvas shrank") << QSize(300, 300) << QSize(200, 150);
        QTest::newRow("beyond 1500 pixels") << QSize(1600, 1600) << QSize(1600, 1600);
    }
    void pictureTakesTheCanvasSize()
    {
        QFETCH(QSize, pictureBefore);
        QFETCH(QSize, canvas);
        // A stale picture: red where marks or tiles used to be.
        QImage picture;
        if (pictureBefore.isValid()) {
            picture = QImage(pictureBefore, QImage::Format_RGB32);
            picture.fill(Qt::red);
        }
        MapEditorState state;
        state.markFontSize = 10;
        const QImage noSheet;
        MarkupPainter().repaint(picture, canvas, state, MarkupMap{noSheet, 1, 1});
        QCOMPARE(picture.size(), canvas);
        for (QPoint p :
             {QPoint(canvas.width() - 1, canvas.height() - 1),
              QPoint(canvas.width() / 2, canvas.height() - 1), QPoint(canvas.width() - 1, 1)})
            QCOMPARE(picture.pixel(p), kCanvasBackground.rgb());
    }

    void tilesStandAtTheirPlaces()
    {
        TwoTileMap map;
        const QImage picture = map.repaint();
        QVERIFY(samePixels(picture.copy(32, 0, 32, 32), map.sheet.copy(0, 0, 32, 32)));
        QVERIFY(samePixels(picture.copy(0, 32, 32, 32), map.sheet.copy(32, 0, 32, 32)));
        QCOMPARE(picture.pixel(40, 40), kCanvasBackground.rgb()); // empty cell (1, 1)
    }

    // The map under the marks as drawing each cell's tile on its own gives it: stretched to the
    // tile size, only the part on the sheet, a transparent sheet over the background.
    void mapLooksAsDrawnCellByCell_data()
    {
        QTest::addColumn<bool>("transparentSheet");
        QTest::newRow("opaque sheet") << false;
        QTest::newRow("sheet with transparent parts") << true;
    }
    void mapLooksAsDrawnCellByCell()
    {
        QFETCH(bool, transparentSheet);
        QImage sheet = makeTestSheet(QSize(70, 40));
        if (transparentSheet) {
            sheet = sheet.convertToFormat(QImage::Format_ARGB32);
            for (int x = 0; x < sheet.width(); x += 3)
                sheet.setPixel(x, 5, qRgba(0, 0, 0, 0));
        }
        MapEditorState state;
        state.markFontSize = 10;
        state.tileWidth = 18;
        state.tileHeight = 10;
        const Rect rects[] = {
            {0, 0, 18, 10},   // as the split cut it
            {54, 30, 72, 40}, // leaves the sheet on the right
            {5, 3, 14, 8},    // smaller: stretched up
            {10, 0, 50, 30},  // larger: shrunk
            {-4, -2, 14, 8},  // begins left of and above the sheet
        };
        for (int tile = 1; tile <= 5; ++tile)
            state.tileRects[tile] = rects[tile - 1];
        const int columns = 7, rows = 5;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                state.mapCells[c][r] = (c * 3 + r) % 7; // 0 and 6 (an empty rectangle) draw nothing
        const QSize canvas(columns * 18 - 7, rows * 10 - 4); // the last cells cut off

        QImage picture;
        MarkupPainter().repaint(picture, canvas, state, MarkupMap{sheet, columns, rows});

        const QImage expected = mapDrawnCellByCell(state, sheet, canvas, columns, rows);
        // Only the map: the marks drawn over it are the entry point's circle and the labels of
        // the entry point and the exit area at the corner, so the corner is left out.
        const QRect right(40, 0, canvas.width() - 40, canvas.height());
        const QRect below(0, 24, canvas.width(), canvas.height() - 24);
        QVERIFY(samePixels(picture.copy(right), expected.copy(right)));
        QVERIFY(samePixels(picture.copy(below), expected.copy(below)));
    }

    // Any part of the map, wherever it cuts the cells, is that part of the map as drawing each
    // cell's tile on its own gives it, at tile widths the copy knows in advance and others, with
    // tiles copied, stretched, partly off the sheet and over a transparent sheet.
    void partOfTheMapLooksAsDrawnCellByCell_data()
    {
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<bool>("transparentSheet");
        QTest::addColumn<QRect>("part");
        QTest::newRow("16 × 16, cells cut on every side")
            << QSize(16, 16) << false << QRect(5, 3, 41, 37);
        QTest::newRow("16 × 16, from the corner") << QSize(16, 16) << false << QRect(0, 0, 50, 20);
        QTest::newRow("8 × 5, one pixel wide") << QSize(8, 5) << false << QRect(9, 0, 1, 30);
        QTest::newRow("32 × 32, within one cell") << QSize(32, 32) << false << QRect(33, 40, 20, 9);
        QTest::newRow("32 × 32, down the left edge")
            << QSize(32, 32) << false << QRect(0, 7, 70, 100);
        QTest::newRow("18 × 10, past the last cells")
            << QSize(18, 10) << false << QRect(40, 12, 200, 200);
        QTest::newRow("16 × 16, transparent sheet") << QSize(16, 16) << true << QRect(7, 9, 60, 50);
    }
    void partOfTheMapLooksAsDrawnCellByCell()
    {
        QFETCH(QSize, tile);
        QFETCH(bool, transparentSheet);
        QFETCH(QRect, part);
        QImage sheet = makeTestSheet(QSize(4 * tile.width(), 2 * tile.height()));
        if (transparentSheet) {
            sheet = sheet.convertToFormat(QImage::Format_ARGB32);
            for (int x = 0; x < sheet.width(); x += 3)
                sheet.setPixel(x, 1, qRgba(0, 0, 0, 0));
        }
        MapEditorState state;
        state.markFontSize = 10;
        state.tileWidth = tile.width();
        state.tileHeight = tile.height();
        const int w = tile.width(), h = tile.height();
        const Rect rects[] = {
            {0, 0, w, h},                 // as the split cut it
            {w, h, 2 * w, 2 * h},         // another, further in
            {3 * w + 1, 0, 4 * w + 1, h}, // leaves the sheet on the right
            {1, 1, w / 2 + 1, h / 2 + 1}, // smaller: stretched up
            {-2, -1, w - 2, h - 1},       // begins left of and above the sheet
        };
        for (int number = 1; number <= 5; ++number)
            state.tileRects[number] = rects[number - 1];
        const int columns = 9, rows = 8;
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < rows; ++r)
                state.mapCells[c][r] = (c * 5 + r * 3) % 7; // 0 and 6 draw nothing
        const QSize canvas(columns * w + 3, rows * h + 2);  // background past the last cells
        // Marks far from the part, so that only the map shows in it.
        state.entryPoint = {5000, 5000, 0, 0};
        state.exitRect = {6000, 6000, 6000, 6000};

        QImage shown;
        MarkupPainter().repaint(shown, canvas, part, state, MarkupMap{sheet, columns, rows});

        const QImage expected = mapDrawnCellByCell(state, sheet, canvas, columns, rows);
        const QRect within = part & QRect(QPoint(0, 0), canvas);
        QCOMPARE(shown.size(), within.size());
        QVERIFY(samePixels(shown, expected.copy(within)));
    }

    void hatchLetsTheMapShowThrough()
    {
        TwoTileMap map;
        map.state->obstacleCount = 1;
        map.state->obstacleRects[1] = {30, 62, 2, 34}; // dragged up and left over tile 2
        const QImage picture = map.repaint();
        const QImage tile = map.sheet.copy(32, 0, 32, 32); // shown at (0, 32)
        auto mapPixel = [&](int x, int y) { return tile.pixel(x, y - 32); };

        // The outline runs from the smaller corner to one pixel short of the larger one.
        for (int y = 35; y < 61; ++y) {
            QVERIFY(isBlack(picture.pixel(2, y)));
            QVERIFY(isBlack(picture.pixel(29, y)));
            QCOMPARE(picture.pixel(1, y), mapPixel(1, y));
            QCOMPARE(picture.pixel(30, y), mapPixel(30, y));
        }
        for (int x = 2; x < 30; ++x)
            QVERIFY(isBlack(picture.pixel(x, 34)) && isBlack(picture.pixel(x, 61)));

        // Inside, between the outline and the label at the far corner: hatch lines rising
        // from lower left to upper right, and the map in the gaps.
        int hatch = 0;
        int gaps = 0;
        for (int y = 36; y < 52; ++y) {
            for (int x = 4; x < 28; ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (pixel == mapPixel(x, y)) {
                    ++gaps;
                } else {
                    QVERIFY2(isBlack(pixel), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    ++hatch;
                    if (y > 36 && x < 27)
                        QVERIFY(isBlack(picture.pixel(x + 1, y - 1)));
                }
            }
        }
        QVERIFY(hatch > 24 * 16 / 16);
        QVERIFY(gaps > 24 * 16 / 2);
    }

    void entryCircleAtTheCornerUntilMarked()
    {
        TwoTileMap map;
        auto blackIn = [](const QImage& picture, QRect area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += isBlack(picture.pixel(x, y));
            return count;
        };
        const QRect corner(1, 1, 3, 3);
        const QRect around(40, 20, 5, 5);
        const QImage unmarked = map.repaint();
        QVERIFY(blackIn(unmarked, corner) > 0);
        QCOMPARE(blackIn(unmarked, around), 0);

        map.state->entryPoint = {42, 22, 0, 0};
        const QImage marked = map.repaint();
        QCOMPARE(blackIn(marked, corner), 0);
        QVERIFY(blackIn(marked, around) > 0);
        QVERIFY(blackIn(marked, QRect(42, 20, 1, 5)) > 0);
    }

    // A guard that walks shows the line from its point to where it walks, with a small cross at
    // the end; one that stands shows no line.
    void routeIsALineWithACrossAtItsEnd()
    {
        TwoTileMap map;
        map.canvas = QSize(200, 120);
        for (const Point guard : {Point{20, 60}, Point{20, 100}})
            pressOnCanvas(*map.state, MarkKind::guard, guard);
        const QImage standing = map.repaint();
        setRoute(*map.state, MarkKind::guard, 0, Point{120, 60});
        const QImage walking = map.repaint();
        for (int x = 24; x <= 117; ++x) {
            QVERIFY2(isBlack(walking.pixel(x, 60)), qPrintable(QString::number(x)));
            QVERIFY(!isBlack(standing.pixel(x, 60)));
        }
        for (int step = -2; step <= 2; ++step) {
            QVERIFY(isBlack(walking.pixel(120 + step, 60 + step)));
            QVERIFY(isBlack(walking.pixel(120 + step, 60 - step)));
        }
        QVERIFY(!isBlack(walking.pixel(121, 60 + 2)));
        // The guard that stands looks the same either way.
        QVERIFY(samePixels(walking.copy(0, 90, 200, 30), standing.copy(0, 90, 200, 30)));
    }

    void dragShowsWhatTheRepaintDraws()
    {
        TwoTileMap map;
        map.canvas = QSize(200, 120);
        MarkupPainter painter;
        QImage picture;
        const MarkupDrawing pressed = pressOnCanvas(*map.state, MarkKind::obstacle, {150, 100});
        painter.repaint(picture, map.canvas, *map.state, MarkupMap{map.sheet, 2, 2});
        drawMarks(picture, pressed, map.state->markFontSize);
        drawMarks(picture, releaseOnCanvas(*map.state, MarkKind::obstacle, {90, 40}),
                  map.state->markFontSize);

        QImage repainted = map.repaint();
        drawMarks(repainted, pressed, map.state->markFontSize);
        QVERIFY(samePixels(picture, repainted));
        QVERIFY(!samePixels(picture, map.repaint()));
    }

    // The picture of a part of the canvas is that part of the whole canvas's picture, marks,
    // labels and hatches included, wherever the part begins; a part beside the canvas is none.
    void partOfTheCanvasIsThatPartOfTheWhole_data()
    {
        QTest::addColumn<QRect>("part");
        QTest::newRow("the whole canvas") << QRect(0, 0, 200, 120);
        QTest::newRow("inside, at odd offsets") << QRect(37, 13, 91, 77);
        QTest::newRow("across the right and lower edges") << QRect(150, 90, 100, 100);
        QTest::newRow("from above and left of the canvas") << QRect(-20, -10, 60, 50);
        QTest::newRow("beside the canvas") << QRect(300, 0, 50, 50);
        QTest::newRow("cutting a label across its lines") << QRect(60, 50, 80, 40);
        QTest::newRow("cutting a label along its text") << QRect(99, 30, 60, 40);
        QTest::newRow("ending inside a label") << QRect(0, 0, 97, 47);
        QTest::newRow("cutting two routes") << QRect(101, 51, 33, 29);
        QTest::newRow("along a steep route") << QRect(0, 60, 40, 60);
    }
    void partOfTheCanvasIsThatPartOfTheWhole()
    {
        QFETCH(QRect, part);
        TwoTileMap map;
        map.canvas = QSize(200, 120);
        map.state->obstacleCount = 2;
        map.state->obstacleRects[1] = {90, 40, 150, 100};
        map.state->obstacleRects[2] = {20, 70, 3, 10}; // dragged up and to the left
        map.state->entryPoint = {42, 22, 0, 0};
        map.state->exitRect = {160, 5, 199, 60};
        // Guards walking across the canvas, steeply down, and far off it.
        for (const Point guard : {Point{30, 110}, Point{12, 65}, Point{70, 15}})
            pressOnCanvas(*map.state, MarkKind::guard, guard);
        setRoute(*map.state, MarkKind::guard, 0, Point{190, 45});
        setRoute(*map.state, MarkKind::guard, 1, Point{20, 119});
        setRoute(*map.state, MarkKind::guard, 2, Point{2000000000, 1999999000});
        const QImage whole = map.repaint();
        const MarkupDrawing pressed = pressOnCanvas(*map.state, MarkKind::obstacle, {120, 30});
        QImage wholeMarked = whole;
        drawMarks(wholeMarked, pressed, map.state->markFontSize);

        QImage shown;
        MarkupPainter().repaint(shown, map.canvas, part, *map.state,
                                MarkupMap{map.sheet, map.columns, map.rows});
        const QRect within = part & QRect(QPoint(0, 0), map.canvas);
        if (within.isEmpty()) {
            QVERIFY(shown.isNull());
            return;
        }
        QVERIFY(samePixels(shown, whole.copy(within)));
        drawMarks(shown, pressed, map.state->markFontSize, within.topLeft());
        QVERIFY(samePixels(shown, wholeMarked.copy(within)));
    }

    void mapLayerFollowsChanges_data()
    {
        QTest::addColumn<MapChange>("change");
        QTest::newRow("a map cell painted") << MapChange::cell;
        QTest::newRow("the grid's counts") << MapChange::gridCounts;
        QTest::newRow("another sheet picture") << MapChange::sheetReplaced;
        QTest::newRow("the sheet picture painted over") << MapChange::sheetPaintedOver;
        QTest::newRow("a new split") << MapChange::split;
        QTest::newRow("the tile size") << MapChange::tileSize;
        QTest::newRow("the canvas size") << MapChange::canvas;
    }
    void mapLayerFollowsChanges()
    {
        QFETCH(MapChange, change);
        TwoTileMap map;
        MarkupPainter painter;
        const QImage before = map.repaint(painter);
        switch (change) {
        case MapChange::cell:
            map.state->mapCells[1][1] = 2;
            break;
        case MapChange::gridCounts:
            map.columns = 1;
            break;
        case MapChange::sheetReplaced:
            map.sheet = map.sheet.mirrored(true, false);
            break;
        case MapChange::sheetPaintedOver:
            map.sheet.fill(Qt::blue);
            break;
        case MapChange::split:
            map.state->tileRects[1] = {16, 0, 48, 32};
            break;
        case MapChange::tileSize:
            map.state->tileWidth = 16;
            break;
        case MapChange::canvas:
            map.canvas = QSize(96, 80);
            break;
        }
        const QImage after = map.repaint(painter);
        QVERIFY(!samePixels(after, before));
        QVERIFY(samePixels(after, map.repaint()));
    }
};

QTEST_MAIN(MarkupTest)
#include "tst_markup.moc"
