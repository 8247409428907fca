/*
 * Drives the linker window through simulated clicks and key presses and checks its lists, grids,
 * messages and kept state. A test starts from init, which clears the shared state, makes a
 * temporary project and opens the launcher and then the linker window. The usual path is to write
 * files into src, list them, add some as stages, show the second tab, choose a stage or a
 * condition and toggle table cells. The helpers return the messages that popped up, so an empty
 * list means a step went through silently. Form3, Form4 and linkerState() outlive the windows, so
 * they are reset between tests.
 */
#include "app/launcher_window.h"
#include "core/level_code/level_code_generator.h"
#include "core/linker/linker_state.h"
#include "core/project_document/project_document.h"
#include "linker/linker_window.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "widgets/string_grid.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <memory>

namespace {

// These texts are compared whole with the messages that a refused command shows, so a change of
// wording in the window has to be repeated here.
const QString noFileChosen = QStringLiteral("Выберите файл в списке «Все файлы».");
const QString noStageChosen = QStringLiteral("Выберите этап в списке «выбор этапа».");

// Reads from the top row down, so comparisons check order as well as content. An empty list gives
// an empty QStringList.
QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

// The rows of the list's selected entries; empty when none is selected.
QList<int> selectedRows(const QListWidget* list)
{
    QList<int> rows;
    // Qt gives no order for selectedIndexes(). That does not matter here because the lists are
    // single-selection, so the result holds at most one row.
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        rows << index.row();
    return rows;
}

// Opening for writing creates an empty file or truncates an existing one, and QFile closes it when
// it leaves scope. No folder is created, so the parent must exist. A failed QVERIFY2 returns from
// this helper alone: the failure is recorded, but the calling test runs on.
void createFile(const QString& path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

// The texts of a grid's cells, column by column.
QList<QStringList> cellTexts(const StringGrid* grid)
{
    QList<QStringList> columns;
    // The outer index is the column, so cellTexts(grid)[2][1] is cell(2, 1), the same argument
    // order as in StringGrid.
    for (int column = 0; column < grid->columnCount(); ++column) {
        QStringList texts;
        for (int row = 0; row < grid->rowCount(); ++row)
            texts << grid->cell(column, row);
        columns << texts;
    }
    return columns;
}

// The transition table as it opens: the three headers and nothing else.
QList<QStringList> headersOnly()
{
    // Four columns of fifteen empty strings, matching the size that gridsAreFilledAtCreation
    // checks. The headings go into row 0 of columns 1 to 3, and column 0 stays blank.
    QList<QStringList> columns(4, QStringList(15, QString()));
    columns[1][0] = QStringLiteral("с какого этапа");
    columns[2][0] = QStringLiteral("условие перехода");
    columns[3][0] = QStringLiteral("на какой этап");
    return columns;
}

} // namespace

// Fixture for the tests below. The private slots are run by Qt Test, with init and cleanup around
// each test and a "_data" slot supplying the rows for the test of the same name. The private
// methods are plain helpers and are not run as tests.
class LinkerWindowTest : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the folder has to outlast the two windows that work on
    // it.
    std::unique_ptr<TempProject> project;
    std::unique_ptr<TForm4> launcher;
    std::unique_ptr<TForm3> form;

    // These look the control up in the current form at each call. A pointer obtained from them is
    // dead once form is reset, so reopening tests must ask again.
    QListWidget* list(const char* name) { return controlOf<QListWidget>(form.get(), name); }
    StringGrid* table() { return controlOf<StringGrid>(form.get(), "StringGrid1"); }
    StringGrid* keypad() { return controlOf<StringGrid>(form.get(), "StringGrid2"); }

    // The window is owned by form from here on. Waiting for exposure matters because the clicks
    // rely on laid-out positions, which are settled once the window is on screen.
    void openWindow()
    {
        form.reset(createWindow(Form3));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    // May run twice in one test: emptyProjectFolderIsRefused calls it and cleanup calls it again,
    // and resetting an empty unique_ptr does nothing.
    void closeLauncher()
    {
        launcher.reset();
        Form4 = nullptr; // no launcher: the project folder reads as empty
    }

    // Presses a button and returns the messages it showed.
    QStringList press(const char* button)
    {
        // Must exist before the click. A modal message opens while the click is still being
        // handled, so an object created afterwards would come too late to answer it.
        ModalAnswers answers;
        QTest::mouseClick(controlOf<QAbstractButton>(form.get(), button), Qt::LeftButton);
        return answers.messages();
    }

    // Setting the index that is already current does nothing in QTabWidget, so a test that wants
    // the second tab shown afresh has to go to tab 0 first.
    void showTab(int index)
    {
        controlOf<QTabWidget>(form.get(), "PageControl1")->setCurrentIndex(index);
    }

    // The row must exist, since item() returns null for one out of range.
    void select(const char* listName, int row)
    {
        QListWidget* box = list(listName);
        // An item view takes its mouse events on the viewport, and visualItemRect is in viewport
        // coordinates, so both the target and the point refer to the viewport. The comparison
        // below proves that the click hit the intended row.
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                          box->visualItemRect(box->item(row)).center());
        QCOMPARE(selectedRows(box), QList<int>{row});
    }

    // Clicks the middle of the cell, with the column before the row as in StringGrid. The returned
    // messages let a caller tell a refused click from an accepted one.
    QStringList clickCell(StringGrid* grid, int column, int row)
    {
        ModalAnswers answers;
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
        return answers.messages();
    }

    // The key acts on the grid's current cell, so the outcome depends on where the previous click
    // or key left it.
    QStringList pressKey(StringGrid* grid, Qt::Key key)
    {
        ModalAnswers answers;
        QTest::keyClick(grid, key);
        return answers.messages();
    }

    // Names include their extension, because the listing test depends on how it is spelled. The
    // src folder must already exist.
    void writeSources(const QStringList& names)
    {
        for (const QString& name : names)
            createFile(project->src() + QLatin1Char('/') + name);
    }

    // Lists src and puts the named all-files entries into the stage list, in order.
    void makeStages(const QStringList& files, const QList<int>& picks)
    {
        // Picks are rows of the sorted list, not positions in files. With Etap0, Лес and Ogetap0
        // the list reads Etap0, Ogetap0, Лес, so the picks 2, 0, 2 give the stages Лес, Etap0,
        // Лес.
        writeSources(files);
        QCOMPARE(press("BitBtn1"), QStringList());
        for (int pick : picks) {
            select("ListBox1", pick);
            QCOMPARE(press("SpeedButton2"), QStringList());
        }
    }

    // The second tab with the stage "Etap0" in its choice list, selected.
    void chooseStageOnSecondTab()
    {
        // The order is needed: the choice list is filled when the tab is shown, so the stage has
        // to be added before that, and showing the tab drops the selection, so choosing comes
        // last.
        makeStages({"Etap0.java"}, {0});
        showTab(1);
        select("ListBox3", 0);
    }

private slots:
    // Every test starts from the design: no work kept from an earlier one.
    void init()
    {
        // Cleared before a window is opened, because a new window shows the kept work. A condition
        // picked in an earlier test would otherwise still be in linkerState().
        linkerState() = LinkerState();
        resetProjectWork();
        project = std::make_unique<TempProject>();
        QVERIFY(project->isValid());
        // The launcher gets the project path before the linker window opens. The listing reads the
        // folder from the launcher's field, and the caption test expects that folder's name in the
        // title.
        launcher.reset(createWindow(Form4));
        launcher->setProjectFolderText(project->path());
        openWindow();
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init: the linker window, the launcher, then
        // the folder both refer to.
        form.reset();
        closeLauncher();
        project.reset();
        resetProjectWork();
    }

    // One row per control with its object name, caption and designed place. An empty text marks a
    // control that is neither a button nor a label, and design() insists on that.
    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("PageControl1") << "PageControl1"
                                      << "" << QRect(0, 0, 769, 545);
        QTest::newRow("Label1") << "Label1"
                                << "Все файлы" << QRect(16, 64, 90, 13);
        QTest::newRow("ListBox1") << "ListBox1"
                                  << "" << QRect(16, 88, 121, 185);
        QTest::newRow("BitBtn1") << "BitBtn1"
                                 << "Определить файлы" << QRect(16, 280, 121, 17);
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "Сделать первым" << QRect(16, 312, 121, 17);
        QTest::newRow("SpeedButton2") << "SpeedButton2"
                                      << "-> добавить ->" << QRect(168, 168, 97, 17);
        QTest::newRow("Label2") << "Label2"
                                << "файлы этапов" << QRect(296, 64, 110, 13);
        QTest::newRow("ListBox2") << "ListBox2"
                                  << "" << QRect(296, 88, 129, 185);
        // The trailing space belongs to the caption and is compared exactly.
        QTest::newRow("SpeedButton5") << "SpeedButton5"
                                      << "удалить " << QRect(312, 280, 97, 17);
        QTest::newRow("LabeledEdit1") << "LabeledEdit1"
                                      << "" << QRect(24, 392, 121, 21);
        QTest::newRow("LabeledEdit1Label") << "LabeledEdit1Label"
                                           << "первый этап" << QRect(24, 376, 121, 13);
        QTest::newRow("Label3") << "Label3"
                                << "выбор этапа" << QRect(32, 56, 100, 13);
        QTest::newRow("ListBox3") << "ListBox3"
                                  << "" << QRect(0, 72, 129, 185);
        QTest::newRow("StringGrid1") << "StringGrid1"
                                     << "" << QRect(144, 72, 393, 257);
        QTest::newRow("Label5") << "Label5"
                                << "Выбор условия перехода" << QRect(576, 48, 185, 13);
        QTest::newRow("StringGrid2") << "StringGrid2"
                                     << "" << QRect(560, 72, 161, 249);
        QTest::newRow("saveProjectButton") << "saveProjectButton"
                                           << "сохранить проект" << QRect(24, 440, 145, 25);
    }
    void design()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, geometry);
        // findChild searches the whole widget tree, so controls on the tab that is not showing are
        // found as well.
        QWidget* widget = form->findChild<QWidget*>(name);
        QVERIFY(widget);
        QVERIFY2(standsAsDesigned(widget, geometry), placeText(widget));
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QCOMPARE(button->text(), text);
        else if (auto* label = qobject_cast<QLabel*>(widget)) {
            QCOMPARE(label->text(), text);
            // A caption can be right and still be cut off, so its width in the label's actual font
            // must also fit into the label.
            QVERIFY(label->fontMetrics().horizontalAdvance(text) <= label->width());
        } else
            QVERIFY(text.isEmpty());
        if (auto* box = qobject_cast<QListWidget*>(widget)) {
            // selectedRows and the commands that act on "the" chosen entry depend on single
            // selection. The zero count holds because init left no work to restore.
            QCOMPARE(box->selectionMode(), QAbstractItemView::SingleSelection);
            QCOMPARE(box->count(), 0);
        }
    }

    void windowOpensOnTheFirstTab()
    {
        // The caption, then the project's name (issue 18).
        QCOMPARE(form->windowTitle(), QStringLiteral("DROX - Склейка проекта - ") +
                                          QFileInfo(project->path()).fileName());
        QCOMPARE(form->pos(), QPoint(17, 111)); // the frame's corner
        QCOMPARE(form->size(), QSize(780, 572));
        auto* pages = controlOf<QTabWidget>(form.get(), "PageControl1");
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("выбор этапов"));
        QCOMPARE(pages->tabText(1), QStringLiteral("объединение"));
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
        QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("TabSheet2"));
        QCOMPARE(controlOf<QLineEdit>(form.get(), "LabeledEdit1")->text(), QString());
        QVERIFY(!controlOf<QLineEdit>(form.get(), "LabeledEdit1")->isReadOnly());
        QCOMPARE(controlOf<QLabel>(form.get(), "LabeledEdit1Label")->buddy(),
                 controlOf<QLineEdit>(form.get(), "LabeledEdit1"));

        // Entries are 13 pixels high.
        writeSources({"Etap0.java", "Ogetap0.java"});
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(list("ListBox1")->visualItemRect(list("ListBox1")->item(1)).height(), 13);
    }

    void gridsAreFilledAtCreation()
    {
        StringGrid* transitions = table();
        QCOMPARE(transitions->columnCount(), 4);
        QCOMPARE(transitions->rowCount(), 15);
        QCOMPARE(transitions->fixedColumns(), 1);
        QCOMPARE(transitions->fixedRows(), 1);
        // Lower bounds, as a heading may need more room in the font at hand. The row heights below
        // are exact.
        const QList<int> widths{50, 104, 90, 108};
        for (int column = 0; column < 4; ++column)
            QVERIFY(transitions->columnWidth(column) >= widths[column]); // as texts need
        for (int row = 0; row < 15; ++row)
            QCOMPARE(transitions->rowHeight(row), 15);
        QCOMPARE(cellTexts(transitions), headersOnly());

        StringGrid* conditions = keypad();
        QCOMPARE(conditions->columnCount(), 3);
        QCOMPARE(conditions->rowCount(), 9);
        QCOMPARE(conditions->fixedColumns(), 0);
        QCOMPARE(conditions->fixedRows(), 0);
        for (int column = 0; column < 3; ++column)
            QVERIFY(conditions->columnWidth(column) >= 50); // wider where a text needs it
        for (int row = 0; row < 9; ++row)
            QCOMPARE(conditions->rowHeight(row), 24);
        // Written column by column, so the first line is the left column from top to bottom. Many
        // tests click cell (1, 2), which is the third text of the second line, "ентер".
        const QList<QStringList> keys{
            {"л. софт", "", "ст. влево", "", "1", "4", "7", "*", "любая"},
            {"", "ст. вверх", "ентер", "ст. вниз", "2", "5", "8", "0", ""},
            {"пр. софт", "", "ст. вправо", "", "3", "6", "9", "решетка", "по оконч."},
        };
        QCOMPARE(cellTexts(conditions), keys);

        // Both grids show every cell without scrolling.
        QVERIFY(transitions->rect().contains(transitions->cellRect(3, 14)));
        QVERIFY(conditions->rect().contains(conditions->cellRect(2, 8)));
    }

    void listsTheEntriesOfSrc_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("listed");
        // The expected list fixes several rules at once. Folders and dot entries are listed along
        // with files, and sorting ignores case. Main.java.java loses both suffixes and becomes
        // Main, while X.JAVA keeps its suffix because the match is case-sensitive.
        QTest::newRow("names and folders")
            << QStringList{"Main.java.java", "X.JAVA", ".hidden", "readme.txt"}
            << QStringList{"images", ".git"}
            << QStringList{".git", ".hidden", "images", "Main", "readme.txt", "X.JAVA"};
        QTest::newRow("empty src") << QStringList{} << QStringList{} << QStringList{};
    }
    void listsTheEntriesOfSrc()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, listed);
        writeSources(files);
        for (const QString& folder : folders)
            QVERIFY(QDir(project->src()).mkdir(folder));
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(entries(list("ListBox1")), listed);
        // A fresh listing leaves no file chosen, which fileCommandsNeedAChosenFile relies on.
        QCOMPARE(selectedRows(list("ListBox1")), QList<int>());
        QCOMPARE(linkerState().sourceMask, project->src() + QStringLiteral("/*"));
    }

    void listsTheGeneratedLevelByClassName()
    {
        // The map editor's generator writes the pair into the project; the linker lists it.
        MapEditorState level;
        // The root is passed with its closing slash, unlike the path put into the launcher's
        // field.
        level.projectRoot = project->path() + QLatin1Char('/');
        level.tileSheet = QImage(64, 64, QImage::Format_RGB32);
        level.tileWidth = level.tileHeight = 16;
        // One call yields two classes: the name given and a second one, Ogetap0. Both show up in
        // the list without the .java suffix.
        generateLevelCode(QStringLiteral("Etap0"), 2, 2, level);
        QVERIFY(QFile::exists(project->src() + QStringLiteral("/Etap0.java")));
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(entries(list("ListBox1")), (QStringList{"Etap0", "Ogetap0"}));
    }

    void noSourceFolderListsNothing_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("missing src") << "no src";
        QTest::newRow("folder that is not there") << "missing";
    }
    // A chosen folder without a src to read is not an error: the list is emptied without a
    // message, and the mask still takes the new folder. Compare emptyProjectFolderIsRefused, where
    // both stay as they were.
    void noSourceFolderListsNothing()
    {
        QFETCH(QString, folder);
        // A listing that found something first, so that an empty result shows.
        writeSources({"Etap0.java"});
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(list("ListBox1")->count(), 1);

        QString projectFolder;
        if (folder == QLatin1String("no src")) {
            projectFolder = project->path();
            // Removes src with the file just listed in it, while the project folder itself stays.
            QVERIFY(QDir(project->src()).removeRecursively());
            launcher->setProjectFolderText(projectFolder);
        } else {
            projectFolder = project->folder(folder);
            launcher->setProjectFolderText(projectFolder);
        }
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(entries(list("ListBox1")), QStringList());
        QCOMPARE(linkerState().sourceMask, projectFolder + QStringLiteral("/src/*"));
    }

    // With no project folder chosen (none in the field, or no launcher at all) there is no src
    // to list: the command says so and the list stays as it was.
    void emptyProjectFolderIsRefused_data()
    {
        QTest::addColumn<bool>("launcherOpen");
        QTest::newRow("empty field") << true;
        QTest::newRow("no launcher") << false;
    }
    void emptyProjectFolderIsRefused()
    {
        QFETCH(bool, launcherOpen);
        writeSources({"Etap0.java"});
        QCOMPARE(press("BitBtn1"), QStringList());
        // Kept from the successful listing, to show afterwards that the refused command did not
        // touch it.
        const QString mask = linkerState().sourceMask;
        if (launcherOpen)
            launcher->setProjectFolderText(QString());
        else
            closeLauncher();

        // Spelled out instead of calling press because the message is checked by fragments. The
        // count is compared first, since first() must not be called on an empty list.
        ModalAnswers answers;
        QTest::mouseClick(controlOf<QAbstractButton>(form.get(), "BitBtn1"), Qt::LeftButton);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("Папка проекта не выбрана") &&
                     answers.messages().first().contains("«Настройки»"),
                 qPrintable(answers.messages().first()));
        QCOMPARE(entries(list("ListBox1")), QStringList("Etap0"));
        QCOMPARE(linkerState().sourceMask, mask);
    }

    void listingAgainRebuildsTheFilesOnly()
    {
        // Stages are copies of names, not links to files. Etap0 drops out of the file list once
        // its file is gone, yet it remains a stage.
        makeStages({"Etap0.java", "Etap1.java"}, {0, 1});
        QVERIFY(QFile::remove(project->src() + QStringLiteral("/Etap0.java")));
        writeSources({"Etap2.java"});
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(entries(list("ListBox1")), (QStringList{"Etap1", "Etap2"}));
        QCOMPARE(selectedRows(list("ListBox1")), QList<int>());
        QCOMPARE(entries(list("ListBox2")), (QStringList{"Etap0", "Etap1"}));
    }

    void addingKeepsOrderAndDuplicates()
    {
        // Row 1 is B and row 0 is A, so the picks give B, B, A, B. Adding neither removes the file
        // from its list nor clears its selection, which stays on the last pick, row 1.
        makeStages({"A.java", "B.java"}, {1, 1, 0, 1});
        QCOMPARE(entries(list("ListBox2")), (QStringList{"B", "B", "A", "B"}));
        QCOMPARE(entries(list("ListBox1")), (QStringList{"A", "B"}));
        QCOMPARE(selectedRows(list("ListBox1")), QList<int>{1});
    }

    void deletingSelectsTheFirstStage_data()
    {
        QTest::addColumn<int>("stageCount");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<QStringList>("left");
        // With S0 to S4 and row 2 selected, S2 goes and the selection jumps to row 0, not to the
        // neighbour. With nothing selected no stage is deleted, but row 0 still becomes selected.
        QTest::newRow("third of five") << 5 << 2 << QStringList{"S0", "S1", "S3", "S4"};
        QTest::newRow("first of five") << 5 << 0 << QStringList{"S1", "S2", "S3", "S4"};
        QTest::newRow("last of three") << 3 << 2 << QStringList{"S0", "S1"};
        QTest::newRow("none selected") << 3 << -1 << QStringList{"S0", "S1", "S2"};
        QTest::newRow("the only one") << 1 << 0 << QStringList{};
        QTest::newRow("empty list") << 0 << -1 << QStringList{};
    }
    void deletingSelectsTheFirstStage()
    {
        QFETCH(int, stageCount);
        QFETCH(int, selected);
        QFETCH(QStringList, left);
        QStringList files;
        QList<int> picks;
        // Pick i matches row i because the names sort in numeric order. That holds up to ten
        // stages: S10 would sort before S2.
        for (int i = 0; i < stageCount; ++i) {
            files << QStringLiteral("S%1.java").arg(i);
            picks << i;
        }
        makeStages(files, picks);
        // clearSelection leaves the view's current item alone, so the -1 case also shows that the
        // command goes by the selection and not by the current row.
        if (selected >= 0)
            select("ListBox2", selected);
        else
            list("ListBox2")->clearSelection();
        QCOMPARE(press("SpeedButton5"), QStringList());
        QCOMPARE(entries(list("ListBox2")), left);
        QCOMPARE(selectedRows(list("ListBox2")), left.isEmpty() ? QList<int>() : QList<int>{0});
    }

    void firstStageCopiesTheChosenFile()
    {
        // The command replaces what is in the field, so "typed" becomes "Etap1" with nothing
        // appended, and the stage list is not changed by it.
        makeStages({"Etap0.java", "Etap1.java"}, {0});
        auto* firstStage = controlOf<QLineEdit>(form.get(), "LabeledEdit1");
        QTest::keyClicks(firstStage, QStringLiteral("typed"));
        // The stage list's selection does not count: the all-files list's does.
        select("ListBox2", 0);
        select("ListBox1", 1);
        QCOMPARE(press("BitBtn2"), QStringList());
        QCOMPARE(firstStage->text(), QStringLiteral("Etap1"));
        QCOMPARE(entries(list("ListBox2")), QStringList{"Etap0"});
    }

    void fileCommandsNeedAChosenFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("-> добавить ->") << "SpeedButton2";
        QTest::newRow("Сделать первым") << "BitBtn2";
    }
    void fileCommandsNeedAChosenFile()
    {
        QFETCH(QString, button);
        makeStages({"Etap0.java"}, {0});
        QTest::keyClicks(controlOf<QLineEdit>(form.get(), "LabeledEdit1"), QStringLiteral("typed"));
        // Listing again leaves no file chosen.
        QCOMPARE(press("BitBtn1"), QStringList());
        // The temporary QByteArray from toLatin1() lives until the whole expression ends, so the
        // pointer stays valid while press uses it.
        QCOMPARE(press(button.toLatin1().constData()), QStringList{noFileChosen});
        QCOMPARE(entries(list("ListBox2")), QStringList{"Etap0"});
        QCOMPARE(controlOf<QLineEdit>(form.get(), "LabeledEdit1")->text(), QStringLiteral("typed"));
        // With nothing listed at all, the same.
        QCOMPARE(press("SpeedButton5"), QStringList());
        QCOMPARE(press("SpeedButton5"), QStringList());
        QVERIFY(QDir(project->src()).removeRecursively());
        QCOMPARE(press("BitBtn1"), QStringList());
        QCOMPARE(press(button.toLatin1().constData()), QStringList{noFileChosen});
        QCOMPARE(entries(list("ListBox2")), QStringList());
    }

    void choiceListFollowsTheStagesAtEachShow()
    {
        makeStages({"A.java", "B.java", "C.java"}, {0, 1});
        showTab(1);
        QListWidget* choice = list("ListBox3");
        QCOMPARE(entries(choice), (QStringList{"A", "B"}));
        QCOMPARE(selectedRows(choice), QList<int>());
        // Selects a row so that the empty selection after the next show proves a rebuild, not
        // merely that nothing had been chosen.
        select("ListBox3", 1);

        showTab(0);
        select("ListBox1", 2);
        QCOMPARE(press("SpeedButton2"), QStringList());
        QCOMPARE(entries(choice), (QStringList{"A", "B"})); // follows only when shown
        showTab(1);
        QCOMPARE(entries(choice), (QStringList{"A", "B", "C"}));
        QCOMPARE(selectedRows(choice), QList<int>());

        // Shown again with the same stages: still rebuilt, still without a selection.
        select("ListBox3", 0);
        showTab(0);
        showTab(1);
        QCOMPARE(entries(choice), (QStringList{"A", "B", "C"}));
        QCOMPARE(selectedRows(choice), QList<int>());
    }

    void cellsToggleByClick()
    {
        chooseStageOnSecondTab();
        // A condition has to be picked first, as a click on an empty condition cell copies
        // whatever is picked at that moment.
        QCOMPARE(clickCell(keypad(), 1, 2), QStringList());
        QCOMPARE(linkerState().selectedCondition, QStringLiteral("ентер"));

        StringGrid* transitions = table();
        // Columns 1 and 3 both take the stage selected in ListBox3, so one choice can fill both
        // ends of a transition.
        QCOMPARE(clickCell(transitions, 1, 1), QStringList());
        QCOMPARE(clickCell(transitions, 3, 1), QStringList());
        QCOMPARE(transitions->cell(1, 1), QStringLiteral("Etap0"));
        QCOMPARE(transitions->cell(3, 1), QStringLiteral("Etap0"));
        // The same cell is clicked three times: filled, emptied, filled again. The current cell
        // does not change between the clicks, so the toggle must follow the click itself and not a
        // move to another cell.
        const QStringList condition{"ентер", "", "ентер"};
        for (const QString& expected : condition) {
            QCOMPARE(clickCell(transitions, 2, 1), QStringList());
            QCOMPARE(transitions->cell(2, 1), expected);
        }
        // Emptying a stage cell needs no chosen stage; the table stays while tabs change.
        showTab(0);
        showTab(1);
        QCOMPARE(selectedRows(list("ListBox3")), QList<int>());
        QCOMPARE(transitions->cell(2, 1), QStringLiteral("ентер"));
        QCOMPARE(clickCell(transitions, 1, 1), QStringList());
        QCOMPARE(transitions->cell(1, 1), QString());
        QCOMPARE(transitions->cell(3, 1), QStringLiteral("Etap0"));
    }

    // A stage name longer than its column shows shortened with "…" and whole as the cell's
    // tooltip; the table keeps its designed columns and place, so the condition keypad beside
    // it stays uncovered and takes a click.
    void aLongStageNameKeepsTheTableAsDesigned()
    {
        // Five letters twelve times make 60 characters, far wider than a stage column.
        const QString name = QStringLiteral("Level").repeated(12);
        QCOMPARE(name.size(), 60);
        makeStages({name + QStringLiteral(".java")}, {0});
        showTab(1);
        select("ListBox3", 0);
        StringGrid* transitions = table();
        const QRect tableDesigned(144, 72, 393, 257);
        const QRect keypadDesigned(560, 72, 161, 249);
        QCOMPARE(transitions->geometry(), tableDesigned);
        // The designed columns, each as wide as its heading needs at the kit's font at most.
        const QList<int> designedWidths{50, 104, 90, 108};
        // Remembered before the long name goes in and compared afterwards, so a column that grew
        // to fit its content would be noticed.
        QList<int> widths;
        for (int column = 0; column < designedWidths.size(); ++column) {
            widths << transitions->columnWidth(column);
            const int heading =
                4 + transitions->fontMetrics().horizontalAdvance(transitions->cell(column, 0));
            // The larger of the designed width and the heading plus 4 pixels. For column 1,
            // designed at 104, a heading 90 pixels wide leaves 104, while one of 110 gives 114.
            QCOMPARE(widths.back(), std::max(designedWidths[column], heading));
        }
        QCOMPARE(clickCell(transitions, 1, 1), QStringList());
        QCOMPARE(clickCell(transitions, 3, 2), QStringList());
        QCOMPARE(transitions->cell(1, 1), name);
        QCOMPARE(transitions->cell(3, 2), name);

        QCOMPARE(transitions->geometry(), tableDesigned);
        // The keypad is as wide as its own conditions need, at its place, within the page.
        QVERIFY(standsAsDesigned(keypad(), keypadDesigned));
        QVERIFY(keypad()->parentWidget()->rect().contains(keypad()->geometry()));
        QVERIFY(transitions->parentWidget()->rect().contains(transitions->geometry()));
        for (int column = 0; column < widths.size(); ++column)
            QCOMPARE(transitions->columnWidth(column), widths[column]);
        // Every cell of the table lies within it, and the table ends before the keypad begins.
        const int lastColumn = transitions->columnCount() - 1;
        const int lastRow = transitions->rowCount() - 1;
        QVERIFY(transitions->rect().contains(transitions->cellRect(lastColumn, lastRow)));
        // right() is the last pixel inside a rectangle, so a strict comparison rules out overlap.
        // As designed, the table ends at 144 + 393 - 1 = 536 and the keypad begins at 560.
        QVERIFY(transitions->geometry().right() < keypad()->geometry().left());
        const QString shown = transitions->shownCellText(1, 1);
        QVERIFY2(shown.endsWith(QChar(0x2026)) && shown.size() < name.size(), qPrintable(shown));
        // chopped(1) takes off the ellipsis. What remains must be the beginning of the name, so
        // the text is shortened at its end and not in the middle.
        QVERIFY(name.startsWith(shown.chopped(1)));
        QVERIFY(transitions->fontMetrics().horizontalAdvance(shown) < widths[1]);

        // The whole name as the tooltip of each cell that shows it shortened; none for a cell
        // that shows its text whole.
        const auto toolTipAt = [&](int column, int row) {
            // The help event is sent straight to the grid instead of waiting for the mouse to
            // rest. It is handled before sendEvent returns, so the tooltip can be read at once.
            const QPoint at = transitions->cellRect(column, row).center();
            QHelpEvent help(QEvent::ToolTip, at, transitions->mapToGlobal(at));
            QApplication::sendEvent(transitions, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        // The heading is asked first, while no tooltip from a shortened cell can still be on
        // screen and be taken for its own.
        QCOMPARE(toolTipAt(1, 0), QString());
        QCOMPARE(toolTipAt(1, 1), name);
        QCOMPARE(toolTipAt(3, 2), name);

        // The keypad is what lies under the mouse over its cells, and a click there picks.
        const QPoint keyCell = keypad()->cellRect(1, 2).center();
        // childAt expects coordinates of the form, hence the mapping. Getting the keypad back
        // shows that no other widget covers that point.
        QCOMPARE(form->childAt(keypad()->mapTo(form.get(), keyCell)), keypad());
        QCOMPARE(clickCell(keypad(), 1, 2), QStringList());
        QCOMPARE(linkerState().selectedCondition, QStringLiteral("ентер"));
        QCOMPARE(clickCell(transitions, 2, 1), QStringList());
        QCOMPARE(transitions->cell(2, 1), QStringLiteral("ентер"));
    }

    void cellsToggleByArrowKeys()
    {
        chooseStageOnSecondTab();
        // Picks "по оконч." in the bottom right cell. The Up key then moves to row 7 and picks
        // "решетка" there without a click.
        QCOMPARE(clickCell(keypad(), 2, 8), QStringList());
        QCOMPARE(pressKey(keypad(), Qt::Key_Up), QStringList()); // the keyboard picks too
        QCOMPARE(linkerState().selectedCondition, QStringLiteral("решетка"));

        StringGrid* transitions = table();
        QCOMPARE(clickCell(transitions, 1, 2), QStringList());
        QCOMPARE(clickCell(transitions, 2, 3), QStringList());
        // Row 2: stage, empty, empty; row 3: empty, condition, empty.
        QCOMPARE(clickCell(transitions, 1, 1), QStringList());
        // The moves start from cell (1, 1), the last one clicked. Going Down reaches (1, 2), which
        // holds a stage and is emptied; going Right reaches the empty (2, 2), which takes the
        // condition. The arrows thus toggle the cell they arrive at, not the one they leave.
        const struct
        {
            Qt::Key key;
            int column, row;
            const char* text;
        } moves[] = {
            {Qt::Key_Down, 1, 2, ""},         // filled: empties
            {Qt::Key_Right, 2, 2, "решетка"}, // empty: fills
            {Qt::Key_Down, 2, 3, ""},         {Qt::Key_Right, 3, 3, "Etap0"},
            {Qt::Key_Up, 3, 2, "Etap0"},      {Qt::Key_Up, 3, 1, "Etap0"},
        };
        for (const auto& move : moves) {
            QCOMPARE(pressKey(transitions, move.key), QStringList());
            QCOMPARE(transitions->currentColumn(), move.column);
            QCOMPARE(transitions->currentRow(), move.row);
            QCOMPARE(transitions->cell(move.column, move.row), QString::fromUtf8(move.text));
        }
        // Moving into the header row or fixed column is no move at all.
        QCOMPARE(pressKey(transitions, Qt::Key_Up), QStringList());
        // The refused move must not toggle either: cell (3, 1) would be emptied if the key counted
        // as arriving there again.
        QCOMPARE(transitions->currentRow(), 1);
        QCOMPARE(transitions->cell(3, 1), QStringLiteral("Etap0"));
    }

    void conditionBeforeAnyPickLeavesTheCellEmpty()
    {
        // Unlike a stage cell, a condition cell can be clicked with nothing picked: no message
        // appears and the cell still becomes the current one.
        QCOMPARE(clickCell(table(), 2, 5), QStringList());
        QCOMPARE(table()->cell(2, 5), QString());
        QCOMPARE(table()->currentColumn(), 2);
        QCOMPARE(table()->currentRow(), 5);
    }

    void emptyKeypadCellEmptiesTheCondition()
    {
        // Cell (0, 4) holds "1" and cell (1, 8) is blank. Picking the blank one counts as a pick
        // and replaces "1" with an empty text.
        QCOMPARE(clickCell(keypad(), 0, 4), QStringList());
        QCOMPARE(linkerState().selectedCondition, QStringLiteral("1"));
        QCOMPARE(clickCell(keypad(), 1, 8), QStringList());
        QCOMPARE(linkerState().selectedCondition, QString());
        QCOMPARE(clickCell(table(), 2, 1), QStringList());
        QCOMPARE(table()->cell(2, 1), QString());
    }

    void conditionSurvivesReopening()
    {
        // Opened twice from the launcher's "Склейка", as the author does.
        form.reset();
        QList<QList<QStringList>> tablesAtOpening;
        QStringList conditionCell;
        // Takes the window as an argument, since form is empty here and the windows are opened by
        // the launcher instead of openWindow.
        const auto gridOf = [](QWidget* window, const char* name) {
            return window->findChild<StringGrid*>(QString::fromLatin1(name));
        };
        const auto click = [](StringGrid* grid, int column, int row) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(column, row).center());
        };
        ModalAnswers answers;
        // The handlers are registered before the clicks and serve one window each, in this order.
        // The first reads the table and picks "по оконч." without touching a table cell, so the
        // second window must again open with headings alone.
        answers.onWindow([&](QWidget* window) {
            QCOMPARE(window, Form3);
            tablesAtOpening << cellTexts(gridOf(window, "StringGrid1"));
            click(gridOf(window, "StringGrid2"), 2, 8);
            window->close();
        });
        // Picks nothing on the keypad. The text that lands in cell (2, 7) can therefore come only
        // from the pick made in the first window.
        answers.onWindow([&](QWidget* window) {
            tablesAtOpening << cellTexts(gridOf(window, "StringGrid1"));
            window->findChild<QTabWidget*>(QStringLiteral("PageControl1"))->setCurrentIndex(1);
            click(gridOf(window, "StringGrid1"), 2, 7);
            conditionCell << gridOf(window, "StringGrid1")->cell(2, 7);
            window->close();
        });
        // This SpeedButton2 belongs to the launcher and opens the linker window; the linker window
        // has a different button of the same name.
        auto* openLinker = launcher->findChild<QAbstractButton*>(QStringLiteral("SpeedButton2"));
        QTest::mouseClick(openLinker, Qt::LeftButton);
        QTest::mouseClick(openLinker, Qt::LeftButton);
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(tablesAtOpening, (QList<QList<QStringList>>{headersOnly(), headersOnly()}));
        QCOMPARE(conditionCell, QStringList{"по оконч."});
        QCOMPARE(Form3, nullptr);
    }

    // A reopened window shows the work as it was left (issue 18; the window used to start from
    // the design): the source listing, the stages in order, the first stage and every
    // transition cell. The picked condition stays in the state, as before.
    void reopeningShowsTheKeptWork()
    {
        // The stages start as Лес, Etap0, Лес. Deleting row 2 leaves Лес and Etap0, an order that
        // sorting would not give, so the check after reopening also proves that the order is kept.
        makeStages({"Etap0.java", "Лес.java", "Ogetap0.java"}, {2, 0, 2});
        select("ListBox2", 2);
        QCOMPARE(press("SpeedButton5"), QStringList()); // the second "Лес" goes again
        select("ListBox1", 0);
        QCOMPARE(press("BitBtn2"), QStringList());
        showTab(1);
        select("ListBox3", 0);
        QCOMPARE(clickCell(keypad(), 1, 2), QStringList());
        QCOMPARE(clickCell(table(), 1, 1), QStringList());
        QCOMPARE(clickCell(table(), 2, 1), QStringList());
        QCOMPARE(clickCell(table(), 3, 14), QStringList());
        const QList<QStringList> cells = cellTexts(table());
        // Guards the snapshot: if the clicks had filled nothing, comparing the reopened table with
        // it would prove little.
        QCOMPARE(cells[2][1], QStringLiteral("ентер"));

        form.reset();
        // Cleared by hand because resetting form deletes the window without touching this global
        // from the test's side, and openWindow passes Form3 on to createWindow.
        Form3 = nullptr;
        openWindow();
        QCOMPARE(entries(list("ListBox1")), (QStringList{"Etap0", "Ogetap0", "Лес"}));
        QCOMPARE(entries(list("ListBox2")), (QStringList{"Лес", "Etap0"}));
        QCOMPARE(controlOf<QLineEdit>(form.get(), "LabeledEdit1")->text(), QStringLiteral("Etap0"));
        QCOMPARE(cellTexts(table()), cells);
        QCOMPARE(linkerState().selectedCondition, QStringLiteral("ентер"));
        // The choice list is filled on showing its tab, so it can be checked only after the
        // switch, unlike the lists on the first tab.
        showTab(1);
        QCOMPARE(entries(list("ListBox3")), (QStringList{"Лес", "Etap0"}));
    }

    void fixedCellsNeverToggle()
    {
        // A stage is chosen and a condition picked beforehand, so a fixed cell that did toggle
        // would have something to show.
        chooseStageOnSecondTab();
        QCOMPARE(clickCell(keypad(), 1, 2), QStringList());
        StringGrid* transitions = table();
        QCOMPARE(clickCell(transitions, 2, 4), QStringList());
        const QList<QStringList> before = cellTexts(transitions);
        for (const QPoint& fixed :
             {QPoint(0, 0), QPoint(1, 0), QPoint(2, 0), QPoint(3, 0), QPoint(0, 1), QPoint(0, 14)})
            QCOMPARE(clickCell(transitions, fixed.x(), fixed.y()), QStringList());
        QCOMPARE(cellTexts(transitions), before);
        // Clicks on the heading row and the left column do not move the current cell either: it
        // stays at (2, 4), where the last accepted click put it.
        QCOMPARE(transitions->currentColumn(), 2);
        QCOMPARE(transitions->currentRow(), 4);
    }

    void emptyStageCellNeedsAChosenStage_data()
    {
        QTest::addColumn<bool>("withStages");
        QTest::newRow("right after the tab is shown") << true;
        QTest::newRow("no stages at all") << false;
    }
    void emptyStageCellNeedsAChosenStage()
    {
        QFETCH(bool, withStages);
        // Both cases end with no stage chosen: one has a stage listed but not selected, as the tab
        // has just been shown, and the other has an empty choice list.
        if (withStages)
            makeStages({"Etap0.java"}, {0});
        showTab(1);
        StringGrid* transitions = table();
        // Places the current cell at (2, 2). The refused clicks below must leave it there, and the
        // Left key starts from it.
        QCOMPARE(clickCell(transitions, 2, 2), QStringList());
        for (const int column : {1, 3}) {
            QCOMPARE(clickCell(transitions, column, 6), QStringList{noStageChosen});
            QCOMPARE(transitions->cell(column, 6), QString());
            QCOMPARE(transitions->currentColumn(), 2);
            QCOMPARE(transitions->currentRow(), 2);
        }
        // From (2, 2) the key would enter (1, 2), an empty stage cell. It is refused with the same
        // message as a click, and the current cell stays in column 2.
        QCOMPARE(pressKey(transitions, Qt::Key_Left), QStringList{noStageChosen});
        QCOMPARE(transitions->currentColumn(), 2);
    }
};

// Supplies main(), which creates the application object and runs the slots. The class with
// Q_OBJECT is defined in this .cpp, so its generated moc code has to be included after it for the
// program to link.
QTEST_MAIN(LinkerWindowTest)
#include "tst_linker_window.moc"
