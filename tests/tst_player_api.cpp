// The kit's player against the API's documentation: small MIDlets compiled as the kit compiles
// games, played by script, their shots compared with pictures worked out here from the
// documented rule (the eight transforms, anchors, clipping and translation, sprites about
// their reference pixel, collisions, animated tiles, the view window, key states, PNG
// transparency), record stores kept across runs, and how a game ends: an exception, its own
// notifyDestroyed, a missing API, a loop without a sleep. Also: the player implements what
// midp_api/ declares and no more, and the same script gives the same shots.

#include "core/game_play/play_script.h"
#include "core/kit_error.h"
#include "support/midlet_jar.h"
#include "support/temp_project.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <functional>

namespace {

const QSize kScreen(176, 208);

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 5 × 3 picture whose pixels all differ, the probes' image "/a.png".
QImage picture()
{
    return makeTestSheet(QSize(5, 3)).convertToFormat(QImage::Format_ARGB32);
}

// The documented transforms: a mirror reflects about the vertical centre, then the region
// turns clockwise by 90, 180 or 270 degrees. By the constants' values 0 to 7.
QImage transformed(const QImage& region, int transform)
{
    static const struct
    {
        bool mirror;
        int degrees;
    } kinds[8] = {{false, 0},  {true, 180}, {true, 0},    {false, 180},
                  {true, 270}, {false, 90}, {false, 270}, {true, 90}};
    QImage out = kinds[transform].mirror ? region.mirrored(true, false) : region;
    if (kinds[transform].degrees != 0)
        out = out.transformed(QTransform().rotate(kinds[transform].degrees));
    return out;
}

void place(QImage& screen, const QImage& image, int left, int top)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QPoint at(left + x, top + y);
            if (screen.rect().contains(at) && qAlpha(image.pixel(x, y)) == 255)
                screen.setPixel(at, image.pixel(x, y));
        }
}

void fill(QImage& screen, const QRect& rect, QRgb colour)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (screen.rect().contains(x, y))
                screen.setPixel(x, y, colour);
}

QImage white()
{
    QImage screen(kScreen, QImage::Format_ARGB32);
    screen.fill(qRgb(255, 255, 255));
    return screen;
}

QByteArray difference(const QImage& seen, const QImage& expected)
{
    if (seen.size() != expected.size())
        return "size differs";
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

// A canvas that paints white, then the body; "/a.png" is `img`, a key sets `pressed`.
QByteArray probe(const QString& body)
{
    return QStringLiteral(
               "import javax.microedition.lcdui.*;\n"
               "import javax.microedition.lcdui.game.*;\n"
               "import javax.microedition.midlet.*;\n"
               "public class Probe extends Canvas {\n"
               "    MIDlet midlet;\n"
               "    Image img;\n"
               "    boolean pressed;\n"
               "    Probe() {\n"
               "        try { img = Image.createImage(\"/a.png\"); } catch (java.io.IOException e) "
               "{ throw new RuntimeException(\"no a.png\"); }\n"
               "    }\n"
               "    protected void keyPressed(int keyCode) { pressed = true; repaint(); }\n"
               "    protected void paint(Graphics g) {\n"
               "        g.setColor(0xFFFFFF);\n"
               "        g.fillRect(0, 0, getWidth(), getHeight());\n"
               "        %1\n"
               "    }\n"
               "}\n")
        .arg(body)
        .toUtf8();
}

struct Played
{
    QMap<QString, QImage> shots;
    QString failure;
};

std::vector<PlayStep> stepsOf(const QStringList& texts)
{
    std::vector<PlayStep> steps;
    for (const QString& text : texts) {
        QString problem;
        steps.push_back(*parsePlayStep(text, &problem));
    }
    return steps;
}

Played playSuite(const ProbeMidletJar& suite, const QStringList& steps, const QString& records = {})
{
    QTemporaryDir dir;
    Played played;
    const QString jar = buildMidletJar(suite, dir.path(), &played.failure);
    if (jar.isEmpty())
        return played;
    const QString shots = dir.filePath("shots");
    QDir().mkpath(shots);
    try {
        for (const QString& path :
             runPlayScript({jar, {}, records, kScreen, shots, stepsOf(steps)}).shots)
            played.shots.insert(QFileInfo(path).completeBaseName(),
                                QImage(path).convertToFormat(QImage::Format_ARGB32));
    } catch (const KitError& error) {
        played.failure = error.text();
    }
    return played;
}

ProbeMidletJar probeSuite(const QString& body, const QImage& image = picture())
{
    ProbeMidletJar suite;
    suite.sources = {{"T.java", midletShowing("Probe")}, {"Probe.java", probe(body)}};
    suite.resources = {{"a.png", png(image)}};
    return suite;
}

using Expected = std::function<QImage()>;
using Sources = QMap<QString, QByteArray>;

} // namespace

Q_DECLARE_METATYPE(Expected)
Q_DECLARE_METATYPE(Sources)

class TestPlayerApi : public QObject
{
    Q_OBJECT

private slots:
    void drawingFollowsTheDocumentation_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<Expected>("expected");

        QTest::newRow("drawRegion, the eight transforms")
            << "for (int t = 0; t < 8; t++) g.drawRegion(img, 1, 0, 4, 3, t, 8 + 10 * t, 20, "
               "Graphics.TOP | Graphics.LEFT);"
            << Expected([] {
                   QImage screen = white();
                   for (int t = 0; t < 8; ++t)
                       place(screen, transformed(picture().copy(1, 0, 4, 3), t), 8 + 10 * t, 20);
                   return screen;
               });
        QTest::newRow("drawRegion, anchors of the turned region")
            << "g.drawRegion(img, 0, 0, 5, 3, Sprite.TRANS_ROT90, 50, 50, Graphics.HCENTER | "
               "Graphics.VCENTER);"
               "g.drawRegion(img, 0, 0, 5, 3, Sprite.TRANS_MIRROR_ROT270, 90, 50, "
               "Graphics.BOTTOM | Graphics.RIGHT);"
               "g.drawRegion(img, 2, 1, 3, 2, Sprite.TRANS_MIRROR, 120, 50, Graphics.TOP | "
               "Graphics.HCENTER);"
            << Expected([] {
                   QImage screen = white();
                   place(screen, transformed(picture(), 5), 50 - 3 / 2, 50 - 5 / 2);
                   place(screen, transformed(picture(), 4), 90 - 3, 50 - 5);
                   place(screen, transformed(picture().copy(2, 1, 3, 2), 2), 120 - 3 / 2, 50);
                   return screen;
               });
        QTest::newRow("drawImage, anchors")
            << "int[] a = {Graphics.TOP | Graphics.LEFT, Graphics.TOP | Graphics.HCENTER, "
               "Graphics.TOP | Graphics.RIGHT, Graphics.VCENTER | Graphics.LEFT, "
               "Graphics.VCENTER | Graphics.HCENTER, Graphics.BOTTOM | Graphics.RIGHT, 0};"
               "for (int i = 0; i < a.length; i++) g.drawImage(img, 20 + 20 * i, 30, a[i]);"
            << Expected([] {
                   QImage screen = white();
                   const QPoint shifts[7] = {{0, 0}, {2, 0}, {5, 0}, {0, 1},
                                             {2, 1}, {5, 3}, {0, 0}};
                   for (int i = 0; i < 7; ++i)
                       place(screen, picture(), 20 + 20 * i - shifts[i].x(), 30 - shifts[i].y());
                   return screen;
               });
        QTest::newRow("clipping and translation")
            << "g.translate(10, 5); g.setClip(0, 0, 20, 10); g.setColor(0xFF0000); "
               "g.fillRect(-5, -5, 100, 100); g.clipRect(15, 0, 20, 20); g.setColor(0x0000FF); "
               "g.fillRect(0, 0, 100, 100); g.translate(30, 30); g.setClip(0, 0, 4, 4); "
               "g.drawImage(img, -1, -1, 0); g.setClip(10, 0, 50, 50); g.setColor(0x00FF00); "
               "g.drawRect(10, 0, 5, 3); g.drawLine(10, 10, 14, 10); g.drawLine(16, 14, 16, 8);"
            << Expected([] {
                   QImage screen = white();
                   fill(screen, QRect(10, 5, 20, 10), qRgb(255, 0, 0));
                   fill(screen, QRect(25, 5, 5, 10), qRgb(0, 0, 255));
                   place(screen, picture().copy(1, 1, 4, 2), 40, 35);
                   const QRgb green = qRgb(0, 255, 0);
                   fill(screen, QRect(50, 35, 6, 1), green);
                   fill(screen, QRect(50, 38, 6, 1), green);
                   fill(screen, QRect(50, 35, 1, 4), green);
                   fill(screen, QRect(55, 35, 1, 4), green);
                   // A line covers both of its ends.
                   fill(screen, QRect(50, 45, 5, 1), green);
                   fill(screen, QRect(56, 43, 1, 7), green);
                   return screen;
               });
        QTest::newRow("Sprite, the eight transforms about the reference pixel")
            << "for (int t = 0; t < 8; t++) { Sprite s = new Sprite(img); "
               "s.defineReferencePixel(1, 2); s.setRefPixelPosition(10 + 20 * t, 60); "
               "s.setTransform(t); s.paint(g); if (s.getRefPixelX() != 10 + 20 * t || "
               "s.getRefPixelY() != 60) throw new RuntimeException(\"moved\"); }"
            << Expected([] {
                   QImage screen = white();
                   for (int t = 0; t < 8; ++t) {
                       // Where the reference pixel (1, 2) lands in the turned frame.
                       QImage marker(5, 3, QImage::Format_ARGB32);
                       marker.fill(qRgba(0, 0, 0, 0));
                       marker.setPixel(1, 2, qRgb(1, 2, 3));
                       const QImage turned = transformed(marker, t);
                       QPoint ref;
                       for (int y = 0; y < turned.height(); ++y)
                           for (int x = 0; x < turned.width(); ++x)
                               if (qAlpha(turned.pixel(x, y)) == 255)
                                   ref = QPoint(x, y);
                       place(screen, transformed(picture(), t), 10 + 20 * t - ref.x(),
                             60 - ref.y());
                   }
                   return screen;
               });
        // Two 8 × 8 sprites, each opaque on one half only (left, or right); a green square
        // for each test that collides, red for one that does not.
        QTest::newRow("collisions, by rectangle and by pixel")
            << "Image left = half(true), right = half(false);"
               "Sprite a = new Sprite(left), b = new Sprite(right);"
               "a.setPosition(100, 100);"
               "boolean[] r = new boolean[7];"
               "b.setPosition(102, 100); r[0] = a.collidesWith(b, false); r[1] = "
               "a.collidesWith(b, true);"
               "b.setPosition(98, 100); r[2] = a.collidesWith(b, true);"
               "b.setPosition(102, 100); a.setTransform(Sprite.TRANS_MIRROR); a.setPosition(100, "
               "100); r[3] = a.collidesWith(b, true); a.setTransform(Sprite.TRANS_NONE); "
               "a.setPosition(100, 100);"
               "b.setPosition(98, 100); b.defineCollisionRectangle(0, 0, 2, 8); r[4] = "
               "a.collidesWith(b, false);"
               "b.setVisible(false); b.defineCollisionRectangle(0, 0, 8, 8); r[5] = "
               "a.collidesWith(b, false);"
               "r[6] = a.collidesWith(right, 102, 100, true);"
               "for (int i = 0; i < r.length; i++) { g.setColor(r[i] ? 0x00FF00 : 0xFF0000); "
               "g.fillRect(10 + 6 * i, 10, 4, 4); }"
            << Expected([] {
                   QImage screen = white();
                   // By rectangle they meet; by pixel the halves do not; moved left they do;
                   // mirrored, the left sprite's opaque half turns to meet the other's; a
                   // collision rectangle that ends before the opaque half, an invisible
                   // sprite, and the image's own pixels as for the sprite.
                   const bool results[7] = {true, false, true, true, false, false, false};
                   for (int i = 0; i < 7; ++i)
                       fill(screen, QRect(10 + 6 * i, 10, 4, 4),
                            results[i] ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
                   return screen;
               });
        QTest::newRow("collisions with a tiled layer's tiles")
            << "Image right = half(false); Sprite a = new Sprite(right);"
               "TiledLayer t = new TiledLayer(4, 1, img, 1, 3); t.setPosition(50, 50);"
               "t.setCell(0, 0, 1);"
               "boolean[] r = new boolean[4];"
               "a.setPosition(46, 50); r[0] = a.collidesWith(t, false); r[1] = "
               "a.collidesWith(t, true);"
               "a.setPosition(43, 50); r[2] = a.collidesWith(t, true);"
               "a.setPosition(48, 50); t.setCell(0, 0, 0); t.setCell(3, 0, 2); r[3] = "
               "a.collidesWith(t, false);"
               "for (int i = 0; i < r.length; i++) { g.setColor(r[i] ? 0x00FF00 : 0xFF0000); "
               "g.fillRect(10 + 6 * i, 10, 4, 4); }"
            << Expected([] {
                   QImage screen = white();
                   // The cell at x 50 meets the sprite's box at 46..53 but not its opaque half
                   // 50..53 until the sprite is at 43: its opaque half 47..50 covers x 50; an
                   // empty cell never collides, the cell at 53 does.
                   const bool results[4] = {true, true, true, true};
                   for (int i = 0; i < 4; ++i)
                       fill(screen, QRect(10 + 6 * i, 10, 4, 4),
                            results[i] ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
                   return screen;
               });
        QTest::newRow("the view window of a layer manager")
            << "TiledLayer t = new TiledLayer(3, 2, img, 5, 3); t.fillCells(0, 0, 3, 2, 1);"
               "Sprite s = new Sprite(img); s.setPosition(6, 2);"
               "LayerManager m = new LayerManager(); m.append(s); m.append(t);"
               "m.setViewWindow(3, 1, 9, 4); m.paint(g, 40, 40);"
            << Expected([] {
                   QImage layers(15, 6, QImage::Format_ARGB32);
                   layers.fill(qRgb(255, 255, 255));
                   for (int r = 0; r < 2; ++r)
                       for (int c = 0; c < 3; ++c)
                           place(layers, picture(), c * 5, r * 3);
                   place(layers, picture(), 6, 2);
                   QImage screen = white();
                   place(screen, layers.copy(3, 1, 9, 4), 40, 40);
                   return screen;
               });
        QTest::newRow("Class.forName finds the game's classes and the API's only")
            << "String[] names = {\"Probe\", \"java.util.Vector\", \"java.lang.Thread\", "
               "\"java.io.File\", \"brelvant.player.Hooks\", \"javax.microedition.lcdui.Device\"};"
               "for (int i = 0; i <= names.length; i++) { boolean found;"
               "    try { found = i < names.length ? Class.forName(names[i]) != null"
               "                                   : new Thread().getClass() == "
               "Class.forName(\"java.lang.Thread\"); }"
               "    catch (ClassNotFoundException e) { found = false; }"
               "    g.setColor(found ? 0x00FF00 : 0xFF0000); g.fillRect(10 + 6 * i, 10, 4, 4); }"
            << Expected([] {
                   QImage screen = white();
                   const bool found[7] = {true, true, true, false, false, false, true};
                   for (int i = 0; i < 7; ++i)
                       fill(screen, QRect(10 + 6 * i, 10, 4, 4),
                            found[i] ? qRgb(0, 255, 0) : qRgb(255, 0, 0));
                   return screen;
               });
        QTest::newRow("PNG transparency over what is drawn")
            << "g.setColor(0x203040); g.fillRect(0, 0, 40, 40); g.drawImage(img, 10, 10, 0);"
            << Expected([] {
                   QImage screen = white();
                   fill(screen, QRect(0, 0, 40, 40), qRgb(0x20, 0x30, 0x40));
                   QImage see = picture();
                   see.setPixel(0, 0, qRgba(0, 0, 0, 0));
                   see.setPixel(4, 2, qRgba(0, 0, 0, 0));
                   place(screen, see, 10, 10);
                   return screen;
               });
    }

    void drawingFollowsTheDocumentation()
    {
        QFETCH(QString, body);
        QFETCH(Expected, expected);
        QImage image = picture();
        if (QByteArray(QTest::currentDataTag()).startsWith("PNG")) {
            image.setPixel(0, 0, qRgba(0, 0, 0, 0));
            image.setPixel(4, 2, qRgba(255, 255, 255, 0));
        }
        ProbeMidletJar suite = probeSuite(body, image);
        suite.sources["Probe.java"].replace(
            "    protected void keyPressed",
            "    static Image half(boolean left) {\n"
            "        int[] p = new int[64];\n"
            "        for (int i = 0; i < 64; i++) p[i] = ((i % 8 < 4) == left) ? 0xFF000000 : 0;\n"
            "        return Image.createRGBImage(p, 8, 8, true);\n"
            "    }\n"
            "    protected void keyPressed");
        const Played played = playSuite(suite, {"shot:screen"});
        QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
        QCOMPARE(difference(played.shots["screen"], expected()), QByteArray());
    }

    // An animated tile shows its static tile, and another once it is set.
    void animatedTilesFollowTheirTile()
    {
        const Played played =
            playSuite(probeSuite("TiledLayer t = new TiledLayer(3, 1, img, 1, 3); int a = "
                                 "t.createAnimatedTile(1); t.setCell(0, 0, a); t.setCell(1, 0, 2); "
                                 "t.setCell(2, 0, a); if (pressed) t.setAnimatedTile(a, 5); "
                                 "t.setPosition(10, 10); t.paint(g);"),
                      {"shot:before", "press:-5", "shot:after"});
        QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
        for (const int later : {1, 5}) {
            QImage expected = white();
            place(expected, picture().copy(later - 1, 0, 1, 3), 10, 10);
            place(expected, picture().copy(1, 0, 1, 3), 11, 10);
            place(expected, picture().copy(later - 1, 0, 1, 3), 12, 10);
            QCOMPARE(difference(played.shots[later == 1 ? "before" : "after"], expected),
                     QByteArray());
        }
    }

    // A canvas in normal mode: the command bar takes the bottom 18 pixels, the soft keys work
    // its commands (the EXIT command on the right one), a third command makes a menu.
    void commandsOnTheSoftKeys()
    {
        ProbeMidletJar suite;
        suite.sources = {
            {"T.java", midletShowing("Menu", false)},
            {"Menu.java",
             "import javax.microedition.lcdui.*;\n"
             "import javax.microedition.midlet.*;\n"
             "public class Menu extends Canvas implements CommandListener {\n"
             "    MIDlet midlet;\n"
             "    int colour = 0x404040;\n"
             "    Command more = new Command(\"Ещё\", Command.SCREEN, 2);\n"
             "    Menu() {\n"
             "        addCommand(new Command(\"Выход\", Command.EXIT, 1));\n"
             "        addCommand(new Command(\"Дальше\", Command.OK, 1));\n"
             "        setCommandListener(this);\n"
             "    }\n"
             "    public void commandAction(Command c, Displayable d) {\n"
             "        if (c.getCommandType() == Command.EXIT) colour = 0xFF0000;\n"
             "        else if (c.getCommandType() == Command.OK) { colour = 0x00FF00; "
             "addCommand(more); }\n"
             "        else colour = 0x0000FF;\n"
             "        repaint();\n"
             "    }\n"
             "    protected void keyPressed(int keyCode) { colour = 0xFFFFFF; repaint(); }\n"
             "    protected void paint(Graphics g) {\n"
             "        g.setColor(colour);\n"
             "        g.fillRect(0, 0, getWidth(), getHeight());\n"
             "        g.setColor(0);\n"
             "        g.fillRect(0, getHeight() - 1, 4, 1);\n"
             "    }\n"
             "}\n"}};
        const Played played =
            playSuite(suite, {"shot:start", "press:-6", "shot:left", "press:-7", "shot:right",
                              "press:-6", "press:-2", "press:-5", "shot:menu"});
        QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
        const int canvasHeight = kScreen.height() - 18;
        const QList<QPair<const char*, QRgb>> colours{{"start", qRgb(0x40, 0x40, 0x40)},
                                                      {"left", qRgb(0, 255, 0)},
                                                      {"right", qRgb(255, 0, 0)},
                                                      {"menu", qRgb(0, 0, 255)}};
        for (const auto& [shot, colour] : colours) {
            const QImage& screen = played.shots[shot];
            QVERIFY2(screen.pixel(kScreen.width() / 2, canvasHeight - 1) == colour, shot);
            QVERIFY2(screen.pixel(0, canvasHeight - 1) == qRgb(0, 0, 0), shot);
            // The bar: its line on top, its background where no label is.
            QVERIFY2(screen.pixel(kScreen.width() / 2, canvasHeight) == qRgb(0x80, 0x80, 0x80),
                     shot);
            QVERIFY2(screen.pixel(kScreen.width() / 2, kScreen.height() - 2) ==
                         qRgb(0xD8, 0xD8, 0xD8),
                     shot);
        }
    }

    // getKeyStates: a key pressed and released between two reads shows in the second read
    // only; a held key shows in every read.
    void keyStatesLatch()
    {
        ProbeMidletJar suite;
        suite.sources = {{"T.java", midletShowing("Pad")},
                         {"Pad.java",
                          "import javax.microedition.lcdui.*;\n"
                          "import javax.microedition.lcdui.game.*;\n"
                          "import javax.microedition.midlet.*;\n"
                          "public class Pad extends GameCanvas implements Runnable {\n"
                          "    MIDlet midlet;\n"
                          "    Pad() { super(true); }\n"
                          "    public void run() {\n"
                          "        while (true) {\n"
                          "            int keys = getKeyStates();\n"
                          "            Graphics g = getGraphics();\n"
                          "            for (int bit = 0; bit < 13; bit++) {\n"
                          "                g.setColor((keys & (1 << bit)) != 0 ? 0 : 0xFFFFFF);\n"
                          "                g.fillRect(bit * 4, 0, 4, 4);\n"
                          "            }\n"
                          "            flushGraphics();\n"
                          "            try { Thread.sleep(50); } catch (InterruptedException e) "
                          "{}\n"
                          "        }\n"
                          "    }\n"
                          "}\n"}};
        const Played played = playSuite(
            suite, {"wait:60", "press:-1", "release:-1", "wait:50", "shot:latched", "wait:50",
                    "shot:cleared", "press:54", "wait:50", "shot:held", "wait:50", "shot:still"});
        QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
        const auto bits = [&](const char* shot) {
            int found = 0;
            for (int bit = 0; bit < 13; ++bit)
                if (played.shots[shot].pixel(bit * 4 + 1, 1) == qRgb(0, 0, 0))
                    found |= 1 << bit;
            return found;
        };
        QCOMPARE(bits("latched"), 1 << 1); // UP_PRESSED
        QCOMPARE(bits("cleared"), 0);
        QCOMPARE(bits("held"), 1 << 5); // the digit 6 is the RIGHT action
        QCOMPARE(bits("still"), 1 << 5);
    }

    // A record store kept in the folder given: the second run finds what the first wrote; a
    // run without a folder starts afresh.
    void recordStoresLastAcrossRuns()
    {
        const QString body =
            "int runs = 0;"
            "try {"
            "    javax.microedition.rms.RecordStore s = "
            "javax.microedition.rms.RecordStore.openRecordStore(\"runs\", true);"
            "    if (s.getNumRecords() == 0) s.addRecord(new byte[] {1}, 0, 1);"
            "    else { byte[] b = s.getRecord(1); b[0]++; s.setRecord(1, b, 0, 1); }"
            "    runs = s.getRecord(1)[0];"
            "    s.closeRecordStore();"
            "} catch (javax.microedition.rms.RecordStoreException e) { throw new "
            "RuntimeException(e.toString()); }"
            "g.setColor(0); g.fillRect(0, 0, runs * 10, 10);";
        QTemporaryDir records;
        for (int run = 1; run <= 3; ++run) {
            const Played played =
                playSuite(probeSuite(body), {"shot:screen"}, run < 3 ? records.path() : QString());
            QVERIFY2(played.failure.isEmpty(), qPrintable(played.failure));
            const int expected = run < 3 ? run : 1;
            QCOMPARE(played.shots["screen"].pixel(expected * 10 - 1, 5), qRgb(0, 0, 0));
            QCOMPARE(played.shots["screen"].pixel(expected * 10, 5), qRgb(255, 255, 255));
        }
        QCOMPARE(QDir(records.path()).entryList(QDir::Files),
                 QStringList{"store-72756e73.rms"}); // "runs" in hex
    }

    // How a game ends, as brelvant play says it.
    void endings_data()
    {
        QTest::addColumn<QString>("probeBody");
        QTest::addColumn<Sources>("extraApi");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");

        QTest::newRow("an exception")
            << "if (pressed) { int[] none = new int[2]; none[3] = 1; }" << Sources()
            << QStringList{"press:53", "shot:a"} << 1
            << "Игра остановилась с исключением java.lang.ArrayIndexOutOfBoundsException: Index 3 "
               "out of bounds for length 2 в Probe.paint(Probe.java:15), на шаге 1 «press:53».\n";
        QTest::newRow("notifyDestroyed")
            << "if (pressed) midlet.notifyDestroyed();" << Sources()
            << QStringList{"wait:100", "press:-5", "wait:100", "shot:end"} << 0
            << "Игра закрылась сама (notifyDestroyed) на шаге 2 «press:-5».\n";
        QTest::newRow("a missing method")
            << "if (pressed) Display.getDisplay(midlet).getBestImageWidth(0);"
            << Sources{{"javax/microedition/lcdui/Display.java",
                        "package javax.microedition.lcdui;\n"
                        "public class Display {\n"
                        "    public static Display getDisplay(javax.microedition.midlet.MIDlet m) "
                        "{ "
                        "return null; }\n"
                        "    public void setCurrent(Displayable d) {}\n"
                        "    public int getBestImageWidth(int imageType) { return 0; }\n"
                        "}\n"}}
            << QStringList{"shot:a"} << 1
            << "Игре нужен метод javax.microedition.lcdui.Display.getBestImageWidth(int), которого "
               "нет в плеере (его называет класс Probe): плеер её не запустит.\n";
        QTest::newRow("two missing methods")
            << "if (pressed) { Display d = Display.getDisplay(midlet); d.getBestImageWidth(0); "
               "d.getBestImageHeight(0); }"
            << Sources{{"javax/microedition/lcdui/Display.java",
                        "package javax.microedition.lcdui;\n"
                        "public class Display {\n"
                        "    public static Display getDisplay(javax.microedition.midlet.MIDlet m) "
                        "{ "
                        "return null; }\n"
                        "    public void setCurrent(Displayable d) {}\n"
                        "    public int getBestImageWidth(int imageType) { return 0; }\n"
                        "    public int getBestImageHeight(int imageType) { return 0; }\n"
                        "}\n"}}
            << QStringList{"shot:a"} << 1
            << "Игре нужен метод javax.microedition.lcdui.Display.getBestImageHeight(int), "
               "которого нет в плеере (его называет класс Probe; всего недостающего: 2): плеер её "
               "не запустит.\n";
        QTest::newRow("a class beyond CLDC")
            << "java.util.ArrayList list = new java.util.ArrayList();"
            << Sources{{"java/util/ArrayList.java",
                        "package java.util;\npublic class ArrayList {\n    "
                        "public ArrayList() {}\n}\n"}}
            << QStringList{"shot:a"} << 1
            << "Игре нужен класс java.util.ArrayList, которого нет в CLDC 1.1 (его называет класс "
               "Probe): плеер её не запустит.\n";
        QTest::newRow("a loop without a sleep")
            << "if (pressed) while (true) { g.fillRect(0, 0, 1, 1); }" << Sources()
            << QStringList{"press:-5", "shot:a"} << 1
            << "Игра не отдаёт управление: поток «MIDP events» работает дольше 10 с, ни разу не "
               "засыпая и не ожидая в Probe.paint(Probe.java:15), на шаге 1 «press:-5».\n";
    }

    void endings()
    {
        QFETCH(QString, probeBody);
        QFETCH(Sources, extraApi);
        QFETCH(QStringList, steps);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir dir;
        ProbeMidletJar suite = probeSuite(probeBody);
        suite.extraApi = extraApi;
        QString failure;
        const QString jar = buildMidletJar(suite, dir.path(), &failure);
        QVERIFY2(!jar.isEmpty(), qPrintable(failure));
        QDir().mkpath(dir.filePath("shots"));
        QProcess program;
        program.start(KIT_PROGRAM_PATH, QStringList{"play", jar, "--size", "176x208", "--shots",
                                                    dir.filePath("shots")} +
                                            steps);
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitCode(), status);
        if (status == 0)
            QVERIFY2(out.endsWith(said), qPrintable(out));
        else
            QCOMPARE(errors, said);
    }

    // Threads, sleeps, a timer and chance on the player's clock: the same script twice, the
    // same shots, pixel for pixel.
    void theSameScriptGivesTheSameShots()
    {
        ProbeMidletJar suite;
        suite.sources = {
            {"T.java", midletShowing("Busy")},
            {"Busy.java",
             "import javax.microedition.lcdui.*;\n"
             "import javax.microedition.lcdui.game.*;\n"
             "import javax.microedition.midlet.*;\n"
             "import java.util.*;\n"
             "public class Busy extends GameCanvas implements Runnable {\n"
             "    MIDlet midlet;\n"
             "    Random random = new Random();\n"
             "    int ticks;\n"
             "    Busy() { super(false); }\n"
             "    public void run() {\n"
             "        new Timer().schedule(new TimerTask() { public void run() { synchronized "
             "(Busy.this) { ticks += 7; Busy.this.notify(); } } }, 30, 70);\n"
             "        Thread other = new Thread() { public void run() { while (true) { "
             "synchronized (Busy.this) { ticks++; } try { Thread.sleep(13); } catch "
             "(InterruptedException e) {} } } };\n"
             "        other.start();\n"
             "        long start = System.currentTimeMillis();\n"
             "        while (true) {\n"
             "            Graphics g = getGraphics();\n"
             "            synchronized (this) {\n"
             "                try { wait(40); } catch (InterruptedException e) {}\n"
             "                g.setColor(random.nextInt(0x1000000));\n"
             "                g.fillRect(random.nextInt(170), random.nextInt(200), 6, 6);\n"
             "                g.setColor(0);\n"
             "                g.fillRect(0, 0, ticks % 176, 2);\n"
             "                g.fillRect(0, 3, (int) ((System.currentTimeMillis() - start) / 10) "
             "% 176, 2);\n"
             "            }\n"
             "            flushGraphics();\n"
             "        }\n"
             "    }\n"
             "}\n"}};
        const QStringList steps{"wait:333", "shot:a", "press:-2", "wait:1000", "shot:b"};
        const Played first = playSuite(suite, steps);
        QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure));
        const Played second = playSuite(suite, steps);
        QVERIFY2(second.failure.isEmpty(), qPrintable(second.failure));
        for (const char* shot : {"a", "b"})
            QCOMPARE(difference(second.shots[shot], first.shots[shot]), QByteArray());
        QVERIFY(first.shots["a"] != first.shots["b"]);
    }

    // The player implements every member midp_api/ declares, and its javax.microedition
    // classes offer no more.
    void thePlayerImplementsThePhoneApi()
    {
        QProcess java;
        java.setProcessChannelMode(QProcess::MergedChannels);
        java.start("java",
                   {"-cp", KIT_BINARY_DIR "/player/player.jar", "brelvant.player.ApiAgreement"});
        QVERIFY(java.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(java.readAll()), QString());
        QCOMPARE(java.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPlayerApi)
#include "tst_player_api.moc"
