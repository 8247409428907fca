// The map editor's document commands through its window, as an author uses them: "открыть
// карту…", "сохранить карту" and "сохранить карту как…" with the real file dialogs and their
// keys on every tab, the title with the document's name and its mark for unsaved changes, the
// question before unsaved work is replaced, the round trip of a map made in the window, and a
// map larger than the map grid's area, which scrolls.
#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_zoom.h"
#include "core/map_editor/tile_sheet.h"
#include "map_editor/map_editor_window.h"
#include "support/map_state_compare.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/draw_grid.h"
#include "widgets/picture_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kCaption = QStringLiteral("Brelvant - Редактор карт");

QString titled(const QString& document)
{
    return kCaption + QStringLiteral(" - ") + document;
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<MapEditorState> copyOf(const MapEditorState& state)
{
    return std::make_unique<MapEditorState>(state);
}

} // namespace

class MapDocumentWindowTest : public QObject
{
    Q_OBJECT

public:
    // The map grid's area follows the screen: these tests run on a 1280 × 1024 one, where it is
    // 1170 × 944.
    static void initMain() { useOffscreenScreen(QSize(1280, 1024)); }

private:
    std::unique_ptr<ProjectWorkFolder> work;
    std::unique_ptr<TForm1> form;

    QString project() const { return work->project(); }
    QString maps() const { return project() + QStringLiteral("/maps"); }
    QString levelClass() const { return project() + QStringLiteral("/src/Etap0.java"); }
    QString obstacleClass() const { return project() + QStringLiteral("/src/Ogetap0.java"); }

    template <typename Control = QWidget> Control* control(const char* name) const
    {
        return controlOf<Control>(form.get(), name);
    }

    void openWindow()
    {
        form.reset(createWindow(Form1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // A click of the mouse where the control shows, delivered to the window as the platform
    // delivers it: it reaches whatever the user sees there.
    void userClick(QWidget* target, QPoint at)
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, target->mapTo(form.get(), at));
    }
    void userClick(const char* button)
    {
        QWidget* target = control(button);
        userClick(target, target->rect().center());
    }

    // Keys pressed with the window active, wherever its focus is. (The test platform gives the
    // activation back to no window when a dialog closes; the author's desktop gives it back to
    // the window, or the author clicks into it.)
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        if (!form->isActiveWindow() || QGuiApplication::focusWindow() != form->windowHandle()) {
            QApplication::setActiveWindow(form.get());
            if (!QTest::qWaitForWindowActive(form.get()))
                qWarning("the map editor is not the active window");
        }
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    QString writeSheet(const QString& name, QSize size) const
    {
        const QString path = project() + QStringLiteral("/res/") + name;
        makeTestSheet(size).save(path, "PNG");
        return path;
    }

    // The sheet loaded through "загрузить" and its dialog, and split with the typed counts.
    void loadAndSplit(WindowHand& hand, const QString& sheet, int columns, int rows)
    {
        hand.showTab("TabSheet1");
        ModalAnswers answers;
        answers.chooseFile(sheet);
        hand.click("BitBtn4");
        QVERIFY(answers.waitUntilAnswered());
        hand.type("SpinEdit1", QString::number(columns));
        hand.type("SpinEdit2", QString::number(rows));
        hand.click("BitBtn1");
        QCOMPARE(answers.messages(), QStringList());
    }

    void defineField(WindowHand& hand, int width, int height)
    {
        hand.showTab("TabSheet2");
        hand.type("SpinEdit3", QString::number(width));
        hand.type("SpinEdit4", QString::number(height));
        ModalAnswers answers;
        hand.click("BitBtn3");
        QCOMPARE(answers.messages(), QStringList());
    }

    void paint(WindowHand& hand, int tile, const QList<QPoint>& cells)
    {
        hand.showTab("TabSheet2");
        const PaletteCell pick = paletteCellOf(tile);
        hand.clickCell("DrawGrid3", pick.column, pick.row);
        for (const QPoint cell : cells)
            hand.clickCell("DrawGrid2", cell.x(), cell.y());
    }

    void dragOnCanvas(QPoint from, QPoint to)
    {
        auto* canvas = control<PictureBox>("Image3");
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    // "сгенерировать код" on the generator tab; the two files it wrote, then removed.
    std::pair<QByteArray, QByteArray> generate(WindowHand& hand)
    {
        hand.showTab("TabSheet4");
        ModalAnswers answers;
        hand.click("BitBtn6");
        if (!answers.messages().isEmpty())
            qWarning("%s", qPrintable(answers.messages().join(QLatin1Char('\n'))));
        std::pair<QByteArray, QByteArray> files{readAll(levelClass()), readAll(obstacleClass())};
        QFile::remove(levelClass());
        QFile::remove(obstacleClass());
        return files;
    }

    // A map made elsewhere and saved as a document, without the window: cols × rows cells on
    // the 160 × 160 sheet res/<sheet> cut into 5 × 5 tiles of 32 × 32, every cell painted.
    QString saveMadeElsewhere(const QString& name, int columns, int rows)
    {
        auto made = std::make_unique<MapEditorState>();
        loadTileSheet(*made, writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)));
        splitTileSheet(*made, 5, 5);
        made->mapColumns = columns;
        made->mapRows = rows;
        for (int column = 0; column < columns; ++column)
            for (int row = 0; row < rows; ++row)
                made->mapCells[column][row] = (column * 3 + row * 7) % 25 + 1;
        const QString path = maps() + QLatin1Char('/') + name;
        saveMapDocument(*made, path);
        return path;
    }

    // Opens a document through "открыть карту…" and its dialog; the messages shown.
    QStringList openThroughTheWindow(const QString& path)
    {
        ModalAnswers answers;
        answers.chooseFile(path);
        press(Qt::Key_O, Qt::ControlModifier);
        if (!answers.waitUntilAnswered())
            qWarning("the open dialog was not answered");
        return answers.messages();
    }

    // The split counts and the field size asked for, then the two size labels, as shown.
    QStringList shownNumbers() const
    {
        QStringList numbers;
        for (const char* box : {"SpinEdit1", "SpinEdit2", "SpinEdit3", "SpinEdit4"})
            numbers << control<QSpinBox>(box)->text();
        for (const char* label : {"Label6", "Label8"})
            numbers << control<QLabel>(label)->text();
        return numbers;
    }

    // A scroll area's bars lie whole within its page and the window above its status bar,
    // where the user reaches them.
    void barsShowWhole(const QScrollArea* area)
    {
        const QWidget* page = area->parentWidget();
        const QRect aboveStatusBar(0, 0, form->width(), control("StatusBar1")->y());
        for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
            const QRect onPage(bar->mapTo(page, QPoint(0, 0)), bar->size());
            const QRect onWindow(bar->mapTo(form.get(), QPoint(0, 0)), bar->size());
            QVERIFY2(page->rect().contains(onPage), qPrintable(placeText(bar)));
            QVERIFY2(aboveStatusBar.contains(onWindow), qPrintable(placeText(bar)));
        }
    }

    // Where a cell of the map grid shows on the window, scrolled or not.
    QRect cellOnScreen(int column, int row) const
    {
        const auto* grid = control<DrawGrid>("DrawGrid2");
        const QRect cell = grid->cellRect(column, row);
        return QRect(grid->mapTo(form.get(), cell.topLeft()), cell.size());
    }

private slots:
    void init()
    {
        mapEditorState() = MapEditorState();
        mapEditHistory().clear();
        mapEditorZoom() = MapEditorZoom(); // the zoom stays for the run: each test starts at 100%
        work = std::make_unique<ProjectWorkFolder>(QStringList{QStringLiteral("maps")});
        QVERIFY(work->isValid());
        openWindow();
    }
    void cleanup()
    {
        form.reset();
        work.reset();
    }

    // The three commands stand on the generator tab below its designed controls, which they
    // cover nowhere, also when the folder text beside them is long.
    void commandsStandOnTheGeneratorTab_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("keys");
        QTest::newRow("open") << "openMapButton" << QRect(128, 200, 145, 25) << "открыть карту…"
                              << "Ctrl+O";
        QTest::newRow("new") << "newMapButton" << QRect(281, 200, 145, 25) << "новая карта"
                             << "Ctrl+N";
        QTest::newRow("save") << "saveMapButton" << QRect(128, 232, 145, 25) << "сохранить карту"
                              << "Ctrl+S";
        QTest::newRow("save as") << "saveMapAsButton" << QRect(128, 264, 145, 25)
                                 << "сохранить карту как…"
                                 << "Ctrl+Shift+S";
    }
    void commandsStandOnTheGeneratorTab()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        QFETCH(QString, keys);
        WindowHand hand(form.get());
        loadAndSplit(
            hand,
            writeSheet(QStringLiteral("a sheet with a rather long name.png"), QSize(160, 160)), 5,
            5);
        hand.showTab("TabSheet4");
        auto* button = controlOf<QPushButton>(form.get(), name);
        QCOMPARE(button->parentWidget(), control("TabSheet4"));
        QVERIFY2(standsAsDesigned(button, geometry), placeText(button));
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), keys);
        QVERIFY(button->isVisible());
        QVERIFY(control("TabSheet4")->rect().contains(button->geometry()));
        for (const char* designed : {"Label12", "Edit1", "BitBtn6", "levelFolderLabel"})
            QVERIFY2(!control(designed)->geometry().intersects(button->geometry()),
                     qPrintable(placeText(control(designed))));
    }

    // The first point of the document's promise: a map made through the window, saved through
    // "сохранить карту как…", the state reset, reopened through "открыть карту…": the same state
    // field by field, the same generated files byte for byte, the same map on the grid.
    void mapMadeInTheWindowComesBackWhole()
    {
        WindowHand hand(form.get());
        // 400 tiles of 16 × 12; a 320 × 240 field of 20 × 20 cells.
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(320, 240)), 20, 20);
        defineField(hand, 320, 240);
        paint(hand, 1, {{0, 0}, {19, 19}, {3, 4}});
        paint(hand, 16, {{1, 0}, {5, 5}});
        paint(hand, 75, {{2, 7}, {19, 0}, {0, 19}});
        paint(hand, 40, {{10, 10}, {11, 10}, {10, 11}});
        hand.clickCell("DrawGrid2", 11, 10); // painted, then taken away again
        // Tiles the palettes do not reach, as a map opened from another editor holds them.
        MapEditorState& state = mapEditorState();
        state.mapCells[6][6] = 101;
        state.mapCells[7][6] = 250;
        state.mapCells[8][6] = 400;
        hand.showTab("TabSheet1");
        hand.showTab("TabSheet2");
        QCOMPARE(state.mapCells[11][10], 0);
        QCOMPARE(state.mapCells[2][7], 75);

        hand.showTab("TabSheet3");
        hand.click("SpeedButton1");
        dragOnCanvas({10, 20}, {50, 60});     // down and right
        dragOnCanvas({200, 150}, {40, 30});   // up and left
        dragOnCanvas({300, 10}, {260, 90});   // down and left
        dragOnCanvas({100, 200}, {180, 150}); // up and right
        dragOnCanvas({30, 5}, {-15, -7});     // released outside the canvas
        hand.click("SpeedButton4");
        QTest::mousePress(control<PictureBox>("Image3"), Qt::LeftButton, {}, QPoint(37, 200));
        QTest::mouseRelease(control<PictureBox>("Image3"), Qt::LeftButton, {}, QPoint(37, 200));
        QCOMPARE(state.obstacleCount, 5);
        QCOMPARE(state.obstacleRects[2], (Rect{200, 150, 40, 30}));
        QCOMPARE(state.entryPoint, (Rect{37, 200, 0, 0}));
        const QImage canvasBefore = control<PictureBox>("Image3")->picture();

        const auto filesBefore = generate(hand);
        QVERIFY(filesBefore.first.contains("new TiledLayer(20,20,"));
        hand.showTab("TabSheet2");
        const QImage mapBefore = hand.shown("DrawGrid2");
        const QImage paletteBefore = hand.shown("DrawGrid3");
        const QStringList numbersBefore = shownNumbers();
        const auto before = copyOf(state);
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени*")));

        // Saved through the dialog, which starts in the sheet's project; the name typed
        // without its suffix gets ".tmx".
        {
            ModalAnswers answers;
            answers.chooseFile(QStringLiteral("maps/level1"));
            hand.showTab("TabSheet4");
            userClick("saveMapAsButton");
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(answers.fileDialogFolders(), QStringList(project()));
            QCOMPARE(control<QFileDialog>("mapSaveDialog")->nameFilters(),
                     QStringList(QStringLiteral("Карта (*.tmx)")));
        }
        const QString path = maps() + QStringLiteral("/level1.tmx");
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(state.documentPath, path);
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx")));
        QCOMPARE(control<QStatusBar>("StatusBar1")->currentMessage(),
                 QStringLiteral("Карта сохранена в ") + path);

        // The state reset, and a new window over it.
        form.reset();
        mapEditorState() = MapEditorState();
        QVERIFY(QFile::remove(project() + QStringLiteral("/bmp/qwer.bmp")));
        openWindow();
        QCOMPARE(form->windowTitle(), kCaption);
        hand = WindowHand(form.get());

        // Reopened with the keys, through the dialog, which starts in the working folder.
        {
            ModalAnswers answers;
            answers.chooseFile(path);
            press(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(answers.fileDialogFolders(), QStringList(work->path()));
            QCOMPARE(control<QFileDialog>("mapOpenDialog")->nameFilters(),
                     QStringList(QStringLiteral("Карта (*.tmx)")));
        }
        const QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx")));

        const auto filesAfter = generate(hand);
        QCOMPARE(filesAfter.first, filesBefore.first);
        QCOMPARE(filesAfter.second, filesBefore.second);
        QVERIFY(
            samePixels(control<PictureBox>("Image1")->picture(), makeTestSheet(QSize(320, 240))));
        hand.showTab("TabSheet2");
        QVERIFY(samePixels(hand.shown("DrawGrid2"), mapBefore));
        QVERIFY(samePixels(hand.shown("DrawGrid3"), paletteBefore));
        QCOMPARE(shownNumbers(), numbersBefore);
        QCOMPARE(numbersBefore, QStringList({"20", "20", "320", "240", "1095x858", "320x240"}));
        auto* area = control<QScrollArea>("mapGridScroll");
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        hand.showTab("TabSheet3");
        QVERIFY(samePixels(control<PictureBox>("Image3")->picture(), canvasBefore));
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx")));
    }

    // The title through a session: every command that changes the work marks it, saving and a
    // change undone by hand take the mark away, a pick changes nothing.
    void titleFollowsTheWork()
    {
        WindowHand hand(form.get());
        const QString sheet = writeSheet(QStringLiteral("tiles.png"), QSize(160, 160));
        const QString path = maps() + QStringLiteral("/level1.tmx");
        const QString saved = titled(QStringLiteral("level1.tmx"));
        const QString unsaved = saved + QLatin1Char('*');
        QCOMPARE(form->windowTitle(), kCaption);
        loadAndSplit(hand, sheet, 5, 5);
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени*")));
        {
            ModalAnswers answers;
            answers.chooseFile(path);
            press(Qt::Key_S, Qt::ControlModifier); // no document yet: saved as
            QVERIFY(answers.waitUntilAnswered());
        }
        QCOMPARE(form->windowTitle(), saved);

        // Each step changes the work, and "сохранить карту" saves it in place, asking nothing.
        const auto step = [&](const char* what, const std::function<void()>& change) {
            change();
            QVERIFY2(form->windowTitle() == unsaved, what);
            ModalAnswers answers;
            hand.showTab("TabSheet4");
            userClick("saveMapButton");
            QVERIFY2(answers.fileDialogFolders().isEmpty(), what);
            QVERIFY2(answers.messages().isEmpty(), what);
            QVERIFY2(form->windowTitle() == saved, what);
            QVERIFY2(!hasUnsavedMapChanges(mapEditorState()), what);
        };
        step("field size", [&] { defineField(hand, 160, 96); });
        step("painted cell", [&] { paint(hand, 7, {{2, 1}}); });
        step("cleared map", [&] {
            hand.showTab("TabSheet2");
            hand.click("BitBtn2");
        });
        step("split", [&] {
            hand.showTab("TabSheet1");
            hand.type("SpinEdit1", QStringLiteral("4"));
            hand.click("BitBtn1");
        });
        step("obstacle", [&] {
            hand.showTab("TabSheet3");
            hand.click("SpeedButton1");
            dragOnCanvas({5, 5}, {40, 30});
        });
        step("obstacle removed", [&] {
            hand.showTab("TabSheet3");
            hand.click("BitBtn5");
        });
        step("entry point", [&] {
            hand.showTab("TabSheet3");
            hand.click("SpeedButton4");
            dragOnCanvas({20, 20}, {20, 20});
        });
        step("another sheet", [&] {
            loadAndSplit(hand, writeSheet(QStringLiteral("other.png"), QSize(80, 80)), 5, 5);
        });

        // A pick is no change; a cell painted and taken away again leaves no mark.
        paint(hand, 3, {});
        QCOMPARE(form->windowTitle(), saved);
        paint(hand, 3, {{1, 1}});
        QCOMPARE(form->windowTitle(), unsaved);
        hand.clickCell("DrawGrid2", 1, 1);
        QCOMPARE(form->windowTitle(), saved);
        QVERIFY(QFileInfo::exists(path));
    }

    // The commands' keys work whatever tab is in front and wherever the focus is; a cancelled
    // dialog does nothing.
    void keysWorkOnEveryTab_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("dialog");
        const QList<std::pair<const char*, const char*>> tabs = {{"TabSheet1", "SpinEdit1"},
                                                                 {"TabSheet2", "SpinEdit3"},
                                                                 {"TabSheet3", "BitBtn5"},
                                                                 {"TabSheet4", "Edit1"}};
        for (const auto& [tab, focus] : tabs) {
            const auto row = [&](const char* command, int key, int modifiers, const char* dialog) {
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 on %2").arg(QLatin1String(command), QLatin1String(tab))))
                    << QString::fromLatin1(tab) << QString::fromLatin1(focus) << key << modifiers
                    << QString::fromLatin1(dialog);
            };
            row("Ctrl+O", Qt::Key_O, Qt::ControlModifier, "mapOpenDialog");
            row("Ctrl+S", Qt::Key_S, Qt::ControlModifier, "mapSaveDialog");
            row("Ctrl+Shift+S", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
                "mapSaveDialog");
        }
    }
    void keysWorkOnEveryTab()
    {
        QFETCH(QString, tab);
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, dialog);
        WindowHand hand(form.get());
        // Saving asks for a file only for work that a file can take.
        const bool saving = dialog == QLatin1String("mapSaveDialog");
        if (saving) {
            loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(80, 80)), 5, 5);
            QApplication::setActiveWindow(form.get()); // as the author clicks into it
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
        }
        const QString title = saving ? titled(QStringLiteral("без имени*")) : kCaption;
        hand.showTab(tab.toLatin1().constData());
        QWidget* focused = controlOf<QWidget>(form.get(), focus);
        userClick(focused, focused->rect().center());
        QVERIFY2(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(focus));

        QString shown;
        ModalAnswers answers;
        answers.onFileDialog([&](QFileDialog* fileDialog) {
            shown = fileDialog->objectName();
            fileDialog->reject();
        });
        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(shown, dialog);
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(mapEditorState().documentPath, QString());
        QCOMPARE(QDir(maps()).entryList(QDir::Files), QStringList());
        QCOMPARE(form->windowTitle(), title);
    }

    // The save dialog asks before it lets a document that exists be replaced: "no" saves
    // nothing, "yes" replaces it.
    // The map dialogs offer maps, named in Russian; the open dialog names a map so in its
    // detail view, enters a folder typed into it and opens the map typed there.
    void mapDialogsNameTheirFilesInRussian()
    {
        const QString path = saveMadeElsewhere(QStringLiteral("level.tmx"), 4, 3);
        QStringList filters;
        QString kind;
        {
            ModalAnswers answers;
            answers.onFileDialog([&](QFileDialog* dialog) {
                filters = fileFiltersShown(dialog);
                answerByTyping(dialog, maps());
                kind = fileKindShown(dialog, QStringLiteral("level.tmx"));
                answerByTyping(dialog, QStringLiteral("level.tmx"));
            });
            press(Qt::Key_O, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(filters, QStringList(QStringLiteral("Карта (*.tmx)")));
        QCOMPARE(kind, QStringLiteral("Карта"));
        QCOMPARE(mapEditorState().documentPath, path);

        filters.clear();
        ModalAnswers saving;
        saving.onFileDialog([&](QFileDialog* dialog) {
            filters = fileFiltersShown(dialog);
            dialog->reject();
        });
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(saving.waitUntilAnswered());
        QCOMPARE(filters, QStringList(QStringLiteral("Карта (*.tmx)")));
    }

    // "сохранить карту как…" proposes the document's name, and nothing for a map that has no
    // document yet, whatever an earlier opening of the dialog held.
    void saveDialogProposesTheDocumentsName()
    {
        WindowHand hand(form.get());
        loadAndSplit(hand, writeSheet(QStringLiteral("mine.png"), QSize(80, 80)), 5, 5);
        const auto nameProposed = [&] {
            QString proposed = QStringLiteral("(no dialog)");
            ModalAnswers answers;
            answers.onFileDialog([&](QFileDialog* dialog) {
                if (auto* nameBox = qobject_cast<QLineEdit*>(dialog->focusWidget()))
                    proposed = nameBox->text();
                dialog->reject();
            });
            press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            answers.waitUntilAnswered();
            return proposed;
        };
        QCOMPARE(nameProposed(), QString());
        {
            ModalAnswers answers;
            answers.chooseFile(QStringLiteral("maps/level1"));
            press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(nameProposed(), QStringLiteral("level1.tmx"));
        hand.showTab("TabSheet4");
        userClick("newMapButton");
        QCOMPARE(mapEditorState().documentPath, QString());
        QCOMPARE(nameProposed(), QString());
    }

    void saveAsAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("replace");
        QTest::newRow("replaced") << true;
        QTest::newRow("kept") << false;
    }
    void saveAsAsksBeforeReplacing()
    {
        QFETCH(bool, replace);
        const QString other = saveMadeElsewhere(QStringLiteral("other.tmx"), 4, 3);
        const QByteArray otherBytes = readAll(other);
        WindowHand hand(form.get());
        loadAndSplit(hand, writeSheet(QStringLiteral("mine.png"), QSize(80, 80)), 5, 5);

        ModalAnswers answers;
        bool stillOpen = false;
        answers.onFileDialog([&](QFileDialog* fileDialog) {
            auto* name = qobject_cast<QLineEdit*>(fileDialog->focusWidget()); // its name box
            QTest::keyClicks(name, QStringLiteral("maps/other"));
            QTest::keyClick(name, Qt::Key_Return); // the question comes and is answered
            stillOpen = fileDialog->isVisible();
            if (stillOpen)
                fileDialog->reject();
        });
        answers.answerMessageBox(replace ? QMessageBox::Yes : QMessageBox::No);
        hand.showTab("TabSheet4");
        userClick("saveMapAsButton");
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messageBoxes().size(), 1);
        QVERIFY2(answers.messages().first().contains(QStringLiteral("other.tmx")),
                 qPrintable(answers.messages().first()));
        QCOMPARE(stillOpen, !replace);
        if (replace) {
            QCOMPARE(mapEditorState().documentPath, other);
            QVERIFY(readAll(other) != otherBytes);
            QCOMPARE(form->windowTitle(), titled(QStringLiteral("other.tmx")));
        } else {
            QCOMPARE(mapEditorState().documentPath, QString());
            QCOMPARE(readAll(other), otherBytes);
            QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени*")));
        }
    }

    // A document that another program changed since the kit opened or saved it is not written
    // over silently: "сохранить карту" (Ctrl+S), and "сохранить карту как…" onto that same file,
    // ask first; «Отмена» writes nothing and keeps the work. The bytes decide: a touch is no
    // change, a rewrite of the same size within the same second is one, and a file deleted
    // meanwhile is simply written.
    void savingOverAFileChangedOnDiskAsksFirst_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saveAs");
        QTest::addColumn<int>("answer"); // NoButton: no question expected
        const int overwrite = QMessageBox::Yes;
        const int cancel = QMessageBox::Cancel;
        const int none = QMessageBox::NoButton;
        QTest::newRow("rewritten, overwrite") << "rewrite" << false << overwrite;
        QTest::newRow("rewritten, cancel") << "rewrite" << false << cancel;
        QTest::newRow("same size, same time, cancel") << "same size" << false << cancel;
        QTest::newRow("same size, same time, overwrite") << "same size" << false << overwrite;
        QTest::newRow("touched only") << "touch" << false << none;
        QTest::newRow("deleted") << "delete" << false << none;
        QTest::newRow("save as onto it, cancel") << "rewrite" << true << cancel;
        QTest::newRow("save as onto it, overwrite") << "rewrite" << true << overwrite;
        QTest::newRow("save as, touched only") << "touch" << true << none;
    }
    void savingOverAFileChangedOnDiskAsksFirst()
    {
        QFETCH(QString, change);
        QFETCH(bool, saveAs);
        QFETCH(int, answer);
        const QString path = saveMadeElsewhere(QStringLiteral("level1.tmx"), 4, 3);
        QVERIFY(openThroughTheWindow(path).isEmpty());
        WindowHand hand(form.get());
        const std::int32_t before = mapEditorState().mapCells[2][1];
        paint(hand, 7, {{2, 1}}); // a click on a painted cell clears it
        const std::int32_t painted = mapEditorState().mapCells[2][1];
        QVERIFY(painted != before);
        const QString unsaved = titled(QStringLiteral("level1.tmx*"));
        QCOMPARE(form->windowTitle(), unsaved);

        // Behind the kit's back.
        const QByteArray opened = readAll(path);
        const QDateTime openedTime = QFileInfo(path).lastModified();
        QByteArray other = opened;
        if (change == QLatin1String("rewrite")) {
            other += "<!-- the other program -->\n";
        } else if (change == QLatin1String("same size")) {
            const qsizetype at = other.indexOf("version=\"1.8\"");
            QVERIFY(at > 0);
            other[at + 11] = '9';
        }
        if (change == QLatin1String("delete")) {
            QVERIFY(QFile::remove(path));
        } else {
            QVERIFY(writeAll(path, other));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QDateTime time =
                change == QLatin1String("touch") ? openedTime.addSecs(30) : openedTime;
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        }

        ModalAnswers answers;
        if (saveAs) {
            answers.chooseFile(path);
            answers.answerMessageBox(QMessageBox::Yes); // the file dialog's "replace it?"
        }
        if (answer != QMessageBox::NoButton)
            answers.answerMessageBox(QMessageBox::StandardButton(answer));
        if (saveAs) {
            press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            press(Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(answers.waitUntilAnswered());

        const QList<ModalAnswers::MessageBoxSeen> boxes = answers.messageBoxes();
        QCOMPARE(boxes.size(), (saveAs ? 1 : 0) + (answer != QMessageBox::NoButton ? 1 : 0));
        if (answer != QMessageBox::NoButton) {
            const ModalAnswers::MessageBoxSeen& question = boxes.last();
            QVERIFY2(
                question.text.startsWith(QStringLiteral("Файл карты изменён другой программой")),
                qPrintable(question.text));
            QVERIFY2(question.informativeText.contains(QDir::toNativeSeparators(path)),
                     qPrintable(question.informativeText));
            QCOMPARE(question.buttonTexts.size(), 2);
            QVERIFY(question.buttonTexts.contains(QStringLiteral("Перезаписать")));
            QVERIFY(question.buttonTexts.contains(QStringLiteral("Отмена")));
        }
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(readAll(path), other);
            QCOMPARE(form->windowTitle(), unsaved);
            QVERIFY(hasUnsavedMapChanges(mapEditorState()));
            QCOMPARE(mapEditorState().mapCells[2][1], painted);
            return;
        }
        // Written: the work as it stands, and no question at the next save.
        QVERIFY(readAll(path) != other);
        QVERIFY(readAll(path) != opened);
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx")));
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, path);
        QCOMPARE(reopened->mapCells[2][1], painted);
        ModalAnswers again;
        press(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(again.waitUntilAnswered());
        QCOMPARE(again.messages(), QStringList());
    }

    // A map made in another editor opens without the mark of unsaved changes; saved, with or
    // without a change, it keeps what the kit does not use.
    void peerMapOpensUnmarkedAndKeepsItsExtras()
    {
        writeSheet(QStringLiteral("tiles.png"), QSize(80, 80));
        const QString path = maps() + QStringLiteral("/peer.tmx");
        QVERIFY(writeAll(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<map version=\"1.8\" orientation=\"orthogonal\" width=\"3\" "
                               "height=\"2\" tilewidth=\"16\" tileheight=\"16\" "
                               "backgroundcolor=\"#336699\" nextlayerid=\"3\" nextobjectid=\"2\">\n"
                               " <properties>\n"
                               "  <property name=\"автор\" value=\"Мария\"/>\n"
                               " </properties>\n"
                               " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" "
                               "tileheight=\"16\" tilecount=\"25\" columns=\"5\">\n"
                               "  <image source=\"../res/tiles.png\" width=\"80\" height=\"80\"/>\n"
                               " </tileset>\n"
                               " <layer id=\"1\" name=\"земля\" width=\"3\" height=\"2\">\n"
                               "  <data encoding=\"csv\">1,2,3,4,5,6</data>\n"
                               " </layer>\n"
                               " <objectgroup id=\"2\" name=\"метки\">\n"
                               "  <object id=\"1\" name=\"стена\" x=\"0\" y=\"0\" width=\"16\" "
                               "height=\"16\">\n"
                               "   <properties><property name=\"прочность\" type=\"int\" "
                               "value=\"5\"/></properties>\n"
                               "  </object>\n"
                               " </objectgroup>\n"
                               "</map>\n"));
        QCOMPARE(openThroughTheWindow(path), QStringList());
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("peer.tmx")));
        const auto keepsTheExtras = [&] {
            const QByteArray saved = readAll(path);
            for (const char* kept :
                 {"backgroundcolor=\"#336699\"", "name=\"автор\" value=\"Мария\"", "name=\"земля\"",
                  "name=\"метки\"", "name=\"стена\"", "name=\"прочность\""})
                if (!saved.contains(kept))
                    return QString::fromUtf8(kept) + QStringLiteral(" is gone from\n") +
                           QString::fromUtf8(saved);
            return QString();
        };
        {
            ModalAnswers answers;
            press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        QString lost = keepsTheExtras();
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("peer.tmx")));

        WindowHand hand(form.get());
        paint(hand, 9, {{2, 1}});
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("peer.tmx*")));
        {
            ModalAnswers answers;
            press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.messages(), QStringList());
        }
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("peer.tmx")));
        lost = keepsTheExtras();
        QVERIFY2(lost.isEmpty(), qPrintable(lost));
        auto reopened = std::make_unique<MapEditorState>();
        openMapDocument(*reopened, path);
        QCOMPARE(reopened->mapCells[2][1], mapEditorState().mapCells[2][1]);
        QVERIFY(reopened->mapCells[2][1] != 6);
    }

    // A save that fails shows why through the error display and leaves the work unsaved: here
    // a file outside the sheet's project, where the document would not open again.
    void failedSaveShowsItsError()
    {
        WindowHand hand(form.get());
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)), 5, 5);
        const QString outside = work->path() + QStringLiteral("/level1.tmx");
        ModalAnswers answers;
        answers.chooseFile(outside);
        press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.fileDialogFolders().size(), 1);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().startsWith(
                     QStringLiteral("Карта не сохранена в \"%1\"").arg(outside)),
                 qPrintable(answers.messages().first()));
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
        QVERIFY(!QFileInfo::exists(outside));
        QCOMPARE(mapEditorState().documentPath, QString());
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени*")));
    }

    // Work that no file could take is refused before a file is asked for, by each way of
    // saving, with the reason; nothing is written and the work stays.
    void savingNothingSaveableSaysWhyFirst_data()
    {
        QTest::addColumn<QString>("work");    // "nothing", "not split"
        QTest::addColumn<QString>("command"); // a button on the generator tab, or keys
        QTest::addColumn<QString>("reason");
        const QString notLoaded = QStringLiteral("Карта хранит лист тайлов, а он не загружен");
        const QString notSplit = QStringLiteral("Лист тайлов не разбит");
        QTest::newRow("nothing, Ctrl+S") << "nothing"
                                         << "Ctrl+S" << notLoaded;
        QTest::newRow("nothing, save as") << "nothing"
                                          << "saveMapAsButton" << notLoaded;
        QTest::newRow("not split, save") << "not split"
                                         << "saveMapButton" << notSplit;
        QTest::newRow("not split, Ctrl+Shift+S") << "not split"
                                                 << "Ctrl+Shift+S" << notSplit;
    }
    void savingNothingSaveableSaysWhyFirst()
    {
        QFETCH(QString, work);
        QFETCH(QString, command);
        QFETCH(QString, reason);
        WindowHand hand(form.get());
        if (work == QLatin1String("not split")) {
            ModalAnswers load;
            load.chooseFile(writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)));
            hand.click("BitBtn4");
            QVERIFY(load.waitUntilAnswered());
        }
        const QString title = form->windowTitle();
        const auto before = copyOf(mapEditorState());

        ModalAnswers answers;
        answers.chooseFile(QStringLiteral("maps/level1.tmx")); // taken only if a dialog opened
        if (command == QLatin1String("Ctrl+S")) {
            press(Qt::Key_S, Qt::ControlModifier);
        } else if (command == QLatin1String("Ctrl+Shift+S")) {
            press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            hand.showTab("TabSheet4");
            userClick(command.toLatin1().constData());
        }
        QCOMPARE(answers.messages().size(), 1);
        QCOMPARE(answers.fileDialogFolders(), QStringList());
        const QString message = answers.messages().first();
        QVERIFY2(message.startsWith(QStringLiteral("Карта не сохранена. ") + reason),
                 qPrintable(message));
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
        QCOMPARE(QDir(maps()).entryList(QDir::Files), QStringList());
        const QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(form->windowTitle(), title);
    }

    // Opening a document over work with unsaved changes asks first: "Сохранить" saves the work
    // to its document and opens, "Не сохранять" opens, "Отмена" opens nothing.
    void openingOverUnsavedWorkAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << int(QMessageBox::Save);
        QTest::newRow("don't save") << int(QMessageBox::Discard);
        QTest::newRow("cancel") << int(QMessageBox::Cancel);
    }
    void openingOverUnsavedWorkAsksFirst()
    {
        QFETCH(int, answer);
        const QString first = saveMadeElsewhere(QStringLiteral("first.tmx"), 4, 3);
        const QString second = saveMadeElsewhere(QStringLiteral("second.tmx"), 6, 2);
        QCOMPARE(openThroughTheWindow(first), QStringList());
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("first.tmx")));
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");
        hand.clickCell("DrawGrid2", 1, 1); // tile 0 picked: the cell is emptied
        QCOMPARE(mapEditorState().mapCells[1][1], 0);
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("first.tmx*")));

        ModalAnswers answers;
        answers.answerMessageBox(QMessageBox::StandardButton(answer));
        answers.chooseFile(second);
        press(Qt::Key_O, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(answers.messageBoxes().size(), 1);
        const ModalAnswers::MessageBoxSeen question = answers.messageBoxes().first();
        QCOMPARE(question.text, QStringLiteral("Сохранить изменения карты?"));
        QCOMPARE(question.icon, QMessageBox::Question);
        QCOMPARE(question.informativeText,
                 QStringLiteral("Изменения в карте %1 ещё не сохранены.").arg(first));
        QStringList buttons = question.buttonTexts;
        buttons.sort();
        QCOMPARE(buttons, QStringList({"Не сохранять", "Отмена", "Сохранить"}));

        const auto firstOnDisk = openMapDocumentFile(first, SheetLoad::withoutCopy, {});
        QCOMPARE(firstOnDisk.mapCells[1][1] == 0, answer == QMessageBox::Save);
        if (answer == QMessageBox::Cancel) {
            QCOMPARE(answers.fileDialogFolders(), QStringList());
            QCOMPARE(mapEditorState().documentPath, first);
            QCOMPARE(mapEditorState().mapCells[1][1], 0);
            QCOMPARE(form->windowTitle(), titled(QStringLiteral("first.tmx*")));
        } else {
            QVERIFY(answers.waitUntilAnswered());
            QCOMPARE(answers.fileDialogFolders(), QStringList(maps()));
            QCOMPARE(mapEditorState().documentPath, second);
            QCOMPARE(QSize(mapEditorState().mapColumns, mapEditorState().mapRows), QSize(6, 2));
            QCOMPARE(form->windowTitle(), titled(QStringLiteral("second.tmx")));
        }
    }

    // A document the kit refuses leaves the window and the state as they were, and the error
    // display tells why, naming the file.
    // Every change of the work is one step: Ctrl+Z brings the state back field by field as it
    // was before it, the title's mark with it, and the files generated then are those generated
    // before the change; Ctrl+Shift+Z and Ctrl+Y bring the change back. The buttons name the step.
    void undoAndRedoEveryChange_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("step"); // as the undo button names it
        QTest::newRow("paint a cell") << "paint"
                                      << "покраска 1 клетки";
        QTest::newRow("clear a cell") << "unpaint"
                                      << "покраска 1 клетки";
        QTest::newRow("empty the map") << "clear"
                                       << "очистка карты";
        QTest::newRow("field size") << "field"
                                    << "размер поля";
        QTest::newRow("split") << "split"
                               << "разбиение";
        QTest::newRow("load a sheet") << "load"
                                      << "загрузка листа тайлов";
        QTest::newRow("an obstacle") << "obstacle"
                                     << "преграда";
        QTest::newRow("the entry point") << "entry"
                                         << "точка входа";
        QTest::newRow("remove the last obstacle") << "remove"
                                                  << "удаление преграды";
        QTest::newRow("open a map") << "open"
                                    << "открытие карты";
    }
    void undoAndRedoEveryChange()
    {
        QFETCH(QString, action);
        QFETCH(QString, step);
        WindowHand hand(form.get());
        const QString other = saveMadeElsewhere(QStringLiteral("other.tmx"), 3, 2);
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)), 5, 5);
        defineField(hand, 160, 96);
        paint(hand, 3, {{1, 1}, {2, 0}});
        hand.showTab("TabSheet3");
        hand.click("SpeedButton1");
        dragOnCanvas({10, 10}, {40, 30});
        {
            ModalAnswers answers;
            answers.chooseFile(maps() + QStringLiteral("/level.tmx"));
            press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
        }
        const QString savedTitle = form->windowTitle();
        QCOMPARE(savedTitle, titled(QStringLiteral("level.tmx")));
        const auto filesBefore = generate(hand);
        const auto before = copyOf(mapEditorState());

        if (action == QLatin1String("paint"))
            paint(hand, 4, {{0, 2}});
        if (action == QLatin1String("unpaint"))
            paint(hand, 3, {{1, 1}});
        if (action == QLatin1String("clear")) {
            hand.showTab("TabSheet2");
            hand.click("BitBtn2");
        }
        if (action == QLatin1String("field"))
            defineField(hand, 64, 64);
        if (action == QLatin1String("split")) {
            hand.showTab("TabSheet1");
            hand.type("SpinEdit1", QStringLiteral("4"));
            hand.click("BitBtn1");
        }
        if (action == QLatin1String("load")) {
            hand.showTab("TabSheet1");
            ModalAnswers answers;
            answers.chooseFile(writeSheet(QStringLiteral("other.png"), QSize(96, 64)));
            hand.click("BitBtn4");
            QVERIFY(answers.waitUntilAnswered());
        }
        if (action == QLatin1String("obstacle")) {
            hand.showTab("TabSheet3");
            hand.click("SpeedButton1");
            dragOnCanvas({50, 40}, {90, 70});
        }
        if (action == QLatin1String("entry")) {
            hand.showTab("TabSheet3");
            hand.click("SpeedButton4");
            dragOnCanvas({60, 20}, {60, 20});
        }
        if (action == QLatin1String("remove")) {
            hand.showTab("TabSheet3");
            hand.click("BitBtn5");
        }
        if (action == QLatin1String("open"))
            QCOMPARE(openThroughTheWindow(other), QStringList());
        const auto after = copyOf(mapEditorState());
        QVERIFY(!mapStateDifferences(*before, *after).isEmpty());
        const QString afterTitle = form->windowTitle();
        QCOMPARE(control<QPushButton>("undoButton")->text(), QStringLiteral("Отменить: ") + step);
        // The buttons show the step's whole name, inside the window.
        for (const char* name : {"undoButton", "redoButton"}) {
            const QPushButton* button = control<QPushButton>(name);
            QTRY_VERIFY2(button->width() >= button->sizeHint().width(), name);
            const QRect inWindow(button->mapTo(form.get(), QPoint()), button->size());
            QVERIFY2(form->rect().contains(inWindow), name);
        }

        press(Qt::Key_Z, Qt::ControlModifier);
        QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(form->windowTitle(), savedTitle);
        QCOMPARE(control<QPushButton>("redoButton")->text(), QStringLiteral("Вернуть: ") + step);
        QVERIFY(generate(hand) == filesBefore);

        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        differences = mapStateDifferences(*after, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(form->windowTitle(), afterTitle);

        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Y, Qt::ControlModifier);
        differences = mapStateDifferences(*after, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QVERIFY(!control<QPushButton>("redoButton")->isEnabled());
    }

    // A small map of 5 × 3 cells of 32 pixels on 160 × 96 pixels, painted and marked.
    void makeSmallMap(WindowHand& hand)
    {
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)), 5, 5);
        defineField(hand, 160, 96);
        paint(hand, 7, {{0, 0}, {3, 1}, {4, 2}});
    }

    // Marks made at 50%, 100% and 300% at the same points of the map store the same
    // rectangles and points: the canvas turns presses into map pixels at any zoom. (At 50% a
    // shown pixel shows two map pixels and takes the second, the one drawn there: the points
    // are those a press reaches at every zoom.)
    void marksAreStoredInMapPixelsAtAnyZoom_data()
    {
        QTest::addColumn<int>("notches"); // Ctrl+wheel from 100%
        QTest::addColumn<int>("percent");
        QTest::newRow("50%") << -2 << 50;
        QTest::newRow("100%") << 0 << 100;
        QTest::newRow("300%") << 3 << 300;
    }
    void marksAreStoredInMapPixelsAtAnyZoom()
    {
        QFETCH(int, notches);
        QFETCH(int, percent);
        WindowHand hand(form.get());
        makeSmallMap(hand);
        hand.showTab("TabSheet3");
        auto* canvas = control<PictureBox>("Image3");
        hand.ctrlWheel("Image3", notches);
        QCOMPARE(canvas->zoom(), percent);
        QCOMPARE(canvas->size(), QSize(160 * percent / 100, 96 * percent / 100));
        const auto shown = [&](QPoint mapPoint) {
            return QPoint(mapPoint.x() * percent / 100, mapPoint.y() * percent / 100);
        };
        hand.click("SpeedButton1");
        dragOnCanvas(shown({21, 11}), shown({61, 41}));
        dragOnCanvas(shown({101, 81}), shown({41, 51}));
        hand.click("SpeedButton4");
        dragOnCanvas(shown({71, 31}), shown({71, 31}));
        const MapEditorState& state = mapEditorState();
        QCOMPARE(state.obstacleCount, 2);
        QCOMPARE(state.obstacleRects[1], (Rect{21, 11, 61, 41}));
        QCOMPARE(state.obstacleRects[2], (Rect{101, 81, 41, 51}));
        QCOMPARE(state.entryPoint, (Rect{71, 31, 0, 0}));
    }

    // At 200% the grid and the canvas show their 100% pictures scaled by nearest pixel; a
    // click on a zoomed cell paints that cell; each tab keeps its own zoom, also when the map
    // editor opens again, and Ctrl+0 brings it back to 100%.
    void zoomedPicturesAreTheUnzoomedOnesScaled()
    {
        WindowHand hand(form.get());
        makeSmallMap(hand);
        hand.showTab("TabSheet2");
        auto* grid = control<DrawGrid>("DrawGrid2");
        const QRect cells(QPoint(0, 0), grid->cellsSize());
        const QImage grid100 = grid->grab(cells).toImage().convertToFormat(QImage::Format_RGB32);
        hand.showTab("TabSheet3");
        auto* canvas = control<PictureBox>("Image3");
        const QImage canvas100 =
            canvas->grab(QRect(0, 0, 160, 96)).toImage().convertToFormat(QImage::Format_RGB32);

        hand.showTab("TabSheet2");
        press(Qt::Key_Equal, Qt::ControlModifier);
        press(Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(grid->zoom(), 200);
        QCOMPARE(canvas->zoom(), 100);
        const QImage grid200 = grid->grab(QRect(QPoint(0, 0), cells.size() * 2))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        QVERIFY(samePixels(grid200, grid100.scaled(cells.size() * 2)));

        hand.showTab("TabSheet3");
        hand.ctrlWheel("Image3", 2);
        QCOMPARE(canvas->zoom(), 200);
        const QImage canvas200 =
            canvas->grab(QRect(0, 0, 320, 192)).toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(samePixels(canvas200, canvas100.scaled(320, 192)));
        hand.showTab("TabSheet2");
        hand.clickCell("DrawGrid2", 2, 2); // at 200% the cell lies twice as far
        QCOMPARE(mapEditorState().mapCells[2][2], 7);
        QCOMPARE(mapEditorState().mapCells[1][1], 0);

        form.reset();
        openWindow();
        QCOMPARE(control<DrawGrid>("DrawGrid2")->zoom(), 200);
        QCOMPARE(control<PictureBox>("Image3")->zoom(), 200);
        WindowHand(form.get()).showTab("TabSheet3");
        press(Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(control<PictureBox>("Image3")->zoom(), 100);
        QCOMPARE(control<DrawGrid>("DrawGrid2")->zoom(), 200);
    }

    // The largest map, 501 × 501 cells of 32-pixel tiles, opens and shows on every tab: the
    // grid and the canvas draw only the part in view, so the canvas's picture is no larger than
    // its area, and the map's last cell shows its tile when scrolled into view.
    void largestMapOpensAndShowsOnEveryTab()
    {
        const QString largest = saveMadeElsewhere(QStringLiteral("largest.tmx"), 501, 501);
        QCOMPARE(openThroughTheWindow(largest), QStringList());
        QCOMPARE(mapEditorState().mapColumns, 501);
        QCOMPARE(mapEditorState().documentPath, largest);
        WindowHand hand(form.get());
        for (const char* tab : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"})
            hand.showTab(tab);
        hand.showTab("TabSheet3");
        const auto* canvasArea = control<QScrollArea>("markupCanvasScroll");
        const QImage& canvasPicture = control<PictureBox>("Image3")->picture();
        QVERIFY(!canvasPicture.isNull());
        QVERIFY(canvasPicture.width() <= canvasArea->viewport()->width());
        QVERIFY(canvasPicture.height() <= canvasArea->viewport()->height());

        hand.showTab("TabSheet2");
        auto* gridArea = control<QScrollArea>("mapGridScroll");
        for (QScrollBar* bar : {gridArea->horizontalScrollBar(), gridArea->verticalScrollBar()})
            QTest::keyClick(bar, Qt::Key_End);
        DrawGrid* map = control<DrawGrid>("DrawGrid2");
        const QRect last = map->cellRect(500, 500);
        const QImage shown = map->grab(last).toImage().convertToFormat(QImage::Format_RGB32);
        const int tile = mapEditorState().mapCells[500][500];
        const QImage sheet =
            control<PictureBox>("Image1")->picture().convertToFormat(QImage::Format_RGB32);
        const QRect source = tileSourceRect(mapEditorState(), tile);
        QVERIFY(samePixels(shown, sheet.copy(source)));
    }

    void refusedDocumentChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << "cut"
                                   << "ошибка XML";
        QTest::newRow("a flipped tile") << "flipped"
                                        << "повёрнут";
    }
    void refusedDocumentChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        const QString first = saveMadeElsewhere(QStringLiteral("first.tmx"), 4, 3);
        const QString refused = saveMadeElsewhere(QStringLiteral("refused.tmx"), 40, 40);
        QCOMPARE(openThroughTheWindow(first), QStringList());
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");
        hand.clickCell("DrawGrid2", 2, 2); // an unsaved change
        const QImage mapBefore = hand.shown("DrawGrid2");
        const auto before = copyOf(mapEditorState());
        const QString title = form->windowTitle();

        QByteArray bytes = readAll(refused);
        if (fault == QLatin1String("cut"))
            QVERIFY(writeAll(refused, bytes.left(bytes.size() / 2)));
        if (fault == QLatin1String("flipped")) {
            const qsizetype data = bytes.indexOf("<data encoding=\"csv\">");
            const qsizetype firstCell = bytes.indexOf('\n', data) + 1;
            const qsizetype end = bytes.indexOf(',', firstCell);
            bytes.replace(firstCell, end - firstCell, "2147483649"); // tile 1, flipped
            QVERIFY(writeAll(refused, bytes));
        }

        ModalAnswers answers;
        answers.answerMessageBox(QMessageBox::Discard);
        answers.chooseFile(refused);
        hand.showTab("TabSheet4");
        userClick("openMapButton");
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages().size(), 2);
        QCOMPARE(answers.messages().first(), QStringLiteral("Сохранить изменения карты?"));
        const QString error = answers.messages().last();
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось открыть карту \"%1\"").arg(refused)),
                 qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(answers.messageBoxes().last().icon, QMessageBox::Critical);

        const QStringList differences = mapStateDifferences(*before, mapEditorState());
        QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
        QCOMPARE(mapEditorState().documentPath, first);
        QCOMPARE(mapEditorState().savedDocument, before->savedDocument);
        QCOMPARE(form->windowTitle(), title);
        hand.showTab("TabSheet2");
        QVERIFY(samePixels(hand.shown("DrawGrid2"), mapBefore));
    }

    // A map larger than the map grid's area opens all the same: the grid and the canvas
    // scroll, and clicks, keys and repaints reach the cells and canvas points the user sees.
    void largeMapScrolls()
    {
        const QString big = saveMadeElsewhere(QStringLiteral("big.tmx"), 60, 40);
        QCOMPARE(openThroughTheWindow(big), QStringList());
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("big.tmx")));
        MapEditorState& state = mapEditorState();
        const QImage sheet = makeTestSheet(QSize(160, 160));
        const auto tileOf = [&](int column, int row) {
            const Rect tile = state.tileRects[state.mapCells[column][row]];
            return sheet.copy(tile.left, tile.top, 32, 32);
        };
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");

        auto* area = control<QScrollArea>("mapGridScroll");
        auto* grid = control<DrawGrid>("DrawGrid2");
        QCOMPARE(area->pos(), QPoint(110, 0));
        QCOMPARE(grid->size(), QSize(60 * 33, 40 * 33));
        QVERIFY(area->horizontalScrollBar()->isVisible());
        QVERIFY(area->verticalScrollBar()->isVisible());
        barsShowWhole(area);

        // Scrolled to the far corner, the cells there show their tiles.
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCoreApplication::processEvents();
        const QRect seen(area->viewport()->mapTo(form.get(), QPoint(0, 0)),
                         area->viewport()->size());
        QVERIFY(seen.contains(cellOnScreen(59, 39)));
        QVERIFY(!seen.intersects(cellOnScreen(0, 0)));
        const auto showsItsTile = [&](int column, int row) {
            const QImage window = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
            return samePixels(window.copy(cellOnScreen(column, row)), tileOf(column, row));
        };
        QVERIFY(showsItsTile(59, 39));
        QVERIFY(showsItsTile(45, 30));
        hand.showTab("TabSheet1");
        hand.showTab("TabSheet2");
        QVERIFY(showsItsTile(59, 39));
        QVERIFY(showsItsTile(50, 35));

        // A click where the user sees a cell paints that cell.
        const PaletteCell pick = paletteCellOf(7);
        hand.clickCell("DrawGrid3", pick.column, pick.row);
        state.mapCells[50][35] = 0;
        userClick(grid, grid->cellRect(50, 35).center());
        QCOMPARE(state.mapCells[50][35], 7);
        QVERIFY(showsItsTile(50, 35));
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("big.tmx*")));

        // Keys move the current cell, and the area follows it.
        const std::int32_t right = state.mapCells[51][35];
        press(Qt::Key_Right);
        QCOMPARE(grid->currentColumn(), 51);
        QCOMPARE(state.mapCells[51][35], right == 0 ? 7 : 0);
        press(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), QPoint(0, 0));
        QCOMPARE(area->horizontalScrollBar()->value(), 0);
        QCOMPARE(area->verticalScrollBar()->value(), 0);
        press(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(QPoint(grid->currentColumn(), grid->currentRow()), QPoint(59, 39));
        QCoreApplication::processEvents();
        QVERIFY(QRect(area->viewport()->mapTo(form.get(), QPoint(0, 0)), area->viewport()->size())
                    .contains(cellOnScreen(59, 39)));

        // The canvas scrolls too; a drag where the user sees it marks canvas points.
        hand.showTab("TabSheet3");
        auto* canvasArea = control<QScrollArea>("markupCanvasScroll");
        auto* canvas = control<PictureBox>("Image3");
        QCOMPARE(canvas->size(), QSize(60 * 32, 40 * 32));
        QVERIFY(canvasArea->horizontalScrollBar()->isVisible());
        QVERIFY(canvasArea->verticalScrollBar()->isVisible());
        QCOMPARE(canvasArea->pos(), QPoint(112, 0));
        barsShowWhole(canvasArea);
        // A smaller window, as the author may make it, still shows the bars whole.
        const QSize fullSize = form->size();
        form->resize(900, 700);
        QTRY_COMPARE(form->size(), QSize(900, 700));
        barsShowWhole(canvasArea);
        hand.showTab("TabSheet2");
        barsShowWhole(area);
        form->resize(fullSize);
        QTRY_COMPARE(form->size(), fullSize);
        hand.showTab("TabSheet3");
        canvasArea->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        canvasArea->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        QCoreApplication::processEvents();
        hand.click("SpeedButton1");
        const QPoint from = canvasArea->viewport()->rect().center();
        const QPoint to = from + QPoint(-60, 40);
        QTest::mousePress(form->windowHandle(), Qt::LeftButton, {},
                          canvasArea->viewport()->mapTo(form.get(), from));
        QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {},
                            canvasArea->viewport()->mapTo(form.get(), to));
        const QPoint pressed = canvas->mapFrom(canvasArea->viewport(), from);
        const QPoint released = canvas->mapFrom(canvasArea->viewport(), to);
        QVERIFY(pressed.x() > 1000 && pressed.y() > 700);
        QCOMPARE(state.obstacleCount, 1);
        QCOMPARE(state.obstacleRects[1],
                 (Rect{pressed.x(), pressed.y(), released.x(), released.y()}));

        // A small map opened next fills the area again, without scroll bars.
        const QString small = saveMadeElsewhere(QStringLiteral("small.tmx"), 4, 3);
        ModalAnswers answers;
        answers.answerMessageBox(QMessageBox::Discard);
        answers.chooseFile(small);
        press(Qt::Key_O, Qt::ControlModifier);
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages(), QStringList(QStringLiteral("Сохранить изменения карты?")));
        hand.showTab("TabSheet2");
        QCOMPARE(area->geometry(), QRect(110, 0, 1170, 944));
        QCOMPARE(grid->size(), QSize(1170, 944));
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        hand.showTab("TabSheet3");
        QCOMPARE(canvas->size(), QSize(4 * 32, 3 * 32));
        QVERIFY(!canvasArea->horizontalScrollBar()->isVisible());
        QVERIFY(!canvasArea->verticalScrollBar()->isVisible());
    }

    // "новая карта" (the button beside "открыть карту…", or Ctrl+N on any tab) asks about
    // unsaved work with the kit's question, then starts an empty map on the same sheet, split
    // and field: no cells, no marks, the level name "Etap0", no document. The title names it
    // "без имени", the next Ctrl+S asks for a file name and leaves the last document as it was,
    // and Ctrl+Z brings the last document's work back. "Отмена" changes nothing.
    void newMapStartsAnEmptyMap_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("focus"); // "": the button is clicked instead of the keys
        QTest::addColumn<int>("answer");
        QTest::newRow("button") << "TabSheet4"
                                << "" << int(QMessageBox::Discard);
        QTest::newRow("Ctrl+N on TabSheet1") << "TabSheet1"
                                             << "SpinEdit1" << int(QMessageBox::Discard);
        QTest::newRow("Ctrl+N on TabSheet2") << "TabSheet2"
                                             << "SpinEdit3" << int(QMessageBox::Discard);
        QTest::newRow("Ctrl+N on TabSheet3") << "TabSheet3"
                                             << "BitBtn5" << int(QMessageBox::Discard);
        QTest::newRow("Ctrl+N on TabSheet4") << "TabSheet4"
                                             << "Edit1" << int(QMessageBox::Discard);
        QTest::newRow("cancelled") << "TabSheet2"
                                   << "SpinEdit3" << int(QMessageBox::Cancel);
    }
    void newMapStartsAnEmptyMap()
    {
        QFETCH(QString, tab);
        QFETCH(QString, focus);
        QFETCH(int, answer);
        WindowHand hand(form.get());
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(160, 160)), 5, 5);
        defineField(hand, 160, 96);
        paint(hand, 7, {{1, 1}, {2, 2}});
        hand.showTab("TabSheet3");
        hand.click("SpeedButton1");
        dragOnCanvas({5, 5}, {40, 30});
        hand.showTab("TabSheet4");
        hand.typeText("Edit1", QStringLiteral("Forest"));
        const QString first = maps() + QStringLiteral("/level1.tmx");
        {
            ModalAnswers answers;
            answers.chooseFile(first);
            press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(answers.waitUntilAnswered());
        }
        paint(hand, 3, {{0, 0}}); // unsaved
        const QByteArray firstBytes = readAll(first);
        const auto before = copyOf(mapEditorState());

        {
            ModalAnswers answers;
            answers.answerMessageBox(QMessageBox::StandardButton(answer));
            hand.showTab(tab.toLatin1().constData());
            if (focus.isEmpty()) {
                userClick("newMapButton");
            } else {
                QWidget* focused = controlOf<QWidget>(form.get(), focus);
                userClick(focused, focused->rect().center());
                press(Qt::Key_N, Qt::ControlModifier);
            }
            QCOMPARE(answers.messages(), QStringList(QStringLiteral("Сохранить изменения карты?")));
            QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Question);
            QCOMPARE(answers.fileDialogFolders(), QStringList());
        }
        QCOMPARE(readAll(first), firstBytes);
        const MapEditorState& state = mapEditorState();
        if (answer == QMessageBox::Cancel) {
            const QStringList differences = mapStateDifferences(*before, state);
            QVERIFY2(differences.isEmpty(), qPrintable(joined(differences)));
            QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx*")));
            return;
        }

        QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени")));
        QCOMPARE(state.documentPath, QString());
        QVERIFY(!hasUnsavedMapChanges(state));
        QCOMPARE(state.levelName, QStringLiteral("Etap0"));
        QCOMPARE(state.obstacleCount, 0);
        QCOMPARE(state.entryPoint, Rect{});
        QCOMPARE(state.sheetPath, before->sheetPath);
        QCOMPARE(state.tileCount, 25);
        QCOMPARE(QSize(state.mapColumns, state.mapRows), QSize(5, 3));
        for (int column = 0; column < 5; ++column)
            for (int row = 0; row < 3; ++row)
                QCOMPARE(state.mapCells[column][row], 0);
        QCOMPARE(control<QLineEdit>("Edit1")->text(), QStringLiteral("Etap0"));
        QCOMPARE(control<QSpinBox>("SpinEdit3")->value(), 160);
        QCOMPARE(control<QPushButton>("undoButton")->text(),
                 QStringLiteral("Отменить: новая карта"));

        // The new map takes a name of its own; the last document stays as it was saved.
        paint(hand, 9, {{4, 2}});
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("без имени*")));
        const QString second = maps() + QStringLiteral("/level2.tmx");
        {
            ModalAnswers save;
            save.chooseFile(second);
            press(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(save.waitUntilAnswered());
            // A new map has no folder of its own: the dialog starts in the sheet's project.
            QCOMPARE(save.fileDialogFolders(), QStringList(project()));
            QCOMPARE(save.messages(), QStringList());
        }
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level2.tmx")));
        QCOMPARE(readAll(first), firstBytes);
        const MapEditorState saved = openMapDocumentFile(second, SheetLoad::withoutCopy, {});
        QCOMPARE(saved.mapCells[4][2], 9);
        QCOMPARE(saved.mapCells[1][1], 0);
        QCOMPARE(saved.obstacleCount, 0);

        // Undone back to before the new map: the last document's work, unsaved as it was.
        press(Qt::Key_Z, Qt::ControlModifier);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(state.documentPath, first);
        QCOMPARE(state.mapCells[0][0], 3);
        QCOMPARE(state.levelName, QStringLiteral("Forest"));
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx*")));
    }

    // A map in a project without a bmp folder opens as `brelvant generate` takes it: the sheet
    // shows from its PNG on every tab, the status bar says that no BMP copy was made, and no
    // folder or file is made.
    void mapOpensInAProjectWithoutBmp()
    {
        const QString path = saveMadeElsewhere(QStringLiteral("level1.tmx"), 4, 3);
        QVERIFY(QDir(project() + QStringLiteral("/bmp")).removeRecursively());
        QCOMPARE(openThroughTheWindow(path), QStringList());
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx")));
        QCOMPARE(control<QStatusBar>("StatusBar1")->currentMessage(),
                 QStringLiteral("Открыта карта %1. Копия BMP не сделана: в проекте нет папки bmp")
                     .arg(path));
        QVERIFY(!QFileInfo::exists(project() + QStringLiteral("/bmp")));
        QCOMPARE(mapEditorState().documentPath, path);

        WindowHand hand(form.get());
        hand.showTab("TabSheet1");
        const QImage png(project() + QStringLiteral("/res/tiles.png"));
        QVERIFY(samePixels(control<PictureBox>("Image1")->picture(), png));
        // A cell of the map shows its tile, cut from the PNG.
        hand.showTab("TabSheet2");
        const auto* grid = control<DrawGrid>("DrawGrid2");
        const QRect cell = grid->cellRect(1, 2);
        const std::int32_t tile = mapEditorState().mapCells[1][2];
        const QRect source = tileSourceRect(mapEditorState(), tile);
        const QImage shown = hand.shown("DrawGrid2").copy(cell);
        QVERIFY(samePixels(shown, png.copy(source).convertToFormat(QImage::Format_RGB32)));
        // The level is generated from it as from any other.
        const auto files = generate(hand);
        QVERIFY(!files.first.isEmpty());
    }

    // A map made by another editor keeps no largest field and no field asked for: "определить"
    // with the numbers it shows changes no work and leaves no "*"; another field marks it, and
    // the numbers back take the mark away. The map as `tiled` itself writes it, and as written
    // by hand in the common editor's form.
    void definingAPeerMapsFieldAgainLeavesNoMark_data()
    {
        QTest::addColumn<bool>("byTiled");
        QTest::newRow("written by tiled") << true;
        QTest::newRow("written by hand") << false;
    }
    void definingAPeerMapsFieldAgainLeavesNoMark()
    {
        QFETCH(bool, byTiled);
        writeSheet(QStringLiteral("tiles.png"), QSize(80, 80));
        const QString path = maps() + QStringLiteral("/peer.tmx");
        if (byTiled) {
            PeerMap peer;
            peer.width = 3;
            peer.height = 2;
            peer.gids = {1, 2, 0, 4, 0, 25};
            peer.tilesets.append(
                peerTileset(QStringLiteral("../res/tiles.png"), QSize(80, 80), QSize(16, 16)));
            const QString json = maps() + QStringLiteral("/peer.json");
            QVERIFY(writeJson(json, peerMapJson(peer)));
            const QString error = tiledExportMap(json, path);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(QFile::remove(json));
        } else {
            QVERIFY(writeAll(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="3" height="2" tilewidth="16" tileheight="16" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16" tilecount="25" columns="5">
  <image source="../res/tiles.png" width="80" height="80"/>
 </tileset>
 <layer id="1" name="Tile Layer 1" width="3" height="2">
  <data encoding="csv">
1,2,0,
4,0,25
</data>
 </layer>
</map>
)"));
        }
        QCOMPARE(openThroughTheWindow(path), QStringList());
        const QString saved = titled(QStringLiteral("peer.tmx"));
        QCOMPARE(form->windowTitle(), saved);
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");
        QCOMPARE(control<QSpinBox>("SpinEdit3")->text(), QStringLiteral("48"));
        QCOMPARE(control<QSpinBox>("SpinEdit4")->text(), QStringLiteral("32"));
        {
            ModalAnswers answers;
            hand.click("BitBtn3");
            QCOMPARE(answers.messages(), QStringList());
        }
        QVERIFY2(control<QLabel>("Label6")->text() != QStringLiteral("48x32"),
                 "the largest field follows the map grid");
        QCOMPARE(form->windowTitle(), saved);
        QCOMPARE(mapEditHistory().undoText(), QStringLiteral("открытие карты"));
        defineField(hand, 64, 32);
        QCOMPARE(form->windowTitle(), saved + QLatin1Char('*'));
        defineField(hand, 48, 32);
        QCOMPARE(form->windowTitle(), saved);
    }

    // The field size boxes tell that they take pixels; "Карта сохранена …" stands until the
    // next change of the work, which a pick is not.
    void hintsFollowTheWork()
    {
        for (const char* box : {"SpinEdit3", "SpinEdit4"})
            QVERIFY2(control<QSpinBox>(box)->toolTip().contains(QStringLiteral("в пикселях")), box);
        WindowHand hand(form.get());
        loadAndSplit(hand, writeSheet(QStringLiteral("tiles.png"), QSize(80, 80)), 5, 5);
        const QString path = maps() + QStringLiteral("/level1.tmx");
        const auto* bar = control<QStatusBar>("StatusBar1");
        const auto saveAndCheck = [&] {
            ModalAnswers answers;
            answers.chooseFile(path);
            hand.showTab("TabSheet4");
            userClick("saveMapButton");
            QCOMPARE(answers.messages(), QStringList());
            QCOMPARE(bar->currentMessage(), QStringLiteral("Карта сохранена в %1").arg(path));
        };
        saveAndCheck();
        paint(hand, 4, {});
        QCOMPARE(bar->currentMessage(), QStringLiteral("Карта сохранена в %1").arg(path));
        paint(hand, 4, {{0, 0}}); // the grid has one cell before "определить"
        QCOMPARE(form->windowTitle(), titled(QStringLiteral("level1.tmx*")));
        QCOMPARE(bar->currentMessage(), QString());
        saveAndCheck();
        hand.showTab("TabSheet4");
        hand.typeText("Edit1", QStringLiteral("Forest"));
        QCOMPARE(bar->currentMessage(), QString());
        saveAndCheck();
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bar->currentMessage(), QString());
    }

    // Made as small as it goes, the window shows every control of every tab whole above its
    // status bar, none over it, and the scroll areas' bars too.
    void smallestWindowKeepsEveryControlInReach()
    {
        const QString big = saveMadeElsewhere(QStringLiteral("big.tmx"), 60, 40);
        QCOMPARE(openThroughTheWindow(big), QStringList());
        form->showNormal();
        form->resize(1, 1);
        QCoreApplication::processEvents();
        QVERIFY2(form->width() < 800 && form->height() < 600,
                 qPrintable(QStringLiteral("%1 × %2").arg(form->width()).arg(form->height())));
        const auto* bar = control<QStatusBar>("StatusBar1");
        QCOMPARE(QRect(bar->geometry()),
                 QRect(0, form->height() - bar->height(), form->width(), bar->height()));
        const QRect reach(0, 0, form->width(), bar->y());
        WindowHand hand(form.get());
        for (const char* tab : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"}) {
            hand.showTab(tab);
            const QStringList outside = controlsOutOfReach(form.get(), control(tab), reach);
            QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("on %1, outside %2 × %3: %4")
                                                       .arg(QLatin1String(tab))
                                                       .arg(reach.width())
                                                       .arg(reach.height())
                                                       .arg(outside.join(QStringLiteral("; ")))));
        }
        // The map scrolls where the window shows it.
        hand.showTab("TabSheet2");
        auto* area = control<QScrollArea>("mapGridScroll");
        QVERIFY(area->verticalScrollBar()->isVisible());
        barsShowWhole(area);
    }
};

QTEST_MAIN(MapDocumentWindowTest)
#include "tst_map_document_window.moc"
