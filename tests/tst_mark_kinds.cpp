// Every kind of mark of the table (core/map_editor/mark_kinds.h), with the routes of a kind
// that patrols, round-trips through the map document, the kit's own and a peer editor's, and
// through the comparison of the work. The rows
// come from the table and the expectations from the kinds' rules (shape, how many a level
// holds), so a kind added to the table is tested here without a line more.

#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/mark_kinds.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "support/map_state_compare.h"
#include "support/temp_project.h"

#include <QTest>
#include <memory>
#include <vector>

Q_DECLARE_METATYPE(MarkKind)

namespace {

struct Stroke
{
    Point from;
    Point to;
};

// A press and a release in each kind's mode: down and right, up and left (kept as dragged), a
// click, and one released outside the canvas.
const Stroke kStrokes[] = {
    {{10, 20}, {50, 60}}, {{200, 150}, {40, 30}}, {{77, 77}, {77, 77}}, {{30, 5}, {-15, -7}}};

void stroke(MapEditorState& state, MarkKind kind, const Stroke& s)
{
    pressOnCanvas(state, kind, s.from);
    releaseOnCanvas(state, kind, s.to);
}

// What a stroke marks by the kind's shape: a point where it was pressed, or the rectangle from
// the press to the release.
Rect markOfStroke(MarkKind kind, const Stroke& s)
{
    if (markKindInfo(kind).shape == MarkShape::point)
        return {s.from.x, s.from.y, 0, 0};
    return {s.from.x, s.from.y, s.to.x, s.to.y};
}

// The kind's marks after the strokes, by its rules: a numbered kind adds each, a kind of one
// keeps the last.
std::vector<Rect> afterStrokes(MarkKind kind, std::vector<Rect> marks)
{
    for (const Stroke& s : kStrokes) {
        if (!markKindInfo(kind).numbered())
            marks.clear();
        marks.push_back(markOfStroke(kind, s));
    }
    return marks;
}

std::vector<Rect> marks(std::span<const Rect> of)
{
    return {of.begin(), of.end()};
}

// Where each of the kind's marks walks to; none: it stands (every mark of a kind that does not
// patrol).
template <typename Work> std::vector<std::optional<Point>> routes(const Work& work, MarkKind kind)
{
    std::vector<std::optional<Point>> all;
    for (std::size_t i = 0; i < marksOf(work, kind).size(); ++i)
        all.push_back(routeOf(work, kind, i));
    return all;
}

// The route the file gives its mark of a kind that patrols.
const Point kPeerRoute{40, 28};

// The map's object of each kind in the peer's file: the kind's k-th place on the map.
Rect peerMark(MarkKind kind)
{
    const int x = 8 + 16 * int(kind);
    if (markKindInfo(kind).shape == MarkShape::point)
        return {x, 4, 0, 0};
    return {x, 4, x + 12, 14};
}

// A map as the common editor writes it, on the sheet res/tiles.png: no kit properties, one
// object of every kind named and typed as its kind, and an author's point of their own, which
// becomes no mark.
QByteArray peerMapText()
{
    QString objects;
    int id = 1;
    for (const MarkKind kind : kMarkKinds) {
        const Rect at = peerMark(kind);
        const QString start = QStringLiteral("  <object id=\"%1\" name=\"%2\" type=\"%3\" x=\"%4\" "
                                             "y=\"%5\"")
                                  .arg(id++)
                                  .arg(markName(kind, 1), QLatin1String(markKindInfo(kind).type))
                                  .arg(at.left)
                                  .arg(at.top);
        const QString route =
            markKindInfo(kind).patrols()
                ? QStringLiteral("   <properties>\n    <property name=\"routeX\" type=\"int\" "
                                 "value=\"%1\"/>\n    <property name=\"routeY\" type=\"int\" "
                                 "value=\"%2\"/>\n   </properties>\n")
                      .arg(kPeerRoute.x)
                      .arg(kPeerRoute.y)
                : QString();
        if (markKindInfo(kind).shape == MarkShape::point)
            objects += start + QStringLiteral(">\n") + route +
                       QStringLiteral("   <point/>\n  </object>\n");
        else
            objects += start + QStringLiteral(" width=\"%1\" height=\"%2\"/>\n")
                                   .arg(at.right - at.left)
                                   .arg(at.bottom - at.top);
    }
    objects += QStringLiteral("  <object id=\"%1\" name=\"spawn\" x=\"3\" y=\"4\">\n   <point/>\n"
                              "  </object>\n")
                   .arg(id++);
    return (QStringLiteral(
                R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="%1">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>
 <layer id="1" name="Tile Layer 1" width="3" height="2">
  <data encoding="csv">
1,2,0,
4,0,25
</data>
 </layer>
 <objectgroup id="2" name="Objects">
)")
                .arg(id) +
            objects + QStringLiteral(" </objectgroup>\n</map>\n"))
        .toUtf8();
}

// A 5 × 5 split of an 80 × 80 sheet and a 3 × 2 map, with no marks yet.
std::unique_ptr<MapEditorState> stateWithASheet(const TempProject& project)
{
    auto state = std::make_unique<MapEditorState>();
    state->markFontSize = 10;
    loadTileSheet(*state, project.writePng(QStringLiteral("tiles.png"), QSize(80, 80)));
    splitTileSheet(*state, 5, 5);
    defineFieldSize(*state, 5, 5, QSize(1170, 944), QSize(48, 32));
    return state;
}

// The mark 3 pixels right and 2 down.
Rect moved(MarkKind kind, Rect mark)
{
    mark.left += 3;
    mark.top += 2;
    if (markKindInfo(kind).shape == MarkShape::rectangle) {
        mark.right += 3;
        mark.bottom += 2;
    }
    return mark;
}

std::int32_t& valueOf(Rect& mark, int value)
{
    std::int32_t* values[] = {&mark.left, &mark.top, &mark.right, &mark.bottom};
    return *values[value];
}

} // namespace

class MarkKindsTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKindRoundTripsThroughTheMapDocument_data()
    {
        QTest::addColumn<MarkKind>("kind");
        QTest::addColumn<bool>("peer");
        for (const MarkKind kind : kMarkKinds) {
            const char* type = markKindInfo(kind).type;
            QTest::addRow("%s, the kit's document", type) << kind << false;
            QTest::addRow("%s, a peer's document", type) << kind << true;
        }
    }
    void everyKindRoundTripsThroughTheMapDocument()
    {
        QFETCH(MarkKind, kind);
        QFETCH(bool, peer);
        TempProject project;
        auto state = stateWithASheet(project);
        const QString path = project.path() + QStringLiteral("/level.tmx");
        std::vector<Rect> before = marks(marksOf(*state, kind));
        if (peer) {
            writeAll(path, peerMapText());
            openMapDocument(*state, path);
            before = {peerMark(kind)};
            for (const MarkKind other : kMarkKinds) {
                QCOMPARE(marks(marksOf(*state, other)), std::vector<Rect>{peerMark(other)});
                QCOMPARE(routes(*state, other),
                         std::vector<std::optional<Point>>{markKindInfo(other).patrols()
                                                               ? std::optional(kPeerRoute)
                                                               : std::nullopt});
            }
        }

        for (const Stroke& s : kStrokes)
            stroke(*state, kind, s);
        std::vector<Rect> expected = afterStrokes(kind, before);
        QCOMPARE(marks(marksOf(*state, kind)), expected);
        // A kind that patrols: the second mark walks off the canvas, the last to the canvas's
        // corner; a peer's mark keeps the route the file gave it.
        if (markKindInfo(kind).patrols()) {
            setRoute(*state, kind, 1, Point{-20, 300});
            setRoute(*state, kind, expected.size() - 1, Point{0, 0});
        }
        const std::vector<std::optional<Point>> expectedRoutes = routes(*state, kind);
        // The first mark moved, as a later tool may move it: in a peer's file, an object whose
        // mark changed.
        for (Rect* mark : {&marksOf(*state, kind)[0], &expected[0]})
            *mark = moved(kind, *mark);
        QVERIFY(hasUnsavedMapChanges(*state));
        saveMapDocument(*state, path);

        const MapDocument read = readMapDocument(path);
        QCOMPARE(marks(marksOf(read, kind)), expected);
        QCOMPARE(routes(read, kind), expectedRoutes);
        auto opened = std::make_unique<MapEditorState>();
        openMapDocument(*opened, path);
        const QStringList differences = mapStateDifferences(*state, *opened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
        QVERIFY(!hasUnsavedMapChanges(*opened));
        if (peer)
            QVERIFY(readAll(path).contains("name=\"spawn\"")); // the author's own object stays
    }

    void aChangeOfAnyMarkIsADifference_data()
    {
        QTest::addColumn<MarkKind>("kind");
        for (const MarkKind kind : kMarkKinds)
            QTest::addRow("%s", markKindInfo(kind).type) << kind;
    }
    // The work with marks of every kind, saved: the same marks (and routes) again are no change,
    // while any one value of any one mark of the kind or of a route, a mark or a route more or
    // one less, is one.
    void aChangeOfAnyMarkIsADifference()
    {
        QFETCH(MarkKind, kind);
        TempProject project;
        auto state = stateWithASheet(project);
        for (const MarkKind each : kMarkKinds)
            for (const Stroke& s : kStrokes)
                stroke(*state, each, s);
        const bool patrols = markKindInfo(kind).patrols();
        setRoute(*state, kind, 1, Point{60, 70}); // nothing for a kind whose marks stand
        saveMapDocument(*state, project.path() + QStringLiteral("/level.tmx"));
        QVERIFY(!hasUnsavedMapChanges(*state));

        const std::vector<Rect> saved = marks(marksOf(*state, kind));
        {
            MapEditorState same = *state;
            setMarks(same, kind, saved);
            QCOMPARE(hasUnsavedMapChanges(same), patrols); // the marks stand now
            setRoute(same, kind, 1, Point{60, 70});
            QVERIFY(!hasUnsavedMapChanges(same));
        }
        if (patrols) {
            // Any value of a route, a route more or one less.
            for (const Point other : {Point{61, 70}, Point{60, 69}}) {
                MapEditorState changed = *state;
                setRoute(changed, kind, 1, other);
                QVERIFY(hasUnsavedMapChanges(changed));
            }
            MapEditorState standing = *state;
            setRoute(standing, kind, 1, std::nullopt);
            QVERIFY(hasUnsavedMapChanges(standing));
            MapEditorState walking = *state;
            setRoute(walking, kind, 0, Point{60, 70});
            QVERIFY(hasUnsavedMapChanges(walking));
        }
        // A point keeps only its Left and Top.
        const int values = markKindInfo(kind).shape == MarkShape::point ? 2 : 4;
        for (std::size_t i = 0; i < saved.size(); ++i)
            for (int value = 0; value < values; ++value) {
                MapEditorState changed = *state;
                valueOf(marksOf(changed, kind)[i], value) += 1;
                QVERIFY2(hasUnsavedMapChanges(changed),
                         qPrintable(QStringLiteral("mark %1, value %2").arg(i + 1).arg(value)));
            }

        MapEditorState fewer = *state;
        if (markKindInfo(kind).numbered()) {
            removeLastMark(fewer, kind);
            QVERIFY(hasUnsavedMapChanges(fewer));
            addMark(fewer, kind, saved.back()); // the same mark again
            QVERIFY(!hasUnsavedMapChanges(fewer));
            MapEditorState more = *state;
            addMark(more, kind, saved.back());
            QVERIFY(hasUnsavedMapChanges(more));
        } else {
            setMarks(fewer, kind, {}); // unmarked
            QVERIFY(hasUnsavedMapChanges(fewer));
        }
    }
};

QTEST_GUILESS_MAIN(MarkKindsTest)
#include "tst_mark_kinds.moc"
