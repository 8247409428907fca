// The README's pictures of the first game: the kit's real windows on a real X display
// (scripts/screenshots.sh starts one), driven as an author drives them along the road the
// README tells: a project made with `brelvant new`, a tile sheet and a hero drawn into its res,
// the map loaded, split, painted, marked, saved and generated, the hero and the keys set, the
// stage ordered, the game built. Each picture is the part of the screen a window covers.
//
// With KIT_PICTURES_DIR set the pictures are written there; with KIT_PICTURES_CHECK set they are
// compared, pixel for pixel, with those in that folder, and the ones that differ are written
// into KIT_PICTURES_DIFFERENT for a look.
#include "app/launcher_window.h"
#include "app/startup.h"
#include "core/project/folder_list.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/picture_box.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLockFile>
#include <QMap>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Where the project is made: one path on every machine, so that the pictures show the same
// folder names. A run holds the lock beside it; the folder is the run's own while it holds it.
const QString kPlace = QStringLiteral("/tmp/brelvant-first-game");
const QString kMarker = QStringLiteral(".brelvant-readme-pictures");

constexpr int kTile = 16;

// The tile sheet: 4 × 2 tiles of 32 pixels, drawn in plain rectangles at half the size and
// doubled, so that its pixels are the same wherever it is drawn. 1 grass, 2 flowers, 3 sand,
// 4 water, 5 wall, 6 tree, 7 stone, 8 door.
QImage tileSheet()
{
    QImage sheet(4 * kTile, 2 * kTile, QImage::Format_RGB32);
    QPainter painter(&sheet);
    const auto tile = [&](int number) {
        return QRect(((number - 1) % 4) * kTile, ((number - 1) / 4) * kTile, kTile, kTile);
    };
    const auto spots = [&](int number, QColor colour, std::initializer_list<QPoint> points) {
        for (const QPoint& point : points)
            painter.fillRect(QRect(tile(number).topLeft() + point, QSize(2, 2)), colour);
    };
    const QColor grass(0x5f, 0xae, 0x3e);
    painter.fillRect(tile(1), grass);
    spots(1, QColor(0x4e, 0x96, 0x31), {{3, 4}, {11, 2}, {7, 10}, {13, 12}, {2, 13}});
    painter.fillRect(tile(2), grass);
    spots(2, QColor(0xf2, 0xd2, 0x3c), {{3, 3}, {10, 6}, {5, 11}, {12, 12}});
    spots(2, QColor(0xe8, 0x4a, 0x5f), {{8, 2}, {2, 8}, {13, 3}});
    painter.fillRect(tile(3), QColor(0xd9, 0xbf, 0x77));
    spots(3, QColor(0xc4, 0xa7, 0x5e), {{4, 5}, {11, 9}, {6, 12}});
    painter.fillRect(tile(4), QColor(0x3a, 0x7b, 0xd5));
    painter.fillRect(tile(4).adjusted(2, 5, -8, -10), QColor(0x8c, 0xbd, 0xf2));
    painter.fillRect(tile(4).adjusted(8, 11, -2, -4), QColor(0x8c, 0xbd, 0xf2));
    painter.fillRect(tile(5), QColor(0x9a, 0x5b, 0x2e));
    for (int y : {5, 11})
        painter.fillRect(tile(5).left(), tile(5).top() + y, kTile, 1, QColor(0x6e, 0x3d, 0x1c));
    painter.fillRect(tile(5).left() + 5, tile(5).top(), 1, 5, QColor(0x6e, 0x3d, 0x1c));
    painter.fillRect(tile(5).left() + 11, tile(5).top() + 6, 1, 5, QColor(0x6e, 0x3d, 0x1c));
    painter.fillRect(tile(6), grass);
    painter.fillRect(tile(6).adjusted(7, 10, -7, -1), QColor(0x6e, 0x3d, 0x1c));
    painter.fillRect(tile(6).adjusted(3, 1, -3, -6), QColor(0x2e, 0x6b, 0x2a));
    painter.fillRect(tile(7), QColor(0x8a, 0x8f, 0x96));
    painter.fillRect(tile(7).adjusted(1, 1, -8, -8), QColor(0xa8, 0xad, 0xb4));
    painter.fillRect(tile(7).adjusted(9, 8, -1, -1), QColor(0xa8, 0xad, 0xb4));
    painter.fillRect(tile(8), QColor(0x9a, 0x5b, 0x2e));
    painter.fillRect(tile(8).adjusted(3, 2, -3, 0), QColor(0xf2, 0xd2, 0x3c));
    painter.fillRect(tile(8).adjusted(5, 4, -5, -2), QColor(0xb8, 0x86, 0x0b));
    painter.end();
    return sheet.scaled(sheet.size() * 2);
}

// The hero's sheet: 8 frames of 32 × 48 in one row, two a direction: down, up, left, right.
QImage heroSheet()
{
    QImage sheet(8 * 16, 24, QImage::Format_ARGB32);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int frame = 0; frame < 8; ++frame) {
        const int x = frame * 16;
        const int direction = frame / 2;
        const int step = frame % 2;
        painter.fillRect(x + 5, 1, 6, 6, QColor(0xf4, 0xc9, 0xa0));             // head
        painter.fillRect(x + 4, 7, 8, 9, QColor(0x2f, 0x6f, 0xd6));             // body
        painter.fillRect(x + 4 + step * 4, 16, 3, 7, QColor(0x33, 0x33, 0x33)); // one leg
        painter.fillRect(x + 9 - step * 4, 16, 3, 5, QColor(0x33, 0x33, 0x33)); // the other
        if (direction == 0) // eyes when it faces the player
            for (int eye : {6, 9})
                painter.fillRect(x + eye, 3, 1, 2, Qt::black);
        if (direction == 2)
            painter.fillRect(x + 5, 3, 1, 2, Qt::black);
        if (direction == 3)
            painter.fillRect(x + 10, 3, 1, 2, Qt::black);
    }
    painter.end();
    return sheet.scaled(sheet.size() * 2);
}

// Tool tips would show after the mouse has rested for a while, some runs and not others.
class NoToolTips : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return event->type() == QEvent::ToolTip || QObject::eventFilter(watched, event);
    }
};

} // namespace

class ReadmePictures : public QObject
{
    Q_OBJECT

private:
    QMap<QString, QImage> pictures;
    std::unique_ptr<QLockFile> lock;
    QString game;

    // The window as the screen shows it, with whatever stands over it, once it has painted
    // everything and the mouse rests at a spot that shows no hover.
    void take(const QString& name, QWidget* window, QPoint resting)
    {
        QTest::mouseMove(window, resting);
        for (int round = 0; round < 5; ++round)
            QTest::qWait(60);
        QScreen* screen = window->screen();
        const QRect shown = window->geometry() & screen->geometry();
        pictures.insert(name,
                        screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32));
    }

    // A window made as the launcher makes it, and shown; at the end of the scope closed and
    // deleted, its variable referring to no window.
    template <typename Window> static auto opened(Window*& variable)
    {
        std::unique_ptr<Window, std::function<void(Window*)>> window(createWindow(variable),
                                                                     [&variable](Window* done) {
                                                                         done->close();
                                                                         delete done;
                                                                         variable = nullptr;
                                                                     });
        showAndActivate(window.get());
        return window;
    }

    static void showAndActivate(QWidget* window)
    {
        window->show();
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Presses the button and answers its file dialog with the path, typed.
    static void chooseFile(WindowHand& hand, const char* button, const QString& path)
    {
        ModalAnswers answers;
        answers.chooseFile(path);
        hand.click(button);
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages(), QStringList());
    }

    void typeInto(QWidget* window, const char* name, const QString& text)
    {
        WindowHand(window).typeText(name, text);
    }

    // The map editor, as the README's road takes it: load, split, paint, mark, save, generate.
    void mapEditorRoad()
    {
        const auto editor = opened(Form1);
        WindowHand hand(editor.get());
        chooseFile(hand, "BitBtn4", game + QStringLiteral("/res/tiles.png"));
        hand.type("SpinEdit1", QStringLiteral("4"));
        hand.type("SpinEdit2", QStringLiteral("2"));
        hand.click("BitBtn1");
        hand.clickCell("DrawGrid1", 0, 5); // tile 6, the tree
        take(QStringLiteral("first-game-map-loading"), editor.get(), {790, 300});

        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", QStringLiteral("480"));
        hand.type("SpinEdit4", QStringLiteral("320"));
        hand.click("BitBtn3");
        auto* map = controlOf<DrawGrid>(editor.get(), "DrawGrid2");
        const auto cell = [&](int column, int row) { return map->cellRect(column, row).center(); };
        const auto pick = [&](int tile) { hand.clickCell("DrawGrid3", 0, tile - 1); };
        const auto fill = [&](QPoint from, QPoint to) {
            QTest::mousePress(map, Qt::LeftButton, {}, cell(from.x(), from.y()));
            QTest::mouseMove(map, cell(to.x(), to.y()));
            QTest::mouseRelease(map, Qt::LeftButton, {}, cell(to.x(), to.y()));
        };
        hand.click("floodFillToolButton");
        pick(1);
        fill({5, 5}, {5, 5});
        hand.click("rectangleFillToolButton");
        pick(5);
        fill({0, 0}, {14, 0});
        fill({0, 9}, {14, 9});
        fill({0, 1}, {0, 8});
        fill({14, 1}, {14, 8});
        pick(4);
        fill({9, 2}, {12, 4});
        pick(3);
        fill({1, 6}, {13, 6});
        fill({6, 1}, {6, 5});
        pick(7);
        fill({4, 2}, {4, 3});
        hand.click("brushToolButton");
        pick(6);
        for (const QPoint& tree : {QPoint(2, 2), QPoint(3, 4), QPoint(10, 8), QPoint(2, 8)})
            fill(tree, tree);
        pick(2);
        for (const QPoint& flowers : {QPoint(8, 2), QPoint(12, 7), QPoint(5, 8), QPoint(9, 5)})
            fill(flowers, flowers);
        pick(8);
        fill({13, 8}, {13, 8});
        take(QStringLiteral("first-game-map-composition"), editor.get(), {790, 300});

        hand.showTab("TabSheet3");
        auto* canvas = controlOf<PictureBox>(editor.get(), "Image3");
        const auto drag = [&](QPoint from, QPoint to) {
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        };
        // Map pixels, twice the numbers of 16-pixel tiles. (A press at (0, 0) would be taken for
        // one at the control's centre, so the map's corner is pressed a pixel in.)
        const auto at = [](int x, int y) { return QPoint(std::max(2 * x, 1), std::max(2 * y, 1)); };
        hand.click("SpeedButton1");
        drag(at(0, 0), at(240, 16));
        drag(at(0, 144), at(240, 160));
        drag(at(0, 16), at(16, 144));
        drag(at(224, 16), at(240, 144));
        drag(at(144, 32), at(208, 80));
        drag(at(64, 32), at(80, 64));
        hand.click("SpeedButton4");
        drag(at(40, 120), at(40, 120));
        hand.click("SpeedButton7");
        drag(at(208, 128), at(224, 144));
        take(QStringLiteral("first-game-map-markup"), editor.get(), {790, 300});

        hand.showTab("TabSheet4");
        chooseFile(hand, "saveMapAsButton", game + QStringLiteral("/level1.tmx"));
        {
            ModalAnswers answers;
            hand.click("BitBtn6");
            QCOMPARE(answers.messages(), QStringList());
        }
        QVERIFY(QFileInfo::exists(game + QStringLiteral("/src/Etap0.java")));
        take(QStringLiteral("first-game-map-generator"), editor.get(), {790, 300});
    }

    // The engine editor's hero and keys; the game is built after the linker has its stage.
    void engineEditorRoad()
    {
        const auto editor = opened(Form5);
        WindowHand hand(editor.get());
        chooseFile(hand, "BitBtn1", game + QStringLiteral("/res/hero.png"));
        hand.type("SpinEdit1", QStringLiteral("8"));
        // Still frames, then two frames of walking a direction: left, right, up, down.
        const QStringList still = {"5", "7", "3", "1"};
        const QStringList walking[] = {{"5", "6"}, {"7", "8"}, {"3", "4"}, {"1", "2"}};
        for (int row = 0; row < 4; ++row) {
            typeInto(editor.get(), qPrintable(QStringLiteral("Edit%1").arg(1 + row)), still[row]);
            for (int column = 0; column < 2; ++column)
                typeInto(editor.get(),
                         qPrintable(QStringLiteral("Edit%1").arg(5 + row * 5 + column)),
                         walking[row][column]);
        }
        take(QStringLiteral("first-game-engine-hero"), editor.get(), {790, 560});

        hand.showTab("TabSheet4");
        auto* keys = controlOf<StringGrid>(editor.get(), "StringGrid1");
        const auto key = [&](const char* button, int row) {
            hand.click(button);
            QTest::mouseClick(keys, Qt::LeftButton, {}, keys->cellRect(1, row).center());
        };
        key("BitBtn5", 1); // влево
        key("BitBtn7", 2); // вправо
        key("BitBtn4", 3); // вверх
        key("BitBtn8", 4); // вниз
        key("BitBtn6", 5); // ентер
        const auto second = [&](const char* button, int row) {
            hand.click(button);
            QTest::mouseClick(keys, Qt::LeftButton, {}, keys->cellRect(2, row).center());
        };
        second("BitBtn12", 1); // 4
        second("BitBtn14", 2); // 6
        second("BitBtn10", 3); // 2
        second("BitBtn16", 4); // 8
        second("BitBtn13", 5); // 5
        take(QStringLiteral("first-game-engine-keys"), editor.get(), {790, 560});
    }

    void linkerRoad()
    {
        const auto linker = opened(Form3);
        WindowHand hand(linker.get());
        hand.click("BitBtn1"); // «Определить файлы»
        auto* files = controlOf<QListWidget>(linker.get(), "ListBox1");
        const QList<QListWidgetItem*> level =
            files->findItems(QStringLiteral("Etap0"), Qt::MatchExactly);
        QCOMPARE(level.size(), 1);
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualItemRect(level.front()).center());
        hand.click("SpeedButton2"); // «-> добавить ->»
        hand.click("BitBtn2");      // «Сделать первым»
        {
            ModalAnswers answers;
            hand.click("saveProjectButton");
            QCOMPARE(answers.messages(), QStringList());
        }
        take(QStringLiteral("first-game-linker"), linker.get(), {760, 540});
    }

    void buildRoad()
    {
        const auto editor = opened(Form5);
        WindowHand hand(editor.get());
        hand.showTab("TabSheet5");
        typeInto(editor.get(), "LabeledEdit2", QStringLiteral("Game1"));
        // The box that says the game is built, on the screen over the window, then OK.
        bool shown = false;
        QTimer watch;
        watch.setInterval(50);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || shown || !box->isVisible())
                return;
            shown = true;
            take(QStringLiteral("first-game-build"), editor.get(), {790, 560});
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        watch.start();
        hand.click("BitBtn23"); // «Сгенерировать»
        watch.stop();
        QVERIFY(shown);
        QVERIFY(QFileInfo::exists(game + QStringLiteral("/bin/Game1.jar")));
    }

private slots:
    void initTestCase()
    {
        qApp->installEventFilter(new NoToolTips(qApp));
        QApplication::setCursorFlashTime(0); // a text cursor that shows, not one that blinks
        lock = std::make_unique<QLockFile>(kPlace + QStringLiteral(".lock"));
        QVERIFY2(lock->tryLock(300000), "another run holds the place of the pictures' project");
        if (QFileInfo::exists(kPlace)) {
            QVERIFY2(QFileInfo::exists(kPlace + u'/' + kMarker),
                     qPrintable(kPlace + QStringLiteral(" is not a folder of these pictures")));
            QVERIFY(QDir(kPlace).removeRecursively());
        }
        QVERIFY(QDir().mkdir(kPlace));
        QVERIFY(writeAll(kPlace + u'/' + kMarker, ""));
        game = kPlace + QStringLiteral("/game1");

        // The road's first step, as the author takes it.
        QProcess made;
        made.start(QStringLiteral(KIT_PROGRAM_PATH), {QStringLiteral("new"), game});
        QVERIFY(made.waitForFinished(30000));
        QVERIFY2(made.exitCode() == 0, made.readAllStandardError().constData());
        QVERIFY(tileSheet().save(game + QStringLiteral("/res/tiles.png")));
        QVERIFY(heroSheet().save(game + QStringLiteral("/res/hero.png")));
    }

    void cleanupTestCase()
    {
        QDir(kPlace).removeRecursively();
        lock.reset();
    }

    void firstGame()
    {
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        StartupWindows windows;
        showAndActivate(Form4);
        enterFolder(game);
        QVERIFY(Form4->chooseProjectFolder(game));
        take(QStringLiteral("first-game-launcher"), Form4, {600, 170});

        mapEditorRoad();
        engineEditorRoad();
        linkerRoad();
        buildRoad();
        QDir::setCurrent(QDir::tempPath());
    }

    // The pictures, written or compared.
    void writeOrCompare()
    {
        QCOMPARE(pictures.size(), 9);
        const QString folder = qEnvironmentVariable("KIT_PICTURES_DIR");
        const QString check = qEnvironmentVariable("KIT_PICTURES_CHECK");
        QVERIFY2(
            folder.isEmpty() != check.isEmpty(),
            "set KIT_PICTURES_DIR to write the pictures or KIT_PICTURES_CHECK to compare them");
        QStringList different;
        for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
            if (!folder.isEmpty()) {
                QVERIFY(it.value().save(folder + u'/' + it.key() + QStringLiteral(".png")));
                continue;
            }
            const QImage kept(check + u'/' + it.key() + QStringLiteral(".png"));
            if (samePixels(kept.convertToFormat(QImage::Format_RGB32), it.value()))
                continue;
            different << it.key();
            const QString look = qEnvironmentVariable("KIT_PICTURES_DIFFERENT");
            if (!look.isEmpty() && QDir().mkpath(look))
                it.value().save(look + u'/' + it.key() + QStringLiteral(".png"));
        }
        QVERIFY2(different.isEmpty(),
                 qPrintable(QStringLiteral("pictures unlike those in %1: %2 (make them again with "
                                           "scripts/screenshots.sh)")
                                .arg(check, different.join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(ReadmePictures)
#include "readme_pictures.moc"
