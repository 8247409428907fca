#include "core/map_document/map_document_file.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "support/map_state_compare.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

// Both directions with the peer program, Debian's tiled: what the kit saves, tiled reads; what
// tiled writes, the kit opens with the same cells.

namespace {

void drag(MapEditorState& state, MarkupMode mode, Point from, Point to)
{
    pressOnCanvas(state, mode, from);
    releaseOnCanvas(state, mode, to);
}

// A sheet of 400 tiles of 16 × 12 (its file name in Cyrillic, with a blank), a 10 × 10 map painted
// with tiles up to 400, obstacles dragged every way, the entry point, the exit area and two guard
// points, the second walking.
std::unique_ptr<MapEditorState> madeWork(const TempProject& project)
{
    auto state = std::make_unique<MapEditorState>();
    state->markFontSize = 10;
    loadTileSheet(*state, project.writePng(QStringLiteral("лист тайлов.png"), QSize(320, 240)));
    splitTileSheet(*state, 20, 20);
    defineFieldSize(*state, 20, 20, QSize(1170, 944), QSize(160, 120));
    for (int column = 0; column < state->mapColumns; ++column)
        for (int row = 0; row < state->mapRows; ++row)
            state->mapCells[column][row] = (column * 37 + row * 11) % 401;
    drag(*state, MarkKind::obstacle, {10, 20}, {50, 60});
    drag(*state, MarkKind::obstacle, {200, 150}, {40, 30});
    drag(*state, MarkKind::obstacle, {90, 10}, {60, 70});
    drag(*state, MarkKind::obstacle, {5, 100}, {25, -3});
    pressOnCanvas(*state, MarkKind::entry, {37, 100});
    drag(*state, MarkKind::exit, {150, 110}, {130, 90});
    pressOnCanvas(*state, MarkKind::guard, {12, 13});
    pressOnCanvas(*state, MarkKind::guard, {140, 20});
    drag(*state, PatrolMode{MarkKind::guard}, {141, 21}, {30, 110}); // the second one walks
    return state;
}

QJsonObject layerOfType(const QJsonObject& map, const QString& type)
{
    for (const QJsonValue layer : map.value(QStringLiteral("layers")).toArray())
        if (layer.toObject().value(QStringLiteral("type")).toString() == type)
            return layer.toObject();
    return {};
}

QJsonValue propertyOf(const QJsonValue& owner, const QString& name)
{
    for (const QJsonValue property : owner.toObject().value(QStringLiteral("properties")).toArray())
        if (property.toObject().value(QStringLiteral("name")).toString() == name)
            return property.toObject().value(QStringLiteral("value"));
    return {};
}

// The first element of that name and its attributes.
QXmlStreamAttributes elementOf(const QString& path, const QString& element)
{
    QXmlStreamReader xml(readAll(path));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == element)
            return xml.attributes();
    }
    return {};
}

const QSize kSheet(80, 80);
const QSize kTile(16, 16);
const std::vector<std::uint32_t> kGids = {1, 0, 25, 7, 0, 13, 2, 24, 5, 0, 0, 19};

// ---- A map the author made in the peer editor, with much the kit does not use ----------------

QJsonObject property(const QString& name, const QString& type, const QJsonValue& value)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("type"), type},
            {QStringLiteral("value"), value}};
}

QJsonObject tileLayer(int id, const QString& name, const std::vector<std::uint32_t>& gids)
{
    QJsonArray data;
    for (const std::uint32_t gid : gids)
        data.append(qint64(gid));
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), QStringLiteral("tilelayer")},
            {QStringLiteral("width"), 4},
            {QStringLiteral("height"), 3},
            {QStringLiteral("x"), 0},
            {QStringLiteral("y"), 0},
            {QStringLiteral("opacity"), 1},
            {QStringLiteral("visible"), true},
            {QStringLiteral("encoding"), QStringLiteral("csv")},
            {QStringLiteral("data"), data}};
}

QJsonObject withProperties(QJsonObject owner, const QJsonArray& properties)
{
    owner.insert(QStringLiteral("properties"), properties);
    return owner;
}

// The author's map in the peer's JSON: a background colour, map properties of every kind, the
// tile layer renamed, a group with an image layer and an empty tile layer, a renamed object
// group with named objects that carry properties, a hidden empty tile layer on top, and the
// tileset in res/tiles.tsx. The peer itself writes it as TMX at res/../author.tmx.
QString writeAuthorMap(const TempProject& project)
{
    project.writePng(QStringLiteral("tiles.png"), kSheet);
    QJsonObject tileset = peerTileset(QStringLiteral("tiles.png"), kSheet, kTile);
    tileset.remove(QStringLiteral("firstgid"));
    tileset.insert(QStringLiteral("type"), QStringLiteral("tileset"));
    tileset.insert(QStringLiteral("version"), QStringLiteral("1.8"));
    tileset.insert(QStringLiteral("properties"),
                   QJsonArray{property(QStringLiteral("набор"), QStringLiteral("string"),
                                       QStringLiteral("лес"))});
    const QString tilesetJson = project.res() + QStringLiteral("/tiles.json");
    if (!writeJson(tilesetJson, tileset))
        return {};
    if (!tiledExportTileset(tilesetJson, project.res() + QStringLiteral("/tiles.tsx")).isEmpty())
        return {};

    const std::vector<std::uint32_t> empty(kGids.size(), 0);
    const QJsonObject image{{QStringLiteral("id"), 3},
                            {QStringLiteral("name"), QStringLiteral("фон")},
                            {QStringLiteral("type"), QStringLiteral("imagelayer")},
                            {QStringLiteral("image"), QStringLiteral("res/tiles.png")},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("opacity"), 0.5},
                            {QStringLiteral("visible"), true}};
    const QJsonObject group{{QStringLiteral("id"), 2},
                            {QStringLiteral("name"), QStringLiteral("группа")},
                            {QStringLiteral("type"), QStringLiteral("group")},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("opacity"), 1},
                            {QStringLiteral("visible"), true},
                            {QStringLiteral("layers"),
                             QJsonArray{withProperties(image, {property(QStringLiteral("глубина"),
                                                                        QStringLiteral("int"), 2)}),
                                        tileLayer(4, QStringLiteral("пустой"), empty)}}};
    QJsonObject wall = peerRectangle(1, QStringLiteral("стена"), 16, 16, 32, 16);
    wall.insert(QStringLiteral("type"), QStringLiteral("камень"));
    const QJsonArray objects{
        withProperties(wall, {property(QStringLiteral("прочность"), QStringLiteral("int"), 5)}),
        withProperties(peerPoint(2, QStringLiteral("вх"), 40, 20),
                       {property(QStringLiteral("дверь"), QStringLiteral("bool"), true)}),
        peerRectangle(3, QString(), 0, 32, 8, 8), peerPoint(4, QStringLiteral("ох1"), 8, 8),
        peerRectangle(5, QStringLiteral("вых"), 48, 32, 16, 16)};
    const QJsonObject marks{{QStringLiteral("id"), 5},
                            {QStringLiteral("name"), QStringLiteral("метки")},
                            {QStringLiteral("type"), QStringLiteral("objectgroup")},
                            {QStringLiteral("draworder"), QStringLiteral("index")},
                            {QStringLiteral("objects"), objects},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("opacity"), 1},
                            {QStringLiteral("visible"), true}};
    QJsonObject top = tileLayer(6, QStringLiteral("верх"), empty);
    top.insert(QStringLiteral("visible"), false);
    const QJsonArray properties{
        property(QStringLiteral("автор"), QStringLiteral("string"), QStringLiteral("Мария")),
        property(QStringLiteral("сложность"), QStringLiteral("int"), 3),
        property(QStringLiteral("скорость"), QStringLiteral("float"), 1.5),
        property(QStringLiteral("ночь"), QStringLiteral("bool"), true),
        property(QStringLiteral("цвет"), QStringLiteral("color"), QStringLiteral("#ff00ff00")),
        property(QStringLiteral("музыка"), QStringLiteral("file"),
                 QStringLiteral("res/tiles.png"))};
    const QJsonObject map{
        {QStringLiteral("type"), QStringLiteral("map")},
        {QStringLiteral("version"), QStringLiteral("1.8")},
        {QStringLiteral("orientation"), QStringLiteral("orthogonal")},
        {QStringLiteral("renderorder"), QStringLiteral("right-down")},
        {QStringLiteral("infinite"), false},
        {QStringLiteral("backgroundcolor"), QStringLiteral("#336699")},
        {QStringLiteral("width"), 4},
        {QStringLiteral("height"), 3},
        {QStringLiteral("tilewidth"), kTile.width()},
        {QStringLiteral("tileheight"), kTile.height()},
        {QStringLiteral("nextlayerid"), 7},
        {QStringLiteral("nextobjectid"), 6},
        {QStringLiteral("properties"), properties},
        {QStringLiteral("layers"),
         QJsonArray{withProperties(tileLayer(1, QStringLiteral("земля"), kGids),
                                   {property(QStringLiteral("слой"), QStringLiteral("string"),
                                             QStringLiteral("основа"))}),
                    group, marks, top}},
        {QStringLiteral("tilesets"),
         QJsonArray{QJsonObject{{QStringLiteral("firstgid"), 1},
                                {QStringLiteral("source"), QStringLiteral("res/tiles.tsx")}}}}};
    const QString json = project.path() + QStringLiteral("/author.json");
    const QString tmx = project.path() + QStringLiteral("/author.tmx");
    if (!writeJson(json, map) || !tiledExportMap(json, tmx).isEmpty())
        return {};
    return tmx;
}

// The peer's JSON of a map, exported beside the author's JSON so that file names compare.
QJsonObject peerView(const TempProject& project, const QString& tmx, const QString& name)
{
    const QString json = project.path() + QLatin1Char('/') + name;
    const QString error = tiledExportMap(tmx, json);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return readJson(json);
}

// The map's view without the kit's own map properties.
QJsonObject withoutKitProperties(QJsonObject map)
{
    static const QStringList kit{QStringLiteral("splitColumns"),
                                 QStringLiteral("splitRows"),
                                 QStringLiteral("cellWidth"),
                                 QStringLiteral("cellHeight"),
                                 QStringLiteral("fieldMaxWidth"),
                                 QStringLiteral("fieldMaxHeight"),
                                 QStringLiteral("fieldWidth"),
                                 QStringLiteral("fieldHeight"),
                                 QStringLiteral("requestedFieldWidth"),
                                 QStringLiteral("requestedFieldHeight"),
                                 QStringLiteral("levelName")};
    QJsonArray kept;
    for (const QJsonValue property : map.value(QStringLiteral("properties")).toArray())
        if (!kit.contains(property.toObject().value(QStringLiteral("name")).toString()))
            kept.append(property);
    if (kept.isEmpty())
        map.remove(QStringLiteral("properties"));
    else
        map.insert(QStringLiteral("properties"), kept);
    return map;
}

QString jsonText(const QJsonObject& object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

QJsonObject layerNamed(const QJsonObject& map, const QString& name)
{
    for (const QJsonValue layer : map.value(QStringLiteral("layers")).toArray())
        if (layer.toObject().value(QStringLiteral("name")).toString() == name)
            return layer.toObject();
    return {};
}

QJsonObject withCell(QJsonObject map, const QString& layerName, int index, int gid)
{
    QJsonArray layers = map.value(QStringLiteral("layers")).toArray();
    for (int i = 0; i < layers.size(); ++i) {
        QJsonObject layer = layers.at(i).toObject();
        if (layer.value(QStringLiteral("name")).toString() != layerName)
            continue;
        QJsonArray data = layer.value(QStringLiteral("data")).toArray();
        data.replace(index, gid);
        layer.insert(QStringLiteral("data"), data);
        layers.replace(i, layer);
    }
    map.insert(QStringLiteral("layers"), layers);
    return map;
}
} // namespace

class MapDocumentPeerTest : public QObject
{
    Q_OBJECT

private slots:
    void kitDocumentIsReadByThePeer()
    {
        TempProject project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("maps")));
        const auto made = madeWork(project);
        const QString maps = project.folder(QStringLiteral("maps"));
        saveMapDocument(*made, maps + QStringLiteral("/level.tmx"));

        const QString json = maps + QStringLiteral("/level.json");
        const QString error = tiledExportMap(maps + QStringLiteral("/level.tmx"), json);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject map = readJson(json);
        QCOMPARE(map.value(QStringLiteral("orientation")).toString(), QStringLiteral("orthogonal"));
        QCOMPARE(map.value(QStringLiteral("width")).toInt(), 10);
        QCOMPARE(map.value(QStringLiteral("height")).toInt(), 10);
        QCOMPARE(map.value(QStringLiteral("tilewidth")).toInt(), 16);
        QCOMPARE(map.value(QStringLiteral("tileheight")).toInt(), 12);
        QCOMPARE(propertyOf(map, QStringLiteral("splitColumns")).toInt(), 20);
        QCOMPARE(propertyOf(map, QStringLiteral("fieldWidth")).toDouble(), 160.0);

        const QJsonObject tileset =
            map.value(QStringLiteral("tilesets")).toArray().at(0).toObject();
        QCOMPARE(tileset.value(QStringLiteral("firstgid")).toInt(), 1);
        QCOMPARE(tileset.value(QStringLiteral("image")).toString(),
                 QStringLiteral("../res/лист тайлов.png"));
        QCOMPARE(tileset.value(QStringLiteral("tilewidth")).toInt(), 16);
        QCOMPARE(tileset.value(QStringLiteral("tileheight")).toInt(), 12);
        QCOMPARE(tileset.value(QStringLiteral("columns")).toInt(), 20);
        QCOMPARE(tileset.value(QStringLiteral("tilecount")).toInt(), 400);

        const QJsonArray data =
            layerOfType(map, QStringLiteral("tilelayer")).value(QStringLiteral("data")).toArray();
        QCOMPARE(data.size(), 100);
        for (int row = 0; row < 10; ++row)
            for (int column = 0; column < 10; ++column)
                QCOMPARE(data.at(row * 10 + column).toInt(), made->mapCells[column][row]);

        const QJsonArray objects = layerOfType(map, QStringLiteral("objectgroup"))
                                       .value(QStringLiteral("objects"))
                                       .toArray();
        QCOMPARE(objects.size(), 4 + 1 + 1 + 2);
        for (int i = 1; i <= 4; ++i) {
            const QJsonObject object = objects.at(i - 1).toObject();
            const Rect& dragged = made->obstacleRects[i];
            QCOMPARE(object.value(QStringLiteral("name")).toString(), QString::number(i));
            QCOMPARE(object.value(QStringLiteral("type")).toString(), QStringLiteral("obstacle"));
            QCOMPARE(object.value(QStringLiteral("x")).toInt(),
                     std::min(dragged.left, dragged.right));
            QCOMPARE(object.value(QStringLiteral("y")).toInt(),
                     std::min(dragged.top, dragged.bottom));
            QCOMPARE(object.value(QStringLiteral("width")).toInt(),
                     std::abs(dragged.right - dragged.left));
            QCOMPARE(object.value(QStringLiteral("height")).toInt(),
                     std::abs(dragged.bottom - dragged.top));
            // Corners the rectangle cannot tell are kept beside it.
            const bool downAndRight =
                dragged.left <= dragged.right && dragged.top <= dragged.bottom;
            QCOMPARE(propertyOf(object, QStringLiteral("dragged")).toString(),
                     downAndRight ? QString()
                                  : QStringLiteral("%1,%2,%3,%4")
                                        .arg(dragged.left)
                                        .arg(dragged.top)
                                        .arg(dragged.right)
                                        .arg(dragged.bottom));
        }
        const QJsonObject entry = objects.at(4).toObject();
        QCOMPARE(entry.value(QStringLiteral("name")).toString(), QStringLiteral("вх"));
        QVERIFY(entry.value(QStringLiteral("point")).toBool());
        QCOMPARE(entry.value(QStringLiteral("x")).toInt(), 37);
        QCOMPARE(entry.value(QStringLiteral("y")).toInt(), 100);
        QCOMPARE(objects.at(5).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("вых"));
        QCOMPARE(objects.at(6).toObject().value(QStringLiteral("name")).toString(),
                 QStringLiteral("ох1"));
        QVERIFY(objects.at(6).toObject().value(QStringLiteral("point")).toBool());
        QCOMPARE(propertyOf(objects.at(6), QStringLiteral("routeX")), QJsonValue());
        const QJsonObject walking = objects.at(7).toObject();
        QCOMPARE(walking.value(QStringLiteral("name")).toString(), QStringLiteral("ох2"));
        QCOMPARE(walking.value(QStringLiteral("x")).toInt(), 140);
        QCOMPARE(propertyOf(walking, QStringLiteral("routeX")), QJsonValue(30));
        QCOMPARE(propertyOf(walking, QStringLiteral("routeY")), QJsonValue(110));

        // The peer's own TMX of the kit's document opens as the work it was.
        const QString again = maps + QStringLiteral("/again.tmx");
        const QString back = tiledExportMap(json, again);
        QVERIFY2(back.isEmpty(), qPrintable(back));
        auto opened = std::make_unique<MapEditorState>();
        opened->markFontSize = 10;
        openMapDocument(*opened, again);
        const QStringList differences = mapStateDifferences(*made, *opened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    void peerMapsOpenWithTheSameCells_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<QString>("compression");
        QTest::addColumn<bool>("externalTileset");
        for (const bool external : {false, true}) {
            const char* where = external ? "external tileset" : "embedded tileset";
            QTest::addRow("csv, %s", where) << "csv"
                                            << "" << external;
            QTest::addRow("base64, %s", where) << "base64"
                                               << "" << external;
            for (const char* compression : {"zlib", "gzip", "zstd"})
                QTest::addRow("base64 %s, %s", compression, where)
                    << "base64" << compression << external;
        }
    }

    void peerMapsOpenWithTheSameCells()
    {
        QFETCH(QString, encoding);
        QFETCH(QString, compression);
        QFETCH(bool, externalTileset);
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), kSheet);

        PeerMap peer;
        peer.width = 4;
        peer.height = 3;
        peer.tileSize = kTile;
        peer.gids = kGids;
        peer.encoding = encoding;
        peer.compression = compression;
        if (externalTileset) {
            const QString tilesetJson = project.res() + QStringLiteral("/tiles.json");
            QJsonObject tileset = peerTileset(QStringLiteral("tiles.png"), kSheet, kTile);
            tileset.remove(QStringLiteral("firstgid"));
            tileset.insert(QStringLiteral("type"), QStringLiteral("tileset"));
            tileset.insert(QStringLiteral("version"), QStringLiteral("1.8"));
            QVERIFY(writeJson(tilesetJson, tileset));
            const QString error =
                tiledExportTileset(tilesetJson, project.res() + QStringLiteral("/tiles.tsx"));
            QVERIFY2(error.isEmpty(), qPrintable(error));
            peer.tilesets.append(
                QJsonObject{{QStringLiteral("firstgid"), 1},
                            {QStringLiteral("source"), QStringLiteral("res/tiles.tsx")}});
        } else {
            peer.tilesets.append(peerTileset(QStringLiteral("res/tiles.png"), kSheet, kTile));
        }
        peer.objects = {peerRectangle(1, QStringLiteral("стена"), 16, 16, 32, 16),
                        peerPoint(2, QStringLiteral("вх"), 40, 20),
                        peerRectangle(3, QString(), 0, 40, 8, 8)};
        const QString json = project.path() + QStringLiteral("/map.json");
        const QString tmx = project.path() + QStringLiteral("/map.tmx");
        QVERIFY(writeJson(json, peerMapJson(peer)));
        const QString error = tiledExportMap(json, tmx);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // The peer wrote the form this row is about.
        const QXmlStreamAttributes data = elementOf(tmx, QStringLiteral("data"));
        QCOMPARE(data.value(QStringLiteral("encoding")).toString(), encoding);
        QCOMPARE(data.value(QStringLiteral("compression")).toString(), compression);
        QCOMPARE(elementOf(tmx, QStringLiteral("tileset")).hasAttribute(QStringLiteral("source")),
                 externalTileset);

        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        QCOMPARE(state->mapColumns, 4);
        QCOMPARE(state->mapRows, 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                QCOMPARE(std::uint32_t(state->mapCells[column][row]),
                         kGids[std::size_t(row * 4 + column)]);
        QCOMPARE(state->tileCount, 25);
        QCOMPARE(state->tileWidth, 16);
        QCOMPARE(state->tileHeight, 16);
        QCOMPARE(state->obstacleCount, 2);
        QCOMPARE(state->obstacleRects[1], (Rect{16, 16, 48, 32}));
        QCOMPARE(state->obstacleRects[2], (Rect{0, 40, 8, 48}));
        QCOMPARE(state->entryPoint, (Rect{40, 20, 0, 0}));
        QCOMPARE(state->fieldWidth, 64.0);
        QCOMPARE(state->fieldHeight, 48.0);
        QCOMPARE(state->projectRoot, project.path() + QLatin1Char('/'));
        QVERIFY(QFileInfo::exists(project.bmp() + QStringLiteral("/qwer.bmp")));
    }

    // A map the author made in the peer editor keeps, saved by the kit, all the kit does not
    // use: the peer reads the kit's save as it read the author's file but for the kit's own
    // properties, in place or saved as into another folder; a painted cell is the only
    // difference; the tileset stays in its .tsx, which is not rewritten.
    void authorsMapKeepsWhatTheKitDoesNotUse_data()
    {
        QTest::addColumn<QString>("savedAs"); // relative to the project folder
        QTest::newRow("saved in place") << "author.tmx";
        QTest::newRow("saved as in another folder") << "maps/copy.tmx";
    }
    void authorsMapKeepsWhatTheKitDoesNotUse()
    {
        QFETCH(QString, savedAs);
        TempProject project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("maps")));
        const QString tmx = writeAuthorMap(project);
        QVERIFY(!tmx.isEmpty());
        const QString tsx = project.res() + QStringLiteral("/tiles.tsx");
        const QByteArray tsxBytes = readAll(tsx);
        const QJsonObject authors = peerView(project, tmx, QStringLiteral("authors.json"));
        QCOMPARE(layerNamed(authors, QStringLiteral("земля")).value(QStringLiteral("data")),
                 QJsonValue(QJsonArray{1, 0, 25, 7, 0, 13, 2, 24, 5, 0, 0, 19}));

        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        QVERIFY(!hasUnsavedMapChanges(*state));
        const QString target = project.path() + QLatin1Char('/') + savedAs;
        saveMapDocument(*state, target);
        QVERIFY(!hasUnsavedMapChanges(*state));
        QCOMPARE(readAll(tsx), tsxBytes);
        const QJsonObject saved =
            withoutKitProperties(peerView(project, target, QStringLiteral("saved.json")));
        QVERIFY2(saved == authors,
                 qPrintable(jsonText(saved) + QStringLiteral("\n----\n") + jsonText(authors)));
        // The kit's own properties stand beside the author's.
        QCOMPARE(propertyOf(peerView(project, target, QStringLiteral("saved.json")),
                            QStringLiteral("splitColumns"))
                     .toInt(),
                 5);

        // What was saved opens as the work it was.
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, target);
        QStringList differences = mapStateDifferences(*state, *reopened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));

        // One cell painted: only that cell differs.
        QCOMPARE(state->mapCells[1][2], 0);
        state->mapCells[1][2] = 4;
        QVERIFY(hasUnsavedMapChanges(*state));
        saveMapDocument(*state, target);
        QCOMPARE(readAll(tsx), tsxBytes);
        const QJsonObject painted =
            withoutKitProperties(peerView(project, target, QStringLiteral("painted.json")));
        QCOMPARE(layerNamed(painted, QStringLiteral("земля"))
                     .value(QStringLiteral("data"))
                     .toArray()
                     .at(9)
                     .toInt(),
                 4);
        const QJsonObject unpainted = withCell(painted, QStringLiteral("земля"), 9, 0);
        QVERIFY2(unpainted == authors,
                 qPrintable(jsonText(unpainted) + QStringLiteral("\n----\n") + jsonText(authors)));
    }

    // The marks the work moves keep their objects' names, types and properties; a new mark
    // joins the author's object group; a removed one leaves it. Reopened, the work is the same.
    void movedMarksKeepTheirObjects()
    {
        TempProject project;
        const QString tmx = writeAuthorMap(project);
        QVERIFY(!tmx.isEmpty());
        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        QCOMPARE(state->obstacleCount, 2);
        QCOMPARE(state->guardCount, 1);
        drag(*state, MarkKind::obstacle, {40, 30}, {20, 10}); // a third obstacle, dragged up
        state->obstacleRects[1] = Rect{20, 10, 4, 2};         // the wall, moved
        state->entryPoint = Rect{44, 24, 0, 0};
        state->guardCount = 0; // the guard removed
        saveMapDocument(*state, tmx);

        const QJsonObject map = peerView(project, tmx, QStringLiteral("moved.json"));
        const QJsonArray objects =
            layerNamed(map, QStringLiteral("метки")).value(QStringLiteral("objects")).toArray();
        QStringList names;
        for (const QJsonValue object : objects)
            names << object.toObject().value(QStringLiteral("name")).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("стена"), QStringLiteral("вх"), QString(),
                                     QStringLiteral("вых"), QStringLiteral("3")}));
        const QJsonObject wall = objects.at(0).toObject();
        QCOMPARE(wall.value(QStringLiteral("id")).toInt(), 1);
        QCOMPARE(wall.value(QStringLiteral("type")).toString(), QStringLiteral("камень"));
        QCOMPARE(propertyOf(wall, QStringLiteral("прочность")).toInt(), 5);
        QCOMPARE(propertyOf(wall, QStringLiteral("dragged")).toString(),
                 QStringLiteral("20,10,4,2"));
        QCOMPARE(wall.value(QStringLiteral("x")).toInt(), 4);
        QCOMPARE(wall.value(QStringLiteral("width")).toInt(), 16);
        const QJsonObject entry = objects.at(1).toObject();
        QVERIFY(entry.value(QStringLiteral("point")).toBool());
        QCOMPARE(entry.value(QStringLiteral("x")).toInt(), 44);
        QCOMPARE(propertyOf(entry, QStringLiteral("дверь")).toBool(), true);
        QCOMPARE(objects.at(4).toObject().value(QStringLiteral("id")).toInt(), 6);
        QCOMPARE(map.value(QStringLiteral("nextobjectid")).toInt(), 7);

        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, tmx);
        const QStringList differences = mapStateDifferences(*state, *reopened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // A new map started after a peer map was open is the kit's own: saved elsewhere, it carries
    // nothing of the author's file (its properties, layers and objects), and the peer reads it.
    void newMapCarriesNothingOfThePeerFile()
    {
        TempProject project;
        const QString tmx = writeAuthorMap(project);
        QVERIFY(!tmx.isEmpty());
        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        QVERIFY(state->documentExtras);
        startNewMap(*state);
        QVERIFY(!state->documentExtras);
        QCOMPARE(state->documentStamp, DocumentFileStamp());
        const QString fresh = QFileInfo(tmx).absolutePath() + QStringLiteral("/fresh.tmx");
        saveMapDocument(*state, fresh);
        QFile file(fresh);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        for (const char* gone : {"backgroundcolor", "земля", "стена", "прочность"})
            QVERIFY2(!saved.contains(gone), gone);
        const QJsonObject map = peerView(project, fresh, QStringLiteral("fresh.json"));
        QVERIFY(!map.isEmpty());
    }

    // Another sheet loaded, or the field made larger: the map takes the kit's own tileset
    // (the .tsx stays as it was, for whatever else uses it) or its empty layers grow with it;
    // the rest of the author's map stays, and the peer and the kit read it.
    void sheetOrSizeChangedKeepsTheRest_data()
    {
        QTest::addColumn<bool>("otherSheet");
        QTest::newRow("another sheet") << true;
        QTest::newRow("a larger field") << false;
    }
    void sheetOrSizeChangedKeepsTheRest()
    {
        QFETCH(bool, otherSheet);
        TempProject project;
        const QString tmx = writeAuthorMap(project);
        QVERIFY(!tmx.isEmpty());
        const QString tsx = project.res() + QStringLiteral("/tiles.tsx");
        const QByteArray tsxBytes = readAll(tsx);
        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        if (otherSheet) {
            loadTileSheet(*state, project.writePng(QStringLiteral("other.png"), QSize(112, 64)));
            splitTileSheet(*state, 7, 4);
        } else {
            defineFieldSize(*state, 5, 5, QSize(1170, 944), QSize(96, 80));
            QCOMPARE(state->mapColumns, 6);
            QCOMPARE(state->mapRows, 5);
        }
        saveMapDocument(*state, tmx);
        QCOMPARE(readAll(tsx), tsxBytes);

        const QJsonObject map = peerView(project, tmx, QStringLiteral("changed.json"));
        QCOMPARE(map.value(QStringLiteral("backgroundcolor")).toString(),
                 QStringLiteral("#336699"));
        QCOMPARE(propertyOf(map, QStringLiteral("автор")).toString(), QStringLiteral("Мария"));
        const QJsonObject tileset =
            map.value(QStringLiteral("tilesets")).toArray().at(0).toObject();
        if (otherSheet) {
            QCOMPARE(tileset.value(QStringLiteral("image")).toString(),
                     QStringLiteral("res/other.png"));
        } else {
            QCOMPARE(tileset.value(QStringLiteral("source")).toString(),
                     QStringLiteral("res/tiles.tsx"));
            for (const QString& layer : {QStringLiteral("земля"), QStringLiteral("верх")}) {
                QCOMPARE(layerNamed(map, layer).value(QStringLiteral("width")).toInt(), 6);
                QCOMPARE(layerNamed(map, layer).value(QStringLiteral("data")).toArray().size(), 30);
            }
        }
        QCOMPARE(layerNamed(map, QStringLiteral("группа"))
                     .value(QStringLiteral("layers"))
                     .toArray()
                     .size(),
                 2);
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, tmx);
        const QStringList differences = mapStateDifferences(*state, *reopened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // Guards made in the peer, two of them walking (the kit's int properties routeX and routeY),
    // open with their routes; saved unchanged, the peer reads the author's map; then a route
    // given to a guard with a property of its own and to one without any, one taken away, an
    // obstacle with a routeX of the author's moved, and a walking guard added: the peer reads
    // each change and nothing else, and the kit opens the same work again.
    void guardsAndTheirRoutesRoundTripThroughThePeer()
    {
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), kSheet);
        PeerMap peer;
        peer.width = 4;
        peer.height = 3;
        peer.tileSize = kTile;
        peer.gids = kGids;
        peer.tilesets.append(peerTileset(QStringLiteral("res/tiles.png"), kSheet, kTile));
        QJsonObject walking =
            withProperties(peerPoint(2, QStringLiteral("ох2"), 40, 20),
                           {::property(QStringLiteral("routeX"), QStringLiteral("int"), 60),
                            ::property(QStringLiteral("routeY"), QStringLiteral("int"), 40),
                            ::property(QStringLiteral("скорость"), QStringLiteral("float"), 1.5)});
        walking.insert(QStringLiteral("type"), QStringLiteral("guard"));
        peer.objects = {
            withProperties(peerPoint(1, QStringLiteral("ох1"), 8, 8),
                           {::property(QStringLiteral("рация"), QStringLiteral("bool"), true)}),
            walking,
            withProperties(peerPoint(3, QStringLiteral("ох3"), 24, 40),
                           {::property(QStringLiteral("routeX"), QStringLiteral("int"), 56),
                            ::property(QStringLiteral("routeY"), QStringLiteral("int"), 8)}),
            peerPoint(4, QStringLiteral("ох4"), 8, 40),
            withProperties(peerRectangle(5, QStringLiteral("стена"), 0, 16, 16, 16),
                           {::property(QStringLiteral("routeX"), QStringLiteral("int"), 99)})};
        const QString json = project.path() + QStringLiteral("/guards.json");
        const QString tmx = project.path() + QStringLiteral("/guards.tmx");
        QVERIFY(writeJson(json, peerMapJson(peer)));
        const QString error = tiledExportMap(json, tmx);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject authors = peerView(project, tmx, QStringLiteral("authors.json"));

        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        const std::optional<Point> none;
        const auto routes = [&state] {
            std::vector<std::optional<Point>> all;
            for (std::size_t i = 0; i < std::size_t(state->guardCount); ++i)
                all.push_back(routeOf(*state, MarkKind::guard, i));
            return all;
        };
        QCOMPARE(routes(), (std::vector{none, std::optional(Point{60, 40}),
                                        std::optional(Point{56, 8}), none}));
        saveMapDocument(*state, tmx);
        QJsonObject saved = withoutKitProperties(peerView(project, tmx, QStringLiteral("a.json")));
        QVERIFY2(saved == authors,
                 qPrintable(jsonText(saved) + QStringLiteral("\n----\n") + jsonText(authors)));

        setRoute(*state, MarkKind::guard, 0, Point{30, 30});
        setRoute(*state, MarkKind::guard, 2, std::nullopt);
        setRoute(*state, MarkKind::guard, 3, Point{-8, 47});
        state->obstacleRects[1] = Rect{2, 18, 18, 34};
        pressOnCanvas(*state, MarkKind::guard, {56, 24});
        setRoute(*state, MarkKind::guard, 4, Point{8, 24});
        QVERIFY(hasUnsavedMapChanges(*state));
        saveMapDocument(*state, tmx);

        const QJsonObject changed =
            withoutKitProperties(peerView(project, tmx, QStringLiteral("b.json")));
        const auto objectsOf = [](const QJsonObject& map) {
            QMap<QString, QJsonObject> byName;
            for (const QJsonValue layer : map.value(QStringLiteral("layers")).toArray())
                for (const QJsonValue object :
                     layer.toObject().value(QStringLiteral("objects")).toArray())
                    byName.insert(object.toObject().value(QStringLiteral("name")).toString(),
                                  object.toObject());
            return byName;
        };
        const QMap<QString, QJsonObject> before = objectsOf(authors);
        const QMap<QString, QJsonObject> after = objectsOf(changed);
        QCOMPARE(after.keys(), (QStringList{QStringLiteral("ох1"), QStringLiteral("ох2"),
                                            QStringLiteral("ох3"), QStringLiteral("ох4"),
                                            QStringLiteral("ох5"), QStringLiteral("стена")}));
        // What the peer keeps of each property: its type and value.
        const auto propertiesOf = [](const QJsonObject& object) {
            QMap<QString, QString> texts;
            for (const QJsonValue property : object.value(QStringLiteral("properties")).toArray())
                texts.insert(
                    property.toObject().value(QStringLiteral("name")).toString(),
                    property.toObject().value(QStringLiteral("type")).toString() +
                        QLatin1Char(' ') +
                        property.toObject().value(QStringLiteral("value")).toVariant().toString());
            return texts;
        };
        const auto withoutProperties = [](QJsonObject object) {
            object.remove(QStringLiteral("properties"));
            return object;
        };
        QCOMPARE(after[QStringLiteral("ох2")], before[QStringLiteral("ох2")]);
        for (const char* guard : {"ох1", "ох3", "ох4"})
            QCOMPARE(withoutProperties(after[QString::fromUtf8(guard)]),
                     withoutProperties(before[QString::fromUtf8(guard)]));
        using Texts = QMap<QString, QString>;
        QCOMPARE(propertiesOf(after[QStringLiteral("ох1")]),
                 (Texts{{QStringLiteral("routeX"), QStringLiteral("int 30")},
                        {QStringLiteral("routeY"), QStringLiteral("int 30")},
                        {QStringLiteral("рация"), QStringLiteral("bool true")}}));
        QCOMPARE(propertiesOf(after[QStringLiteral("ох3")]), Texts());
        QCOMPARE(propertiesOf(after[QStringLiteral("ох4")]),
                 (Texts{{QStringLiteral("routeX"), QStringLiteral("int -8")},
                        {QStringLiteral("routeY"), QStringLiteral("int 47")}}));
        const QJsonObject added = after[QStringLiteral("ох5")];
        QCOMPARE(added.value(QStringLiteral("type")).toString(), QStringLiteral("guard"));
        QVERIFY(added.value(QStringLiteral("point")).toBool());
        QCOMPARE(added.value(QStringLiteral("x")).toInt(), 56);
        QCOMPARE(added.value(QStringLiteral("y")).toInt(), 24);
        QCOMPARE(propertiesOf(added),
                 (Texts{{QStringLiteral("routeX"), QStringLiteral("int 8")},
                        {QStringLiteral("routeY"), QStringLiteral("int 24")}}));
        const QJsonObject wall = after[QStringLiteral("стена")];
        QCOMPARE(wall.value(QStringLiteral("x")).toInt(), 2);
        QCOMPARE(propertiesOf(wall),
                 (Texts{{QStringLiteral("routeX"), QStringLiteral("int 99")}})); // the author's

        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, tmx);
        const QStringList differences = mapStateDifferences(*state, *reopened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // A file written by hand keeps its odd parts through a save: comments, processing
    // instructions, a property's text over two lines and one of blanks, character data, a point
    // that is no mark, and an element of its own nested a hundred thousand deep; the map lacks
    // the next ids, which the kit adds only when it adds an object. The cells come back as CSV.
    void oddPartsOfAHandWrittenMapSurvive()
    {
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), kSheet);
        constexpr int kDepth = 100000;
        QByteArray deep;
        deep.reserve(kDepth * 8);
        for (int i = 0; i < kDepth; ++i)
            deep += "<x>";
        for (int i = 0; i < kDepth; ++i)
            deep += "</x>";
        const QByteArray text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!-- made by hand -->\n"
            "<map version=\"1.10\" orientation=\"orthogonal\" width=\"4\" height=\"3\" "
            "tilewidth=\"16\" tileheight=\"16\">\n"
            " <?editor keep=\"this\"?>\n"
            " <properties>\n"
            "  <property name=\"заметка\">первая строка\n  вторая строка</property>\n"
            "  <property name=\"пробелы\">   </property>\n"
            " </properties>\n"
            " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\">\n"
            "  <image source=\"res/tiles.png\" width=\"80\" height=\"80\"/>\n"
            " </tileset>\n"
            " <layer name=\"земля\" width=\"4\" height=\"3\">\n"
            "  <data encoding=\"base64\" compression=\"zlib\">" +
            base64Gids(kGids, QStringLiteral("zlib")).toLatin1() +
            "</data>\n"
            " </layer>\n"
            " <objectgroup name=\"метки\">\n"
            "  <object id=\"1\" name=\"вх\" x=\"40\" y=\"20\"><point/></object>\n"
            "  <object id=\"2\" name=\"ещё точка\" x=\"1\" y=\"2\"><point/></object>\n"
            "  <object id=\"7\" x=\"16\" y=\"16\" width=\"32\" height=\"16\"><properties>"
            "<property name=\"t\"><![CDATA[<не разметка>]]></property></properties></object>\n"
            " </objectgroup>\n"
            " <extra>" +
            deep +
            "</extra>\n"
            "</map>\n";
        const QString tmx = project.path() + QStringLiteral("/hand.tmx");
        QVERIFY(writeAll(tmx, text));

        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        QCOMPARE(state->obstacleCount, 1);
        QCOMPARE(state->entryPoint, (Rect{40, 20, 0, 0}));
        saveMapDocument(*state, tmx);
        const QByteArray saved = readAll(tmx);
        QVERIFY(saved.contains("<!-- made by hand -->"));
        QVERIFY(saved.contains("<?editor keep=\"this\"?>"));
        QVERIFY(!saved.contains("nextobjectid"));
        QVERIFY(!saved.contains("compression"));

        QXmlStreamReader xml(saved);
        QMap<QString, QString> properties;
        QStringList objects;
        int depth = 0;
        int deepest = 0;
        QString csv;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("x"))
                --depth;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("x"))
                deepest = std::max(deepest, ++depth);
            else if (xml.name() == QLatin1String("object"))
                objects << xml.attributes().value(QStringLiteral("name")).toString();
            else if (xml.name() == QLatin1String("data"))
                csv = xml.readElementText();
            else if (xml.name() == QLatin1String("property") &&
                     !xml.attributes().hasAttribute(QStringLiteral("value"))) {
                const QString name = xml.attributes().value(QStringLiteral("name")).toString();
                properties.insert(name, xml.readElementText());
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(deepest, kDepth);
        QCOMPARE(properties.value(QStringLiteral("заметка")),
                 QStringLiteral("первая строка\n  вторая строка"));
        QCOMPARE(properties.value(QStringLiteral("пробелы")), QStringLiteral("   "));
        QCOMPARE(properties.value(QStringLiteral("t")), QStringLiteral("<не разметка>"));
        QCOMPARE(objects,
                 (QStringList{QStringLiteral("вх"), QStringLiteral("ещё точка"), QString()}));
        QCOMPARE(csv.simplified().remove(QLatin1Char(' ')),
                 QStringLiteral("1,0,25,7,0,13,2,24,5,0,0,19"));

        // A new obstacle takes the next id after the largest, and the map now names the next.
        drag(*state, MarkKind::obstacle, {2, 2}, {10, 10});
        saveMapDocument(*state, tmx);
        QVERIFY(readAll(tmx).contains("nextobjectid=\"9\""));
        QVERIFY(readAll(tmx).contains("<object id=\"8\" name=\"2\" type=\"obstacle\""));
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, tmx);
        const QStringList differences = mapStateDifferences(*state, *reopened);
        QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QLatin1Char('\n'))));
    }

    // The file's tileset stays while the work keeps its sheet and every tile keeps a plain
    // number after the file's first one; a first number so high that a painted tile would pass
    // that (into the bits that flip tiles) gives the map the kit's own tileset instead.
    void tileNumbersStayPlain_data()
    {
        QTest::addColumn<qint64>("firstGid");
        QTest::addColumn<bool>("tilesetKept");
        QTest::newRow("first number 1") << qint64(1) << true;
        QTest::newRow("first number 1000") << qint64(1000) << true;
        QTest::newRow("the last tile at the limit") << qint64(0x0FFFFFFF - 24) << true;
        QTest::newRow("the last tile past the limit") << qint64(0x0FFFFFFF - 23) << false;
        QTest::newRow("near the 32-bit end") << qint64(0x7FFFFFF0) << false;
    }
    void tileNumbersStayPlain()
    {
        QFETCH(qint64, firstGid);
        QFETCH(bool, tilesetKept);
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), kSheet);
        const QString tmx = project.path() + QStringLiteral("/numbers.tmx");
        QVERIFY(writeAll(
            tmx, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<map version=\"1.8\" orientation=\"orthogonal\" width=\"2\" "
                                "height=\"1\" tilewidth=\"16\" tileheight=\"16\">\n"
                                " <tileset firstgid=\"%1\" name=\"его\" tilewidth=\"16\" "
                                "tileheight=\"16\"><image source=\"res/tiles.png\"/></tileset>\n"
                                " <layer name=\"земля\" width=\"2\" height=\"1\"><data "
                                "encoding=\"csv\">0,0</data></layer>\n"
                                "</map>\n")
                     .arg(firstGid)
                     .toUtf8()));
        auto state = std::make_unique<MapEditorState>();
        openMapDocument(*state, tmx);
        state->mapCells[0][0] = 25;
        state->mapCells[1][0] = 1;
        saveMapDocument(*state, tmx);
        const QXmlStreamAttributes tileset = elementOf(tmx, QStringLiteral("tileset"));
        QCOMPARE(tileset.value(QStringLiteral("name")).toString() == QStringLiteral("его"),
                 tilesetKept);
        const qint64 first = tilesetKept ? firstGid : 1;
        QCOMPARE(tileset.value(QStringLiteral("firstgid")).toLongLong(), first);
        QVERIFY(readAll(tmx).contains(QStringLiteral("%1,%2").arg(first + 24).arg(first).toUtf8()));
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, tmx);
        QCOMPARE(reopened->mapCells[0][0], 25);
        QCOMPARE(reopened->mapCells[1][0], 1);
    }
};

QTEST_GUILESS_MAIN(MapDocumentPeerTest)
#include "tst_map_document_peer.moc"
