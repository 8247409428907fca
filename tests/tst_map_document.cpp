#include "core/kit_error.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_document/tmx_writer.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/paths.h"
#include "support/file_size_limit.h"
#include "support/golden.h"
#include "support/map_state_compare.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>
#include <sys/stat.h>

namespace {

const QString kLevel = QStringLiteral("Etap0");
const QSize kScreenGrid(1170, 944); // the map grid on a 1280 × 1024 screen

std::unique_ptr<MapEditorState> freshState()
{
    auto state = std::make_unique<MapEditorState>();
    state->markFontSize = 10; // as the window's creation sets it
    return state;
}

void drag(MapEditorState& state, MarkupMode mode, Point from, Point to)
{
    pressOnCanvas(state, mode, from);
    releaseOnCanvas(state, mode, to);
}

// The work an author makes in the map editor, through the same commands: a 320 × 240 sheet cut
// 20 × 20 into 400 tiles of 16 × 12, a 640 × 480 field (40 × 40 cells) painted with tiles from
// all over the split, tiles above 100 included, obstacles dragged in every direction, one
// released outside the canvas and one of zero size, the entry point, the exit area and two
// guard points.
void makeWork(MapEditorState& state, const TempProject& project)
{
    loadTileSheet(state, project.writePng(QStringLiteral("tiles.png"), QSize(320, 240)));
    splitTileSheet(state, 20, 20);
    defineFieldSize(state, 20, 20, kScreenGrid, QSize(640, 480));
    for (int column = 0; column < state.mapColumns; ++column)
        for (int row = 0; row < state.mapRows; ++row)
            state.mapCells[column][row] = (column * 37 + row * 11) % 401;
    drag(state, MarkKind::obstacle, {10, 20}, {50, 60});     // down and right
    drag(state, MarkKind::obstacle, {200, 150}, {40, 30});   // up and left
    drag(state, MarkKind::obstacle, {300, 10}, {260, 90});   // down and left
    drag(state, MarkKind::obstacle, {100, 400}, {180, 350}); // up and right
    drag(state, MarkKind::obstacle, {30, 5}, {-15, -7});     // released outside the canvas
    drag(state, MarkKind::obstacle, {77, 77}, {77, 77});     // a click
    pressOnCanvas(state, MarkKind::entry, {37, 240});
    drag(state, MarkKind::exit, {600, 470}, {560, 400});
    pressOnCanvas(state, MarkKind::guard, {120, 130});
    pressOnCanvas(state, MarkKind::guard, {5, 6});
}

struct GeneratedFiles
{
    QByteArray level;
    QByteArray obstacles;
};

GeneratedFiles generate(MapEditorState& state)
{
    generateLevelCode(kLevel, state.mapColumns, state.mapRows, state);
    const QString level = levelClassPath(state.projectRoot, kLevel);
    const QString obstacles = obstacleClassPath(state.projectRoot, kLevel);
    GeneratedFiles files{readAll(level), readAll(obstacles)};
    QFile::remove(level);
    QFile::remove(obstacles);
    return files;
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The image source and the layer encoding of a document, read back as XML.
QString attributeOf(const QByteArray& document, const QString& element, const QString& attribute)
{
    QXmlStreamReader xml(document);
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (xml.isStartElement() && xml.name() == element)
            return xml.attributes().value(attribute).toString();
        if (xml.hasError())
            break;
    }
    return {};
}

// ---- A small document the tests change in one place each ----

// A 3 × 2 map on the 80 × 80 sheet res/tiles.png (5 × 5 tiles of 16 × 16), as the common
// editor writes it: no kit properties, a plain rectangle and a point named "вх".
const char kSmallMap[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0" nextlayerid="3" nextobjectid="3">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>
 <layer id="1" name="карта" width="3" height="2">
  <data encoding="csv">
1,2,0,
4,0,25
</data>
 </layer>
 <objectgroup id="2" name="разметка">
  <object id="1" name="1" x="10" y="20" width="40" height="40"/>
  <object id="2" name="вх" x="100" y="80">
   <point/>
  </object>
 </objectgroup>
</map>
)";

const std::vector<std::uint32_t> kSmallGids = {1, 2, 0, 4, 0, 25};
const QString kSmallData = QStringLiteral(R"(<data encoding="csv">
1,2,0,
4,0,25
</data>)");

// The small map with each pair of the list replaced: "from", "to", "from", "to", ...
QByteArray smallMapWith(const QStringList& replacements)
{
    QString text = QString::fromUtf8(kSmallMap);
    for (qsizetype i = 0; i + 1 < replacements.size(); i += 2) {
        if (!text.contains(replacements[i]))
            qFatal("the small map has no \"%s\"", qPrintable(replacements[i]));
        text.replace(replacements[i], replacements[i + 1]);
    }
    return text.toUtf8();
}

QString base64Data(const std::vector<std::uint32_t>& gids, const QString& compression)
{
    const QString compressionAttribute =
        compression.isEmpty() ? QString() : QStringLiteral(" compression=\"%1\"").arg(compression);
    return QStringLiteral("<data encoding=\"base64\"%1>\n   %2\n  </data>")
        .arg(compressionAttribute, base64Gids(gids, compression));
}

// A project with the sheets the small maps name: res/tiles.png 80 × 80, res/odd.png 70 × 64,
// res/wide.png 336 × 16, res/fake.png (no PNG), res/tiles.tsx (the sheet as an external
// tileset), and the document level.tmx at the project's top.
struct SmallProject
{
    TempProject project;
    QString documentPath;

    explicit SmallProject(bool withBmp = true) : project(withBmp)
    {
        if (!withBmp)
            for (const char* folder : {"res", "src"})
                QDir(project.path()).mkdir(QLatin1String(folder));
        project.writePng(QStringLiteral("tiles.png"), QSize(80, 80));
        project.writePng(QStringLiteral("odd.png"), QSize(70, 64));
        project.writePng(QStringLiteral("wide.png"), QSize(336, 16));
        writeAll(project.res() + QStringLiteral("/fake.png"), "not a picture at all");
        writeAll(project.res() + QStringLiteral("/tiles.tsx"),
                 R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
 <image source="tiles.png" width="80" height="80"/>
</tileset>
)");
        documentPath = project.path() + QStringLiteral("/level.tmx");
    }

    QString write(const QByteArray& document) const
    {
        writeAll(documentPath, document);
        return documentPath;
    }
};

// Entities that expand to ten to the tenth characters if a reader let them.
QByteArray entityBomb()
{
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE map [\n <!ENTITY a0 \"xxxxxxxxxx\">\n";
    for (int i = 1; i < 10; ++i) {
        bomb += " <!ENTITY a" + QByteArray::number(i) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            bomb += "&a" + QByteArray::number(i - 1) + ";";
        bomb += "\">\n";
    }
    return bomb + "]>\n<map orientation=\"orthogonal\" width=\"3\" height=\"2\"><properties>"
                  "<property name=\"x\" value=\"&a9;\"/></properties></map>\n";
}

} // namespace

class MapDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTripRestoresTheWorkAndTheGeneratedFiles()
    {
        TempProject project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("maps")));
        auto made = freshState();
        makeWork(*made, project);
        const GeneratedFiles before = generate(*made);

        const QString path = project.folder(QStringLiteral("maps")) + QStringLiteral("/level.tmx");
        saveMapDocument(*made, path);
        QCOMPARE(made->documentPath, path);
        QVERIFY(!hasUnsavedMapChanges(*made));
        const QByteArray document = readAll(path);
        QCOMPARE(attributeOf(document, QStringLiteral("image"), QStringLiteral("source")),
                 QStringLiteral("../res/tiles.png"));
        QCOMPARE(attributeOf(document, QStringLiteral("data"), QStringLiteral("encoding")),
                 QStringLiteral("csv"));

        auto opened = freshState();
        openMapDocument(*opened, path);
        const QStringList differences = mapStateDifferences(*made, *opened);
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(opened->markFontSize, 10);
        QCOMPARE(opened->documentPath, path);
        QVERIFY(!hasUnsavedMapChanges(*opened));

        const GeneratedFiles after = generate(*opened);
        QCOMPARE(after.level, before.level);
        QCOMPARE(after.obstacles, before.obstacles);
    }

    // The kit's own document, byte for byte: the layout the other editor writes, the marks with
    // their dragged corners, the field size as map properties.
    void savedDocumentIsTheGoldenOne()
    {
        SmallProject small;
        auto state = freshState();
        loadTileSheet(*state, small.project.res() + QStringLiteral("/tiles.png"));
        splitTileSheet(*state, 5, 5);
        defineFieldSize(*state, 5, 5, kScreenGrid, QSize(48, 32));
        const int top[] = {1, 2, 0}, bottom[] = {4, 0, 25};
        for (int column = 0; column < 3; ++column) {
            state->mapCells[column][0] = top[column];
            state->mapCells[column][1] = bottom[column];
        }
        drag(*state, MarkKind::obstacle, {50, 60}, {10, 20});
        pressOnCanvas(*state, MarkKind::entry, {100, 80});
        drag(*state, MarkKind::exit, {5, 5}, {30, 40});
        pressOnCanvas(*state, MarkKind::guard, {7, 8});
        saveMapDocument(*state, small.documentPath);
        const QByteArray written = readAll(small.documentPath);
        QCOMPARE(written, goldenFile(QStringLiteral("map_document/small.tmx"), written));
    }

    // The level's name is a map property, written only when it is not "Etap0": a document
    // without it (every one made before names, the golden one above) opens as "Etap0".
    void levelNameIsKeptAsAMapProperty()
    {
        SmallProject small;
        auto state = freshState();
        loadTileSheet(*state, small.project.res() + QStringLiteral("/tiles.png"));
        splitTileSheet(*state, 5, 5);
        saveMapDocument(*state, small.documentPath);
        QVERIFY(!readAll(small.documentPath).contains("levelName"));
        QCOMPARE(openMapDocumentFile(small.documentPath, SheetLoad::withoutCopy, MapEditorState())
                     .levelName,
                 QStringLiteral("Etap0"));

        state->levelName = QStringLiteral("Forest2");
        QVERIFY(hasUnsavedMapChanges(*state));
        saveMapDocument(*state, small.documentPath);
        QVERIFY2(readAll(small.documentPath)
                     .contains("<property name=\"levelName\" value=\"Forest2\"/>"),
                 readAll(small.documentPath).constData());
        auto opened = freshState();
        openMapDocument(*opened, small.documentPath);
        QCOMPARE(opened->levelName, QStringLiteral("Forest2"));
        QVERIFY(!hasUnsavedMapChanges(*opened));
        opened->levelName = QStringLiteral("Etap0");
        QVERIFY(hasUnsavedMapChanges(*opened));
    }

    void unsavedChangesFollowTheWork()
    {
        TempProject project;
        auto state = freshState();
        QVERIFY(!hasUnsavedMapChanges(*state));
        state->selectedTile = 7; // a pick is no change of the work
        QVERIFY(!hasUnsavedMapChanges(*state));

        makeWork(*state, project);
        QVERIFY(hasUnsavedMapChanges(*state));
        const QString path = project.path() + QStringLiteral("/level.tmx");
        saveMapDocument(*state, path);
        QVERIFY(!hasUnsavedMapChanges(*state));

        const std::int32_t before = state->mapCells[3][4];
        state->mapCells[3][4] = before == 5 ? 6 : 5;
        QVERIFY(hasUnsavedMapChanges(*state));
        state->mapCells[3][4] = before;
        QVERIFY(!hasUnsavedMapChanges(*state));

        // A cell outside the grid is not part of the document.
        state->mapCells[state->mapColumns][0] += 1;
        QVERIFY(!hasUnsavedMapChanges(*state));

        removeLastMark(*state, MarkKind::obstacle);
        QVERIFY(hasUnsavedMapChanges(*state));
        openMapDocument(*state, path);
        QVERIFY(!hasUnsavedMapChanges(*state));
        splitTileSheet(*state, 10, 20);
        QVERIFY(hasUnsavedMapChanges(*state));
        splitTileSheet(*state, 20, 20);
        QVERIFY(!hasUnsavedMapChanges(*state));
        defineFieldSize(*state, 20, 20, kScreenGrid, QSize(320, 480));
        QVERIFY(hasUnsavedMapChanges(*state));
    }

    // A map made by another editor keeps no largest field and no field asked for: defining
    // its field with the numbers it gives changes no work, whatever the grid's largest field;
    // another field does, and the same numbers again undo that.
    void definingAPeerMapsFieldAgainIsNoChange()
    {
        SmallProject small;
        auto state = freshState();
        openMapDocument(*state, small.write(kSmallMap));
        QCOMPARE(QSize(state->requestedFieldWidth, state->requestedFieldHeight), QSize(48, 32));
        defineFieldSize(*state, 5, 5, kScreenGrid, QSize(48, 32));
        QVERIFY(state->fieldMaxWidth > 48);
        QVERIFY(!hasUnsavedMapChanges(*state));
        defineFieldSize(*state, 5, 5, kScreenGrid, QSize(64, 32));
        QVERIFY(hasUnsavedMapChanges(*state));
        defineFieldSize(*state, 5, 5, kScreenGrid, QSize(48, 32));
        QVERIFY(!hasUnsavedMapChanges(*state));
        // A field asked for beyond what the map takes gives the same field: no change either.
        defineFieldSize(*state, 5, 5, kScreenGrid, QSize(50, 40));
        QCOMPARE(QSize(state->mapColumns, state->mapRows), QSize(3, 2));
        QVERIFY(!hasUnsavedMapChanges(*state));
    }

    void titleNamesTheDocumentAndMarksUnsavedChanges()
    {
        TempProject project;
        const QString caption = QStringLiteral("Brelvant - Редактор карт");
        auto state = freshState();
        QCOMPARE(mapEditorTitle(caption, *state), caption);
        state->selectedTile = 7; // a pick is no change of the work
        QCOMPARE(mapEditorTitle(caption, *state), caption);

        makeWork(*state, project);
        QCOMPARE(mapEditorTitle(caption, *state), caption + QStringLiteral(" - без имени*"));
        const QString path = project.path() + QStringLiteral("/level1.tmx");
        saveMapDocument(*state, path);
        QCOMPARE(mapEditorTitle(caption, *state), caption + QStringLiteral(" - level1.tmx"));
        removeLastMark(*state, MarkKind::obstacle);
        QCOMPARE(mapEditorTitle(caption, *state), caption + QStringLiteral(" - level1.tmx*"));

        auto opened = freshState();
        openMapDocument(*opened, path);
        QCOMPARE(mapEditorTitle(caption, *opened), caption + QStringLiteral(" - level1.tmx"));
    }

    // The map editor draws only the part of a map in view, so "открыть карту…" takes every map
    // the command line takes, up to 501 × 501 cells of the largest tiles.
    void everyMapTheCommandLineTakesOpensInTheEditor_data()
    {
        QTest::addColumn<int>("tile"); // the tile size of a 501 × 501 map
        QTest::newRow("tiles of 22 pixels") << 22;
        QTest::newRow("tiles of 32 pixels") << 32;
        QTest::newRow("tiles of 64 pixels") << 64;
    }
    void everyMapTheCommandLineTakesOpensInTheEditor()
    {
        QFETCH(int, tile);
        TempProject project;
        auto made = freshState();
        loadTileSheet(*made,
                      project.writePng(QStringLiteral("tiles.png"), QSize(20 * tile, 20 * tile)));
        splitTileSheet(*made, 20, 20);
        made->mapColumns = made->mapRows = kMaxMapCells;
        made->mapCells[500][500] = 400;
        const QString path = project.path() + QStringLiteral("/level.tmx");
        saveMapDocument(*made, path);
        QVERIFY(QFile::remove(project.bmp() + QStringLiteral("/qwer.bmp")));

        auto state = freshState();
        openMapDocument(*state, path);
        QCOMPARE(state->mapCells[500][500], 400);
        QCOMPARE(state->tileWidth, tile);
        QCOMPARE(state->documentPath, path);
        QVERIFY(QFileInfo::exists(project.bmp() + QStringLiteral("/qwer.bmp")));
        const auto commandLine = std::make_unique<MapEditorState>(
            openMapDocumentFile(path, SheetLoad::withoutCopy, *state));
        QCOMPARE(commandLine->mapCells[500][500], 400);
    }

    void savingRefusesWhatCannotBeOpenedAgain_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no sheet") << "no sheet"
                                  << "не загружен";
        QTest::newRow("sheet not split") << "not split"
                                         << "не разбит";
        QTest::newRow("tiles that do not cover the sheet") << "uneven split"
                                                           << "не покрывают лист";
        QTest::newRow("a cell beyond the split") << "cell beyond split"
                                                 << "хранит тайл 350";
        QTest::newRow("sheet gone since the load") << "sheet gone"
                                                   << "не найден или изменился";
        QTest::newRow("a document outside the sheet's project")
            << "elsewhere"
            << "Карта лежит в папке \"%1\", вне папки проекта";
    }

    void savingRefusesWhatCannotBeOpenedAgain()
    {
        QFETCH(QString, work);
        QFETCH(QString, reason);
        TempProject project;
        auto state = freshState();
        const QString sheet = project.writePng(QStringLiteral("tiles.png"), QSize(70, 64));
        if (work != QLatin1String("no sheet"))
            loadTileSheet(*state, sheet);
        if (work == QLatin1String("uneven split"))
            splitTileSheet(*state, 4, 4); // 70 / 4 rounds to 18: 72 pixels of tiles
        if (work == QLatin1String("cell beyond split") || work == QLatin1String("sheet gone") ||
            work == QLatin1String("elsewhere"))
            splitTileSheet(*state, 5, 4); // 14 × 16
        if (work == QLatin1String("cell beyond split"))
            state->mapCells[0][0] = 350;
        if (work == QLatin1String("sheet gone"))
            QVERIFY(QFile::remove(sheet));
        drag(*state, MarkKind::obstacle, {1, 2}, {3, 4});

        TempProject elsewhere;
        const QString folder =
            work == QLatin1String("elsewhere") ? elsewhere.path() : project.path();
        const QString path = folder + QStringLiteral("/level.tmx");
        try {
            saveMapDocument(*state, path);
            QFAIL("the document was saved");
        } catch (const KitError& error) {
            QVERIFY2(error.text().contains(QString(reason).replace(QStringLiteral("%1"), folder)),
                     qPrintable(error.text()));
            QVERIFY2(error.text().contains(path), qPrintable(error.text()));
        }
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(state->documentPath.isEmpty());
        QVERIFY(!state->savedDocument);
        QVERIFY(hasUnsavedMapChanges(*state));
    }

    void failedSaveKeepsTheOldDocument_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("document without write bits") << "read-only";
        QTest::newRow("disk full part-way") << "file size limit";
        QTest::newRow("a folder in the way") << "folder";
        QTest::newRow("no such folder") << "missing folder";
    }

    void failedSaveKeepsTheOldDocument()
    {
        QFETCH(QString, fault);
        TempProject project;
        auto state = freshState();
        makeWork(*state, project);
        QString path = project.path() + QStringLiteral("/level.tmx");
        saveMapDocument(*state, path);
        const QByteArray old = readAll(path);
        const auto savedBefore = state->savedDocument;
        state->mapCells[0][0] = state->mapCells[0][0] == 1 ? 2 : 1;

        if (fault == QLatin1String("read-only"))
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        if (fault == QLatin1String("folder")) {
            path = project.path() + QStringLiteral("/folder.tmx");
            QVERIFY(QDir(project.path()).mkdir(QStringLiteral("folder.tmx")));
        }
        if (fault == QLatin1String("missing folder"))
            path = project.path() + QStringLiteral("/nowhere/level.tmx");
        try {
            const FileSizeLimit limit(fault == QLatin1String("file size limit") ? 4096
                                                                                : RLIM_INFINITY);
            saveMapDocument(*state, path);
            QFAIL("the document was saved");
        } catch (const KitError& error) {
            QVERIFY2(error.text().startsWith(
                         QStringLiteral("Не удалось сохранить карту \"%1\"").arg(path)),
                     qPrintable(error.text()));
        }
        QCOMPARE(readAll(project.path() + QStringLiteral("/level.tmx")), old);
        QCOMPARE(state->savedDocument, savedBefore);
        QVERIFY(hasUnsavedMapChanges(*state));
        const QStringList left = QDir(project.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("level.tmx")});
    }

    void opensTheFormsOtherEditorsWrite_data()
    {
        QTest::addColumn<QStringList>("replacements");
        QTest::addColumn<QRect>("obstacle"); // left, top and right, bottom as corners
        QTest::addColumn<QPoint>("entry");
        const QRect plain(QPoint(10, 20), QPoint(50, 60));
        const QPoint entry(100, 80);

        QTest::newRow("csv, a row per line") << QStringList{} << plain << entry;
        QTest::newRow("csv on one line, blanks and a closing comma")
            << QStringList{kSmallData,
                           QStringLiteral("<data encoding=\"csv\"> 1, 2,0,\t4 ,0,\r\n25, </data>")}
            << plain << entry;
        for (const char* compression : {"", "zlib", "gzip", "zstd"})
            QTest::newRow(qPrintable(QStringLiteral("base64 %1").arg(QLatin1String(compression))))
                << QStringList{kSmallData, base64Data(kSmallGids, QLatin1String(compression))}
                << plain << entry;
        QTest::newRow("zstd with a window over 2 MiB")
            << QStringList{kSmallData,
                           QStringLiteral(
                               "<data encoding=\"base64\" compression=\"zstd\">%1</data>")
                               .arg(QString::fromLatin1(
                                   zstdWithWindow(littleEndianGids(kSmallGids), 23).toBase64()))}
            << plain << entry;
        QTest::newRow("an element per cell")
            << QStringList{kSmallData,
                           QStringLiteral(
                               "<data><tile gid=\"1\"/><tile gid=\"2\"/><tile/>"
                               "<tile gid=\"4\"/><tile gid=\"0\"/><tile gid=\"25\"/></data>")}
            << plain << entry;
        QTest::newRow("external tileset")
            << QStringList{QStringLiteral(
                               R"(<tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>)"),
                           QStringLiteral("<tileset firstgid=\"1\" source=\"res/tiles.tsx\"/>")}
            << plain << entry;
        QTest::newRow("tiles counted from another first number")
            << QStringList{QStringLiteral("firstgid=\"1\""), QStringLiteral("firstgid=\"11\""),
                           kSmallData,
                           QStringLiteral("<data encoding=\"csv\">11,12,0,14,0,35</data>")}
            << plain << entry;
        QTest::newRow("layers in a group, an empty layer and an image layer beside")
            << QStringList{QStringLiteral(" <layer id=\"1\""),
                           QStringLiteral(
                               " <imagelayer id=\"7\" name=\"фон\"><image "
                               "source=\"x.png\"/></imagelayer>\n"
                               " <layer id=\"5\" name=\"пусто\" width=\"3\" height=\"2\"><data "
                               "encoding=\"csv\">0,0,0,0,0,0</data></layer>\n"
                               " <group id=\"6\" name=\"г\"><properties><property "
                               "name=\"cellWidth\" value=\"x\"/></properties>\n <layer id=\"1\""),
                           QStringLiteral(" </layer>\n <objectgroup"),
                           QStringLiteral(" </layer>\n </group>\n <objectgroup")}
            << plain << entry;
        QTest::newRow("entry typed entry, not a point")
            << QStringList{QStringLiteral("<object id=\"2\" name=\"вх\" x=\"100\" y=\"80\">\n   "
                                          "<point/>\n  </object>"),
                           QStringLiteral("<object id=\"2\" name=\"старт\" type=\"entry\" "
                                          "x=\"100\" y=\"80\" width=\"8\" height=\"8\"/>")}
            << plain << entry;
        QTest::newRow("entry classed entry")
            << QStringList{QStringLiteral("name=\"вх\""),
                           QStringLiteral("name=\"\" class=\"Entry\"")}
            << plain << entry;
        QTest::newRow("entry named entry")
            << QStringList{QStringLiteral("name=\"вх\""), QStringLiteral("name=\"Entry\"")} << plain
            << entry;
        QTest::newRow("entry the one point without a name")
            << QStringList{QStringLiteral("name=\"вх\""), QStringLiteral("name=\"\"")} << plain
            << entry;
        QTest::newRow("a named entry beside plain points")
            << QStringList{QStringLiteral(" </objectgroup>"),
                           QStringLiteral("  <object id=\"3\" x=\"1\" y=\"1\"><point/></object>\n"
                                          "  <object id=\"4\" name=\"ох1\" x=\"2\" "
                                          "y=\"2\"><point/></object>\n </objectgroup>")}
            << plain << entry;
        QTest::newRow("no entry: it stays at the corner")
            << QStringList{QStringLiteral("<object id=\"2\" name=\"вх\" x=\"100\" y=\"80\">\n   "
                                          "<point/>\n  </object>"),
                           QString()}
            << plain << QPoint(0, 0);
        auto dragged = [](const char* corners) {
            return QStringList{QStringLiteral("height=\"40\"/>"),
                               QStringLiteral("height=\"40\"><properties><property "
                                              "name=\"dragged\" value=\"%1\"/></properties>"
                                              "</object>")
                                   .arg(QLatin1String(corners))};
        };
        QTest::newRow("kit corners as dragged up and left")
            << dragged("50,60,10,20") << QRect(QPoint(50, 60), QPoint(10, 20)) << entry;
        QTest::newRow("kit corners as dragged down and left")
            << dragged("50, 20, 10, 60") << QRect(QPoint(50, 20), QPoint(10, 60)) << entry;
        QTest::newRow("kit corners of a rectangle moved in the other editor")
            << dragged("60,20,20,60") << plain << entry;
        QTest::newRow("kit corners that are no four numbers")
            << dragged("50,60,10") << plain << entry;
        // As an exit area drawn as a point: a rectangle of no size, however the point is turned.
        QTest::newRow("obstacle typed obstacle, a turned point")
            << QStringList{QStringLiteral("<object id=\"1\" name=\"1\" x=\"10\" y=\"20\" "
                                          "width=\"40\" height=\"40\"/>"),
                           QStringLiteral("<object id=\"1\" type=\"obstacle\" x=\"30\" "
                                          "y=\"40\" rotation=\"45\"><point/></object>")}
            << QRect(QPoint(30, 40), QPoint(30, 40)) << entry;
        QTest::newRow("fractions of a pixel")
            << QStringList{QStringLiteral("x=\"10\" y=\"20\" width=\"40\""),
                           QStringLiteral("x=\"9.6\" y=\"20.2\" width=\"40.1\""),
                           QStringLiteral("x=\"100\" y=\"80\""),
                           QStringLiteral("x=\"99.5\" y=\"80.4\"")}
            << plain << entry;
    }

    void opensTheFormsOtherEditorsWrite()
    {
        QFETCH(QStringList, replacements);
        QFETCH(QRect, obstacle);
        QFETCH(QPoint, entry);
        SmallProject small;
        auto state = freshState();
        openMapDocument(*state, small.write(smallMapWith(replacements)));

        QCOMPARE(state->mapColumns, 3);
        QCOMPARE(state->mapRows, 2);
        const std::int32_t expected[3][2] = {{1, 4}, {2, 0}, {0, 25}};
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 2; ++row)
                QCOMPARE(state->mapCells[column][row], expected[column][row]);
        QCOMPARE(state->tileCount, 25);
        QCOMPARE(state->tileWidth, 16);
        QCOMPARE(state->splitColumns, 5);
        QCOMPARE(state->obstacleCount, 1);
        QCOMPARE(state->obstacleRects[1],
                 (Rect{obstacle.left(), obstacle.top(), obstacle.right(), obstacle.bottom()}));
        QCOMPARE(state->entryPoint, (Rect{entry.x(), entry.y(), 0, 0}));
        QCOMPARE(state->projectRoot, small.project.path() + QLatin1Char('/'));
        QVERIFY(QFileInfo::exists(small.project.bmp() + QStringLiteral("/qwer.bmp")));
        QVERIFY(state->sheetPicture);
    }

    // Without the kit's properties the field is the one the map's grid fills; with properties
    // that no longer describe the grid (the map was resized elsewhere) the same.
    void fieldSizeOfOtherEditorsMaps_data()
    {
        QTest::addColumn<QStringList>("replacements");
        QTest::addColumn<double>("fieldWidth");
        QTest::addColumn<double>("fieldMaxWidth");
        QTest::addColumn<int>("requestedWidth");
        const QString keptField =
            QStringLiteral("<properties><property name=\"cellWidth\" type=\"float\" value=\"16\"/>"
                           "<property name=\"cellHeight\" type=\"float\" value=\"16\"/>"
                           "<property name=\"fieldMaxWidth\" type=\"float\" value=\"1095\"/>"
                           "<property name=\"fieldMaxHeight\" type=\"float\" value=\"870\"/>"
                           "<property name=\"fieldWidth\" type=\"float\" value=\"%1\"/>"
                           "<property name=\"fieldHeight\" type=\"float\" value=\"32\"/>"
                           "<property name=\"requestedFieldWidth\" type=\"int\" value=\"50\"/>"
                           "<property name=\"requestedFieldHeight\" type=\"int\" "
                           "value=\"40\"/></properties>\n <tileset");
        QTest::newRow("no field properties") << QStringList{} << 48.0 << 48.0 << 48;
        QTest::newRow("the kit's field of this grid")
            << QStringList{QStringLiteral(" <tileset"), QStringLiteral(" ") + keptField.arg(48)}
            << 48.0 << 1095.0 << 50;
        QTest::newRow("the kit's field of another grid")
            << QStringList{QStringLiteral(" <tileset"), QStringLiteral(" ") + keptField.arg(640)}
            << 48.0 << 48.0 << 48;
    }

    void fieldSizeOfOtherEditorsMaps()
    {
        QFETCH(QStringList, replacements);
        QFETCH(double, fieldWidth);
        QFETCH(double, fieldMaxWidth);
        QFETCH(int, requestedWidth);
        SmallProject small;
        auto state = freshState();
        openMapDocument(*state, small.write(smallMapWith(replacements)));
        QCOMPARE(state->cellWidth, 16.0);
        QCOMPARE(state->fieldWidth, fieldWidth);
        QCOMPARE(state->fieldHeight, 32.0);
        QCOMPARE(state->fieldMaxWidth, fieldMaxWidth);
        QCOMPARE(state->requestedFieldWidth, requestedWidth);
    }

    void refusesWhatTheKitCannotHold_data()
    {
        QTest::addColumn<QStringList>("replacements");
        QTest::addColumn<QString>("reason");
        auto row = [](const char* name, const QStringList& replacements, const QString& reason) {
            QTest::newRow(name) << replacements << reason;
        };
        const QString tileset = QStringLiteral(
            R"(<tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>)");
        auto data = [](const QString& csv) {
            return QStringList{kSmallData,
                               QStringLiteral("<data encoding=\"csv\">%1</data>").arg(csv)};
        };
        auto sheet = [](const char* name) {
            return QStringList{QStringLiteral("res/tiles.png"), QLatin1String(name)};
        };
        std::vector<std::uint32_t> doubled = kSmallGids;
        doubled.insert(doubled.end(), kSmallGids.begin(), kSmallGids.end());

        row("isometric map", {QStringLiteral("orthogonal"), QStringLiteral("isometric")},
            QStringLiteral("не ортогональная (orientation «isometric»)"));
        row("infinite map", {QStringLiteral("infinite=\"0\""), QStringLiteral("infinite=\"1\"")},
            QStringLiteral("карта бесконечная"));
        row("two tilesets",
            {tileset, tileset + QStringLiteral("\n ") +
                          QString(tileset).replace(QStringLiteral("firstgid=\"1\""),
                                                   QStringLiteral("firstgid=\"26\""))},
            QStringLiteral("2 набора тайлов"));
        row("no tileset", {tileset, QString()}, QStringLiteral("нет набора тайлов"));
        row("tiles in two layers",
            {QStringLiteral(" <objectgroup"),
             QStringLiteral(" <layer id=\"3\" name=\"второй\" width=\"3\" height=\"2\"><data "
                            "encoding=\"csv\">0,0,0,0,5,0</data></layer>\n <objectgroup")},
            QStringLiteral("тайлы лежат в 2 слоях"));
        row("a tileset of single images",
            {QStringLiteral("<image source=\"res/tiles.png\" width=\"80\" height=\"80\"/>"),
             QStringLiteral("<tile id=\"0\"><image source=\"res/tiles.png\" width=\"80\" "
                            "height=\"80\"/></tile>")},
            QStringLiteral("собран из отдельных изображений"));
        row("a tileset without image",
            {QStringLiteral("<image source=\"res/tiles.png\" width=\"80\" height=\"80\"/>"),
             QString()},
            QStringLiteral("нет изображения листа"));
        row("an image inside the document",
            {QStringLiteral("<image source=\"res/tiles.png\" width=\"80\" height=\"80\"/>"),
             QStringLiteral(
                 "<image format=\"png\"><data encoding=\"base64\">iVBORw0K</data></image>")},
            QStringLiteral("вложено в файл"));
        row("tile margin",
            {QStringLiteral("columns=\"5\">"), QStringLiteral("columns=\"5\" margin=\"1\">")},
            QStringLiteral("(margin 1, spacing 0)"));
        row("tile spacing",
            {QStringLiteral("columns=\"5\">"), QStringLiteral("columns=\"5\" spacing=\"2\">")},
            QStringLiteral("(margin 0, spacing 2)"));
        row("a flipped tile", data(QStringLiteral("1,2,0,4,2147483649,25")),
            QStringLiteral("тайл в клетке (1, 1) отражён или повёрнут"));
        row("a rotated tile", data(QStringLiteral("1,2,0,536870916,0,25")),
            QStringLiteral("тайл в клетке (0, 1) отражён или повёрнут"));
        row("a tile beyond the split", data(QStringLiteral("1,2,26,4,0,25")),
            QStringLiteral("клетка (2, 0) хранит тайл 26, а лист делится на тайлы с 1 по 25"));
        row("a split beyond 20 × 20", sheet("res/wide.png"),
            QStringLiteral("лист делится на 21 × 1 тайлов"));
        row("a sheet the tiles do not divide", sheet("res/odd.png"),
            QStringLiteral("лист тайлов 70 × 64 пикс. не делится на тайлы 16 × 16 пикс."));
        row("a missing sheet", sheet("res/gone.png"), QStringLiteral("/res/gone.png\" не найдено"));
        row("a sheet of another project", sheet("../elsewhere/res/tiles.png"),
            QStringLiteral("(строка 3): карта лежит в папке \"%1\", вне папки проекта"));
        row("a sheet by a full path in another project", sheet("/nowhere/p2/res/tiles.png"),
            QStringLiteral("вне папки проекта \"/nowhere/p2\", которую даёт её лист тайлов "
                           "\"/nowhere/p2/res/tiles.png\""));
        row("a sheet in the file system's root", sheet("/tiles.png"),
            QStringLiteral("лист тайлов \"/tiles.png\" лежит у корня файловой системы"));
        row("a sheet that is no PNG", sheet("res/fake.png"), QStringLiteral("не читается как PNG"));
        row("a map wider than 501 cells",
            {QStringLiteral("width=\"3\" height=\"2\" tilewidth"),
             QStringLiteral("width=\"502\" height=\"2\" tilewidth")},
            QStringLiteral("карта 502 × 2 клеток; набор открывает карты от 1 × 1 до 501 × 501"));
        row("a map of no rows",
            {QStringLiteral("width=\"3\" height=\"2\" tilewidth"),
             QStringLiteral("width=\"3\" height=\"-4\" tilewidth")},
            QStringLiteral("карта 3 × -4 клеток"));
        row("an absurd map width",
            {QStringLiteral("width=\"3\" height=\"2\" tilewidth"),
             QStringLiteral("width=\"99999999999999999999999\" height=\"2\" tilewidth")},
            QStringLiteral("атрибут width элемента «map» равен «99999999999999999999999»"));
        row("a layer of another size",
            {QStringLiteral("name=\"карта\" width=\"3\""),
             QStringLiteral("name=\"карта\" width=\"4\"")},
            QStringLiteral("слой «карта» размером 4 × 2 клеток не совпадает с картой 3 × 2"));
        row("map cells of another size than the tiles",
            {QStringLiteral("tilewidth=\"16\" tileheight=\"16\" infinite"),
             QStringLiteral("tilewidth=\"32\" tileheight=\"16\" infinite")},
            QStringLiteral("клетки карты 32 × 16 пикс. не совпадают с тайлами набора 16 × 16"));
        QString many; // beside the small map's own obstacle
        for (int i = 0; i < 500; ++i)
            many += QStringLiteral("<object id=\"%1\" x=\"%1\" y=\"1\" width=\"2\" height=\"2\"/>")
                        .arg(i + 10);
        row("501 obstacles",
            {QStringLiteral(" </objectgroup>"), many + QStringLiteral(" </objectgroup>")},
            QStringLiteral("преград в карте 501, а набор хранит не больше 500"));
        row("an ellipse",
            {QStringLiteral("height=\"40\"/>"),
             QStringLiteral("height=\"40\"><ellipse/></object>")},
            QStringLiteral("объект «1» (id 1) — эллипс"));
        row("a tile object", {QStringLiteral("name=\"1\""), QStringLiteral("name=\"1\" gid=\"3\"")},
            QStringLiteral("тайл-объект"));
        row("a rotated rectangle",
            {QStringLiteral("height=\"40\"/>"), QStringLiteral("height=\"40\" rotation=\"30\"/>")},
            QStringLiteral("повёрнут на 30°"));
        row("two points and neither named",
            {QStringLiteral("name=\"вх\""), QStringLiteral("name=\"\""),
             QStringLiteral(" </objectgroup>"),
             QStringLiteral(
                 "  <object id=\"3\" x=\"1\" y=\"1\"><point/></object>\n </objectgroup>")},
            QStringLiteral("точек входа в карте 2"));
        row("two points both named вх",
            {QStringLiteral(" </objectgroup>"),
             QStringLiteral("  <object id=\"3\" name=\"вх\" x=\"1\" y=\"1\"><point/></object>\n "
                            "</objectgroup>")},
            QStringLiteral("оставьте имя «вх» только одной из них, а остальные переименуйте или "
                           "удалите"));
        row("two exits",
            {QStringLiteral(" </objectgroup>"),
             QStringLiteral(
                 "  <object id=\"3\" name=\"вых\" x=\"1\" y=\"1\" width=\"3\" height=\"3\"/>"
                 "<object id=\"4\" type=\"exit\" x=\"1\" y=\"1\" width=\"3\" height=\"3\"/>\n "
                 "</objectgroup>")},
            QStringLiteral("областей выхода в карте 2"));
        row("an object far outside", {QStringLiteral("x=\"10\""), QStringLiteral("x=\"1e300\"")},
            QStringLiteral("лежит далеко за пределами карты"));
        row("an object position that is no number",
            {QStringLiteral("x=\"10\""), QStringLiteral("x=\"nan\"")},
            QStringLiteral("атрибут x элемента «object» равен «nan»"));
        auto guardWith = [](const char* properties) {
            return QStringList{QStringLiteral(" </objectgroup>"),
                               QStringLiteral("  <object id=\"3\" name=\"ох1\" x=\"5\" "
                                              "y=\"5\"><properties>%1</properties><point/>"
                                              "</object>\n </objectgroup>")
                                   .arg(QString::fromUtf8(properties))};
        };
        row("a guard's route with one end only",
            guardWith("<property name=\"routeX\" type=\"int\" value=\"40\"/>"),
            QStringLiteral("(строка 17): объект «ох1» (id 3) хранит свойство routeX без свойства "
                           "routeY, а конец пути задают оба"));
        row("a guard's route that is no number",
            guardWith("<property name=\"routeX\" value=\"40\"/>"
                      "<property name=\"routeY\" value=\"вниз\"/>"),
            QStringLiteral("объект «ох1» (id 3) хранит в свойстве routeY значение «вниз», а там "
                           "должно быть целое число пикселей карты"));
        row("a guard's route far off every map",
            guardWith("<property name=\"routeX\" type=\"float\" value=\"3e10\"/>"
                      "<property name=\"routeY\" type=\"int\" value=\"1\"/>"),
            QStringLiteral("в свойстве routeX значение «3e10»"));
        row("a field property that is no number",
            {QStringLiteral(" <tileset"),
             QStringLiteral(" <properties><property name=\"fieldWidth\" type=\"float\" "
                            "value=\"inf\"/></properties>\n <tileset")},
            QStringLiteral("свойство карты fieldWidth равно «inf»"));
        row("a level name the game cannot use",
            {QStringLiteral(" <tileset"),
             QStringLiteral(" <properties><property name=\"levelName\" "
                            "value=\"2nd level\"/></properties>\n <tileset")},
            QStringLiteral("свойство карты levelName: Название уровня «2nd level» не годится"));
        row("groups nested without end",
            {QStringLiteral(" <objectgroup"), QStringLiteral(" <group>").repeated(100000) +
                                                  QStringLiteral(" </group>").repeated(100000) +
                                                  QStringLiteral("\n <objectgroup")},
            QStringLiteral("группы слоёв вложены глубже 64 уровней"));
        row("malformed XML", {QStringLiteral("<layer id"), QStringLiteral("<layer <id")},
            QStringLiteral("(строка 6): файл повреждён, ошибка XML"));
        row("not a map",
            {QStringLiteral("<map "), QStringLiteral("<tileset-list "), QStringLiteral("</map>"),
             QStringLiteral("</tileset-list>")},
            QStringLiteral("это не карта TMX"));
        row("csv with a word", data(QStringLiteral("1,2,x,4,0,25")),
            QStringLiteral("данные слоя «карта» в виде CSV содержат «x» там, где ждётся число"));
        row("csv with an empty item", data(QStringLiteral("1,,0,4,0,25")),
            QStringLiteral("данные слоя «карта» в виде CSV содержат пустое значение после 1-го "
                           "числа"));
        row("csv with a number in exponent form", data(QStringLiteral("1,2,1e10,4,0,25")),
            QStringLiteral("данные слоя «карта» в виде CSV содержат «1e10», а номер тайла — "
                           "целое число без знака"));
        row("csv too short", data(QStringLiteral("1,2,0,4,0")),
            QStringLiteral("содержат меньше чисел, чем клеток в карте: 5 из 6"));
        row("csv too long", data(QStringLiteral("1,2,0,4,0,25,1")),
            QStringLiteral("содержат больше чисел, чем клеток в карте (6)"));
        row("csv number past 32 bits", data(QStringLiteral("1,2,0,4,0,4294967296")),
            QStringLiteral("число больше 4294967295"));
        row("bad base64",
            {kSmallData,
             QStringLiteral("<data encoding=\"base64\">AQAAAAIAAAAAAAAABAAAAAAAAAAZ*AAA</data>")},
            QStringLiteral("данные слоя «карта» не являются текстом base64"));
        row("base64 too short",
            {kSmallData, QStringLiteral("<data encoding=\"base64\">AQAAAA==</data>")},
            QStringLiteral("занимают 4 Б вместо 24 Б"));
        for (const char* compression : {"zlib", "gzip", "zstd"}) {
            row(qPrintable(QStringLiteral("%1 stream past the layer's size")
                               .arg(QLatin1String(compression))),
                {kSmallData, base64Data(doubled, QLatin1String(compression))},
                QStringLiteral("после распаковки длиннее слоя"));
            const QString whole = base64Gids(kSmallGids, QLatin1String(compression));
            const QByteArray packed = QByteArray::fromBase64(whole.toLatin1());
            row(qPrintable(QStringLiteral("%1 stream cut short").arg(QLatin1String(compression))),
                {kSmallData,
                 QStringLiteral("<data encoding=\"base64\" compression=\"%1\">%2</data>")
                     .arg(QLatin1String(compression),
                          QString::fromLatin1(packed.left(packed.size() - 6).toBase64()))},
                QStringLiteral("не распаковывается"));
        }
        for (const char* compression : {"zlib", "gzip"}) {
            const QByteArray packed =
                compressedForTest(littleEndianGids(kSmallGids), QLatin1String(compression));
            row(qPrintable(QStringLiteral("%1 stream with bytes after its end")
                               .arg(QLatin1String(compression))),
                {kSmallData,
                 QStringLiteral("<data encoding=\"base64\" compression=\"%1\">%2</data>")
                     .arg(QLatin1String(compression),
                          QString::fromLatin1((packed + "tail").toBase64()))},
                QStringLiteral("после конца потока %1 есть ещё 4 Б")
                    .arg(QLatin1String(compression)));
        }
        row("an unknown compression",
            {kSmallData,
             QStringLiteral("<data encoding=\"base64\" compression=\"lzma\">AAAA</data>")},
            QStringLiteral("сжаты способом «lzma»"));
        row("an unknown encoding", {kSmallData, QStringLiteral("<data encoding=\"hex\">00</data>")},
            QStringLiteral("в кодировке «hex»"));
        row("chunks of an infinite layer",
            {kSmallData,
             QStringLiteral("<data><chunk x=\"0\" y=\"0\" width=\"3\" height=\"2\"/></data>")},
            QStringLiteral("данные слоя «карта» записаны кусками"));
        // Bounds on what a document from elsewhere may cost before the kit's rules see it.
        row("more layers than any map has",
            {QStringLiteral(" <objectgroup"),
             QStringLiteral("<layer/>").repeated(1001) + QStringLiteral("\n <objectgroup")},
            QStringLiteral("(строка 12): в карте больше 1000 слоёв и групп слоёв"));
        row("more groups than any map has",
            {QStringLiteral(" <objectgroup"),
             QStringLiteral("<group/>").repeated(1001) + QStringLiteral("\n <objectgroup")},
            QStringLiteral("в карте больше 1000 слоёв и групп слоёв"));
        row("a document type declaration",
            {QStringLiteral("<map "), QStringLiteral("<!DOCTYPE map [<!ENTITY a \"x\">]>\n<map ")},
            QStringLiteral("(строка 2): в файле есть объявление типа документа (DOCTYPE)"));
        row("a document type declaration after a comment",
            {QStringLiteral("<map "),
             QStringLiteral("<!-- <map> -->\n<!DOCTYPE map SYSTEM \"map.dtd\">\n<map ")},
            QStringLiteral("(строка 3): в файле есть объявление типа документа"));
        QString attributes;
        for (int i = 0; i < 257; ++i)
            attributes += QStringLiteral(" a%1=\"0\"").arg(i);
        row("an element with absurdly many attributes",
            {QStringLiteral("<layer id"),
             QStringLiteral("<layer") + attributes + QStringLiteral(" id")},
            QStringLiteral("(строка 6): у элемента больше 256 атрибутов"));
        row("a start tag longer than any map has",
            {QStringLiteral(" <tileset"),
             QStringLiteral(" <properties><property name=\"note\" value=\"") +
                 QString(1024 * 1024, QLatin1Char('n')) +
                 QStringLiteral("\"/></properties>\n <tileset")},
            QStringLiteral("(строка 3): тег элемента длиннее 1048576 знаков"));
        row("a second tileset that is never read",
            {tileset,
             tileset + QStringLiteral("\n <tileset firstgid=\"26\" source=\"res/none.tsx\"/>")},
            QStringLiteral("(строка 6): в карте 2 набора тайлов"));
        row("a missing external tileset",
            {tileset, QStringLiteral("<tileset firstgid=\"1\" source=\"res/none.tsx\"/>")},
            QStringLiteral("файл набора тайлов \"%1/res/none.tsx\" не найден"));
        row("a damaged external tileset",
            {tileset, QStringLiteral("<tileset firstgid=\"1\" source=\"res/fake.png\"/>")},
            QStringLiteral("(строка 3): в строке 1 файла набора тайлов \"%1/res/fake.png\": файл "
                           "повреждён, ошибка XML"));
    }

    void refusesWhatTheKitCannotHold()
    {
        QFETCH(QStringList, replacements);
        QFETCH(QString, reason);
        refuseAndKeepTheState(
            [&](const SmallProject& small) { return small.write(smallMapWith(replacements)); },
            reason);
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing"
                                      << "\": файл не найден.";
        QTest::newRow("a folder") << "folder"
                                  << "файл — это папка, а не файл";
        QTest::newRow("empty file") << "empty"
                                    << "(строка 1): файл повреждён, ошибка XML";
        QTest::newRow("cut in the middle") << "cut"
                                           << "ошибка XML";
        QTest::newRow("larger than 64 MB") << "huge"
                                           << "файл больше 64 МБ";
        QTest::newRow("other bytes") << "binary"
                                     << "ошибка XML";
        QTest::newRow("entities that grow without end")
            << "entities"
            << "(строка 2): в файле есть объявление типа документа";
    }

    void refusesDamagedFiles()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        refuseAndKeepTheState(
            [&](const SmallProject& small) {
                const QString path = small.documentPath;
                const QByteArray whole(kSmallMap);
                if (damage == QLatin1String("folder"))
                    QDir().mkdir(path);
                else if (damage == QLatin1String("empty"))
                    writeAll(path, {});
                else if (damage == QLatin1String("cut"))
                    writeAll(path, whole.left(whole.indexOf("1,2,0")));
                else if (damage == QLatin1String("entities"))
                    writeAll(path, entityBomb());
                else if (damage == QLatin1String("binary"))
                    writeAll(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
                else if (damage == QLatin1String("huge")) {
                    QFile file(path);
                    file.open(QIODevice::WriteOnly);
                    file.write(whole);
                    file.resize(kLargestMapDocumentBytes + 1); // sparse: nothing is written
                }
                return path;
            },
            reason);
    }

    // A path of the document that is no regular file is refused, saying what it is, and never
    // opened in a way that could wait: a named pipe, a device, a folder, a loop of links.
    void refusesPathsThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("part"); // what of the document the path is
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a map that is a named pipe")
            << "map"
            << "pipe"
            << "\": файл — это именованный канал, а не файл.";
        QTest::newRow("a map that is a loop of links")
            << "map"
            << "loop"
            << "\": файл — это ссылка, ведущая по кругу, а не файл.";
        QTest::newRow("a map that is a device") << "map"
                                                << "device"
                                                << "\": файл — это файл устройства, а не файл.";
        QTest::newRow("a tileset file that is a named pipe")
            << "tileset"
            << "pipe"
            << "файл набора тайлов \"%1/res/tiles.tsx\" — это именованный канал, а не файл";
        QTest::newRow("a sheet that is a named pipe")
            << "sheet"
            << "pipe"
            << "изображение набора тайлов \"%1/res/tiles.png\" — это именованный канал, а не файл";
        QTest::newRow("a sheet that is a folder")
            << "sheet"
            << "folder"
            << "изображение набора тайлов \"%1/res/tiles.png\" — это папка, а не файл";
    }

    void refusesPathsThatAreNoFiles()
    {
        QFETCH(QString, part);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        refuseAndKeepTheState(
            [&](const SmallProject& small) {
                small.write(smallMapWith(
                    {QStringLiteral(
                         R"(<tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>)"),
                     QStringLiteral("<tileset firstgid=\"1\" source=\"res/tiles.tsx\"/>")}));
                const QString path =
                    part == QLatin1String("map")
                        ? small.documentPath
                        : small.project.res() + (part == QLatin1String("tileset")
                                                     ? QStringLiteral("/tiles.tsx")
                                                     : QStringLiteral("/tiles.png"));
                if (!QFile::remove(path))
                    qFatal("cannot remove %s", qPrintable(path));
                const QByteArray name = QFile::encodeName(path);
                const bool made = kind == QLatin1String("pipe")
                                      ? ::mkfifo(name.constData(), 0600) == 0
                                  : kind == QLatin1String("loop") ? QFile::link(path, path)
                                  : kind == QLatin1String("device")
                                      ? QFile::link(QStringLiteral("/dev/zero"), path)
                                      : QDir().mkdir(path);
                if (!made)
                    qFatal("cannot make the %s at %s", qPrintable(kind), qPrintable(path));
                return small.documentPath;
            },
            reason);
    }

    // The sheet is loaded as "загрузить" loads it when the project has a bmp folder for its
    // copy; without one, or with one that leads out of the project, the map opens all the same,
    // as `brelvant generate` takes it, the sheet shown from the PNG, nothing made or written, and
    // the reason comes back for the status bar.
    void openingMakesTheSheetsCopyWhereTheBmpFolderIs_data()
    {
        QTest::addColumn<QString>("bmp"); // "folder", "none" or "linked out"
        QTest::addColumn<QString>("noCopy");
        QTest::newRow("bmp folder") << "folder" << QString();
        QTest::newRow("no bmp folder") << "none"
                                       << "в проекте нет папки bmp";
        QTest::newRow("bmp linked out of the project") << "linked out"
                                                       << "вне папки проекта";
    }
    void openingMakesTheSheetsCopyWhereTheBmpFolderIs()
    {
        QFETCH(QString, bmp);
        QFETCH(QString, noCopy);
        SmallProject small(bmp == QLatin1String("folder"));
        TempProject beside;
        if (bmp == QLatin1String("linked out"))
            QVERIFY(QFile::link(beside.path() + QStringLiteral("/bmp"),
                                small.project.path() + QStringLiteral("/bmp")));
        const QString path = small.write(kSmallMap);
        auto state = freshState();
        const QString reason = openMapDocument(*state, path);
        QVERIFY2(noCopy.isEmpty() ? reason.isEmpty() : reason.contains(noCopy), qPrintable(reason));
        QCOMPARE(state->documentPath, path);
        QVERIFY(!hasUnsavedMapChanges(*state));
        QCOMPARE(state->tileCount, 25);
        const QString copy = small.project.path() + QStringLiteral("/bmp/qwer.bmp");
        QCOMPARE(QFileInfo::exists(copy), bmp == QLatin1String("folder"));
        QCOMPARE(QDir(beside.path() + QStringLiteral("/bmp")).entryList(QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY(state->sheetPicture);
        QVERIFY(samePixels(*state->sheetPicture,
                           QImage(small.project.res() + QStringLiteral("/tiles.png"))));
    }

    // A map larger than the map grid on any screen opens whole; the window scrolls it.
    void theLargestMapOpens()
    {
        TempProject project;
        auto made = freshState();
        loadTileSheet(*made, project.writePng(QStringLiteral("tiles.png"), QSize(40, 40)));
        splitTileSheet(*made, 20, 20);
        made->mapColumns = kMaxMapCells;
        made->mapRows = kMaxMapCells;
        for (int column = 0; column < kMaxMapCells; ++column)
            for (int row = 0; row < kMaxMapCells; ++row)
                made->mapCells[column][row] = (column + row * 3) % 401;
        for (int i = 0; i < kLastMarkEntry; ++i)
            drag(*made, MarkKind::obstacle, {i, i * 2}, {i * 3 - 700, 5});
        const QString path = project.path() + QStringLiteral("/big.tmx");
        saveMapDocument(*made, path);
        auto opened = freshState();
        openMapDocument(*opened, path);
        // Fields the document derives when they were never set by "определить".
        made->cellWidth = made->cellHeight = 2;
        made->fieldWidth = made->fieldHeight = made->fieldMaxWidth = made->fieldMaxHeight =
            2 * kMaxMapCells;
        made->requestedFieldWidth = made->requestedFieldHeight = 2 * kMaxMapCells;
        const QStringList differences = mapStateDifferences(*made, *opened);
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
    }

private:
    template <typename WriteDocument>
    void refuseAndKeepTheState(WriteDocument writeDocument, const QString& reason)
    {
        // The state holds other work, opened from another project.
        TempProject other;
        auto state = freshState();
        makeWork(*state, other);
        const QString otherPath = other.path() + QStringLiteral("/other.tmx");
        saveMapDocument(*state, otherPath);
        state->mapCells[1][1] = 3; // unsaved
        auto before = freshState();
        *before = *state;

        SmallProject small;
        const QString path = writeDocument(small);
        try {
            openMapDocument(*state, path);
            QFAIL("the document was opened");
        } catch (const KitError& error) {
            const QString expected =
                QString(reason).replace(QStringLiteral("%1"), small.project.path());
            QVERIFY2(error.text().contains(expected),
                     qPrintable(error.text() + QStringLiteral("\nexpected: ") + expected));
            QVERIFY2(error.text().startsWith(
                         QStringLiteral("Не удалось открыть карту \"%1\"").arg(path)),
                     qPrintable(error.text()));
        }
        const QStringList differences = mapStateDifferences(*before, *state);
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(state->documentPath, otherPath);
        QCOMPARE(state->savedDocument, before->savedDocument);
        QCOMPARE(state->mapCells[1][1], 3);
        QVERIFY(!QFileInfo::exists(small.project.bmp() + QStringLiteral("/qwer.bmp")));
    }
};

QTEST_GUILESS_MAIN(MapDocumentTest)
#include "tst_map_document.moc"
