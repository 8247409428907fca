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
// with tiles up to 400, obstacles dragged every way, the entry point, the exit area and a guard
// point.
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
    drag(*state, MarkupMode::obstacle, {10, 20}, {50, 60});
    drag(*state, MarkupMode::obstacle, {200, 150}, {40, 30});
    drag(*state, MarkupMode::obstacle, {90, 10}, {60, 70});
    drag(*state, MarkupMode::obstacle, {5, 100}, {25, -3});
    pressOnCanvas(*state, MarkupMode::entry, {37, 100});
    drag(*state, MarkupMode::exit, {150, 110}, {130, 90});
    pressOnCanvas(*state, MarkupMode::guard, {12, 13});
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
        QCOMPARE(objects.size(), 4 + 1 + 1 + 1);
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
};

QTEST_GUILESS_MAIN(MapDocumentPeerTest)
#include "tst_map_document_peer.moc"
