// Building the game from a project folder: the JAR and the JAD, their bytes and attributes,
// the game played on the JVM with the tests' phone stand-ins, and every refusal.

#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/kit_error.h"
#include "core/level_code/level_class_text.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/project_lock.h"
#include "support/file_size_limit.h"
#include "support/game_fixture.h"
#include "support/hero_walk.h"
#include "support/java_check.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QtEndian>
#include <optional>
#include <sys/stat.h>

namespace {

// Key codes of the stand-in phone: arrows -1 to -4 (up, down, left, right), centre -5, soft keys
// -6 and -7, digits 48 to 57, star 42, pound 35.
constexpr int kUp = -1, kDown = -2, kLeft = -3, kRight = -4, kLeftSoft = -6;
constexpr int kDigit2 = 50, kDigit4 = 52, kDigit5 = 53, kDigit6 = 54, kPound = 35;

// Gives the text of the KitError that the action throws, or an empty string when the action ends
// normally. Exceptions of other types pass through and fail the test that called it.
QString refusalOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const KitError& error) {
        return error.text();
    }
    return {};
}

// Hidden and system files are listed too, so a temporary file left behind by a build shows up in a
// comparison. Names come in QDir's default name order, which is why the expected lists put the JAD
// before the JAR. A folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// The attributes of a manifest or a JAD; a line that starts with a space goes on the line
// before it.
QMap<QString, QString> attributes(QByteArray text)
{
    // Continuation lines are joined on the raw bytes and before the split: "Name: Ga\r\n me1"
    // becomes "Name: Game1". After the split the leading space would be trimmed away and the rest
    // of the value lost.
    text.replace("\r\n ", "");
    QMap<QString, QString> values;
    for (const QByteArray& line : text.split('\n')) {
        // Trimming takes off the CR that the split at LF leaves at the end of each line.
        const QString entry = QString::fromUtf8(line).trimmed();
        const qsizetype colon = entry.indexOf(QStringLiteral(": "));
        // Only the first colon followed by a space parts name and value, so a value may hold
        // another one. Blank lines and lines without a name are passed over, and a repeated name
        // keeps its last value.
        if (colon > 0)
            values.insert(entry.left(colon), entry.mid(colon + 2));
    }
    return values;
}

// Attributes of distinct names, " a0=\"\" a1=\"\" …", for a start tag.
QString manyAttributes(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("a%1=\"\" ").arg(i, 0, 36);
    return text;
}

using Spoil = std::function<void(GameFixture&)>;

} // namespace

// Lets a std::function be a column value in the refusals table. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace and after the alias.
Q_DECLARE_METATYPE(Spoil)

class TestGameBuild : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheJarAndTheJad()
    {
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        QCOMPARE(built.jarPath, fixture.bin() + "/Game1.jar");
        QCOMPARE(built.jadPath, fixture.bin() + "/Game1.jad");
        QCOMPARE(filesIn(fixture.bin()), (QStringList{"Game1.jad", "Game1.jar"}));
        for (const char* name : kKitClasses)
            QVERIFY(built.sourcesWritten.contains(fixture.project.src() + '/' + name + ".java"));

        const QByteArray jar = readAll(built.jarPath);
        const std::vector<JarEntry> entries = readJarEntries(jar);
        QStringList names;
        for (const JarEntry& entry : entries)
            names << entry.name;
        QCOMPARE(names, (QStringList{"META-INF/MANIFEST.MF", "Enemies.class", "Etap0.class",
                                     "Finale.class", "GameMidlet.class", "GameScreen.class",
                                     "Hero.class", "Hud.class", "Menu.class", "Ogetap0.class",
                                     "Shots.class", "Etap0.png", "hero_sheet.png"}));
        QCOMPARE(entries[11].data, readAll(fixture.project.res() + "/tiles.png"));
        QCOMPARE(entries[12].data, readAll(fixture.project.res() + "/hero.png"));

        // Class files a CLDC 1.1 phone takes: version 45.3, preverified with StackMap.
        for (const JarEntry& entry : entries) {
            if (!entry.name.endsWith(".class"))
                continue;
            QCOMPARE(entry.data.left(4), QByteArray("\xCA\xFE\xBA\xBE"));
            QCOMPARE(qFromBigEndian<quint16>(entry.data.constData() + 4), quint16(3));
            QCOMPARE(qFromBigEndian<quint16>(entry.data.constData() + 6), quint16(45));
            if (!entry.name.startsWith("Menu") && !entry.name.startsWith("Finale") &&
                !entry.name.startsWith("GameMidlet"))
                QVERIFY2(entry.data.contains("StackMap"), qPrintable(entry.name));
        }

        const QMap<QString, QString> manifest = attributes(entries[0].data);
        const QMap<QString, QString> expected = {
            {"MIDlet-1", "Game1, , GameMidlet"},  {"MIDlet-Name", "Game1"},
            {"MIDlet-Vendor", "Game1"},           {"MIDlet-Version", "1.0.0"},
            {"MicroEdition-Profile", "MIDP-2.0"}, {"MicroEdition-Configuration", "CLDC-1.1"}};
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QCOMPARE(manifest.value(it.key()), it.value());
        }
        QCOMPARE(manifest.value("Manifest-Version"), QString("1.0"));
        const QMap<QString, QString> jad = attributes(readAll(built.jadPath));
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QCOMPARE(jad.value(it.key()), it.value());
        }
        QCOMPARE(jad.value("MIDlet-Jar-URL"), QString("Game1.jar"));
        QCOMPARE(jad.value("MIDlet-Jar-Size"), QString::number(QFileInfo(built.jarPath).size()));

        // The same project gives the same bytes.
        const QByteArray jadBytes = readAll(built.jadPath);
        buildGame(fixture.game);
        QCOMPARE(readAll(built.jarPath), jar);
        QCOMPARE(readAll(built.jadPath), jadBytes);
    }

    // A level whose map the map editor's own commands made and saved: its map size and its
    // exit area, dragged up and to the left, reach the game's screen.
    void aMapSavedByTheKitGivesTheLevel()
    {
        GameFixture fixture;
        QFile::remove(fixture.mapPath);
        auto state = std::make_unique<MapEditorState>();
        state->markFontSize = 10;
        loadTileSheet(*state, fixture.project.res() + "/tiles.png");
        splitTileSheet(*state, 2, 1);
        defineFieldSize(*state, 16, 16, QSize(1170, 944), QSize(160, 96));
        pressOnCanvas(*state, MarkKind::obstacle, {100, 20});
        releaseOnCanvas(*state, MarkKind::obstacle, {140, 60});
        pressOnCanvas(*state, MarkKind::entry, {20, 10}); // on the map's 16 pixels of height
        pressOnCanvas(*state, MarkKind::exit, {150, 90});
        releaseOnCanvas(*state, MarkKind::exit, {120, 70});
        const QString saved = fixture.project.folder("maps");
        QVERIFY(QDir(fixture.project.path()).mkdir("maps"));
        saveMapDocument(*state, saved + "/first.tmx");
        generateLevelCode("Etap0", state->mapColumns, state->mapRows, *state);

        buildGame(fixture.game);
        const QByteArray screen = readAll(fixture.project.src() + "/GameScreen.java");
        const QByteArray width = QByteArray::number(state->mapColumns * state->tileWidth);
        const QByteArray height = QByteArray::number(state->mapRows * state->tileHeight);
        QVERIFY2(screen.contains("MAP_WIDTH = {0, " + width + ", 0};"), width.constData());
        QVERIFY2(screen.contains("MAP_HEIGHT = {0, " + height + ", 0};"), height.constData());
        QVERIFY(screen.contains("EXIT = {null, {120, 70, 150, 90}, null};"));
    }

    // A name of Cyrillic letters, long enough that the manifest's lines go on in lines of their
    // own: at most 72 bytes each, no letter cut. The file name, longer than a game's name may
    // be, names the JAR.
    void aNameOfOtherLettersIsKeptWhole()
    {
        GameFixture fixture;
        const QString name = QStringLiteral("Игра ") + QString(26, QChar(0x0416)) + "!";
        fixture.game.gameName = name;
        fixture.game.codeFileName = name + QStringLiteral(" (файл)");
        const BuiltGame built = buildGame(fixture.game);
        QVERIFY(QFileInfo(built.jarPath).isFile());
        const QByteArray manifest = readJarEntries(readAll(built.jarPath)).front().data;
        for (const QByteArray& line : manifest.split('\n')) {
            QVERIFY2(line.size() <= 73, line.constData()); // and its CR
            QVERIFY2(QString::fromUtf8(line).toUtf8() == line, line.constData());
        }
        QVERIFY(manifest.endsWith("\r\n\r\n"));
        QCOMPARE(attributes(manifest).value("MIDlet-1"), name + ", , GameMidlet");
        const QMap<QString, QString> jad = attributes(readAll(built.jadPath));
        QCOMPARE(jad.value("MIDlet-Name"), name);
        QCOMPARE(QUrl::fromPercentEncoding(jad.value("MIDlet-Jar-URL").toLatin1()),
                 fixture.game.codeFileName + ".jar");
    }

    // The code tab's values reach the descriptor as Java's own manifest reader takes it: the
    // game's name, maker and version, and the icon, packed as /game_icon.png and named by
    // MIDlet-Icon and in MIDlet-1; the game still plays, its icon in the JAR.
    void theGamesNameMakerVersionAndIcon()
    {
        GameFixture fixture;
        const QString icon = fixture.project.writePng("значок.png", QSize(24, 24));
        fixture.game.gameName = "Лесная тропа";
        fixture.game.gameVendor = "Студия «Бельва», 2024";
        fixture.game.gameVersion = "1.2";
        fixture.game.iconPath = "res/значок.png";
        const BuiltGame built = buildGame(fixture.game);

        const std::vector<JarEntry> entries = readJarEntries(readAll(built.jarPath));
        QCOMPARE(entries.back().name, QString("game_icon.png"));
        QCOMPARE(entries.back().data, readAll(icon));
        const QMap<QString, QString> named = {
            {"MIDlet-1", "Лесная тропа, /game_icon.png, GameMidlet"},
            {"MIDlet-Name", "Лесная тропа"},
            {"MIDlet-Vendor", "Студия «Бельва», 2024"},
            {"MIDlet-Version", "1.2"},
            {"MIDlet-Icon", "/game_icon.png"},
            {"MicroEdition-Profile", "MIDP-2.0"},
            {"MicroEdition-Configuration", "CLDC-1.1"}};
        QMap<QString, QString> manifest;
        QString failure = readDescriptorWithJava(entries.front().data, &manifest);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(manifest.take("Manifest-Version"), QString("1.0"));
        QCOMPARE(manifest, named);
        QMap<QString, QString> jad;
        failure = readDescriptorWithJava(readAll(built.jadPath), &jad);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(jad.take("MIDlet-Jar-URL"), QString("Game1.jar"));
        QCOMPARE(jad.take("MIDlet-Jar-Size"), QString::number(QFileInfo(built.jarPath).size()));
        QCOMPARE(jad, named);

        QList<TraceLine> trace;
        failure =
            playGame(built.jarPath, QSize(176, 208), kPlayFromTitle + QString("tick 2"), &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(trace.size(), 2);
    }

    // The hero walks the level: each row enters the level from the menu, holds one key for a
    // number of ticks, and every tick is compared with the obstacle rule and the map's edges
    // worked out here.
    void theHeroWalks_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("direction"); // -1: the key moves nothing
        QTest::addColumn<int>("ticks");

        // Two screen sizes show that the layer's position follows the screen while the walk itself
        // does not. The tick counts overshoot on purpose: from (40, 100) at 2 a tick, the wall's
        // stop at x 90 takes 25 ticks, the left edge 20 and the top edge 50, and five more ticks
        // push against each.
        for (const QSize screen : {QSize(176, 208), QSize(240, 320)}) {
            const QByteArray size =
                QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
            QTest::newRow("right into the wall, " + size) << screen << kRight << 1 << 30;
            QTest::newRow("left to the map's edge, digit 4, " + size)
                << screen << kDigit4 << 0 << 25;
            QTest::newRow("up to the map's edge, " + size) << screen << kUp << 2 << 55;
        }
        // Five ticks take the hero only from x 40 to x 50, so this row is left out of the check
        // for the wall's stop at the end of the walk.
        QTest::newRow("right by digit 6") << QSize(176, 208) << kDigit6 << 1 << 5;
        // The phone's digit 2 is also its up action, yet only the arrow is the up key here.
        QTest::newRow("digit 2 is no arrow") << QSize(176, 208) << kDigit2 << -1 << 5;
    }

    void theHeroWalks()
    {
        QFETCH(QSize, screen);
        QFETCH(int, key);
        QFETCH(int, direction);
        QFETCH(int, ticks);
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        const QString script = QString(kPlayFromTitle) +
                               QStringLiteral("tick 1 press %1 release %1 tick 1 press %2 tick %3 "
                                              "release %2 tick 2")
                                   .arg(kPound)
                                   .arg(key)
                                   .arg(ticks);
        QList<TraceLine> trace;
        const QString failure = playGame(built.jarPath, screen, script, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(trace.size(), ticks + 4);
        QCOMPARE(trace[0].stage, QString("Menu"));

        // The level's first tick stands at the entry point; the key is held from the second.
        const std::vector<HeroTick> walk = fixtureHeroWalk(kEntry, direction, ticks);
        for (int t = 1; t < trace.size(); ++t) {
            const int held = t - 2;
            const QPoint at = held < 0 ? kEntry : walk[std::size_t(std::min(held, ticks - 1))].at;
            const int frame = held >= 0 && held < ticks   ? walk[std::size_t(held)].frame
                              : held < 0 || direction < 0 ? kFixtureStillFrames[3]
                                                          : kFixtureStillFrames[direction];
            const QPoint view = cameraView(at, screen, QSize(kMapWidth, kMapHeight));
            const TraceLine& line = trace[t];
            const QByteArray where = "tick " + QByteArray::number(t + 1);
            QVERIFY2(line.stage == "Etap0", where);
            QVERIFY2(line.map == at, where + ": map point " + QByteArray::number(line.map.x()) +
                                         "," + QByteArray::number(line.map.y()));
            QVERIFY2(line.layer == QStringLiteral("%1 %2").arg(-view.x()).arg(-view.y()),
                     where + ": layer " + line.layer.toUtf8());
            QVERIFY2(line.frame == QString::number(frame), where + ": frame " +
                                                               line.frame.toUtf8() + ", expected " +
                                                               QByteArray::number(frame));
            // A game without guards, a cursor or a weapon has no fight: nothing but the stage.
            QVERIFY2(line.drawn.isEmpty() && line.aimFrame == "-" && line.enemies.isEmpty() &&
                         line.shots.isEmpty() && line.heroShown == "1" && !line.over,
                     where);
        }
        // The walks end where the rule stops them: the wall, or the hero's frame at the map's
        // edge (its map point half a frame inside).
        const QPoint end = walk.back().at;
        if (direction == 1 && ticks == 30)
            QCOMPARE(end, QPoint(90, 100));
        if (direction == 0)
            QCOMPARE(end, QPoint(kFixtureHeroFrame.width() / 2, 100));
        if (direction == 2)
            QCOMPARE(end, QPoint(40, kFixtureHeroFrame.height() / 2));
    }

    // The key that chose «Играть» on the title counts for nothing in the first stage, whose
    // transition takes any key.
    void stagesSwitch_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("stages"); // after each tick

        QTest::newRow("any key leaves the menu")
            << QString("tick 1 press %1 release %1 tick 2").arg(kPound)
            << QStringList{"Menu", "Etap0", "Etap0"};
        QTest::newRow("no key, no switch")
            << QString("tick 3") << QStringList{"Menu", "Menu", "Menu"};
        QTest::newRow("the left soft key leaves the level")
            << QString("tick 1 press %1 tick 1 press %2 tick 1").arg(kLeft).arg(kLeftSoft)
            << QStringList{"Menu", "Etap0", "Menu"};
        QTest::newRow("another key does not")
            << QString("tick 1 press %1 tick 1 press %2 tick 1 press %3 tick 1")
                   .arg(kLeft)
                   .arg(kDigit5)
                   .arg(kUp)
            << QStringList{"Menu", "Etap0", "Etap0", "Etap0"};
        // Down from the entry point (40, 100): the map point reaches y 130, the exit area's top,
        // in the 15th tick of holding the key.
        QStringList downToExit{"Menu", "Etap0"};
        for (int t = 1; t < 15; ++t)
            downToExit << "Etap0";
        downToExit << "Finale"
                   << "Finale";
        QTest::newRow("entering the exit area ends the level")
            << QString("tick 1 press %1 tick 1 press %2 tick 16").arg(kPound).arg(kDown)
            << downToExit;
        QTest::newRow("the digit 5 leaves the finale")
            << QString("tick 1 press %1 tick 1 press %2 tick 15 press %3 tick 1 press %4 tick 1")
                   .arg(kPound)
                   .arg(kDown)
                   .arg(kDigit6)
                   .arg(kDigit5)
            << [] {
                   QStringList stages{"Menu", "Etap0"};
                   for (int t = 1; t < 15; ++t)
                       stages << "Etap0";
                   return stages << "Finale"
                                 << "Finale"
                                 << "Menu";
               }();
    }

    void stagesSwitch()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, stages);
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        QList<TraceLine> trace;
        const QString failure =
            playGame(built.jarPath, QSize(176, 208), kPlayFromTitle + script, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList seen;
        for (const TraceLine& line : trace)
            seen << line.stage;
        QCOMPARE(seen, stages);
    }

    // Two levels of the kit, one after the other: the second starts at its own entry point, and
    // its own obstacles stop the hero. The second level's obstacle class is named after its
    // file, as the level generator names it for level names other than Etap0.
    void aSecondLevelHasItsOwnEntryAndObstacles()
    {
        GameFixture fixture;
        const QString second = fixture.project.folder("second.tmx");
        QString text = tmxText("Les2", "res/tiles.png");
        text.replace("name=\"вх\" x=\"40\"", "name=\"вх\" x=\"60\"");
        QVERIFY(writeAll(second, text.toUtf8()));
        auto state = std::make_unique<MapEditorState>(
            openMapDocumentFile(second, SheetLoad::withoutCopy, MapEditorState()));
        generateLevelCode("Les2", state->mapColumns, state->mapRows, *state);
        const QString obstacles = fixture.project.src() + "/Ogles2.java";
        QVERIFY(writeAll(obstacles, readAll(obstacles).replace("public class Ogetap0 ",
                                                               "public class Ogles2 ")));
        fixture.game.game.stages << "Les2";
        fixture.game.game.transitions[2].toStage = "Les2";
        const BuiltGame built = buildGame(fixture.game);

        // Into the first level, down into its exit area, then right in the second.
        const QString script =
            QString(kPlayFromTitle) + QString("tick 1 press %1 tick 1 press %2 tick 15 release %2 "
                                              "press %3 tick 20")
                                          .arg(kPound)
                                          .arg(kDown)
                                          .arg(kRight);
        QList<TraceLine> trace;
        const QString failure = playGame(built.jarPath, QSize(176, 208), script, &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(trace.size(), 37);
        QCOMPARE(trace[15].stage, QString("Etap0"));
        QCOMPARE(trace[16].stage, QString("Les2"));
        QCOMPARE(trace[16].map, QPoint(60, 100));
        const QPoint view =
            cameraView(QPoint(60, 100), QSize(176, 208), QSize(kMapWidth, kMapHeight));
        QCOMPARE(trace[16].layer, QString("%1 %2").arg(-view.x()).arg(-view.y()));
        // Right from x 60: the wall's rule stops the hero at x 90 after 15 ticks.
        QCOMPARE(trace[31].map, QPoint(90, 100));
        QCOMPARE(trace[36].map, QPoint(90, 100));
        QCOMPARE(trace[36].stage, QString("Les2"));
    }

    // The command line's build, from the work as the two editors' states keep it.
    void theCommandLineBuildsFromTheKeptWork()
    {
        GameFixture fixture;
        EngineEditorState engine;
        LinkerState linker;
        keepGameWork(fixture.game, engine, linker);
        QString printed, errors;
        QTextStream out(&printed), err(&errors);
        QCOMPARE(runBuildCommand(fixture.project.path(), engine, linker, out, err), 0);
        out.flush();
        // The two paths, then the size budget.
        QCOMPARE(errors, QString());
        // The game is the one the project's values give.
        const QByteArray jar = readAll(fixture.bin() + "/Game1.jar");
        const BuiltGame built = buildGame(fixture.game);
        QCOMPARE(readAll(fixture.bin() + "/Game1.jar"), jar);
        const QStringList lines =
            QStringList{QDir::toNativeSeparators(fixture.bin() + "/Game1.jar"),
                        QDir::toNativeSeparators(fixture.bin() + "/Game1.jad")} +
            budgetReport(built.budget);
        QCOMPARE(printed, lines.join('\n') + '\n');

        linker.work.firstStage = "Intro";
        printed.clear();
        QCOMPARE(runBuildCommand(fixture.project.path(), engine, linker, out, err), 1);
        err.flush();
        QCOMPARE(errors, QStringLiteral("Первый этап «Intro» не входит в список этапов.\n"));
        QCOMPARE(readAll(fixture.bin() + "/Game1.jar"), jar);
    }

    void refusals_data()
    {
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<QStringList>("saying");

        QTest::newRow("no name") << Spoil([](GameFixture& f) { f.game.codeFileName.clear(); })
                                 << QStringList{"«Название файла» пусто"};
        QTest::newRow("a path for a name")
            << Spoil([](GameFixture& f) { f.game.codeFileName = "../Game1"; })
            << QStringList{"«../Game1»", "не простое имя файла"};
        QTest::newRow("a name of dots")
            << Spoil([](GameFixture& f) { f.game.codeFileName = ".."; }) << QStringList{"«..»"};
        QTest::newRow("frame count not dividing the sheet")
            << Spoil([](GameFixture& f) { f.game.hero.frameCount = 5; }) << QStringList{"64", "5"};
        QTest::newRow("storyboard number out of range")
            << Spoil([](GameFixture& f) { f.game.hero.movementFrames[2][4] = "9"; })
            << QStringList{"движение, вверх, столбец 5", "«9»"};
        QTest::newRow("movement without key") << Spoil([](GameFixture& f) {
            f.game.hero.keyCells[2] = {"", ""};
        }) << QStringList{"«дв. вверх»", "нет клавиши"};
        QTest::newRow("no first stage")
            << Spoil([](GameFixture& f) { f.game.game.firstStage.clear(); })
            << QStringList{"Первый этап не выбран"};
        QTest::newRow("first stage not listed")
            << Spoil([](GameFixture& f) { f.game.game.firstStage = "Intro"; })
            << QStringList{"«Intro»", "не входит"};
        QTest::newRow("compile error in an author's class") << Spoil([](GameFixture& f) {
            writeAll(f.project.src() + "/Finale.java",
                     authorStage("Finale").replace("ticks++;", "ticks++\r\n"));
        }) << QStringList{"Ошибка в Finale.java, строка 6"};
        QTest::newRow("ecj missing")
            << Spoil([](GameFixture&) {}) << QStringList{"ecj", "пакет Debian «ecj»"};
        QTest::newRow("level sheet gone from res")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.res() + "/tiles.png"); })
            << QStringList{"tiles.png"};
        QTest::newRow("hero sheet gone from res")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.res() + "/hero.png"); })
            << QStringList{"hero.png", "файл не найден"};
        QTest::newRow("no hero sheet loaded")
            << Spoil([](GameFixture& f) { f.game.heroSheetPath.clear(); })
            << QStringList{"Спрайт героя не загружен"};
        QTest::newRow("hero sheet outside the project")
            << Spoil([](GameFixture& f) { f.game.heroSheetPath = "../res/hero.png"; })
            << QStringList{"вне папки проекта"};
        QTest::newRow("stage without its source")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.src() + "/Finale.java"); })
            << QStringList{"«Finale»", "Finale.java"};
        QTest::newRow("level without its obstacle class")
            << Spoil([](GameFixture& f) { QFile::remove(f.project.src() + "/Ogetap0.java"); })
            << QStringList{"«Etap0»", "Ogetap0.java"};
        QTest::newRow("two maps of one level") << Spoil([](GameFixture& f) {
            QDir(f.project.path()).mkdir("old");
            writeAll(f.project.folder("old/copy.tmx"),
                     tmxText("Etap0", "../res/tiles.png").toUtf8());
        }) << QStringList{"«Etap0»", "level.tmx", "copy.tmx"};
        QTest::newRow("a comma in the game's name")
            << Spoil([](GameFixture& f) { f.game.gameName = "Лес, пещера"; })
            << QStringList{"«Название игры» «Лес, пещера»", "с запятой"};
        QTest::newRow("a file name too long for a game's name")
            << Spoil([](GameFixture& f) { f.game.codeFileName = QString(40, 'g'); })
            << QStringList{"«Название файла»", "длиннее 32 знаков", "«Название игры»"};
        QTest::newRow("a version part over 99")
            << Spoil([](GameFixture& f) { f.game.gameVersion = "1.100"; })
            << QStringList{"«Версия» «1.100»", "число 100"};
        QTest::newRow("an icon that is no PNG") << Spoil([](GameFixture& f) {
            writeAll(f.project.res() + "/icon.png", "GIF89a");
            f.game.iconPath = "res/icon.png";
        }) << QStringList{"«Значок»", "icon.png", "не рисунок PNG"};
        QTest::newRow("an icon too large for a phone") << Spoil([](GameFixture& f) {
            f.project.writePng("icon.png", QSize(65, 64));
            f.game.iconPath = "res/icon.png";
        }) << QStringList{"«Значок»", "65 × 64", "не больше 64 × 64"};
        QTest::newRow("an icon gone from res")
            << Spoil([](GameFixture& f) { f.game.iconPath = "res/gone.png"; })
            << QStringList{"Значок", "gone.png", "не прочитан"};
        QTest::newRow("an icon that is a named pipe") << Spoil([](GameFixture& f) {
            mkfifo(QFile::encodeName(f.project.res() + "/icon.png").constData(), 0600);
            f.game.iconPath = "res/icon.png";
        }) << QStringList{"«Значок»", "icon.png", "именованный канал"};
        QTest::newRow("an icon outside the project")
            << Spoil([](GameFixture& f) { f.game.iconPath = "../icon.png"; })
            << QStringList{"«Значок»", "вне папки проекта"};
        QTest::newRow("ProGuard missing")
            << Spoil([](GameFixture& f) { f.game.shrinkJar = true; })
            << QStringList{"Не найден ProGuard", "пакет Debian «proguard-cli»"};
        QTest::newRow("half a transition row") << Spoil([](GameFixture& f) {
            f.game.game.transitions.push_back({"Finale", "", ""});
        }) << QStringList{"Строка 5", "заполнена не вся"};
    }

    void refusals()
    {
        QFETCH(Spoil, spoil);
        QFETCH(QStringList, saying);
        GameFixture fixture;
        spoil(fixture);
        BuildControl control;
        if (QByteArray(QTest::currentDataTag()) == "ecj missing")
            control.ecj = fixture.project.folder("no-ecj/ecj");
        if (QByteArray(QTest::currentDataTag()) == "ProGuard missing")
            control.proguard = fixture.project.folder("no-proguard/proguard");
        const QString refusal = refusalOf([&] { buildGame(fixture.game, control); });
        QVERIFY2(!refusal.isEmpty(), "not refused");
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
        QVERIFY2(filesIn(fixture.bin()).isEmpty(), qPrintable(filesIn(fixture.bin()).join(' ')));
    }

    void aFailedBuildKeepsTheGameBuiltBefore()
    {
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        const QByteArray jar = readAll(built.jarPath);
        const QByteArray jad = readAll(built.jadPath);
        // The new text cannot be compiled, so the second build stops after the first has already
        // put its files in bin.
        writeAll(fixture.project.src() + "/Menu.java", "public class Menu { int x = ; }");
        QVERIFY(refusalOf([&] { buildGame(fixture.game); }).contains("Menu.java, строка 1"));
        QCOMPARE(filesIn(fixture.bin()), (QStringList{"Game1.jad", "Game1.jar"}));
        QCOMPARE(readAll(built.jarPath), jar);
        QCOMPARE(readAll(built.jadPath), jad);
    }

    // A group that cannot be written leaves src and bin as they were, and says which file failed
    // and why in one Russian sentence: the system's English file error texts belong to the
    // level's generated files only.
    void aGameThatCannotBeReplacedStaysWhole_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("saying");
        QTest::newRow("read-only JAR") << "jar"
                                       << "bin/Game1.jar не записан, он помечен только для чтения";
        QTest::newRow("bin not writable") << "bin"
                                          << "bin/Game1.jar не записан, доступ запрещён (нет прав)";
        QTest::newRow("src not writable") << "src"
                                          << "src/Hero.java не записан, доступ запрещён (нет прав)";
        QTest::newRow("a write that fails part-way")
            << "size"
            << "bin/Game1.jar не записан, файл слишком велик";
    }

    void aGameThatCannotBeReplacedStaysWhole()
    {
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        QFETCH(QString, fault);
        QFETCH(QString, saying);
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        const QByteArray jar = readAll(built.jarPath);
        const QByteArray jad = readAll(built.jadPath);
        const QByteArray screen = readAll(fixture.project.src() + "/GameScreen.java");
        // A change that makes other bytes, in the JAR and in the kit's classes.
        writeAll(fixture.project.src() + "/Menu.java",
                 authorStage("Menu").replace("ticks++;", "ticks += 2;"));
        fixture.game.game.transitions.push_back({"Menu", "5", "Finale"});
        const QString locked = fault == "bin"   ? fixture.bin()
                               : fault == "src" ? fixture.project.src()
                                                : built.jarPath;
        const auto folderModes = QFile::ReadOwner | QFile::ExeOwner;
        if (fault != "size")
            QVERIFY(QFile::setPermissions(locked, fault == "jar" ? QFile::ReadOwner : folderModes));
        BuildControl control;
        std::optional<FileSizeLimit> limit;
        // Only the commit's writes are limited, not the compiler's.
        control.progress = [&](const QString& step) {
            if (fault == "size" && step == "Запись в src и bin")
                limit.emplace(jar.size() / 2);
        };
        const QString refusal = refusalOf([&] { buildGame(fixture.game, control); });
        limit.reset();
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(refusal.startsWith("Файлы игры не записаны, src и bin остались как были: файл ") &&
                     refusal.contains(saying),
                 qPrintable(refusal));
        for (const char* english :
             {"Invalid filename", "File access denied", "Disk full", "I/O error"})
            QVERIFY2(!refusal.contains(english), qPrintable(refusal));
        QCOMPARE(filesIn(fixture.bin()), (QStringList{"Game1.jad", "Game1.jar"}));
        QCOMPARE(readAll(built.jarPath), jar);
        QCOMPARE(readAll(built.jadPath), jad);
        QCOMPARE(readAll(fixture.project.src() + "/GameScreen.java"), screen);
        QVERIFY(filesIn(fixture.project.src()).filter(".brelvant").isEmpty());
        QVERIFY(filesIn(fixture.project.path()).filter(".brelvant").isEmpty());
    }

    // An icon the author may not read is refused with the system's reason, and nothing goes
    // to bin.
    void anIconTheAuthorCannotReadIsRefused()
    {
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        GameFixture fixture;
        const QString icon = fixture.project.writePng("icon.png", QSize(16, 16));
        QVERIFY(QFile::setPermissions(icon, QFile::WriteOwner));
        fixture.game.iconPath = "res/icon.png";
        const QString refusal = refusalOf([&] { buildGame(fixture.game); });
        QFile::setPermissions(icon, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY2(refusal.startsWith("«Значок» " + icon + " не прочитан: ") &&
                     refusal.contains("доступ"),
                 qPrintable(refusal));
        QVERIFY(filesIn(fixture.bin()).isEmpty());
    }

    void aCancelledBuildWritesNothingToBin()
    {
        GameFixture fixture;
        std::atomic_bool cancel = false;
        BuildControl control;
        control.cancel = &cancel;
        QStringList steps;
        // The flag is raised from inside the build, as the compile step is announced, so the
        // cancel always comes at the same point and no timing is involved.
        control.progress = [&](const QString& step) {
            steps << step;
            if (step == QStringLiteral("Компиляция"))
                cancel = true;
        };
        QCOMPARE(refusalOf([&] { buildGame(fixture.game, control); }), QString("Сборка отменена"));
        // No later step may be announced once the flag is up.
        QCOMPARE(steps.last(), QString("Компиляция"));
        QVERIFY(filesIn(fixture.bin()).isEmpty());
    }

    // The compiler takes the sources from an argument file: any number of them (60,000 overflow
    // the system's argument list), and any name, with blanks and quotes, in a project folder
    // whose path has them too.
    void everySourceReachesTheCompiler_data()
    {
        QTest::addColumn<int>("extraClasses");    // C1.java, C2.java, ...
        QTest::addColumn<QString>("projectName"); // the project copied into a folder so named
        QTest::newRow("60,000 sources") << 60000 << QString();
        QTest::newRow("names with blanks and quotes") << 0 << QString();
        QTest::newRow("a project folder with a blank and quotes") << 0 << "my \"game\" 'one'";
    }
    void everySourceReachesTheCompiler()
    {
        QFETCH(int, extraClasses);
        QFETCH(QString, projectName);
        GameFixture fixture;
        for (int i = 1; i <= extraClasses; ++i)
            QVERIFY(writeAll(fixture.project.src() + QStringLiteral("/C%1.java").arg(i),
                             QStringLiteral("class C%1 {}\n").arg(i).toLatin1()));
        const QMap<QString, QByteArray> named = {{"A blank.java", "class Blank {}\n"},
                                                 {"It's.java", "class Its {}\n"},
                                                 {"Q\"uoted\".java", "class Quoted {}\n"},
                                                 {"-dash.java", "class Dash {}\n"},
                                                 {"@at.java", "class At {}\n"}};
        if (extraClasses == 0)
            for (auto it = named.begin(); it != named.end(); ++it)
                QVERIFY(writeAll(fixture.project.src() + u'/' + it.key(), it.value()));
        QTemporaryDir elsewhere;
        GameProject game = fixture.game;
        if (!projectName.isEmpty()) {
            game.folder = elsewhere.filePath(projectName);
            QVERIFY(QDir().mkpath(game.folder));
            QDirIterator it(fixture.project.path(), QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString copy =
                    game.folder + u'/' + QDir(fixture.project.path()).relativeFilePath(file);
                QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
                QVERIFY(QFile::copy(file, copy));
            }
        }
        const BuiltGame built = buildGame(game);
        QStringList classes;
        for (const JarEntry& entry : readJarEntries(readAll(built.jarPath)))
            if (entry.name.endsWith(".class"))
                classes << entry.name;
        // The fixture's level (its class and its obstacles), the author's two stages and the
        // kit's classes, with the sources added here.
        const int fixtureClasses = 4 + int(std::size(kKitClasses));
        QCOMPARE(classes.size(),
                 fixtureClasses + (extraClasses > 0 ? extraClasses : int(named.size())));
        const QStringList expected =
            extraClasses > 0
                ? QStringList{"C1.class", "C60000.class"}
                : QStringList{"Blank.class", "Its.class", "Quoted.class", "Dash.class", "At.class"};
        for (const QString& name : expected)
            QVERIFY2(classes.contains(name), qPrintable(name));
    }

    // A compiler or a ProGuard that never ends is stopped at the build's time limit, with
    // everything it started, and the build is refused (the compiler's as a cancel is), saying
    // why; src and bin stay as they were.
    void aBuildToolThatNeverEndsIsStopped_data()
    {
        QTest::addColumn<QString>("tool"); // "ecj" or "proguard"
        QTest::addColumn<QString>("refusal");
        QTest::newRow("the compiler")
            << "ecj"
            << "Сборка отменена: компилятор ecj не закончил работу за 1 секунду и остановлен "
               "(столько не компилируется ни одна игра для телефона: похоже, он завис)";
        QTest::newRow("ProGuard") << "proguard"
                                  << "ProGuard не сжал JAR за 1 секунду и остановлен: соберите "
                                     "игру без сжатия";
    }
    void aBuildToolThatNeverEndsIsStopped()
    {
        QFETCH(QString, tool);
        QFETCH(QString, refusal);
        GameFixture fixture;
        const QByteArray screen = readAll(fixture.project.src() + "/GameScreen.java");
        QTemporaryDir standIn;
        const QString program = standIn.filePath(tool);
        const QString pids = standIn.filePath("pids");
        QVERIFY(writeAll(program, "#!/bin/sh\necho $$ > '" + QFile::encodeName(pids) +
                                      "'\nsleep 300 &\necho $! >> '" + QFile::encodeName(pids) +
                                      "'\nwait\n"));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
        BuildControl control;
        if (tool == "ecj") {
            control.ecj = program;
            control.compileTimeLimit = std::chrono::seconds(1);
        } else {
            fixture.game.shrinkJar = true;
            control.proguard = program;
            control.shrinkTimeLimit = std::chrono::seconds(1);
        }
        QCOMPARE(refusalOf([&] { buildGame(fixture.game, control); }), refusal);
        const QList<QByteArray> started = readAll(pids).trimmed().split('\n');
        QCOMPARE(started.size(), 2);
        for (const QByteArray& pid : started) {
            // Gone, or a zombie left for the system to reap.
            const QByteArray state = readAll("/proc/" + QString::fromLatin1(pid) + "/stat");
            QVERIFY2(state.isEmpty() || state.contains(") Z "), state.constData());
        }
        QVERIFY(filesIn(fixture.bin()).isEmpty());
        QCOMPARE(readAll(fixture.project.src() + "/GameScreen.java"), screen);
    }

    // A build waits for another command writing into the project, as long as the control says,
    // telling the wait as a step; it then refuses saying another command is writing, or stops
    // at once when cancelled meanwhile.
    void aBuildWaitsForAnotherCommandWritingTheProject_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the wait runs out") << false;
        QTest::newRow("cancelled while waiting") << true;
    }
    void aBuildWaitsForAnotherCommandWritingTheProject()
    {
        QFETCH(bool, cancelled);
        GameFixture fixture;
        const ProjectLock other(fixture.project.path(), "Занято", std::chrono::milliseconds(0));
        std::atomic_bool cancel = false;
        BuildControl control;
        control.cancel = &cancel;
        control.lockWait = cancelled ? std::chrono::minutes(5) : std::chrono::milliseconds(500);
        QStringList steps;
        control.progress = [&](const QString& step) {
            steps << step;
            cancel = cancelled && step.startsWith("Ожидание");
        };
        const QString refusal = refusalOf([&] { buildGame(fixture.game, control); });
        QCOMPARE(steps,
                 (QStringList{"Проверка проекта", "Ожидание: в проект пишет другая команда"}));
        if (cancelled)
            QCOMPARE(refusal, QString("Сборка отменена"));
        else
            QCOMPARE(refusal, QStringLiteral("Игра не собрана: в папку проекта %1 сейчас пишет "
                                             "другая команда набора (сборка игры, генерация кода "
                                             "уровня или сохранение); повторите, когда она "
                                             "закончится")
                                  .arg(fixture.project.path()));
        QVERIFY(filesIn(fixture.bin()).isEmpty());
    }

    // The level name as the build reads it, only as far as the map's properties, is the one
    // the whole reading gives whenever that reading takes the map.
    void levelNamesOfMapDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("name"); // empty: refused
        const QString map = tmxText(QString(), "res/tiles.png");
        const QString named = tmxText("Les2", "res/tiles.png");
        QTest::newRow("none") << map.toUtf8() << "Etap0";
        QTest::newRow("given") << named.toUtf8() << "Les2";
        QTest::newRow("among other properties")
            << QString(named)
                   .replace("<properties>\n", "<properties>\n  <property name=\"splitColumns\" "
                                              "type=\"int\" value=\"2\"/>\n")
                   .toUtf8()
            << "Les2";
        QTest::newRow("after the editor's settings and the tileset")
            << QString(map)
                   .replace(" <tileset", " <editorsettings><export format=\"tmx\"/>"
                                         "</editorsettings>\n <tileset")
                   .replace("</tileset>\n", "</tileset>\n <properties><property "
                                            "name=\"levelName\" value=\"Les4\"/></properties>\n")
                   .toUtf8()
            << "Les4";
        QTest::newRow("a layer's property is not the map's")
            << QString(map)
                   .replace("<data", "<properties><property name=\"levelName\" "
                                     "value=\"Les3\"/></properties>\n  <data")
                   .toUtf8()
            << "Etap0";
        QTest::newRow("damaged") << QByteArray("<map><properties><property name=") << "";
        QTest::newRow("damaged after the properties")
            << named.left(named.indexOf("<layer")).toUtf8() << "";
        QTest::newRow("not a map") << QByteArray("<tileset/>") << "";
        QTest::newRow("a document type")
            << ("<!DOCTYPE map [<!ENTITY a \"Les2\">]>\n" + map).toUtf8() << "";
        QTest::newRow("too many attributes")
            << QString(map).replace("<map ", "<map " + manyAttributes(300)).toUtf8() << "";
    }

    void levelNamesOfMapDocuments()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, name);
        TempProject project;
        project.writePng("tiles.png", QSize(32, 16));
        const QString path = project.folder("map.tmx");
        writeAll(path, document);
        const QString refusal = refusalOf([&] { QCOMPARE(readMapLevelName(path), name); });
        if (name.isEmpty()) {
            QVERIFY2(refusal.contains("map.tmx"), qPrintable(refusal));
            QVERIFY2(!refusalOf([&] { readMapDocument(path); }).isEmpty(), "read whole");
            return;
        }
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
        QCOMPARE(readMapDocument(path).levelName, name);
    }

    // A map document no stage needs, such as a backup in bmp/old: passed over when its level
    // name names no stage, whatever else it holds; when no level name can be read from it, the
    // build is refused at once, naming the file and the ways on.
    void strayMapDocuments_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QStringList>("saying"); // empty: the game is built

        const QString old = tmxText("Old1", "../../res/tiles.png");
        QTest::newRow("another level, its sheet gone")
            << QString(old).replace("tiles.png", "gone.png").toUtf8() << QStringList();
        QTest::newRow("another level, cells the kit cannot hold")
            << QString(old).replace("csv\">\n1,", "csv\">\n9,").toUtf8() << QStringList();
        QTest::newRow("a name no level can have")
            << tmxText("old copy", "../../res/tiles.png").toUtf8() << QStringList();
        const QStringList waysOn{"copy.tmx", "исправьте этот файл", "уберите его из папки проекта"};
        QTest::newRow("cut off") << old.left(old.size() / 2).toUtf8() << waysOn;
        QTest::newRow("not a map") << QByteArray("<tileset/>") << (QStringList(waysOn) << "«map»");
        QTest::newRow("empty") << QByteArray() << waysOn;
        // 1.4 MB of attributes on the map element: the XML reader alone takes close to a minute
        // over them, the markup check refuses them before it starts.
        QTest::newRow("200,000 attributes")
            << QString(old).replace("<map ", "<map " + manyAttributes(200000)).toUtf8()
            << (QStringList(waysOn) << "больше 256 атрибутов");
    }

    void strayMapDocuments()
    {
        QFETCH(QByteArray, document);
        QFETCH(QStringList, saying);
        GameFixture fixture;
        QVERIFY(QDir(fixture.project.bmp()).mkpath("old"));
        const QString stray = fixture.project.bmp() + "/old/copy.tmx";
        QVERIFY(writeAll(stray, document));
        const QString refusal = refusalOf([&] { buildGame(fixture.game); });
        if (saying.isEmpty()) {
            QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
            // It is no map the kit could take, and yet no stage's business.
            QVERIFY(!refusalOf([&] { readMapDocument(stray); }).isEmpty());
            QCOMPARE(filesIn(fixture.bin()), (QStringList{"Game1.jad", "Game1.jar"}));
            return;
        }
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
        QVERIFY2(filesIn(fixture.bin()).isEmpty(), qPrintable(filesIn(fixture.bin()).join(' ')));
        QVERIFY(!QFileInfo::exists(fixture.project.src() + "/GameScreen.java"));
    }
};

// Supplies main, which runs each private slot as a test, once for each row of the slot with the
// same name and _data at its end.
QTEST_MAIN(TestGameBuild)
#include "tst_game_build.moc"
