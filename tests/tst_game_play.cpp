// The kit's game played on the kit's player, checked by its pixels: the built fixture game's
// screens after each key, worked out here from the map document and the hero's rules (the
// map under the screen's centre, the hero's frame, an obstacle's stop, a stage switch), and
// `brelvant play` as the program runs it.

#include "core/game_build/game_build.h"
#include "core/game_play/play_script.h"
#include "core/game_play/player_process.h"
#include "core/kit_error.h"
#include "support/game_fixture.h"
#include "support/hero_walk.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kTickMs = 50; // the game's 20 ticks a second
constexpr int kUp = -1, kDown = -2, kRight = -4, kLeftSoft = -6;
constexpr int kDigit2 = 50, kDigit4 = 52, kDigit5 = 53, kDigit6 = 54, kPound = 35;

const QRgb kMenuColour = qRgb(0xC0, 0x20, 0x20), kFinaleColour = qRgb(0x20, 0x20, 0xC0);

// An author's stage that fills the screen with its colour.
QByteArray colouredStage(const QString& name, QRgb colour)
{
    return authorStage(name).replace("g.fillRect(0, 0, 1, 1);",
                                     QStringLiteral("g.setColor(0x%1); g.fillRect(0, 0, 4000, "
                                                    "4000);")
                                         .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                         .toLatin1());
}

// The fixture game, its stages in colours and its hero's frames with transparent pixels.
struct PlayedFixture
{
    GameFixture fixture;
    QImage tiles, hero;
    BuiltGame built;

    PlayedFixture()
    {
        writeAll(fixture.project.src() + "/Menu.java", colouredStage("Menu", kMenuColour));
        writeAll(fixture.project.src() + "/Finale.java", colouredStage("Finale", kFinaleColour));
        hero = makeTestSheet(QSize(64, 24)).convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < hero.height(); ++y)
            for (int x = 0; x < hero.width(); ++x)
                if ((x % 16 + y) % 5 == 0)
                    hero.setPixel(x, y, qRgba(0, 0, 0, 0));
        hero.save(fixture.project.res() + "/hero.png", "PNG");
        tiles = QImage(fixture.project.res() + "/tiles.png").convertToFormat(QImage::Format_ARGB32);
        built = buildGame(fixture.game);
    }
};

// «Играть» on the title at the game's time 0: the first stage's first tick comes 50 ms on.
const QStringList kPlayFromTitleSteps{"press:-5", "release:-5", "wait:50"};

std::vector<PlayStep> stepsOf(const QStringList& texts)
{
    std::vector<PlayStep> steps;
    for (const QString& text : texts) {
        QString problem;
        const std::optional<PlayStep> step = parsePlayStep(text, &problem);
        if (!step)
            qFatal("%s", qPrintable(problem));
        steps.push_back(*step);
    }
    return steps;
}

// The shots a script writes, by name, or the refusal's text in *failure.
QMap<QString, QImage> play(const PlayedFixture& game, QSize screen, const QStringList& steps,
                           const QString& folder, QString* failure)
{
    PlayScript script{game.built.jarPath, game.built.jadPath, {}, screen, folder, stepsOf(steps)};
    QMap<QString, QImage> shots;
    try {
        for (const QString& path : runPlayScript(script).shots)
            shots.insert(QFileInfo(path).completeBaseName(),
                         QImage(path).convertToFormat(QImage::Format_ARGB32));
    } catch (const KitError& error) {
        *failure = error.text();
    }
    return shots;
}

QImage filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Where two pictures first differ, or empty.
QByteArray difference(const QImage& seen, const QImage& expected)
{
    if (seen.size() != expected.size())
        return "size " + QByteArray::number(seen.width()) + "x" + QByteArray::number(seen.height());
    for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < seen.width(); ++x)
            if (seen.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(seen.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16)
                    .toLatin1();
    return {};
}

// The screens of the game played on the player by its protocol's own commands, which the
// steps of brelvant play leave out ("pause", "resume": the phone taking the screen away and
// giving it back), each "shot" giving one; *destroyed tells whether the MIDlet ended itself.
QList<QImage> playCommands(const QString& jar, QSize screen, const QStringList& commands,
                           QString* failure, bool* destroyed = nullptr)
{
    PlayerProcess player;
    PlayerOptions options;
    options.jar = jar;
    QList<QImage> shots;
    try {
        player.start(options);
    } catch (const KitError& error) {
        *failure = error.text();
        return shots;
    }
    QStringList all{QStringLiteral("size %1 %2").arg(screen.width()).arg(screen.height()), "start"};
    all << commands;
    for (const QString& command : all) {
        player.send(command);
        const PlayerMessage::Kind ending =
            command == "shot" ? PlayerMessage::Kind::frame : PlayerMessage::Kind::ready;
        while (true) {
            const std::optional<PlayerMessage> message = player.waitForMessage(60000);
            if (!message || message->kind == PlayerMessage::Kind::error ||
                message->kind == PlayerMessage::Kind::hung ||
                message->kind == PlayerMessage::Kind::refused) {
                *failure = command + ": " + (message ? message->text : QStringLiteral("no answer"));
                return shots;
            }
            if (message->kind == PlayerMessage::Kind::destroyed && destroyed)
                *destroyed = true;
            if (message->kind == ending) {
                if (ending == PlayerMessage::Kind::frame)
                    shots << message->image.convertToFormat(QImage::Format_ARGB32);
                break;
            }
        }
    }
    player.finish();
    return shots;
}

// The steps of holding each key for its ticks in turn.
using Walk = QList<QPair<int, int>>; // key, ticks
QStringList walkSteps(const Walk& walk)
{
    QStringList steps;
    for (const auto& [key, ticks] : walk)
        steps << QStringLiteral("press:%1").arg(key)
              << QStringLiteral("wait:%1").arg(ticks * kTickMs)
              << QStringLiteral("release:%1").arg(key);
    return steps;
}

int directionOfKey(int key)
{
    switch (key) {
    case -3:
        return 0;
    case -4:
        return 1;
    case -1:
        return 2;
    default:
        return 3;
    }
}

} // namespace

Q_DECLARE_METATYPE(Walk)

class TestGamePlay : public QObject
{
    Q_OBJECT

private slots:
    // The hero walks: the menu, any key into the level, one key held, a shot after every tick.
    // Each shot must be the map placed under the hero at the map point the rules give, with
    // the hero's frame over it; the walks end where the wall or the map's edge stops them.
    void theHeroWalksPixelForPixel_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("direction"); // -1: the key moves nothing
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QPoint>("end");

        for (const QSize screen : {QSize(176, 208), QSize(240, 320), QSize(128, 160)}) {
            const QByteArray size =
                QByteArray::number(screen.width()) + "x" + QByteArray::number(screen.height());
            QTest::newRow("right into the wall, " + size)
                << screen << kRight << 1 << 30 << QPoint(90, 100);
            QTest::newRow("left to the map's edge, digit 4, " + size)
                << screen << kDigit4 << 0 << 25 << QPoint(kFixtureHeroFrame.width() / 2, 100);
        }
        QTest::newRow("up to the map's edge")
            << QSize(176, 220) << kUp << 2 << 55 << QPoint(40, kFixtureHeroFrame.height() / 2);
        QTest::newRow("right by digit 6")
            << QSize(320, 240) << kDigit6 << 1 << 5 << QPoint(50, 100);
        QTest::newRow("digit 2 is no arrow") << QSize(176, 208) << kDigit2 << -1 << 5 << kEntry;
    }

    void theHeroWalksPixelForPixel()
    {
        QFETCH(QSize, screen);
        QFETCH(int, key);
        QFETCH(int, direction);
        QFETCH(int, ticks);
        QFETCH(QPoint, end);
        PlayedFixture game;
        QStringList steps = kPlayFromTitleSteps;
        steps << QStringList{"shot:menu",
                             QStringLiteral("press:%1").arg(kPound),
                             QStringLiteral("release:%1").arg(kPound),
                             "wait:50",
                             "shot:entry",
                             QStringLiteral("press:%1").arg(key)};
        for (int t = 0; t < ticks; ++t)
            steps << "wait:50" << QStringLiteral("shot:t%1").arg(t);
        steps << QStringLiteral("release:%1").arg(key) << "wait:100"
              << "shot:after";
        QTemporaryDir folder;
        QString failure;
        const QMap<QString, QImage> shots = play(game, screen, steps, folder.path(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shots.size(), ticks + 3);
        QCOMPARE(difference(shots["menu"], filled(screen, kMenuColour)), QByteArray());
        QCOMPARE(
            difference(shots["entry"], fixtureLevelScreen(screen, kEntry, kFixtureStillFrames[3],
                                                          game.tiles, game.hero)),
            QByteArray());
        const std::vector<HeroTick> walk = fixtureHeroWalk(kEntry, direction, ticks);
        for (int t = 0; t < ticks; ++t) {
            const QImage expected =
                fixtureLevelScreen(screen, walk[t].at, walk[t].frame, game.tiles, game.hero);
            const QByteArray where = "tick " + QByteArray::number(t + 1) + " at " +
                                     QByteArray::number(walk[t].at.x()) + "," +
                                     QByteArray::number(walk[t].at.y()) + ": ";
            const QByteArray seen = difference(shots[QStringLiteral("t%1").arg(t)], expected);
            QVERIFY2(seen.isEmpty(), where + seen);
        }
        QCOMPARE(walk.back().at, end);
        // Released, the hero stands where it stopped, in the still frame of its direction.
        const int still = kFixtureStillFrames[direction < 0 ? 3 : direction];
        QCOMPARE(difference(shots["after"],
                            fixtureLevelScreen(screen, end, still, game.tiles, game.hero)),
                 QByteArray());
    }

    // Stage switches by the transition table: the menu by any key, the level by its exit area,
    // the finale by the digit 5, the level by the left soft key; each stage's own screen.
    void stagesSwitchOnTheScreen()
    {
        PlayedFixture game;
        const QSize screen(176, 208);
        QStringList steps = kPlayFromTitleSteps;
        steps << QStringLiteral("press:%1").arg(kPound) << "wait:50"
              << QStringLiteral("press:%1").arg(kDown);
        for (int t = 0; t < 14; ++t)
            steps << "wait:50";
        steps << "shot:before_exit"
              << "wait:50"
              << "shot:finale" << QStringLiteral("release:%1").arg(kDown)
              << QStringLiteral("press:%1").arg(kDigit5) << "wait:50"
              << "shot:menu" << QStringLiteral("press:%1").arg(kPound) << "wait:50"
              << "shot:level" << QStringLiteral("press:%1").arg(kLeftSoft) << "wait:50"
              << "shot:menu_again";
        QTemporaryDir folder;
        QString failure;
        const QMap<QString, QImage> shots = play(game, screen, steps, folder.path(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Down from the entry point (40, 100): y 128 after 14 ticks, the exit area at y 130.
        const HeroTick before = fixtureHeroWalk(kEntry, 3, 14).back();
        QCOMPARE(before.at, QPoint(40, 128));
        QCOMPARE(
            difference(shots["before_exit"],
                       fixtureLevelScreen(screen, before.at, before.frame, game.tiles, game.hero)),
            QByteArray());
        QCOMPARE(difference(shots["finale"], filled(screen, kFinaleColour)), QByteArray());
        QCOMPARE(difference(shots["menu"], filled(screen, kMenuColour)), QByteArray());
        // A new start of the level: at its entry point again, facing down.
        QCOMPARE(
            difference(shots["level"], fixtureLevelScreen(screen, kEntry, kFixtureStillFrames[3],
                                                          game.tiles, game.hero)),
            QByteArray());
        QCOMPARE(difference(shots["menu_again"], filled(screen, kMenuColour)), QByteArray());
    }

    // The camera at the map's corners and edges: the hero walks from an entry point near one
    // into it, and the screen, by its pixels, is the map placed by the camera's rule with the
    // hero's frame over it. Where the map is larger than the screen along a side, every pixel
    // along it shows the map; the hero's frame stays on the map, its side at the edge.
    void theCameraStaysOnTheMap_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QPoint>("entry");
        QTest::addColumn<Walk>("walk");
        constexpr int kLeftKey = -3;
        QTest::newRow("top-left corner")
            << QSize(176, 208) << QPoint(30, 40) << Walk{{kLeftKey, 20}, {kUp, 20}};
        QTest::newRow("top-right corner")
            << QSize(176, 208) << QPoint(290, 40) << Walk{{kRight, 20}, {kUp, 20}};
        QTest::newRow("bottom-right corner")
            << QSize(176, 208) << QPoint(290, 200) << Walk{{kRight, 20}, {kDown, 20}};
        QTest::newRow("bottom-left corner, 128 x 128")
            << QSize(128, 128) << QPoint(30, 200) << Walk{{kLeftKey, 20}, {kDown, 20}};
        QTest::newRow("top edge, 128 x 128")
            << QSize(128, 128) << QPoint(220, 40) << Walk{{kUp, 20}};
        QTest::newRow("right edge, 128 x 160")
            << QSize(128, 160) << QPoint(290, 120) << Walk{{kRight, 20}};
        QTest::newRow("bottom edge, 176 x 220")
            << QSize(176, 220) << QPoint(220, 200) << Walk{{kDown, 20}};
        QTest::newRow("left edge, 240 x 320: the map's height centred")
            << QSize(240, 320) << QPoint(30, 120) << Walk{{kLeftKey, 20}};
    }

    void theCameraStaysOnTheMap()
    {
        QFETCH(QSize, screen);
        QFETCH(QPoint, entry);
        QFETCH(Walk, walk);
        PlayedFixture game;
        game.fixture.guardLevel({}, entry);
        game.built = buildGame(game.fixture.game);
        QStringList steps = kPlayFromTitleSteps;
        steps << QStringLiteral("press:%1").arg(kPound) << "wait:50"
              << "shot:entry" << walkSteps(walk) << "wait:50"
              << "shot:end";
        QTemporaryDir folder;
        QString failure;
        const QMap<QString, QImage> shots = play(game, screen, steps, folder.path(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QPoint at = entry;
        for (const auto& [key, ticks] : walk)
            at = fixtureHeroWalk(at, directionOfKey(key), ticks).back().at;
        const QSize map(kMapWidth, kMapHeight);
        const int facing = directionOfKey(walk.last().first);
        QCOMPARE(
            difference(shots["entry"], fixtureLevelScreen(screen, entry, kFixtureStillFrames[3],
                                                          game.tiles, game.hero)),
            QByteArray());
        QCOMPARE(
            difference(shots["end"], fixtureLevelScreen(screen, at, kFixtureStillFrames[facing],
                                                        game.tiles, game.hero)),
            QByteArray());
        // The walk ended with the frame's side on the edge it went to.
        const QRect frame(at -
                              QPoint(kFixtureHeroFrame.width() / 2, kFixtureHeroFrame.height() / 2),
                          kFixtureHeroFrame);
        QVERIFY(QRect(QPoint(0, 0), map).contains(frame));
        QVERIFY(frame.left() == 0 || frame.top() == 0 || frame.right() == map.width() - 1 ||
                frame.bottom() == map.height() - 1);
        // The view: on the map along a side the map is larger in, centred along another.
        const QPoint view = cameraView(at, screen, map);
        if (map.width() > screen.width())
            QVERIFY(view.x() >= 0 && view.x() + screen.width() <= map.width());
        else
            QCOMPARE(view.x(), -(screen.width() - map.width()) / 2);
        if (map.height() > screen.height())
            QVERIFY(view.y() >= 0 && view.y() + screen.height() <= map.height());
        else
            QCOMPARE(view.y(), -(screen.height() - map.height()) / 2);
    }

    // A map smaller than the screen along a side shows whole, centred along it (the odd pixel
    // after it), the hero walking to its edge.
    void aSmallMapIsShownWholeCentred_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("cells");
        QTest::addColumn<int>("key");
        QTest::newRow("smaller both ways") << QSize(176, 208) << QSize(6, 5) << int(kRight);
        QTest::newRow("smaller both ways, odd") << QSize(175, 207) << QSize(6, 5) << int(kUp);
        QTest::newRow("narrower, taller") << QSize(176, 208) << QSize(6, 15) << int(kDown);
        QTest::newRow("wider, lower") << QSize(128, 128) << QSize(20, 5) << -3;
    }

    void aSmallMapIsShownWholeCentred()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, cells);
        QFETCH(int, key);
        const QPoint entry(48, 40);
        PlayedFixture game;
        game.fixture.reshapeLevel(cells, entry);
        game.built = buildGame(game.fixture.game);
        const QSize map = cells * 16;
        QStringList steps = kPlayFromTitleSteps;
        steps << QStringLiteral("press:%1").arg(kPound) << "wait:50"
              << "shot:entry" << walkSteps({{key, 40}}) << "wait:50"
              << "shot:end";
        QTemporaryDir folder;
        QString failure;
        const QMap<QString, QImage> shots = play(game, screen, steps, folder.path(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const int direction = directionOfKey(key);
        const QPoint at = fixtureHeroWalk(entry, direction, 40, map).back().at;
        QCOMPARE(
            difference(shots["entry"], fixtureLevelScreen(screen, entry, kFixtureStillFrames[3],
                                                          game.tiles, game.hero, map)),
            QByteArray());
        QCOMPARE(
            difference(shots["end"], fixtureLevelScreen(screen, at, kFixtureStillFrames[direction],
                                                        game.tiles, game.hero, map)),
            QByteArray());
        // Black beside the map where the screen is larger, the map's first pixel centred.
        const QPoint view = cameraView(at, screen, map);
        if (map.width() < screen.width()) {
            QCOMPARE(view.x(), -((screen.width() - map.width()) / 2));
            QCOMPARE(shots["end"].pixel(-view.x() - 1, screen.height() / 2), qRgb(0, 0, 0));
        }
        if (map.height() < screen.height())
            QCOMPARE(view.y(), -((screen.height() - map.height()) / 2));
    }

    // The phone takes the screen away while the hero walks: the pause's menu shows when it comes
    // back, no tick ran in the 3 s between, and «Продолжить» goes on from where the game stood.
    void thePhonesPauseStopsTheGame()
    {
        PlayedFixture game;
        const QSize screen(176, 208);
        QStringList commands{"press -5",   "release -5", "wait 50",  "press 35", "release 35",
                             "wait 50",    "press -4",   "wait 150", "pause",    "wait 3000",
                             "release -4", "resume",     "wait 100", "shot",     "press -5",
                             "release -5", "wait 100",   "shot",     "press -4", "wait 100",
                             "shot"};
        QString failure;
        const QList<QImage> shots = playCommands(game.built.jarPath, screen, commands, &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(shots.size(), 3);
        const std::vector<HeroTick> walk = fixtureHeroWalk(kEntry, 1, 5);
        const QImage stood =
            fixtureLevelScreen(screen, walk[2].at, kFixtureStillFrames[1], game.tiles, game.hero);
        // Paused: the stage where it stood, the menu over its middle.
        QCOMPARE(difference(shots[0].copy(0, 0, screen.width(), 40),
                            stood.copy(0, 0, screen.width(), 40)),
                 QByteArray());
        QVERIFY(!difference(shots[0], stood).isEmpty());
        // On: where it stood, the key held before the pause let go; then two ticks more of a new
        // hold, its second movement frame.
        QCOMPARE(difference(shots[1], stood), QByteArray());
        QCOMPARE(
            difference(shots[2], fixtureLevelScreen(screen, walk[4].at, fixtureMovingFrames(1)[1],
                                                    game.tiles, game.hero)),
            QByteArray());
    }

    // «Выход» on the title ends the MIDlet with notifyDestroyed.
    void theTitlesExitEndsTheMidlet()
    {
        PlayedFixture game;
        QTemporaryDir folder;
        PlayScript script{game.built.jarPath,
                          {},
                          {},
                          QSize(176, 208),
                          folder.path(),
                          stepsOf({"wait:50", "press:-2", "press:-5", "wait:50"})};
        QCOMPARE(runPlayScript(script).destroyedAfterStep, 2);
    }

    // The progress across two runs of the game on the player's record stores: the second run's
    // «Продолжить» (down, then the centre key) starts the level at its entry; in a fresh folder
    // the same keys choose «Выход».
    void theProgressIsKeptBetweenRuns()
    {
        PlayedFixture game;
        QTemporaryDir records, folder;
        QStringList first = kPlayFromTitleSteps;
        first << "press:35"
              << "wait:50";
        PlayScript script{game.built.jarPath, {}, records.path(), QSize(176, 208), folder.path(),
                          stepsOf(first)};
        QCOMPARE(runPlayScript(script).destroyedAfterStep, -1);
        // The store of the game's name, as the player keeps it.
        QVERIFY(
            QFileInfo::exists(records.filePath("store-" + QByteArray("Game1").toHex() + ".rms")));
        script.steps = stepsOf({"press:-2", "press:-5", "wait:50", "shot:continued"});
        const PlayOutcome second = runPlayScript(script);
        QCOMPARE(second.destroyedAfterStep, -1);
        QCOMPARE(difference(QImage(second.shots.value(0)).convertToFormat(QImage::Format_ARGB32),
                            fixtureLevelScreen(QSize(176, 208), kEntry, kFixtureStillFrames[3],
                                               game.tiles, game.hero)),
                 QByteArray());
        QTemporaryDir fresh;
        script.records = fresh.path();
        QCOMPARE(runPlayScript(script).destroyedAfterStep, 1);
    }

    // The title's picture on the player's screen: centred, every pixel of it there when it fits
    // (never larger), made smaller to fit else, nearest pixel, keeping its proportions, never
    // cut; the name above it and the menu below.
    void theTitlesPictureOnTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("asItIs");
        QTest::newRow("a small one as it is") << QSize(176, 208) << QSize(40, 30) << true;
        QTest::newRow("a wide one on 128 x 128") << QSize(128, 128) << QSize(512, 256) << false;
        QTest::newRow("a tall one on 176 x 208") << QSize(176, 208) << QSize(60, 300) << false;
    }

    void theTitlesPictureOnTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, picture);
        QFETCH(bool, asItIs);
        PlayedFixture game;
        // Green with a red frame an eighth of its sides thick: no colour the title's texts have.
        QImage title(picture, QImage::Format_ARGB32);
        title.fill(qRgb(0, 0xC0, 0));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (x < picture.width() / 8 || y < picture.height() / 8 ||
                    x >= picture.width() - picture.width() / 8 ||
                    y >= picture.height() - picture.height() / 8 || (x + y) % 7 == 0)
                    title.setPixel(x, y, qRgb(0xC0, 0, 0));
        title.save(game.fixture.project.res() + "/title.png", "PNG");
        game.fixture.game.titlePicturePath = QStringLiteral("res/title.png");
        game.built = buildGame(game.fixture.game);
        QTemporaryDir folder;
        QString failure;
        const QImage shot =
            play(game, screen, {"shot:title"}, folder.path(), &failure).value("title");
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QRect shown;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(0, 0, 0) && shot.pixel(x, y) != qRgb(255, 255, 255))
                    shown |= QRect(x, y, 1, 1);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.left(), (screen.width() - shown.width()) / 2);
        if (asItIs)
            QCOMPARE(shown.size(), picture);
        else
            QVERIFY(shown.width() < picture.width() && shown.height() < picture.height() &&
                    (shown.width() == screen.width() - 4 ||
                     std::abs(shown.width() * picture.height() - shown.height() * picture.width()) <
                         picture.height()));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                QCOMPARE(shot.pixel(shown.left() + x, shown.top() + y),
                         title.pixel(x * picture.width() / shown.width(),
                                     y * picture.height() / shown.height()));
        const auto hasText = [&](int from, int to) {
            for (int y = from; y < to; ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixel(x, y) == qRgb(255, 255, 255))
                        return true;
            return false;
        };
        QVERIFY(hasText(0, shown.top()));
        QVERIFY(hasText(shown.bottom() + 1, shot.height()));
    }

    // The program itself: the shots' paths printed, status 0, and the same script gives the
    // same files twice.
    void theProgramPlaysAndPrintsTheShots()
    {
        PlayedFixture game;
        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            QTemporaryDir folder;
            QProcess program;
            program.start(KIT_PROGRAM_PATH,
                          {"play", game.built.jarPath, "--size", "176x208", "--shots",
                           folder.path(), "press:-5", "wait:50", "press:35", "wait:50", "press:-4",
                           "wait:500", "shot:walked"});
            QVERIFY(program.waitForFinished(60000));
            QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString());
            QCOMPARE(program.exitCode(), 0);
            QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                     QDir::toNativeSeparators(folder.filePath("walked.png")) + '\n');
            const QByteArray bytes = readAll(folder.filePath("walked.png"));
            if (run == 0)
                first = bytes;
            else
                QCOMPARE(bytes, first);
            const HeroTick walked = fixtureHeroWalk(kEntry, 1, 10).back();
            QCOMPARE(
                difference(
                    QImage(folder.filePath("walked.png")).convertToFormat(QImage::Format_ARGB32),
                    fixtureLevelScreen(QSize(176, 208), walked.at, walked.frame, game.tiles,
                                       game.hero)),
                QByteArray());
        }
    }

    // A shot the user may not write into its folder ends the run with the reason; the shots
    // before it stay.
    void aShotThatCannotBeWrittenEndsTheRun()
    {
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        QTemporaryDir shots;
        const QString folder = shots.filePath("shots");
        QVERIFY(QDir().mkdir(folder));
        PlayScript script{built.jarPath, {}, {}, QSize(176, 208), folder, stepsOf({"shot:a"})};
        runPlayScript(script);
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        script.steps = stepsOf({"wait:50", "shot:b"});
        QString refusal;
        try {
            runPlayScript(script);
        } catch (const KitError& error) {
            refusal = error.text();
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(refusal.startsWith(QStringLiteral("Снимок %1 не записан: ")
                                        .arg(QDir::toNativeSeparators(folder + "/b.png"))),
                 qPrintable(refusal));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"a.png"});
    }

    // Misuse is status 2 with the usage; a refused JAR status 1 with one sentence.
    void theProgramsStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");

        QTest::newRow("no size") << QStringList{"play", "GAME", "--shots", "SHOTS", "shot:a"} << 2
                                 << "Команде play нужны игра, размер экрана, папка снимков и "
                                    "шаги: brelvant play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ….";
        QTest::newRow("a size too small")
            << QStringList{"play", "GAME", "--size", "95x65", "--shots", "SHOTS", "shot:a"} << 2
            << "Размер экрана «95x65» не годится: нужен ШИРИНАxВЫСОТА от 96x65 до 640x640, "
               "например 176x208.";
        QTest::newRow("no such key")
            << QStringList{"play", "GAME", "--size", "176x208", "--shots", "SHOTS", "press:-8"} << 2
            << "Шаг «press:-8»: такой клавиши у телефона нет; коды клавиш: -1 вверх, -2 вниз, -3 "
               "влево, -4 вправо, -5 центр, -6 и -7 софт-клавиши, 48–57 цифры, 42 звёздочка, 35 "
               "решётка.";
        QTest::newRow("a shot's name with a slash")
            << QStringList{"play", "GAME", "--size", "176x208", "--shots", "SHOTS", "shot:../a"}
            << 2
            << "Шаг «shot:../a»: имя снимка — латинские буквы, цифры, «-» и «_», не больше 64.";
        QTest::newRow("a shot named twice")
            << QStringList{"play",  "GAME",   "--size", "176x208", "--shots",
                           "SHOTS", "shot:a", "wait:5", "shot:a"}
            << 2 << "Снимок «a» назван дважды.";
        QTest::newRow("the window form")
            << QStringList{"play", "PROJECT"} << 2
            << "Окно игры для PROJECT в этой сборке набора ещё не открывается: играйте по шагам "
               "командой brelvant play ИГРА.jar --size ШxВ --shots ПАПКА ШАГ….";
        QTest::newRow("no JAR") << QStringList{"play",    "NOJAR", "--size", "176x208",
                                               "--shots", "SHOTS", "shot:a"}
                                << 1 << "Файла игры NOJAR нет.";
        QTest::newRow("not a JAR") << QStringList{"play",    "PROJECT/src/Menu.java",
                                                  "--size",  "176x208",
                                                  "--shots", "SHOTS",
                                                  "shot:a"}
                                   << 1
                                   << "Файл PROJECT/src/Menu.java не читается как JAR: в нём нет "
                                      "записей.";
        QTest::newRow("a JAD that is not there")
            << QStringList{"play",    "GAME",    "--jad", "NOJAR", "--size",
                           "176x208", "--shots", "SHOTS", "shot:a"}
            << 1 << "Файл JAD NOJAR не прочитан: файла нет.";
        QTest::newRow("no records folder")
            << QStringList{"play",    "GAME",    "--records", "NOJAR", "--size",
                           "176x208", "--shots", "SHOTS",     "shot:a"}
            << 1 << "Папки записей игры NOJAR нет: создайте её.";
    }

    void theProgramsStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, firstLine);
        GameFixture fixture;
        QTemporaryDir shots;
        const BuiltGame built = buildGame(fixture.game);
        for (QString& argument : arguments) {
            argument.replace("GAME", built.jarPath);
            argument.replace("SHOTS", shots.path());
            argument.replace("PROJECT", fixture.project.path());
            argument.replace("NOJAR", fixture.project.path() + "/no.jar");
        }
        firstLine.replace("PROJECT", fixture.project.path());
        firstLine.replace("NOJAR", fixture.project.path() + "/no.jar");
        QProcess program;
        program.start(KIT_PROGRAM_PATH, arguments);
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), status);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(errors.section('\n', 0, 0), firstLine);
        // Misused arguments come with the usage; the window form and refusals say one sentence.
        const bool usage = status == 2 && QByteArray(QTest::currentDataTag()) != "the window form";
        QCOMPARE(errors.contains("Использование:"), usage);
        if (!usage)
            QCOMPARE(errors.count('\n'), 1);
        QCOMPARE(QDir(shots.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestGamePlay)
#include "tst_game_play.moc"
