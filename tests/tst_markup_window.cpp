#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_editor_state.h"
#include "map_editor/map_editor_window.h"
#include "support/golden.h"
#include "support/java_check.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "ui/kit_window.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

std::unique_ptr<TForm1> openMapEditor()
{
    std::unique_ptr<TForm1> window(createWindow(Form1));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("the map editor window did not show");
    return window;
}

void drag(QWidget* window, QPoint from, QPoint to)
{
    auto* canvas = controlOf<PictureBox>(window, "Image3");
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
}

bool isBlack(QRgb pixel)
{
    return (pixel & 0xffffff) == 0;
}

// The author's road up to the generator: a tile sheet from the project's res, split, a 3 × 2
// map of 32-pixel tiles painted, two obstacles dragged and the entry point clicked.
void markUpTheRoadMap(QWidget* w, const QString& sheetPath, ModalAnswers& answers)
{
    WindowHand hand(w);
    answers.chooseFile(sheetPath);
    hand.click("BitBtn4");
    hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32

    hand.showTab("TabSheet2");
    hand.type("SpinEdit3", "96");
    hand.type("SpinEdit4", "64");
    hand.click("BitBtn3");
    hand.clickCell("DrawGrid3", 0, 0); // tile 1
    hand.clickCell("DrawGrid2", 0, 0);
    hand.clickCell("DrawGrid3", 0, 1); // tile 2
    hand.clickCell("DrawGrid2", 2, 1);
    hand.clickCell("DrawGrid3", 1, 0); // tile 16
    hand.clickCell("DrawGrid2", 1, 0);

    hand.showTab("TabSheet3");
    hand.click("SpeedButton1");
    drag(w, {10, 5}, {40, 30});
    drag(w, {90, 60}, {50, 35});
    hand.click("SpeedButton4");
    drag(w, {20, 50}, {20, 50});
}

} // namespace

class MarkupWindowTest : public QObject
{
    Q_OBJECT

public:
    // The window's geometry follows the screen: these tests run on a 1024 × 768 one.
    static void initMain() { useOffscreenScreen(QSize(1024, 768)); }

private slots:
    void init() { mapEditorState() = MapEditorState(); }

    void controlsAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("PageControl1") << "PageControl1" << QRect(0, 0, 1024, 722) << "" << true;
        QTest::newRow("DrawGrid2") << "DrawGrid2" << QRect(110, 0, 914, 688) << "" << true;
        QTest::newRow("Image3") << "Image3" << QRect(112, 0, 617, 473) << "" << true;
        QTest::newRow("GroupBox3") << "GroupBox3" << QRect(0, 8, 97, 265) << "" << true;
        QTest::newRow("Label9") << "Label9" << QRect(16, 16, 49, 13) << "преграды" << true;
        QTest::newRow("SpeedButton1")
            << "SpeedButton1" << QRect(8, 32, 65, 17) << "разметить" << true;
        QTest::newRow("BitBtn5") << "BitBtn5" << QRect(8, 48, 65, 17) << "удалить" << true;
        QTest::newRow("Label10") << "Label10" << QRect(24, 80, 35, 13) << "охрана" << true;
        QTest::newRow("SpeedButton11")
            << "SpeedButton11" << QRect(8, 96, 65, 17) << "разметить" << false;
        QTest::newRow("SpeedButton17")
            << "SpeedButton17" << QRect(8, 112, 65, 17) << "насторойка" << false;
        QTest::newRow("BitBtn7") << "BitBtn7" << QRect(8, 128, 65, 17) << "удалить" << false;
        QTest::newRow("Label11") << "Label11" << QRect(24, 168, 41, 13) << "область" << true;
        QTest::newRow("SpeedButton4") << "SpeedButton4" << QRect(8, 184, 65, 17) << "входа" << true;
        QTest::newRow("SpeedButton7")
            << "SpeedButton7" << QRect(8, 200, 65, 17) << "выхода" << true;
        QTest::newRow("Label12") << "Label12" << QRect(128, 16, 148, 13)
                                 << "название уровня (латиницей)" << true;
        QTest::newRow("Edit1") << "Edit1" << QRect(128, 40, 121, 21) << "Etap0" << true;
        QTest::newRow("BitBtn6") << "BitBtn6" << QRect(128, 104, 121, 49) << "сгенерировать код"
                                 << true;
    }
    void controlsAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        const auto window = openMapEditor();
        auto* widget = window->findChild<QWidget*>(name);
        QVERIFY(widget);
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // A label keeps its place and grows to the right when its text needs more room.
            QCOMPARE(label->pos(), geometry.topLeft());
            QCOMPARE(label->height(), geometry.height());
            QCOMPARE(label->width(), std::max(geometry.width(), label->sizeHint().width()));
        } else if (qobject_cast<QAbstractButton*>(widget)) {
            QVERIFY2(standsAsDesigned(widget, geometry), placeText(widget));
        } else {
            // As it shows with its tab in front.
            auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
            for (int page = 0; page < tabs->count(); ++page)
                if (tabs->widget(page)->isAncestorOf(widget))
                    tabs->setCurrentIndex(page);
            QCOMPARE(placeOnPage(widget), geometry);
        }
        QCOMPARE(widget->isEnabled(), enabled);
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            text = button->text();
            QVERIFY(button->isCheckable() == name.startsWith("SpeedButton"));
            QVERIFY(!button->isChecked());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            text = label->text();
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            text = edit->text();
            QVERIFY(!edit->isReadOnly()); // the level's name is typed here
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            text = box->title();
        }
        QCOMPARE(text, caption);
    }

    void modeButtonsActAsOneSet()
    {
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        auto* obstacle = controlOf<QAbstractButton>(window.get(), "SpeedButton1");
        auto* entry = controlOf<QAbstractButton>(window.get(), "SpeedButton4");
        // No mode yet: a drag stores nothing.
        drag(window.get(), {30, 30}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 0);

        WindowHand(window.get()).click("SpeedButton1");
        WindowHand(window.get()).click("SpeedButton4");
        QVERIFY(entry->isChecked() && !obstacle->isChecked());
        WindowHand(window.get()).click("SpeedButton4");
        QVERIFY(entry->isChecked());
        drag(window.get(), {30, 30}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 0);
        QCOMPARE(mapEditorState().entryPoint, (Rect{30, 30, 0, 0}));
    }

    // A press with no mode chosen marks nothing; the status bar names the two buttons, and
    // says nothing of them once a mode is chosen.
    void pressWithNoModeTellsHowToChooseOne()
    {
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        auto* status = controlOf<QStatusBar>(window.get(), "StatusBar1");
        drag(window.get(), {40, 40}, {60, 60});
        QVERIFY2(status->currentMessage().contains(QStringLiteral("«разметить»")) &&
                     status->currentMessage().contains(QStringLiteral("«входа»")),
                 qPrintable(status->currentMessage()));
        QCOMPARE(mapEditorState().obstacleCount, 0);

        WindowHand(window.get()).click("SpeedButton1");
        drag(window.get(), {40, 40}, {60, 60});
        QCOMPARE(mapEditorState().obstacleCount, 1);
        QCOMPARE(status->currentMessage(), QString());
    }

    void refusedObstacleLeavesNoMark()
    {
        mapEditorState().obstacleCount = 500;
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet3");
        WindowHand(window.get()).click("SpeedButton1");
        const QImage before = controlOf<PictureBox>(window.get(), "Image3")->picture();
        ModalAnswers answers;
        drag(window.get(), {300, 200}, {350, 260});
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(mapEditorState().obstacleCount, 500);
        QCOMPARE(controlOf<PictureBox>(window.get(), "Image3")->picture(), before);
    }

    void marksSurviveReopening()
    {
        {
            const auto window = openMapEditor();
            WindowHand(window.get()).showTab("TabSheet3");
            WindowHand(window.get()).click("SpeedButton1");
            drag(window.get(), {30, 40}, {120, 90});
            drag(window.get(), {300, 300}, {310, 320});
            WindowHand(window.get()).click("BitBtn5"); // takes the second one away again
            WindowHand(window.get()).click("SpeedButton4");
            drag(window.get(), {200, 150}, {200, 150});
            window->close();
        }
        const auto window = openMapEditor();
        QVERIFY(!controlOf<QAbstractButton>(window.get(), "SpeedButton1")->isChecked());
        QCOMPARE(mapEditorState().obstacleCount, 1);
        QCOMPARE(mapEditorState().obstacleRects[1], (Rect{30, 40, 120, 90}));
        QCOMPARE(mapEditorState().entryPoint, (Rect{200, 150, 0, 0}));

        WindowHand(window.get()).showTab("TabSheet3");
        const QImage picture = controlOf<PictureBox>(window.get(), "Image3")->picture();
        QCOMPARE(picture.size(), QSize(617, 473));
        for (int y = 41; y < 89; ++y)
            QVERIFY(isBlack(picture.pixel(30, y)) && isBlack(picture.pixel(119, y)));
        QVERIFY(!isBlack(picture.pixel(305, 310))); // the removed one is gone
        int circle = 0;
        for (int y = 148; y <= 152; ++y)
            for (int x = 198; x <= 202; ++x)
                circle += isBlack(picture.pixel(x, y));
        QVERIFY(circle > 0);
    }

    // Before a sheet is loaded and split the level could not start: "сгенерировать код" says
    // so and writes nothing, not even into the working folder that an empty project folder
    // leaves it.
    void generatingBeforeASplitIsRefused()
    {
        TempProject project;
        WorkingFolder inProject(project.path());
        QVERIFY(inProject.entered());
        const auto window = openMapEditor();
        WindowHand(window.get()).showTab("TabSheet4");
        ModalAnswers answers;
        WindowHand(window.get()).click("BitBtn6");
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("Сначала загрузите его"),
                 qPrintable(answers.messages().first()));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The author's road: a tile sheet from the project's res, split, a 3 × 2 map of 32-pixel
    // tiles painted, two obstacles dragged and the entry point clicked, then the Java sources.
    void roadFromTileSheetToJavaSources()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        const QImage sheet = makeTestSheet(QSize(160, 160));
        const auto window = openMapEditor();
        QWidget* w = window.get();
        WindowHand hand(w);
        ModalAnswers answers;

        answers.chooseFile(sheetPath);
        hand.click("BitBtn4");
        hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32

        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", "96");
        hand.type("SpinEdit4", "64");
        hand.click("BitBtn3");
        QCOMPARE(controlOf<QLabel>(w, "Label8")->text(), QString("96x64"));
        hand.clickCell("DrawGrid3", 0, 0); // tile 1
        hand.clickCell("DrawGrid2", 0, 0);
        hand.clickCell("DrawGrid3", 0, 1); // tile 2
        hand.clickCell("DrawGrid2", 2, 1);
        hand.clickCell("DrawGrid3", 1, 0); // tile 16
        hand.clickCell("DrawGrid2", 1, 0);

        hand.showTab("TabSheet3");
        const QImage shown = controlOf<PictureBox>(w, "Image3")->picture();
        QCOMPARE(shown.size(), QSize(96, 64));
        QVERIFY(samePixels(shown.copy(64, 32, 32, 32), sheet.copy(32, 0, 32, 32)));
        QVERIFY(samePixels(shown.copy(32, 0, 32, 32), sheet.copy(0, 96, 32, 32)));
        hand.click("SpeedButton1");
        drag(w, {10, 5}, {40, 30});
        drag(w, {90, 60}, {50, 35});
        hand.click("SpeedButton4");
        drag(w, {20, 50}, {20, 50});

        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        QCOMPARE(answers.messages(), QStringList());

        for (const char* file : {"Etap0.java", "Ogetap0.java"}) {
            const QByteArray written = readAll(project.src() + "/" + file);
            QCOMPARE(written, goldenFile(QString("map_editor_road/") + file, written));
        }
        // Obstacle 1 blocks every way at 20, -10 from the hero, and so does the one dragged up
        // and left at 70, 15; nothing blocks at 70, 40.
        const std::vector<ProvProbe> probes = {
            {20, -10, 0, 0, false, false, false, false, false},
            {70, 15, 0, 0, false, false, false, false, false},
            {70, 40, 0, 0, true, true, true, true, true},
        };
        QCOMPARE(checkGeneratedLevel(project.path() + "/", "Etap0", 3, 2, mapEditorState(), probes),
                 QString());
    }

    // «выхода»: a drag on the real canvas marks the exit area (corners as dragged), drawn with
    // its label, shown again by a reopened editor and kept in the map document, while the
    // level's two files stay byte for byte those of the same map without it.
    void exitAreaIsMarkedKeptAndLeftOutOfTheLevelFiles()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        {
            const auto window = openMapEditor();
            QWidget* w = window.get();
            ModalAnswers answers;
            markUpTheRoadMap(w, sheetPath, answers);
            WindowHand hand(w);
            hand.click("SpeedButton7");
            QVERIFY(controlOf<QAbstractButton>(w, "SpeedButton7")->isChecked());
            drag(w, {80, 50}, {60, 20}); // up and to the left
            QCOMPARE(mapEditorState().exitRect, (Rect{80, 50, 60, 20}));
            // Its sides, wherever the painter puts their pixel.
            const QImage picture = controlOf<PictureBox>(w, "Image3")->picture();
            const auto sideAt = [&](int fromX, int toX, int y) {
                for (int x = fromX; x <= toX; ++x)
                    if (isBlack(picture.pixel(x, y)))
                        return true;
                return false;
            };
            for (int y = 24; y < 48; ++y)
                QVERIFY(sideAt(59, 61, y) && sideAt(79, 81, y));

            hand.showTab("TabSheet4");
            hand.click("BitBtn6");
            QCOMPARE(answers.messages(), QStringList());
            for (const char* file : {"Etap0.java", "Ogetap0.java"}) {
                const QByteArray written = readAll(project.src() + "/" + file);
                QCOMPARE(written, goldenFile(QString("map_editor_road/") + file, written));
            }
            window->close();
        }
        const auto window = openMapEditor();
        QCOMPARE(mapEditorState().exitRect, (Rect{80, 50, 60, 20}));
        WindowHand(window.get()).showTab("TabSheet3");
        const QImage picture = controlOf<PictureBox>(window.get(), "Image3")->picture();
        const auto sideAt = [&](int x, int fromY, int toY) {
            for (int y = fromY; y <= toY; ++y)
                if (isBlack(picture.pixel(x, y)))
                    return true;
            return false;
        };
        for (int x = 64; x < 78; ++x)
            QVERIFY(sideAt(x, 19, 21) && sideAt(x, 49, 51));

        const QString documentPath = project.path() + "/road.tmx";
        saveMapDocument(mapEditorState(), documentPath);
        const MapEditorState opened =
            openMapDocumentFile(documentPath, SheetLoad::withoutCopy, MapEditorState());
        QCOMPARE(opened.exitRect, (Rect{80, 50, 60, 20}));
    }

    // The level's name typed on the generator tab names the two files and their classes, is
    // kept with the work (a reopened editor shows it) and the pair compiles with the game.
    void typedLevelNameNamesTheLevel()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        {
            const auto window = openMapEditor();
            ModalAnswers answers;
            markUpTheRoadMap(window.get(), sheetPath, answers);
            WindowHand hand(window.get());
            hand.showTab("TabSheet4");
            hand.typeText("Edit1", "Forest2");
            QCOMPARE(mapEditorState().levelName, QString("Forest2"));
            hand.click("BitBtn6");
            QCOMPARE(answers.messages(), QStringList());
            window->close();
        }
        QCOMPARE(QDir(project.src()).entryList(QDir::Files),
                 (QStringList{"Forest2.java", "Ogforest2.java"}));
        QVERIFY(readAll(project.src() + "/Ogforest2.java").contains("public class Ogforest2 {"));
        QVERIFY(readAll(project.src() + "/Forest2.java").contains("public class Forest2{"));
        QCOMPARE(checkGeneratedLevel(project.path() + "/", "Forest2", 3, 2, mapEditorState()),
                 QString());

        const auto window = openMapEditor();
        QCOMPARE(controlOf<QLineEdit>(window.get(), "Edit1")->text(), QString("Forest2"));
    }

    // A name the game could not use is refused when generating, and nothing is written.
    void badLevelNameIsRefusedWhenGenerating()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        const auto window = openMapEditor();
        ModalAnswers answers;
        markUpTheRoadMap(window.get(), sheetPath, answers);
        WindowHand hand(window.get());
        hand.showTab("TabSheet4");
        const QStringList names = {
            QStringLiteral("2nd"),     QStringLiteral("Этап"),       QString(),
            QStringLiteral("Level_2"), QStringLiteral("GameScreen"), QStringLiteral("Image")};
        for (qsizetype i = 0; i < names.size(); ++i) {
            hand.typeText("Edit1", names[i]);
            QCOMPARE(mapEditorState().levelName, names[i]);
            hand.click("BitBtn6");
            QCOMPARE(answers.messages().size(), i + 1);
            QVERIFY2(answers.messages().last().contains(QStringLiteral("Название уровня")) &&
                         answers.messages().last().contains(QStringLiteral("не сгенерирован")),
                     qPrintable(answers.messages().last()));
            QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }

    // A level whose entry point the field no longer holds is written as always, and the status
    // bar warns that the game's build will refuse it.
    void anEntryPointOffTheMapIsWarnedOf()
    {
        TempProject project;
        const QString sheetPath = project.writePng("tiles.png", QSize(160, 160));
        const auto window = openMapEditor();
        ModalAnswers answers;
        markUpTheRoadMap(window.get(), sheetPath, answers);
        WindowHand hand(window.get());
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", "32");
        hand.type("SpinEdit4", "32");
        hand.click("BitBtn3"); // one cell of 32 × 32: the entry point (20, 50) is off it
        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        QCOMPARE(answers.messages(), QStringList());
        const QString told = controlOf<QStatusBar>(window.get(), "StatusBar1")->currentMessage();
        QVERIFY2(told.startsWith(QStringLiteral("Код уровня записан")) &&
                     told.contains(QStringLiteral("Внимание: точка входа (20, 50) лежит вне карты "
                                                  "32 × 32 пикс.")),
                 qPrintable(told));
        QVERIFY(readAll(project.src() + "/Ogetap0.java").contains("bx=20;by=50;"));
    }
};

QTEST_MAIN(MarkupWindowTest)
#include "tst_markup_window.moc"
