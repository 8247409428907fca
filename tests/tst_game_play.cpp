// The kit's game played on the kit's player, checked by its pixels: the built fixture game's
// screens after each key, worked out here from the map document and the hero's rules (the
// map under the screen's centre, the hero's frame, an obstacle's stop, a stage switch), and
// `brelvant play` as the program runs it.

#include "core/game_build/game_build.h"
#include "core/game_play/play_script.h"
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

} // namespace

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
