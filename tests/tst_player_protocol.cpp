// The player's protocol with a real process: the interactive mode that the game window drives
// (frames as the screen changes, keys that change them, quit), and the messages of a game
// that throws, ends itself or cannot be played.

#include "core/game_build/game_build.h"
#include "core/game_play/player_process.h"
#include "support/game_fixture.h"
#include "support/midlet_jar.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kPatienceMs = 30000;

// The next message of the kind, skipping frames when another kind is asked for.
std::optional<PlayerMessage> nextOf(PlayerProcess& player, PlayerMessage::Kind kind)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kPatienceMs) {
        std::optional<PlayerMessage> message = player.waitForMessage(kPatienceMs);
        if (!message)
            return std::nullopt;
        if (message->kind == kind)
            return message;
    }
    return std::nullopt;
}

// The last frame that comes within the time.
QImage lastFrameWithin(PlayerProcess& player, int ms)
{
    QImage last;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const std::optional<PlayerMessage> message =
            player.waitForMessage(int(std::max<qint64>(1, ms - clock.elapsed())));
        if (message && message->kind == PlayerMessage::Kind::frame)
            last = message->image;
    }
    return last;
}

// A canvas that shows the last key pressed as a colour, and throws on the star key and ends
// the MIDlet on the pound key.
const char kKeyCanvas[] = R"(
import javax.microedition.lcdui.*;
import javax.microedition.midlet.*;
public class Keys extends Canvas {
    MIDlet midlet;
    int last;
    protected void paint(Graphics g) {
        g.setColor(last == 0 ? 0x000000 : 0x10 * (-last) << 16 | 0x00FF00);
        g.fillRect(0, 0, getWidth(), getHeight());
    }
    protected void keyPressed(int keyCode) {
        if (keyCode == KEY_STAR) fail(null);
        if (keyCode == KEY_POUND) midlet.notifyDestroyed();
        last = keyCode;
        repaint();
    }
    void fail(Object nothing) {
        nothing.hashCode();
    }
}
)";

} // namespace

class TestPlayerProtocol : public QObject
{
    Q_OBJECT

private slots:
    // The kit's fixture game: frames come, a key changes them, quit ends the player.
    void framesComeKeysChangeThemQuitEnds()
    {
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        PlayerProcess player;
        player.start({built.jarPath, built.jadPath, {}, false});
        player.send("size 176 208");
        player.send("start");
        const std::optional<PlayerMessage> first = nextOf(player, PlayerMessage::Kind::frame);
        QVERIFY2(first, qPrintable(player.errorOutputTail()));
        QCOMPARE(first->image.size(), QSize(176, 208));
        // The title; the centre key chooses «Играть»: the menu, a stage of the author's.
        player.send("press -5");
        player.send("release -5");
        const QImage menu = lastFrameWithin(player, 300);
        // Any key leaves the menu for the level: the map fills the screen.
        player.send("press 35");
        player.send("release 35");
        const QImage level = lastFrameWithin(player, 600);
        QVERIFY(!level.isNull());
        QVERIFY(level != (menu.isNull() ? first->image : menu));
        player.send("press -4");
        const QImage walked = lastFrameWithin(player, 600);
        player.send("release -4");
        QVERIFY(!walked.isNull());
        QVERIFY(walked != level);
        QElapsedTimer clock;
        clock.start();
        player.finish(10000);
        QVERIFY(!player.isRunning());
        QVERIFY(clock.elapsed() < 10000);
    }

    void aThrowingGameSaysSoAndWaitsForQuit()
    {
        QTemporaryDir dir;
        QString failure;
        const QString jar = buildMidletJar(
            {{{"T.java", midletShowing("Keys")}, {"Keys.java", kKeyCanvas}}, "T", {}, {}},
            dir.path(), &failure);
        QVERIFY2(!jar.isEmpty(), qPrintable(failure));
        PlayerProcess player;
        player.start({jar, {}, {}, false});
        player.send("size 128 160");
        player.send("start");
        QVERIFY(nextOf(player, PlayerMessage::Kind::frame));
        player.send("press -1");
        const std::optional<PlayerMessage> up = nextOf(player, PlayerMessage::Kind::frame);
        QVERIFY(up);
        QCOMPARE(up->image.pixel(5, 5), qRgb(0x10, 0xFF, 0));
        player.send("press 42");
        const std::optional<PlayerMessage> error = nextOf(player, PlayerMessage::Kind::error);
        QVERIFY(error);
        QVERIFY2(error->text.contains("java.lang.NullPointerException"), qPrintable(error->text));
        QVERIFY2(error->text.contains("Keys.fail(Keys.java:18) ← Keys.keyPressed(Keys.java:12)"),
                 qPrintable(error->text));
        // The player stays for quit, and sends no more frames.
        player.send("press -2");
        QVERIFY(!player.waitForMessage(500));
        QVERIFY(player.isRunning());
        player.finish();
        QVERIFY(!player.isRunning());
    }

    void aGameThatEndsItselfSaysDestroyed()
    {
        QTemporaryDir dir;
        QString failure;
        const QString jar = buildMidletJar(
            {{{"T.java", midletShowing("Keys")}, {"Keys.java", kKeyCanvas}}, "T", {}, {}},
            dir.path(), &failure);
        QVERIFY2(!jar.isEmpty(), qPrintable(failure));
        PlayerProcess player;
        player.start({jar, {}, {}, false});
        player.send("start");
        QVERIFY(nextOf(player, PlayerMessage::Kind::frame));
        player.send("press 35");
        QVERIFY(nextOf(player, PlayerMessage::Kind::destroyed));
        player.finish();
    }

    // Scripted: pause hides the canvas and pauses the MIDlet, resume starts it and shows the
    // canvas again; every command is answered with ready.
    void pauseAndResumeInScriptedPlay()
    {
        QTemporaryDir dir;
        QString failure;
        ProbeMidletJar suite{
            {{"T.java", QByteArray(midletShowing("Shown"))
                            .replace("protected void pauseApp() {}",
                                     "protected void pauseApp() { canvas.paused++; }")},
             {"Shown.java", "import javax.microedition.lcdui.*;\n"
                            "import javax.microedition.midlet.*;\n"
                            "public class Shown extends Canvas {\n"
                            "    MIDlet midlet;\n"
                            "    int shows, hides, paused;\n"
                            "    protected void showNotify() { shows++; }\n"
                            "    protected void hideNotify() { hides++; }\n"
                            "    protected void paint(Graphics g) {\n"
                            "        g.setColor(0xFFFFFF);\n"
                            "        g.fillRect(0, 0, getWidth(), getHeight());\n"
                            "        g.setColor(0);\n"
                            "        g.fillRect(0, 0, shows, 1);\n"
                            "        g.fillRect(0, 1, hides, 1);\n"
                            "        g.fillRect(0, 2, paused, 1);\n"
                            "    }\n"
                            "}\n"}},
            "T",
            {},
            {}};
        const QString jar = buildMidletJar(suite, dir.path(), &failure);
        QVERIFY2(!jar.isEmpty(), qPrintable(failure));
        PlayerProcess player;
        player.start({jar, {}, {}, true});
        for (const char* command : {"size 96 65", "start", "pause", "wait 1000", "resume"}) {
            player.send(command);
            const std::optional<PlayerMessage> answer = player.waitForMessage(kPatienceMs);
            QVERIFY2(answer && answer->kind == PlayerMessage::Kind::ready, command);
        }
        player.send("shot");
        const std::optional<PlayerMessage> shot = player.waitForMessage(kPatienceMs);
        QVERIFY(shot && shot->kind == PlayerMessage::Kind::frame);
        const auto count = [&](int row) {
            int n = 0;
            while (shot->image.pixel(n, row) == qRgb(0, 0, 0))
                ++n;
            return n;
        };
        QCOMPARE(count(0), 2); // shown at the start and after resume
        QCOMPARE(count(1), 1);
        QCOMPARE(count(2), 1);
        player.finish();
    }

    // Refused before any frame, with the name of what is missing; the player ends with 1.
    void aJarNeedingAMissingApiIsRefused()
    {
        QTemporaryDir dir;
        QString failure;
        ProbeMidletJar suite{
            {{"T.java", midletShowing("Keys")},
             {"Keys.java", QByteArray(kKeyCanvas)
                               .replace("repaint();", "repaint(); javax.microedition.media."
                                                      "Manager.playTone(60, 100, 50);")}},
            "T",
            {},
            {}};
        suite.extraApi = {{"javax/microedition/media/Manager.java",
                           "package javax.microedition.media;\npublic class Manager {\n    "
                           "public static void playTone(int note, int duration, int volume) "
                           "{}\n}\n"}};
        const QString jar = buildMidletJar(suite, dir.path(), &failure);
        QVERIFY2(!jar.isEmpty(), qPrintable(failure));
        PlayerProcess player;
        player.start({jar, {}, {}, false});
        const std::optional<PlayerMessage> refused = player.waitForMessage(kPatienceMs);
        QVERIFY(refused);
        QCOMPARE(int(refused->kind), int(PlayerMessage::Kind::refused));
        QCOMPARE(refused->text, QString("Игре нужен класс javax.microedition.media.Manager, "
                                        "которого нет в плеере (его называет класс Keys): плеер "
                                        "её не запустит"));
        QTRY_VERIFY_WITH_TIMEOUT(!player.isRunning(), 10000);
    }
};

QTEST_GUILESS_MAIN(TestPlayerProtocol)
#include "tst_player_protocol.moc"
