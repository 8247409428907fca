// The launcher: start-up, its design, and each button opening a fresh modal window that is
// deleted when it closes.
#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "app/spare_window.h"
#include "app/startup.h"
#include "core/game_build/jar_writer.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_editor_state.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project_document/project_document.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "support/game_fixture.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

QWidget* windowVariable(const QString& name)
{
    if (name == "Form1")
        return Form1;
    if (name == "Form2")
        return Form2;
    if (name == "Form3")
        return Form3;
    if (name == "Form4")
        return Form4;
    if (name == "Form5")
        return Form5;
    return Form6;
}

// What the map editor shows of the work, to compare one opening with the next.
struct MapEditorView
{
    QStringList numbers; // the four spin edits and the two size labels
    QImage sheet;
    QImage palette;
    QImage map;
    QSize mapCounts;
    QSize mapCell;
    QSize canvas;
    QByteArray levelClass;
    QByteArray obstacleClass;
};

// Opens the map editor with the launcher's "Создать карту", runs the author's work in it,
// presses "сгенерировать код", looks at what the editor shows and closes it.
MapEditorView workInMapEditor(ModalAnswers& answers, const QString& src,
                              const std::function<void(QWidget*, WindowHand&)>& work)
{
    MapEditorView view;
    answers.onWindow([&](QWidget* editor) {
        WindowHand hand(editor);
        work(editor, hand);
        hand.showTab("TabSheet4");
        hand.click("BitBtn6");
        view.levelClass = readAll(src + QStringLiteral("/Etap0.java"));
        view.obstacleClass = readAll(src + QStringLiteral("/Ogetap0.java"));
        hand.showTab("TabSheet1");
        for (const char* spin : {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"})
            view.numbers << editor->findChild<QSpinBox*>(QString::fromLatin1(spin))->text();
        for (const char* label : {"Label6", "Label8"})
            view.numbers << editor->findChild<QLabel*>(QString::fromLatin1(label))->text();
        view.sheet = editor->findChild<PictureBox*>(QStringLiteral("Image1"))->picture();
        view.palette = hand.shown("DrawGrid1");
        hand.showTab("TabSheet2");
        view.map = hand.shown("DrawGrid2");
        auto* map = editor->findChild<DrawGrid*>(QStringLiteral("DrawGrid2"));
        view.mapCounts = QSize(map->columnCount(), map->rowCount());
        view.mapCell = QSize(map->cellWidth(), map->cellHeight());
        view.canvas = editor->findChild<PictureBox*>(QStringLiteral("Image3"))->size();
        editor->close();
    });
    QTest::mouseClick(Form4->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1")),
                      Qt::LeftButton);
    if (!answers.waitUntilAnswered())
        qWarning("the map editor's work was not done");
    return view;
}

// Types the text as key presses, also letters that have no key of their own on a test keyboard.
void typeInto(QWidget* box, const QString& text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void clickGridCell(StringGrid* grid, int column, int row)
{
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
}

void selectEntry(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("no entry %s", qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

// Every control of an engine editor or a linker that shows the author's work, by name, as
// text: the boxes, the spin edits, the check box, the lists' entries, the grids' cells one by
// one (the key table after its tab has shown, the choice list after the second tab has), and
// the pictures as their pixels' hash.
QMap<QString, QString> workShownIn(QWidget* window)
{
    QMap<QString, QString> shown;
    auto* pages = window->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int page = pages->count() - 1; page >= 0; --page)
        pages->setCurrentIndex(page);
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (!box->parent()->inherits("QAbstractSpinBox") && box->window() == window)
            shown[box->objectName()] = box->text();
    for (QSpinBox* box : window->findChildren<QSpinBox*>())
        shown[box->objectName()] = box->text();
    for (QCheckBox* box : window->findChildren<QCheckBox*>())
        shown[box->objectName()] = box->isChecked() ? QStringLiteral("checked") : QString();
    for (QListWidget* list : window->findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            shown[QStringLiteral("%1[%2]").arg(list->objectName()).arg(row)] =
                list->item(row)->text();
    for (StringGrid* grid : window->findChildren<StringGrid*>())
        for (int column = 0; column < grid->columnCount(); ++column)
            for (int row = 0; row < grid->rowCount(); ++row)
                shown[QStringLiteral("%1(%2,%3)").arg(grid->objectName()).arg(column).arg(row)] =
                    grid->cell(column, row);
    for (PictureBox* area : window->findChildren<PictureBox*>()) {
        const QImage picture = area->picture().convertToFormat(QImage::Format_RGB32);
        shown[area->objectName()] =
            picture.isNull()
                ? QString()
                : QStringLiteral("%1x%2 %3")
                      .arg(picture.width())
                      .arg(picture.height())
                      .arg(qHashBits(picture.constBits(), size_t(picture.sizeInBytes())));
    }
    return shown;
}

// Opens the window with the launcher's button, runs the work in it, records what it shows
// and closes it.
QMap<QString, QString> workInWindow(ModalAnswers& answers, const char* button,
                                    const std::function<void(QWidget*)>& work)
{
    QMap<QString, QString> shown;
    answers.onWindow([&](QWidget* window) {
        work(window);
        shown = workShownIn(window);
        shown[QStringLiteral("title")] = window->windowTitle();
        window->close();
    });
    QTest::mouseClick(Form4->findChild<QAbstractButton*>(QLatin1String(button)), Qt::LeftButton);
    if (!answers.waitUntilAnswered(20000))
        qWarning("the work in %s was not done", button);
    return shown;
}

// Every field of the engine editor filled as an author does: the three sprites loaded, every
// storyboard box typed (Cyrillic too), every number, the check box, the key table's ten cells,
// the code file's name, the game's name, maker, version, icon and title picture and «сжать
// JAR»; then "сохранить проект".
void fillEngineEditor(QWidget* editor, ModalAnswers& answers, const TempProject& project)
{
    WindowHand hand(editor);
    const struct
    {
        const char* tab;
        const char* button;
        const char* file;
        QSize size;
    } sprites[] = {{"TabSheet1", "BitBtn1", "герой.png", {12, 8}},
                   {"TabSheet2", "BitBtn21", "enemies.png", {9, 7}},
                   {"TabSheet3", "BitBtn22", "cursor.png", {5, 5}}};
    for (const auto& sprite : sprites) {
        hand.showTab(sprite.tab);
        answers.chooseFile(project.writePng(QString::fromUtf8(sprite.file), sprite.size));
        hand.click(sprite.button);
    }
    hand.showTab("TabSheet1");
    for (int i = 1; i <= 48; ++i) {
        if (i == 25)
            hand.showTab("TabSheet2");
        typeInto(editor->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(i)),
                 i % 7 == 0 ? QStringLiteral("кадр %1").arg(i) : QString::number(i * 11));
    }
    const char* tabOfSpin[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet3", "TabSheet3",
                               "TabSheet3", "TabSheet6", "TabSheet6", "TabSheet6", "TabSheet6"};
    for (int i = 1; i <= 10; ++i) {
        hand.showTab(tabOfSpin[i - 1]);
        hand.type(qPrintable(QStringLiteral("SpinEdit%1").arg(i)),
                  QString::number(i % 2 ? -i * 3 : i * 100));
    }
    hand.click("CheckBox1");
    hand.showTab("TabSheet4");
    auto* keys = editor->findChild<StringGrid*>(QStringLiteral("StringGrid1"));
    const char* keypad[] = {"BitBtn5",  "BitBtn9", "BitBtn7",  "BitBtn10", "BitBtn4",
                            "BitBtn11", "BitBtn8", "BitBtn12", "BitBtn6",  "BitBtn19"};
    for (int i = 0; i < 10; ++i) {
        hand.click(keypad[i]);
        clickGridCell(keys, 1 + i % 2, 1 + i / 2);
    }
    hand.showTab("TabSheet5");
    typeInto(editor->findChild<QLineEdit*>(QStringLiteral("LabeledEdit2")), QStringLiteral("Игра"));
    hand.typeText("gameNameEdit", QStringLiteral("Лесная тропа"));
    hand.typeText("gameVendorEdit", QStringLiteral("Студия «Бельва», 2024"));
    hand.typeText("gameVersionEdit", QStringLiteral("1.2"));
    answers.chooseFile(project.writePng(QStringLiteral("значок.png"), QSize(16, 16)));
    hand.click("chooseIconButton");
    answers.chooseFile(project.writePng(QStringLiteral("заставка.png"), QSize(256, 96)));
    hand.click("chooseTitlePictureButton");
    hand.click("shrinkJarCheckBox");
    hand.click("saveProjectButton");
}

// The linker's work: the stages (Cyrillic names too) with a repeat, the first stage, and all
// fourteen transition rows, some cells left empty; then Ctrl+S.
void fillLinker(QWidget* linker)
{
    WindowHand hand(linker);
    hand.click("BitBtn1"); // "Определить файлы"
    auto* files = linker->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    for (const char* stage : {"Лес", "Etap0", "Пещера", "Лес"}) {
        selectEntry(files, QString::fromUtf8(stage));
        hand.click("SpeedButton2");
    }
    selectEntry(files, QStringLiteral("Пещера"));
    hand.click("BitBtn2");
    hand.showTab("TabSheet2");
    auto* choice = linker->findChild<QListWidget*>(QStringLiteral("ListBox3"));
    auto* table = linker->findChild<StringGrid*>(QStringLiteral("StringGrid1"));
    auto* conditions = linker->findChild<StringGrid*>(QStringLiteral("StringGrid2"));
    for (int row = 1; row <= 14; ++row) {
        QTest::mouseClick(choice->viewport(), Qt::LeftButton, {},
                          choice->visualItemRect(choice->item(row % 4)).center());
        clickGridCell(table, 1, row);
        if (row % 5 != 0) {
            clickGridCell(conditions, row % 3, row % 9);
            clickGridCell(table, 2, row);
        }
        if (row % 4 != 0) {
            QTest::mouseClick(choice->viewport(), Qt::LeftButton, {},
                              choice->visualItemRect(choice->item((row + 1) % 4)).center());
            clickGridCell(table, 3, row);
        }
    }
    QTest::keyClick(linker, Qt::Key_S, Qt::ControlModifier);
}

// Asks the window to close as a window manager's close box does: the request goes to the
// platform's window, which hands it to the widget.
void closeAsWindowManager(QWidget* window)
{
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

} // namespace

class LauncherTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheLauncherAloneAndEndsWhenItCloses()
    {
        QStringList visibleAtStart;
        QStringList classes;
        QString cancelText;
        QTimer::singleShot(0, [&] {
            cancelText = QCoreApplication::translate("QPlatformTheme", "Cancel");
            for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"}) {
                QWidget* window = windowVariable(QString::fromLatin1(name));
                classes << (window ? QString::fromLatin1(window->metaObject()->className())
                                   : QStringLiteral("none"));
                if (window && window->isVisible())
                    visibleAtStart << QString::fromLatin1(name);
            }
            Form4->close();
        });
        QCOMPARE(runKit(), 0);
        QCOMPARE(classes,
                 QStringList({"TForm1", "TForm2", "TForm3", "TForm4", "TForm5", "TForm6"}));
        QCOMPARE(visibleAtStart, QStringList({"Form4"}));
        QCOMPARE(cancelText, QStringLiteral("Отмена")); // Qt's own dialogs speak Russian too
        // The run's windows are gone with it.
        for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"})
            QVERIFY2(!windowVariable(QString::fromLatin1(name)), name);
    }

    void design_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("takesFocus");
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "Настройки" << QRect(11, 2, 75, 22) << true << true;
        QTest::newRow("SpeedButton1") << "SpeedButton1"
                                      << "Создать карту" << QRect(101, 2, 83, 22) << true << false;
        QTest::newRow("SpeedButton3") << "SpeedButton3"
                                      << "Создать меню" << QRect(197, 2, 91, 22) << false << false;
        QTest::newRow("SpeedButton4") << "SpeedButton4"
                                      << "Создать движок" << QRect(301, 2, 99, 22) << true << false;
        QTest::newRow("SpeedButton5")
            << "SpeedButton5"
            << "Создать интерфейс" << QRect(413, 2, 115, 22) << false << false;
        QTest::newRow("SpeedButton2") << "SpeedButton2"
                                      << "Склейка" << QRect(541, 2, 54, 22) << true << false;
    }

    void design()
    {
        QFETCH(QString, control);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        QFETCH(bool, enabled);
        QFETCH(bool, takesFocus);
        TForm4 launcher;
        auto* button = launcher.findChild<QAbstractButton*>(control);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QVERIFY2(standsAsDesigned(button, geometry), placeText(button));
        QCOMPARE(button->parentWidget()->objectName(), QStringLiteral("ControlBar1"));
        QCOMPARE(button->isEnabled(), enabled);
        QCOMPARE(button->focusPolicy() != Qt::NoFocus, takesFocus);
    }

    void windowAndField()
    {
        TForm4 launcher;
        QCOMPARE(launcher.windowTitle(), QStringLiteral("Form4"));
        QCOMPARE(launcher.geometry(), QRect(18, 147, 612, 186));
        auto* field = launcher.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QVERIFY(field);
        QVERIFY(field->isReadOnly());
        QVERIFY(field->text().isEmpty());
        QCOMPARE(field->geometry(), QRect(48, 88, 321, 21));
        auto* label = launcher.findChild<QLabel*>(QStringLiteral("Label3"));
        QCOMPARE(label->text(), QStringLiteral("адрес директории"));
        QCOMPARE(label->pos(), QPoint(48, 72));
        launcher.show();
        QVERIFY(QTest::qWaitForWindowExposed(&launcher));
        launcher.resize(700, 300);
        auto* status = launcher.findChild<QStatusBar*>(QStringLiteral("StatusBar1"));
        QCOMPARE(status->geometry(), QRect(0, 300 - 19, 700, 19));
        QCOMPARE(launcher.findChild<QWidget*>(QStringLiteral("ToolBar1"))->geometry(),
                 QRect(0, 0, 700, 49));
    }

    void eachOpeningIsAFreshModalInstance_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("folder dialog") << "BitBtn1"
                                       << "Form2"
                                       << "TForm2";
        QTest::newRow("map editor") << "SpeedButton1"
                                    << "Form1"
                                    << "TForm1";
        QTest::newRow("engine editor") << "SpeedButton4"
                                       << "Form5"
                                       << "TForm5";
        QTest::newRow("linker") << "SpeedButton2"
                                << "Form3"
                                << "TForm3";
    }

    void eachOpeningIsAFreshModalInstance()
    {
        QFETCH(QString, button);
        QFETCH(QString, variable);
        QFETCH(QString, windowClass);
        StartupWindows windows;
        Form4->show();
        QPointer<QWidget> startupInstance = windowVariable(variable);
        QVERIFY(startupInstance);

        QList<QPointer<QWidget>> opened;
        QList<bool> sameAsVariable;
        ModalAnswers answers;
        for (int opening = 0; opening < 2; ++opening) {
            answers.onWindow([&](QWidget* window) {
                opened << window;
                sameAsVariable << (window == windowVariable(variable));
                QCOMPARE(window->metaObject()->className(), windowClass);
                QVERIFY(window->isModal());
                QCOMPARE(QApplication::activeModalWidget(), window);
                window->close();
            });
            QTest::mouseClick(Form4->findChild<QAbstractButton*>(button), Qt::LeftButton);
            QVERIFY(answers.waitUntilAnswered());
            // Closed means deleted; the variable refers to no window until the next opening.
            QVERIFY(!opened.last());
            QVERIFY(!windowVariable(variable));
        }
        QCOMPARE(opened.size(), 2);
        QCOMPARE(sameAsVariable, QList<bool>({true, true}));
        QVERIFY(startupInstance);
        QVERIFY(!startupInstance->isVisible());
        QVERIFY(answers.messages().isEmpty());
    }

    // A new author's road: paint a 6 × 3 map with an obstacle, generate, close the map
    // editor, open it again and generate at once: the same two files, and the editor shows the
    // work as it was left.
    void reopenedMapEditorShowsTheWorkAndWritesTheSameLevel()
    {
        mapEditorState() = MapEditorState();
        TempProject project;
        const QString sheetPath = project.writePng(QStringLiteral("tiles.png"), QSize(160, 160));
        StartupWindows windows;
        Form4->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        ModalAnswers answers;

        const MapEditorView first =
            workInMapEditor(answers, project.src(), [&](QWidget* editor, WindowHand& hand) {
                answers.chooseFile(sheetPath);
                hand.click("BitBtn4");
                hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32
                hand.showTab("TabSheet2");
                hand.type("SpinEdit3", QStringLiteral("192"));
                hand.type("SpinEdit4", QStringLiteral("96"));
                hand.click("BitBtn3");
                hand.clickCell("DrawGrid3", 0, 1); // tile 2
                for (const QPoint cell : {QPoint(0, 0), QPoint(5, 0), QPoint(2, 1), QPoint(5, 2)})
                    hand.clickCell("DrawGrid2", cell.x(), cell.y());
                hand.clickCell("DrawGrid3", 1, 3); // tile 19
                hand.clickCell("DrawGrid2", 3, 2);
                hand.showTab("TabSheet3");
                hand.click("SpeedButton1");
                auto* canvas = editor->findChild<PictureBox*>(QStringLiteral("Image3"));
                QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(40, 10));
                QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(90, 60));
            });
        QCOMPARE(answers.messages(), QStringList());
        QVERIFY2(first.levelClass.contains("new TiledLayer(6,3,imet[1],32,32);"),
                 first.levelClass.constData());
        QVERIFY(first.obstacleClass.contains("ogr[1][1]=40;ogr[1][2]=10;"));
        const QImage sheet = makeTestSheet(QSize(160, 160));
        QVERIFY(samePixels(first.map.copy(5 * 33, 2 * 33, 32, 32), sheet.copy(32, 0, 32, 32)));
        QVERIFY(samePixels(first.map.copy(3 * 33, 2 * 33, 32, 32), sheet.copy(96, 96, 32, 32)));

        const MapEditorView second =
            workInMapEditor(answers, project.src(), [](QWidget*, WindowHand&) {});
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(second.levelClass, first.levelClass);
        QCOMPARE(second.obstacleClass, first.obstacleClass);
        QVERIFY(samePixels(second.map, first.map));
        QCOMPARE(second.mapCounts, QSize(6, 3));
        QCOMPARE(second.mapCell, QSize(32, 32));
        QCOMPARE(second.numbers, first.numbers);
        QCOMPARE(second.numbers.mid(0, 4), QStringList({"5", "5", "192", "96"}));
        QVERIFY(samePixels(second.sheet, sheet));
        QVERIFY(samePixels(second.palette, first.palette));
        QCOMPARE(second.canvas, QSize(192, 96));
    }

    // Closing the launcher ends the program. While the map has unsaved changes it first asks
    // "Сохранить изменения карты?": "Сохранить" saves (asking for a file when the work has no
    // document yet) and ends, "Не сохранять" ends, "Отмена" keeps the program running, and so
    // does a save that is cancelled or fails. Work that no file could take is offered no
    // "Сохранить": the question says why.
    void closingAsksWhileTheMapHasUnsavedChanges_data()
    {
        QTest::addColumn<QString>("work"); // "none", "new", "opened", "not split"
        QTest::addColumn<int>("answer");   // to the question; NoButton: none is asked
        // Into the save dialog; "": cancelled, "-": none, "outside": a file outside the project.
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("savedTo"); // the document written, relative to the project
        const auto row = [](const char* name, const char* work, QMessageBox::StandardButton answer,
                            const char* typed, bool ends, const char* savedTo) {
            QTest::newRow(name) << QString::fromLatin1(work) << int(answer)
                                << QString::fromLatin1(typed) << ends
                                << QString::fromLatin1(savedTo);
        };
        row("nothing to save", "none", QMessageBox::NoButton, "-", true, "");
        row("don't save", "new", QMessageBox::Discard, "-", true, "");
        row("cancel", "new", QMessageBox::Cancel, "-", false, "");
        row("save, asking for a file", "new", QMessageBox::Save, "level1", true, "level1.tmx");
        row("save, the file dialog cancelled", "new", QMessageBox::Save, "", false, "");
        row("save to the opened document", "opened", QMessageBox::Save, "-", true, "opened.tmx");
        row("don't save the opened document", "opened", QMessageBox::Discard, "-", true, "");
        row("save that fails", "new", QMessageBox::Save, "outside", false, "");
        row("cannot be saved, cancel", "not split", QMessageBox::Cancel, "-", false, "");
        row("cannot be saved, don't save", "not split", QMessageBox::Discard, "-", true, "");
    }
    void closingAsksWhileTheMapHasUnsavedChanges()
    {
        QFETCH(QString, work);
        QFETCH(int, answer);
        QFETCH(QString, typedName);
        QFETCH(bool, ends);
        QFETCH(QString, savedTo);
        TempProject project;
        MapEditorState& state = mapEditorState();
        state = MapEditorState();
        const QString opened = project.path() + QStringLiteral("/opened.tmx");
        if (work != QLatin1String("none")) {
            loadTileSheet(state, project.writePng(QStringLiteral("tiles.png"), QSize(80, 80)));
            if (work != QLatin1String("not split"))
                splitTileSheet(state, 5, 5);
            if (work == QLatin1String("opened")) {
                saveMapDocument(state, opened);
                openMapDocument(state, opened);
            }
            state.mapCells[0][0] = 3;
        }
        const QByteArray openedBefore = readAll(opened);
        QTemporaryDir elsewhere;
        const QString outside = elsewhere.path() + QStringLiteral("/level1.tmx");

        ModalAnswers answers;
        if (answer != QMessageBox::NoButton)
            answers.answerMessageBox(QMessageBox::StandardButton(answer));
        if (typedName.isEmpty())
            answers.cancelFileDialog();
        else if (typedName == QLatin1String("outside"))
            answers.chooseFile(outside);
        else if (typedName != QLatin1String("-"))
            answers.chooseFile(typedName);
        bool endedAtTheFirstClose = false;
        QStringList messagesAtTheFirstClose;
        QTimer::singleShot(0, [&] {
            closeAsWindowManager(Form4);
            endedAtTheFirstClose = !Form4->isVisible();
            messagesAtTheFirstClose = answers.messages();
            if (!endedAtTheFirstClose) {
                // Still running; the author lets the work go this time.
                answers.answerMessageBox(QMessageBox::Discard);
                closeAsWindowManager(Form4);
            }
        });
        QCOMPARE(runKit(), 0);
        QCOMPARE(endedAtTheFirstClose, ends);
        QVERIFY(!Form4);

        if (answer == QMessageBox::NoButton) {
            QCOMPARE(messagesAtTheFirstClose, QStringList());
        } else {
            QVERIFY(!messagesAtTheFirstClose.isEmpty());
            QCOMPARE(messagesAtTheFirstClose.first(), QStringLiteral("Сохранить изменения карты?"));
            const ModalAnswers::MessageBoxSeen question = answers.messageBoxes().first();
            QCOMPARE(question.icon, QMessageBox::Question);
            const bool savable = work != QLatin1String("not split");
            const QString detail =
                work == QLatin1String("opened")
                    ? QStringLiteral("Изменения в карте %1 ещё не сохранены.").arg(opened)
                    : QStringLiteral("Карта ещё не сохранена в файл.");
            if (savable)
                QCOMPARE(question.informativeText, detail);
            else
                QVERIFY2(
                    question.informativeText.startsWith(
                        detail + QStringLiteral("\n\nСохранить нельзя. Лист тайлов не разбит")),
                    qPrintable(question.informativeText));
            QStringList buttons = question.buttonTexts;
            buttons.sort();
            QCOMPARE(buttons, savable ? QStringList({"Не сохранять", "Отмена", "Сохранить"})
                                      : QStringList({"Не сохранять", "Отмена"}));
        }
        if (typedName == QLatin1String("outside")) {
            QCOMPARE(messagesAtTheFirstClose.size(), 2);
            QVERIFY2(messagesAtTheFirstClose.last().startsWith(
                         QStringLiteral("Карта не сохранена в \"%1\"").arg(outside)),
                     qPrintable(messagesAtTheFirstClose.last()));
            QVERIFY(!QFileInfo::exists(outside));
        } else if (answer != QMessageBox::NoButton) {
            QCOMPARE(messagesAtTheFirstClose.size(), 1);
        }
        if (typedName != QLatin1String("-"))
            QCOMPARE(answers.fileDialogFolders(), QStringList(project.path()));
        else
            QCOMPARE(answers.fileDialogFolders(), QStringList());

        const QStringList documents =
            QDir(project.path()).entryList({QStringLiteral("*.tmx")}, QDir::Files);
        if (savedTo == QLatin1String("level1.tmx")) {
            QCOMPARE(documents, QStringList(savedTo));
            QCOMPARE(openMapDocumentFile(project.path() + QStringLiteral("/level1.tmx"),
                                         SheetLoad::withoutCopy, {})
                         .mapCells[0][0],
                     3);
        } else if (work == QLatin1String("opened")) {
            QCOMPARE(documents, QStringList(QStringLiteral("opened.tmx")));
            QCOMPARE(readAll(opened) != openedBefore, savedTo == QLatin1String("opened.tmx"));
        } else {
            QCOMPARE(documents, QStringList());
        }
        state = MapEditorState();
    }

    // The author's whole project: every field of the engine editor and the linker filled and
    // saved, the program ended and started again with the project folder, both windows opened
    // again: every control shows what was left, and saving again unchanged writes the same
    // bytes.
    void projectRoundTripThroughTheWindows()
    {
        resetProjectWork();
        engineEditorState() = EngineEditorState();
        linkerState() = LinkerState();
        TempProject project;
        for (const char* stage : {"Etap0.java", "Ogetap0.java", "Лес.java", "Пещера.java"})
            QVERIFY(writeAll(project.src() + QLatin1Char('/') + QString::fromUtf8(stage), "class"));
        const QString documentPath = project.path() + QStringLiteral("/project.brelvant");

        QMap<QString, QString> engineBefore, linkerBefore;
        QStringList messages;
        QTimer::singleShot(0, [&] {
            QVERIFY(Form4->chooseProjectFolder(project.path()));
            ModalAnswers answers;
            engineBefore = workInWindow(answers, "SpeedButton4", [&](QWidget* editor) {
                fillEngineEditor(editor, answers, project);
            });
            linkerBefore = workInWindow(answers, "SpeedButton2", fillLinker);
            messages = answers.messages();
            closeAsWindowManager(Form4); // nothing unsaved: no question
        });
        QCOMPARE(runKit(), 0);
        QCOMPARE(messages, QStringList());
        const QByteArray saved = readAll(documentPath);
        QVERIFY(!saved.isEmpty());
        QCOMPARE(engineBefore.value("title"),
                 QStringLiteral("Brelvant - Редактор игрового движка - ") +
                     QFileInfo(project.path()).fileName());
        QCOMPARE(engineBefore.value("Edit7"), QStringLiteral("кадр 7"));
        QCOMPARE(engineBefore.value("StringGrid1(2,5)"), QStringLiteral("решетка"));
        QCOMPARE(engineBefore.value("gameVendorEdit"), QStringLiteral("Студия «Бельва», 2024"));
        QCOMPARE(engineBefore.value("shrinkJarCheckBox"), QStringLiteral("checked"));
        QVERIFY(engineBefore.value("gameIconImage").startsWith(QStringLiteral("16x16 ")));
        // The title picture shown fitted to its box of 128 × 96, its proportions kept.
        QVERIFY2(engineBefore.value("titlePictureImage").startsWith(QStringLiteral("128x48 ")),
                 qPrintable(engineBefore.value("titlePictureImage")));
        QVERIFY(saved.contains("<code file=\"Игра\" name=\"Лесная тропа\" vendor=\"Студия "
                               "«Бельва», 2024\" version=\"1.2\" icon=\"res/значок.png\" "
                               "title=\"res/заставка.png\" shrink=\"true\"/>"));
        QCOMPARE(linkerBefore.value("ListBox2[2]"), QStringLiteral("Пещера"));
        QCOMPARE(linkerBefore.value("LabeledEdit1"), QStringLiteral("Пещера"));

        // The run ends: nothing of it stays but the files.
        resetProjectWork();
        engineEditorState() = EngineEditorState();
        linkerState() = LinkerState();

        QMap<QString, QString> engineAfter, linkerAfter;
        QString folderField;
        QTimer::singleShot(0, [&] {
            folderField = Form4->projectFolderText();
            ModalAnswers answers;
            engineAfter = workInWindow(answers, "SpeedButton4", [](QWidget*) {});
            linkerAfter = workInWindow(answers, "SpeedButton2", [](QWidget* linker) {
                WindowHand(linker).click("BitBtn1"); // the listing is the folder's, not kept
            });
            // Saved again unchanged.
            answers.onWindow([](QWidget* editor) {
                WindowHand(editor).click("saveProjectButton");
                editor->close();
            });
            QTest::mouseClick(Form4->findChild<QAbstractButton*>(QStringLiteral("SpeedButton4")),
                              Qt::LeftButton);
            answers.waitUntilAnswered();
            messages = answers.messages();
            closeAsWindowManager(Form4);
        });
        QCOMPARE(runKit(project.path()), 0);
        QCOMPARE(messages, QStringList());
        QCOMPARE(folderField, project.path());
        // The chosen key's box shows the keypad's key: the keypad state is the run's, not the
        // project's.
        engineBefore.remove("LabeledEdit1");
        engineAfter.remove("LabeledEdit1");
        for (auto it = engineBefore.cbegin(); it != engineBefore.cend(); ++it)
            QVERIFY2(
                engineAfter.value(it.key()) == it.value(),
                qPrintable(it.key() + ": " + it.value() + " / " + engineAfter.value(it.key())));
        QCOMPARE(engineAfter, engineBefore);
        for (auto it = linkerBefore.cbegin(); it != linkerBefore.cend(); ++it)
            QVERIFY2(
                linkerAfter.value(it.key()) == it.value(),
                qPrintable(it.key() + ": " + it.value() + " / " + linkerAfter.value(it.key())));
        QCOMPARE(linkerAfter, linkerBefore);
        QCOMPARE(readAll(documentPath), saved);
        resetProjectWork();
        engineEditorState() = EngineEditorState();
        linkerState() = LinkerState();
    }

    // The whole road as an author goes it: a level made in the map editor (sheet, split, field,
    // painted cells, an obstacle, the entry point and the exit area; saved as a map document and
    // generated), a hero in the engine editor (sheet, frames, storyboard, keys, the game's name),
    // the stage in the linker, then «Сгенерировать»: the JAR and the JAD, and a game that starts
    // in that level at its entry point, walks right and stops at its obstacle.
    void wholeGameThroughTheWindows()
    {
        resetProjectWork();
        engineEditorState() = EngineEditorState();
        linkerState() = LinkerState();
        mapEditorState() = MapEditorState();
        TempProject project;
        const QString sheetPath = project.writePng(QStringLiteral("tiles.png"), QSize(160, 160));
        const QString heroPath = project.writePng(QStringLiteral("hero.png"), QSize(64, 24));
        const QString iconPath = project.writePng(QStringLiteral("icon.png"), QSize(32, 32));
        const QString titlePath = project.writePng(QStringLiteral("title.png"), QSize(60, 40));
        QStringList messages;
        QTimer::singleShot(0, [&] {
            QVERIFY(Form4->chooseProjectFolder(project.path()));
            ModalAnswers answers;
            workInMapEditor(answers, project.src(), [&](QWidget* editor, WindowHand& hand) {
                answers.chooseFile(sheetPath);
                hand.click("BitBtn4");
                hand.click("BitBtn1"); // 5 × 5 tiles of 32 × 32
                hand.showTab("TabSheet2");
                hand.type("SpinEdit3", QStringLiteral("320"));
                hand.type("SpinEdit4", QStringLiteral("256"));
                hand.click("BitBtn3");
                hand.clickCell("DrawGrid3", 0, 1); // tile 2
                for (const QPoint cell : {QPoint(0, 0), QPoint(9, 7), QPoint(4, 3)})
                    hand.clickCell("DrawGrid2", cell.x(), cell.y());
                hand.showTab("TabSheet3");
                auto* canvas = editor->findChild<PictureBox*>(QStringLiteral("Image3"));
                const auto mark = [&](const char* mode, QPoint press, QPoint release) {
                    hand.click(mode);
                    QTest::mousePress(canvas, Qt::LeftButton, {}, press);
                    QTest::mouseRelease(canvas, Qt::LeftButton, {}, release);
                };
                mark("SpeedButton1", {100, 20}, {140, 200});  // the obstacle
                mark("SpeedButton4", {40, 100}, {40, 100});   // the entry point
                mark("SpeedButton7", {250, 180}, {300, 230}); // the exit area
                hand.showTab("TabSheet4");
                answers.chooseFile(project.path() + QStringLiteral("/level.tmx"));
                hand.click("saveMapButton");
            });
            workInWindow(answers, "SpeedButton4", [&](QWidget* editor) {
                WindowHand hand(editor);
                answers.chooseFile(heroPath);
                hand.click("BitBtn1");
                hand.type("SpinEdit1", QStringLiteral("4")); // frames of 16 × 24
                for (int box = 1; box <= 4; ++box)           // still: left, right, up, down
                    typeInto(editor->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(box)),
                             QString::number(box));
                hand.showTab("TabSheet4");
                auto* keys = editor->findChild<StringGrid*>(QStringLiteral("StringGrid1"));
                // The four movements on the arrows, in the key table's rows.
                const char* arrows[] = {"BitBtn5", "BitBtn7", "BitBtn4", "BitBtn8"};
                for (int row = 1; row <= 4; ++row) {
                    hand.click(arrows[row - 1]);
                    clickGridCell(keys, 1, row);
                }
                hand.showTab("TabSheet5");
                typeInto(editor->findChild<QLineEdit*>(QStringLiteral("LabeledEdit2")),
                         QStringLiteral("Game1"));
                hand.typeText("gameNameEdit", QStringLiteral("Лесная тропа"));
                hand.typeText("gameVendorEdit", QStringLiteral("Студия"));
                hand.typeText("gameVersionEdit", QStringLiteral("1.2.3"));
                answers.chooseFile(iconPath);
                hand.click("chooseIconButton");
                answers.chooseFile(titlePath);
                hand.click("chooseTitlePictureButton");
            });
            workInWindow(answers, "SpeedButton2", [&](QWidget* linker) {
                WindowHand hand(linker);
                hand.click("BitBtn1"); // "Определить файлы"
                auto* files = linker->findChild<QListWidget*>(QStringLiteral("ListBox1"));
                selectEntry(files, QStringLiteral("Etap0"));
                hand.click("SpeedButton2"); // "-> добавить ->"
                hand.click("BitBtn2");      // "Сделать первым"
            });
            workInWindow(answers, "SpeedButton4", [&](QWidget* editor) {
                WindowHand hand(editor);
                hand.showTab("TabSheet5");
                hand.click("BitBtn23"); // «Сгенерировать»
            });
            messages = answers.messages();
            answers.answerMessageBox(QMessageBox::Discard);
            closeAsWindowManager(Form4);
        });
        QCOMPARE(runKit(), 0);
        const QString jar = project.path() + QStringLiteral("/bin/Game1.jar");
        const QString jad = project.path() + QStringLiteral("/bin/Game1.jad");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().section(u'\n', 0, 0),
                 QStringLiteral("Игра собрана: %1 и %2.")
                     .arg(QDir::toNativeSeparators(jar), QDir::toNativeSeparators(jad)));
        QVERIFY2(messages.first().contains(QStringLiteral("\nПамять уровня «Etap0»: около ")),
                 qPrintable(messages.first()));
        QStringList names;
        for (const JarEntry& entry : readJarEntries(readAll(jar)))
            names << entry.name;
        for (const char* name : {"Etap0.png", "hero_sheet.png", "Etap0.class", "Ogetap0.class",
                                 "Hero.class", "GameMidlet.class", "GameScreen.class"})
            QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(u' ')));
        QVERIFY(readAll(jad).contains(
            "MIDlet-Jar-Size: " + QByteArray::number(QFileInfo(jar).size()) + "\r\n"));
        // The code tab's values: the game's name, maker, version and icon.
        QVERIFY(readAll(jad).startsWith("MIDlet-1: Лесная тропа, /game_icon.png, GameMidlet\r\n"
                                        "MIDlet-Name: Лесная тропа\r\n"
                                        "MIDlet-Vendor: Студия\r\n"
                                        "MIDlet-Version: 1.2.3\r\n"
                                        "MIDlet-Icon: /game_icon.png\r\n"));
        QVERIFY(names.contains(QStringLiteral("game_icon.png")));
        QCOMPARE(readJarEntries(readAll(jar)).back().name, QStringLiteral("game_title.png"));
        QCOMPARE(readJarEntries(readAll(jar)).back().data, readAll(titlePath));

        // The title: the game's name, its picture as large as it is, the menu; then «Играть»
        // and right from the entry point (40, 100), two pixels a tick, until the obstacle that
        // starts at x 100 stops the hero short of it.
        QList<TraceLine> trace;
        const QString failure = playGame(jar, QSize(176, 208),
                                         QString("tick 1 ") + kPlayFromTitle +
                                             QStringLiteral("tick 1 press -4 tick 40 release -4"),
                                         &trace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const TraceLine title = trace.takeFirst();
        QCOMPARE(title.texts(), (QStringList{"Лесная тропа", "Играть", "Выход"}));
        QCOMPARE(title.images.size(), 1);
        QCOMPARE(title.images[0].size, QSize(60, 40));
        QCOMPARE(title.images[0].at.x(), (176 - 60) / 2);
        QCOMPARE(trace.first().stage, QStringLiteral("Etap0"));
        QCOMPARE(trace.first().map, QPoint(40, 100));
        const QPoint last = trace.last().map;
        QCOMPARE(last.y(), 100);
        QVERIFY2(last.x() > 40 && last.x() < 100, qPrintable(QString::number(last.x())));
        QCOMPARE(trace[trace.size() - 2].map, last); // standing still against it
        resetProjectWork();
        engineEditorState() = EngineEditorState();
        linkerState() = LinkerState();
        mapEditorState() = MapEditorState();
    }

    // Closing the launcher while the project document has unsaved changes asks "Сохранить
    // изменения проекта?" after the map's question, in the same flow.
    void closingAsksWhileTheProjectHasUnsavedChanges_data()
    {
        QTest::addColumn<QString>("work"); // "none", "project", "both", "no folder", "read-only"
        QTest::addColumn<QList<int>>("answers"); // to the questions, in order
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("saved"); // the project document written
        QTest::addColumn<QStringList>("questions");
        const QString map = QStringLiteral("Сохранить изменения карты?");
        const QString project = QStringLiteral("Сохранить изменения проекта?");
        const auto row = [](const char* name, const char* work, QList<int> answers, bool ends,
                            bool saved, QStringList questions) {
            QTest::newRow(name) << QString::fromLatin1(work) << answers << ends << saved
                                << questions;
        };
        row("nothing to save", "none", {}, true, false, {});
        row("don't save", "project", {QMessageBox::Discard}, true, false, {project});
        row("cancel", "project", {QMessageBox::Cancel}, false, false, {project});
        row("save", "project", {QMessageBox::Save}, true, true, {project});
        row("both changed, neither saved", "both", {QMessageBox::Discard, QMessageBox::Discard},
            true, false, {map, project});
        row("both changed, the project saved", "both", {QMessageBox::Discard, QMessageBox::Save},
            true, true, {map, project});
        row("both changed, cancelled at the map", "both", {QMessageBox::Cancel}, false, false,
            {map});
        row("both changed, cancelled at the project", "both",
            {QMessageBox::Discard, QMessageBox::Cancel}, false, false, {map, project});
        // With no project folder nothing could be saved: no "Сохранить" is offered.
        row("no project folder, cancel", "no folder", {QMessageBox::Cancel}, false, false,
            {project});
        row("no project folder, don't save", "no folder", {QMessageBox::Discard}, true, false,
            {project});
        row("save that fails", "read-only", {QMessageBox::Save}, false, false, {project});
    }
    void closingAsksWhileTheProjectHasUnsavedChanges()
    {
        QFETCH(QString, work);
        QFETCH(QList<int>, answers);
        QFETCH(bool, ends);
        QFETCH(bool, saved);
        QFETCH(QStringList, questions);
        TempProject project;
        mapEditorState() = MapEditorState();
        resetProjectWork();
        const QString documentPath = project.path() + QStringLiteral("/project.brelvant");
        if (work == QLatin1String("read-only")) {
            QVERIFY(writeAll(documentPath, "old"));
            QVERIFY(QFile::setPermissions(documentPath, QFileDevice::ReadOwner));
        }
        if (work == QLatin1String("both"))
            mapEditorState().mapCells[0][0] = 3;
        if (work != QLatin1String("none"))
            linkerState().work.stages << QStringLiteral("Лес");

        ModalAnswers modal;
        for (int answer : answers)
            modal.answerMessageBox(QMessageBox::StandardButton(answer));
        bool endedAtTheFirstClose = false;
        QStringList messagesAtTheFirstClose;
        QTimer::singleShot(0, [&] {
            if (work != QLatin1String("no folder"))
                Form4->setProjectFolderText(project.path());
            closeAsWindowManager(Form4);
            endedAtTheFirstClose = !Form4->isVisible();
            messagesAtTheFirstClose = modal.messages();
            if (!endedAtTheFirstClose) {
                for (int i = 0; i < 2; ++i)
                    modal.answerMessageBox(QMessageBox::Discard);
                closeAsWindowManager(Form4);
            }
        });
        QCOMPARE(runKit(), 0);
        QCOMPARE(endedAtTheFirstClose, ends);
        if (work == QLatin1String("read-only")) {
            // The question, then the failure.
            QCOMPARE(messagesAtTheFirstClose.size(), 2);
            QVERIFY2(messagesAtTheFirstClose.last().startsWith(
                         QStringLiteral("Проект не сохранён в \"%1\"").arg(documentPath)),
                     qPrintable(messagesAtTheFirstClose.last()));
            messagesAtTheFirstClose.removeLast();
        }
        QCOMPARE(messagesAtTheFirstClose, questions);
        if (!questions.isEmpty() &&
            questions.last() == QStringLiteral("Сохранить изменения проекта?")) {
            const ModalAnswers::MessageBoxSeen question =
                modal.messageBoxes()[questions.size() - 1];
            QCOMPARE(question.icon, QMessageBox::Question);
            QStringList buttons = question.buttonTexts;
            buttons.sort();
            if (work == QLatin1String("no folder")) {
                QCOMPARE(question.informativeText,
                         QStringLiteral("Работа в редакторе движка и в склейке ещё не сохранена, "
                                        "а папка проекта не выбрана.\n\nСохранить нельзя. Папка "
                                        "проекта не выбрана. Сначала выберите её кнопкой "
                                        "«Настройки»."));
                QCOMPARE(buttons, QStringList({"Не сохранять", "Отмена"}));
            } else {
                QCOMPARE(
                    question.informativeText,
                    QStringLiteral("Изменения в проекте %1 ещё не сохранены.").arg(documentPath));
                QCOMPARE(buttons, QStringList({"Не сохранять", "Отмена", "Сохранить"}));
            }
        }
        if (work == QLatin1String("read-only")) {
            QCOMPARE(readAll(documentPath), QByteArray("old"));
        } else if (saved) {
            const std::optional<ProjectWork> read = readProjectDocument(project.path());
            QVERIFY(read);
            QCOMPARE(read->linker.stages, QStringList(QStringLiteral("Лес")));
        } else {
            QVERIFY(!QFile::exists(documentPath));
        }
        mapEditorState() = MapEditorState();
        resetProjectWork();
    }

    void disabledButtonsDoNothing()
    {
        StartupWindows windows;
        Form4->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form4));
        ModalAnswers answers;
        bool anyWindow = false;
        answers.onWindow([&](QWidget* window) {
            anyWindow = true;
            window->close();
        });
        for (const char* name : {"SpeedButton3", "SpeedButton5"}) {
            auto* button = Form4->findChild<QAbstractButton*>(QString::fromLatin1(name));
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(button, Qt::Key_Space); // and the keyboard, were it to reach it
        }
        QTest::qWait(100);
        QVERIFY(!anyWindow);
        QVERIFY(answers.messages().isEmpty());
    }
};

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
