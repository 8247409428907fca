// The game's title, menus, pause and saved progress, and its clock, played on the JVM with the
// tests' phone stand-ins against the rules the README gives: the title's layout on every screen
// (the name's font and lines, the menu at the bottom, the picture fitted between), the menus by
// their keys, the pause by its key and by the phone (the game's time standing meanwhile), the
// record store across a new start of the MIDlet and every record it cannot take, and the ticks
// that catch up with slow frames.

#include "core/game_build/game_build.h"
#include "core/game_code/game_rules.h"
#include "support/game_fixture.h"
#include "support/hero_walk.h"
#include "support/raised_errors.h"

#include <QTest>
#include <algorithm>

namespace {

constexpr int kUpKey = -1, kDownKey = -2, kRightKey = -4, kCentreKey = -5;
constexpr int kLeftSoft = -6, kRightSoft = -7, kAnyKey = 35;
constexpr int kDigit2 = 50, kDigit5 = 53, kDigit8 = 56;
constexpr int kTickMs = 1000 / kTicksPerSecond;
const QSize kPhone(176, 208);

// The stand-ins' fonts (tests/java/javax/microedition/lcdui/Font.java): a character's width and
// the font's height, small, medium and large.
struct StandInFont
{
    int charWidth;
    int height;
};
constexpr StandInFont kSmall{6, 12}, kMedium{7, 14}, kLarge{8, 16};
constexpr int kTopCentre = 16 | 1; // Graphics.TOP | Graphics.HCENTER
constexpr int kTopLeft = 16 | 4;

// The title by the README's rule, on the stand-ins' fonts: the game's name from the top margin
// in the largest bold font it fits in one line in, else in lines of the smallest broken after a
// blank where one is; the menu's items at the bottom in the medium font (the smallest when they
// would take more than half the screen), each on a band of its font's height and 2; the
// picture between them, centred, as large as it is or made smaller to fit.
struct TitleLayout
{
    StandInFont nameFont;
    QStringList lines;
    StandInFont menuFont;
    int menuTop = 0;
    QRect picture; // empty: none
};

constexpr int kMargin = 2;

QStringList nameLines(const QString& name, int room, StandInFont font)
{
    QStringList lines;
    const int most = std::max(1, room / font.charWidth);
    qsizetype start = 0;
    while (start < name.size()) {
        if (name[start] == ' ') {
            ++start;
            continue;
        }
        qsizetype end = std::min(name.size(), start + most);
        if (end < name.size())
            for (qsizetype at = end; at > start; --at)
                if (name[at] == ' ') {
                    end = at;
                    break;
                }
        lines << name.mid(start, end - start);
        start = end;
    }
    return lines;
}

QSize fittedInto(QSize picture, QSize area)
{
    if (picture.width() <= area.width() && picture.height() <= area.height())
        return picture;
    const double scale =
        std::min(double(area.width()) / picture.width(), double(area.height()) / picture.height());
    return {std::max(1, int(picture.width() * scale + 1e-9)),
            std::max(1, int(picture.height() * scale + 1e-9))};
}

TitleLayout titleLayout(QSize screen, const QString& name, int items, QSize picture)
{
    TitleLayout title;
    const int room = screen.width() - 2 * kMargin;
    title.nameFont = kSmall;
    for (const StandInFont font : {kLarge, kMedium, kSmall})
        if (name.size() * font.charWidth <= room) {
            title.nameFont = font;
            break;
        }
    title.lines = nameLines(name, room, title.nameFont);
    title.menuFont = items * (kMedium.height + 2) > screen.height() / 2 ? kSmall : kMedium;
    title.menuTop = screen.height() - kMargin - items * (title.menuFont.height + 2);
    const int top = kMargin + int(title.lines.size()) * title.nameFont.height + kMargin;
    const QSize area(room, title.menuTop - kMargin - top);
    if (!picture.isEmpty() && area.width() > 0 && area.height() > 0) {
        const QSize fitted = fittedInto(picture, area);
        title.picture = QRect(QPoint((screen.width() - fitted.width()) / 2,
                                     top + (area.height() - fitted.height()) / 2),
                              fitted);
    }
    return title;
}

// The progress record the README describes: the version byte, the lives, the stage's name.
QString progressRecord(int lives, const QString& stage, int version = kProgressRecordVersion)
{
    return QStringLiteral("%1%2")
               .arg(version, 2, 16, QLatin1Char('0'))
               .arg(lives, 2, 16, QLatin1Char('0')) +
           QString::fromLatin1(stage.toLatin1().toHex());
}

QString keyPress(int key)
{
    return QStringLiteral("press %1 release %1 ").arg(key);
}

struct PlayedGame
{
    QList<TraceLine> trace;
    QString failure;
};

PlayedGame play(const GameFixture& fixture, const QString& script, QSize screen = kPhone)
{
    PlayedGame played;
    const QString refusal = errorTextOf([&] {
        const BuiltGame built = buildGame(fixture.game);
        played.failure = playGame(built.jarPath, screen, script, &played.trace);
    });
    if (played.failure.isEmpty() && refusal != errorTextOf([] {}))
        played.failure = refusal;
    return played;
}

const QString kIntoTheLevel = QStringLiteral("tick 1 ") + keyPress(kAnyKey) + "tick 1 ";

} // namespace

class TestGameMenu : public QObject
{
    Q_OBJECT

private slots:
    // The title by keys: up and down (2 and 8) move round the menu, the centre key, 5 and the
    // left soft key choose, the right soft key leaves the game; other keys do nothing.
    void theTitlesMenuByKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("chosen");      // the item chosen after the keys but the last
        QTest::addColumn<QString>("outcome"); // "play", "exit" or "title"

        QTest::newRow("the centre key plays") << keyPress(kCentreKey) << 0 << "play";
        QTest::newRow("5 plays") << keyPress(kDigit5) << 0 << "play";
        QTest::newRow("the left soft key plays") << keyPress(kLeftSoft) << 0 << "play";
        QTest::newRow("down to «Выход»")
            << keyPress(kDownKey) + keyPress(kCentreKey) << 1 << "exit";
        QTest::newRow("8 to «Выход», 5") << keyPress(kDigit8) + keyPress(kDigit5) << 1 << "exit";
        QTest::newRow("up goes round to «Выход»")
            << keyPress(kUpKey) + keyPress(kLeftSoft) << 1 << "exit";
        QTest::newRow("down twice goes round to «Играть»")
            << keyPress(kDownKey) + keyPress(kDownKey) + keyPress(kCentreKey) << 0 << "play";
        QTest::newRow("2 from «Выход» to «Играть»")
            << keyPress(kDownKey) + keyPress(kDigit2) + keyPress(kCentreKey) << 0 << "play";
        QTest::newRow("the right soft key leaves") << keyPress(kRightSoft) << 0 << "exit";
        QTest::newRow("other keys do nothing")
            << keyPress(kAnyKey) + keyPress(kRightKey) + keyPress(-3) << 0 << "title";
    }

    void theTitlesMenuByKeys()
    {
        QFETCH(QString, keys);
        QFETCH(int, chosen);
        QFETCH(QString, outcome);
        GameFixture fixture;
        // Before the keys, and before the last of them, the title stands.
        const qsizetype lastKey = keys.lastIndexOf(QStringLiteral("press"));
        const QString script =
            "tick 1 " + keys.left(lastKey) + "tick 1 " + keys.mid(lastKey) + "tick 2";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace.size(), 4);
        const TraceLine& title = game.trace[0];
        QCOMPARE(title.mode, TraceMode::title);
        QCOMPARE(title.stage, QString("-"));
        QCOMPARE(title.texts(), (QStringList{"Game1", "Играть", "Выход"}));
        QCOMPARE(title.store, QString("-"));
        QCOMPARE(game.trace[1].chosen, chosen);
        const TraceLine& last = game.trace.last();
        if (outcome == "play") {
            // The first stage at once: its first two ticks.
            QCOMPARE(game.trace[2].mode, TraceMode::playing);
            QCOMPARE(game.trace[2].stage, QString("Menu"));
            QCOMPARE(last.lives, kHeroLives);
            QCOMPARE(last.health, kHeroHealth);
            QCOMPARE(last.destroyed, 0);
        } else if (outcome == "exit") {
            // «Выход» ends the MIDlet: destroyApp, then notifyDestroyed, once.
            QCOMPARE(last.destroyed, 1);
            QCOMPARE(last.mode, TraceMode::title);
        } else {
            QCOMPARE(last.mode, TraceMode::title);
            QCOMPARE(last.chosen, 0);
            QCOMPARE(last.destroyed, 0);
        }
    }

    // The title's texts and picture where the README's rule puts them, on the smallest screen
    // and larger ones, for short and long names and pictures smaller and larger than the room.
    void theTitleIsLaidOutForTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("picture"); // empty: none

        QTest::newRow("176 x 208, a short name") << kPhone << "Game1" << QSize();
        QTest::newRow("128 x 128, in the medium font")
            << QSize(128, 128) << "Тёмная чаща 1717" << QSize();
        QTest::newRow("128 x 128, in the small font")
            << QSize(128, 128) << "Приключения в лесу" << QSize();
        QTest::newRow("128 x 128, 32 letters in lines at blanks")
            << QSize(128, 128) << "Тридцать два знака в имени игры!" << QSize(40, 20);
        QTest::newRow("128 x 128, 32 letters without a blank")
            << QSize(128, 128) << "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" << QSize();
        QTest::newRow("240 x 320, a small picture as it is")
            << QSize(240, 320) << "Game1" << QSize(100, 50);
        QTest::newRow("128 x 128, a wide picture made smaller")
            << QSize(128, 128) << "Game1" << QSize(512, 256);
        QTest::newRow("176 x 208, a tall picture made smaller")
            << kPhone << "Game1" << QSize(60, 300);
        QTest::newRow("320 x 240, a picture of the room's size")
            << QSize(320, 240) << "Game1" << QSize(316, 150);
    }

    void theTitleIsLaidOutForTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, name);
        QFETCH(QSize, picture);
        GameFixture fixture;
        fixture.game.gameName = name;
        if (!picture.isEmpty()) {
            fixture.project.writePng(QStringLiteral("title.png"), picture);
            fixture.game.titlePicturePath = QStringLiteral("res/title.png");
        }
        const PlayedGame game = play(fixture, "tick 1", screen);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        const TraceLine& title = game.trace[0];
        const TitleLayout expected = titleLayout(screen, name, 2, picture);
        const QStringList items{"Играть", "Выход"};
        QCOMPARE(title.texts(), expected.lines + items);
        for (int i = 0; i < expected.lines.size(); ++i) {
            const TraceText& line = title.drawn[i];
            QCOMPARE(line.at, QPoint(screen.width() / 2, kMargin + i * expected.nameFont.height));
            QCOMPARE(line.anchor, kTopCentre);
            QCOMPARE(line.fontHeight, expected.nameFont.height);
            QVERIFY(line.width <= screen.width() - 2 * kMargin);
        }
        for (int i = 0; i < items.size(); ++i) {
            const TraceText& item = title.drawn[expected.lines.size() + i];
            QCOMPARE(item.at, QPoint(screen.width() / 2,
                                     expected.menuTop + i * (expected.menuFont.height + 2) + 1));
            QCOMPARE(item.fontHeight, expected.menuFont.height);
            QVERIFY(item.at.y() + item.fontHeight < screen.height());
        }
        if (expected.picture.isEmpty()) {
            QVERIFY(title.images.isEmpty());
            return;
        }
        QCOMPARE(title.images.size(), 1);
        QCOMPARE(title.images[0].anchor, kTopLeft);
        QCOMPARE(QRect(title.images[0].at, title.images[0].size), expected.picture);
        // Never larger than it is, never cut: inside the screen, below the name, above the menu.
        QVERIFY(expected.picture.width() <= picture.width() &&
                expected.picture.height() <= picture.height());
        QVERIFY(expected.picture.top() >=
                kMargin + expected.lines.size() * expected.nameFont.height);
        QVERIFY(expected.picture.bottom() < expected.menuTop);
        QVERIFY(QRect(QPoint(0, 0), screen).contains(expected.picture));
        // The game lets the title's picture go while it plays, and shows it again on the title.
        const PlayedGame again =
            play(fixture,
                 kPlayFromTitle + QStringLiteral("tick 1 ") + keyPress(kRightSoft) + "tick 1 " +
                     keyPress(kDownKey) + keyPress(kCentreKey) + "tick 1",
                 screen);
        QVERIFY2(again.failure.isEmpty(), qPrintable(again.failure));
        QVERIFY(again.trace[0].images.isEmpty());
        QCOMPARE(again.trace.last().mode, TraceMode::title);
        QCOMPARE(
            QRect(again.trace.last().images.value(0).at, again.trace.last().images.value(0).size),
            titleLayout(screen, name, 3, picture).picture);
    }

    // The pause: by the right soft key (either maker's code), by hideNotify, by pauseApp alone.
    // While paused no tick runs: the hero, the walking enemy and the reload stand, for ticks and
    // for frames of the clock; showNotify alone does not go on. «Продолжить» goes on from where
    // it stood: the reload ends its 40 ticks, counting only the played ones; the key held before
    // the pause is let go.
    void thePauseStopsTheGamesTime_data()
    {
        QTest::addColumn<QString>("pause");
        QTest::addColumn<QString>("resume");
        QTest::newRow("the right soft key, -7; the centre key goes on")
            << keyPress(kRightSoft) << keyPress(kCentreKey);
        QTest::newRow("the right soft key, -22; the right soft key goes on")
            << keyPress(-22) << keyPress(kRightSoft);
        QTest::newRow("hideNotify; 5 goes on") << "hide 0 " << keyPress(kDigit5);
        QTest::newRow("pauseApp alone; the left soft key goes on")
            << "pauseApp 0 " << keyPress(kLeftSoft);
    }

    void thePauseStopsTheGamesTime()
    {
        QFETCH(QString, pause);
        QFETCH(QString, resume);
        GameFixture fixture;
        fixture.guardLevel({{200, 60}}, kEntry, {QPoint(260, 60)});
        fixture.giveEnemies();
        fixture.game.game.engine.weapon = {false, 1, 10, 0, 0};
        // Into the level, right held for 3 ticks, the one round fired (the centre key is
        // «действие»), the pause with ticks and frames, showNotify, then on.
        const QString script =
            kPlayFromTitle + kIntoTheLevel + "press -4 tick 3 " + keyPress(kCentreKey) + "tick 1 " +
            pause + "tick 20 frame 50 frame 50 frame 3000 show 0 tick 5 " + resume + "tick 45";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace.size(), 2 + 3 + 1 + 28 + 45);
        const int fired = 5; // the line of the tick that fired
        QCOMPARE(game.trace[fired].rounds, 0);
        const TraceLine& before = game.trace[fired];
        for (int t = fired + 1; t < fired + 29; ++t) {
            const TraceLine& paused = game.trace[t];
            const QByteArray where = "paused line " + QByteArray::number(t);
            QVERIFY2(paused.mode == TraceMode::paused, where);
            QVERIFY2(paused.map == before.map && paused.rounds == 0, where);
            QVERIFY2(paused.enemies.value(0).map == before.enemies.value(0).map, where);
            // The stage with its line at the top, the pause's menu over it, drawn by every tick;
            // a frame of the clock draws only what changed: nothing.
            if (t >= fired + 21 && t < fired + 24)
                QVERIFY2(paused.drawn.isEmpty(), where);
            else
                QVERIFY2(paused.texts() ==
                             (QStringList{"100%  x3  0/1", "Продолжить", "В меню", "Выход"}),
                         where);
        }
        // On: the hero stands (its key let go), the enemy walks on from where it stood, the
        // reload ends on the 40th played tick after the shot.
        const int on = fired + 29;
        QCOMPARE(game.trace[on].mode, TraceMode::playing);
        QCOMPARE(game.trace.last().map, before.map);
        QCOMPARE(game.trace[on].enemies[0].map, before.enemies[0].map + QPoint(1, 0));
        QCOMPARE(game.trace[on + 38].rounds, 0);
        QCOMPARE(game.trace[on + 39].rounds, 1);
        QCOMPARE(game.trace.last().destroyed, 0);
    }

    // The pause's menu: «Продолжить», «В меню» (the title, with «Продолжить» for the progress
    // saved), «Выход» (the MIDlet ends); keys while paused reach no stage.
    void thePausesMenu_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("«Продолжить»") << keyPress(kCentreKey) << "playing";
        QTest::newRow("«В меню»") << keyPress(kDownKey) + keyPress(kCentreKey) << "title";
        QTest::newRow("«Выход»") << keyPress(kUpKey) + keyPress(kCentreKey) << "exit";
        QTest::newRow("any key is no transition while paused")
            << keyPress(kAnyKey) + keyPress(kLeftSoft) << "playing";
    }

    void thePausesMenu()
    {
        QFETCH(QString, keys);
        QFETCH(QString, outcome);
        GameFixture fixture;
        // Paused on the first stage, whose transition takes any key.
        const QString script =
            QString(kPlayFromTitle) + "tick 1 " + keyPress(kRightSoft) + keys + "tick 2";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        const TraceLine& last = game.trace.last();
        if (outcome == "playing") {
            QCOMPARE(last.mode, TraceMode::playing);
            QCOMPARE(last.stage, QString("Menu"));
        } else if (outcome == "title") {
            QCOMPARE(last.mode, TraceMode::title);
            QCOMPARE(last.stage, QString("-"));
            QCOMPARE(last.texts(), (QStringList{"Game1", "Играть", "Продолжить", "Выход"}));
        } else {
            QCOMPARE(last.destroyed, 1);
        }
    }

    // The record store of the game's name holds the stage reached and the lives, written as a
    // stage starts; a new MIDlet on the same store offers «Продолжить», which starts that
    // stage at its entry with those lives and full health.
    void theProgressIsKeptAcrossAStart()
    {
        GameFixture fixture;
        const QString script = kPlayFromTitle + kIntoTheLevel + "restart 0 tick 1 " +
                               keyPress(kDownKey) + "tick 1 " + keyPress(kCentreKey) +
                               "tick 1 record " + progressRecord(2, "Etap0") + " restart 0 " +
                               keyPress(kDownKey) + keyPress(kCentreKey) + "tick 1";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace.size(), 6);
        QCOMPARE(game.trace[0].store, progressRecord(kHeroLives, "Menu"));
        QCOMPARE(game.trace[1].store, progressRecord(kHeroLives, "Etap0"));
        const TraceLine& title = game.trace[2];
        QCOMPARE(title.mode, TraceMode::title);
        QCOMPARE(title.texts(), (QStringList{"Game1", "Играть", "Продолжить", "Выход"}));
        QCOMPARE(game.trace[3].chosen, 1);
        const TraceLine& continued = game.trace[4];
        QCOMPARE(continued.mode, TraceMode::playing);
        QCOMPARE(continued.stage, QString("Etap0"));
        QCOMPARE(continued.map, kEntry);
        QCOMPARE(continued.lives, kHeroLives);
        // A record of two lives: the game goes on with two, and full health.
        const TraceLine& twoLives = game.trace[5];
        QCOMPARE(twoLives.stage, QString("Etap0"));
        QCOMPARE(twoLives.lives, 2);
        QCOMPARE(twoLives.health, kHeroHealth);
        QCOMPARE(twoLives.store, progressRecord(2, "Etap0"));
    }

    // Every record the game cannot take is a fresh start: the title without «Продолжить», no
    // error, and «Играть» then keeps the first stage in a record of its own.
    void aRecordTheGameCannotTakeIsAFreshStart_data()
    {
        QTest::addColumn<QString>("records");
        QTest::newRow("no store") << "-";
        QTest::newRow("a store without records") << "none";
        QTest::newRow("an empty record") << "e";
        QTest::newRow("one byte") << "01";
        QTest::newRow("no stage's name") << "0103";
        QTest::newRow("another version") << progressRecord(3, "Etap0", 2);
        QTest::newRow("no lives") << progressRecord(0, "Etap0");
        QTest::newRow("more lives than the game gives") << progressRecord(kHeroLives + 1, "Etap0");
        QTest::newRow("a stage no longer in the game") << progressRecord(2, "Etap9");
        QTest::newRow("a longer name") << progressRecord(2, "Etap00");
        QTest::newRow("bytes of no name") << "0102ff00fe";
        QTest::newRow("record 1 deleted") << "x," + progressRecord(2, "Etap0");
    }

    void aRecordTheGameCannotTakeIsAFreshStart()
    {
        QFETCH(QString, records);
        GameFixture fixture;
        const QString script =
            "record " + records + " restart 0 tick 1 " + kPlayFromTitle + "tick 1";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace[0].texts(), (QStringList{"Game1", "Играть", "Выход"}));
        QCOMPARE(game.trace[1].stage, QString("Menu"));
        QCOMPARE(game.trace[1].lives, kHeroLives);
        QCOMPARE(game.trace[1].store, progressRecord(kHeroLives, "Menu"));
    }

    // A store that takes nothing more loses the save only: the game plays on from stage to
    // stage, and nothing is kept.
    void aFullStoreLosesOnlyTheSave()
    {
        GameFixture fixture;
        const QString script =
            QString("full 1 ") + kPlayFromTitle + kIntoTheLevel + "restart 0 tick 1";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace[1].stage, QString("Etap0"));
        QCOMPARE(game.trace[1].store, QString("-"));
        QCOMPARE(game.trace[2].texts(), (QStringList{"Game1", "Играть", "Выход"}));
    }

    // The screen's size is read at run time: told of another one (sizeChanged), the title is
    // laid out for it, and the camera's next tick shows the map for it.
    void theScreensSizeIsReadAtRunTime()
    {
        GameFixture fixture;
        const QString script = QString("tick 1 size 128x128 tick 1 ") + kPlayFromTitle +
                               kIntoTheLevel + "size 240x320 tick 1";
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace.size(), 5);
        for (const auto& [line, screen] : {std::pair{0, kPhone}, std::pair{1, QSize(128, 128)}}) {
            const TitleLayout expected = titleLayout(screen, "Game1", 2, QSize());
            const TraceLine& title = game.trace[line];
            QCOMPARE(title.drawn.size(), 3);
            QCOMPARE(title.drawn[0].at, QPoint(screen.width() / 2, kMargin));
            QCOMPARE(title.drawn[2].at,
                     QPoint(screen.width() / 2, expected.menuTop + expected.menuFont.height + 3));
        }
        const QPoint view = cameraView(kEntry, QSize(240, 320), QSize(kMapWidth, kMapHeight));
        QCOMPARE(game.trace.last().layer, QString("%1 %2").arg(-view.x()).arg(-view.y()));
        QCOMPARE(game.trace.last().map, kEntry);
    }

    // The game's speed does not follow its frames: each frame runs the ticks due by the clock
    // at 20 a second, at most kCatchUpTicks; the first frame of play runs one. The hero, right
    // held, walks 2 pixels a tick.
    void theTicksCatchUpWithSlowFrames_data()
    {
        QTest::addColumn<QList<int>>("frames"); // ms from the frame before
        QTest::addColumn<QList<int>>("ticks");  // ticks run by each frame
        QTest::newRow("a frame a tick") << QList<int>{0, 50, 50, 50} << QList<int>{1, 1, 1, 1};
        QTest::newRow("slow frames of 130 ms")
            << QList<int>{0, 130, 130, 130, 130} << QList<int>{1, 2, 3, 2, 3};
        QTest::newRow("fast frames of 20 ms")
            << QList<int>{0, 20, 20, 20, 20, 20} << QList<int>{1, 0, 0, 1, 0, 1};
        QTest::newRow("a quarter of a second late: all of it")
            << QList<int>{0, 250, 50} << QList<int>{1, kCatchUpTicks, 1};
        QTest::newRow("a stall of 3 s: the bound")
            << QList<int>{0, 50, 3000, 50, 50} << QList<int>{1, 1, kCatchUpTicks, 1, 1};
    }

    void theTicksCatchUpWithSlowFrames()
    {
        QFETCH(QList<int>, frames);
        QFETCH(QList<int>, ticks);
        QCOMPARE(frames.size(), ticks.size());
        GameFixture fixture;
        // Into the level, right held; then the frames on the check's clock.
        QString script = kPlayFromTitle + kIntoTheLevel + "press -4 ";
        for (const int ms : frames)
            script += QStringLiteral("frame %1 ").arg(ms);
        const PlayedGame game = play(fixture, script);
        QVERIFY2(game.failure.isEmpty(), qPrintable(game.failure));
        QCOMPARE(game.trace.size(), 2 + frames.size());
        QPoint at = game.trace[1].map;
        for (int i = 0; i < frames.size(); ++i) {
            at += QPoint(2 * ticks[i], 0);
            QCOMPARE(game.trace[2 + i].map, at);
        }
    }
};

QTEST_GUILESS_MAIN(TestGameMenu)
#include "tst_game_menu.moc"
