#include "app/launcher_window.h"
#include "core/engine_editor/engine_editor_state.h"
#include "core/project/project_files.h"
#include "core/project_document/project_document.h"
#include "engine_editor/engine_editor_window.h"
#include "support/modal_answers.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"
#include "widgets/picture_box.h"
#include "widgets/string_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

namespace {

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Types the text as key presses, also letters that have no key of their own on a test keyboard.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
}

// What an image area shows on screen, as large as the area.
QImage shownIn(PictureBox* area)
{
    return area->grab().toImage();
}

struct SpriteTab
{
    int index;
    const char* button;
    const char* imageArea;
};

const SpriteTab kHeroTab{0, "BitBtn1", "Image1"};
const SpriteTab kEnemiesTab{1, "BitBtn21", "Image2"};
const SpriteTab kCursorTab{2, "BitBtn22", "Image3"};

SpriteTab spriteTab(const QString& name)
{
    return name == "hero" ? kHeroTab : name == "enemies" ? kEnemiesTab : kCursorTab;
}

// The storyboard boxes of the hero tab start at Edit1, those of the enemies tab at Edit25:
// four static boxes, one per direction, then the directions' rows of five movement boxes.
QRect storyboardBoxPlace(int indexInTab)
{
    const int rowTops[] = {40, 56, 72, 88};
    if (indexInTab < 4)
        return {64, rowTops[indexInTab], 33, 21};
    const int movement = indexInTab - 4;
    return {192 + movement % 5 * 32, rowTops[movement / 5], 33, 21};
}

} // namespace

class EngineEditorWindowTest : public QObject
{
    Q_OBJECT

public:
    // The smallest screen the window is made for.
    static void initMain() { useOffscreenScreen(QSize(800, 600)); }

private:
    std::unique_ptr<TForm4> launcher;
    std::unique_ptr<TempProject> project;
    std::unique_ptr<TForm5> form;

    QTabWidget* pages() { return controlOf<QTabWidget>(form.get(), "PageControl1"); }

    // Brings the tab of the number box SpinEdit<number> to the front and types the text over
    // what the box holds, as a user does.
    void typeIntoSpinEdit(int number, const QString& text)
    {
        const QByteArray name = QStringLiteral("SpinEdit%1").arg(number).toLatin1();
        auto* spin = controlOf<QSpinBox>(form.get(), name.constData());
        for (int tab = 0; tab < pages()->count(); ++tab)
            if (pages()->widget(tab)->isAncestorOf(spin))
                showTab(tab);
        WindowHand(form.get()).type(name.constData(), text);
    }
    StringGrid* keyTable() { return controlOf<StringGrid>(form.get(), "StringGrid1"); }
    QLineEdit* chosenKeyBox() { return controlOf<QLineEdit>(form.get(), "LabeledEdit1"); }
    void click(const QString& button)
    {
        QTest::mouseClick(controlOf<QPushButton>(form.get(), button), Qt::LeftButton);
    }

    void openWindow()
    {
        form.reset(createWindow(Form5));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void reopenWindow()
    {
        form->close();
        form.reset();
        Form5 = nullptr;
        openWindow();
    }

    void showTab(int index) { pages()->setCurrentIndex(index); }

    // Presses the tab's "Загрузить спрайт" and confirms the file in the dialog (cancels it
    // when there is no file); returns the messages shown and where the dialog started.
    struct LoadSeen
    {
        QStringList messages;
        QStringList dialogFolders;
    };
    LoadSeen load(const SpriteTab& tab, const std::optional<QString>& file)
    {
        showTab(tab.index);
        ModalAnswers answers;
        if (file)
            answers.chooseFile(*file);
        else
            answers.cancelFileDialog();
        click(tab.button);
        return {answers.messages(), answers.fileDialogFolders()};
    }

    void clickCell(int column, int row)
    {
        QTest::mouseClick(keyTable(), Qt::LeftButton, {},
                          keyTable()->cellRect(column, row).center());
    }

    // The key table row by row, its cells joined by "|".
    QStringList keyTableRows()
    {
        QStringList rows;
        for (int row = 0; row < 6; ++row) {
            QStringList cells;
            for (int column = 0; column < 3; ++column)
                cells << keyTable()->cell(column, row);
            rows << cells.join('|');
        }
        return rows;
    }

    void chooseKey(const QString& button) { click(button); }

private slots:
    void initTestCase() { launcher.reset(createWindow(Form4)); }

    // Every test starts from the design: no work kept from an earlier one.
    void init()
    {
        engineEditorState() = EngineEditorState{};
        resetProjectWork();
        project = std::make_unique<TempProject>();
        QVERIFY(project->isValid());
        launcher->setProjectFolderText(project->path());
        openWindow();
    }

    void cleanup()
    {
        form.reset();
        Form5 = nullptr;
        project.reset();
        resetProjectWork();
    }

    void cleanupTestCase()
    {
        launcher.reset();
        Form4 = nullptr;
    }

    void windowDesign()
    {
        // The caption, then the project's name (issue 18).
        QCOMPARE(form->windowTitle(), QString("Brelvant - Редактор игрового движка - ") +
                                          QFileInfo(project->path()).fileName());
        QVERIFY(form->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(form->font().pointSize(), 8);
        // As designed, and wide enough for the six tab titles side by side.
        QVERIFY2(standsAsDesigned(pages(), QRect(0, 0, 753, 529)), placeText(pages()));
        const QRect designed = pages()->geometry();
        const QStringList sheets = {"TabSheet1", "TabSheet2", "TabSheet3",
                                    "TabSheet4", "TabSheet6", "TabSheet5"};
        const QStringList captions = {"Настройки героя",       "Настройка противников",
                                      "Настройка курсора",     "Настройка управления",
                                      "Характеристики оружия", "Генерирование кода"};
        QCOMPARE(pages()->count(), sheets.size());
        for (int i = 0; i < sheets.size(); ++i) {
            QCOMPARE(pages()->widget(i)->objectName(), sheets[i]);
            QCOMPARE(pages()->tabText(i), captions[i]);
        }
        QCOMPARE(pages()->currentIndex(), 0);

        // The page control keeps its size when the window's changes.
        form->showNormal();
        form->resize(500, 300);
        QCOMPARE(pages()->geometry(), designed);

        auto* dialog = controlOf<QFileDialog>(form.get(), "OpenDialog1");
        QCOMPARE(dialog->parent(), form.get());
        QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
        QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("Рисунок PNG (*.png)"),
                                                     QStringLiteral("Все файлы (*)")}));
    }

    // On the tests' screen of 800 × 600 every tab is reached with the mouse where a user sees
    // it: its tab when the tab lies within the bar, the window and the screen, else the tab
    // bar's scroll arrows first. Restored, the window stands at its design place.
    void everyTabIsReachedOnASmallScreen()
    {
        QCOMPARE(form->screen()->geometry(), QRect(0, 0, 800, 600));
        QVERIFY(form->windowState().testFlag(Qt::WindowMaximized));
        QTabBar* bar = pages()->tabBar();
        // Whole within the control, the tab bar, the window and the screen.
        const auto seen = [&](const QWidget* control, const QRect& rect) {
            const QRect onScreen(control->mapToGlobal(rect.topLeft()), rect.size());
            const QRect inWindow(control->mapTo(form.get(), rect.topLeft()), rect.size());
            return control->isVisible() && control->rect().contains(rect) &&
                   form->screen()->geometry().contains(onScreen) &&
                   form->rect().contains(inWindow) &&
                   bar->rect().contains(QRect(control->mapTo(bar, rect.topLeft()), rect.size()));
        };
        // The page control itself ends within the window.
        QVERIFY2(pages()->geometry().right() < form->width(), placeText(pages()));
        for (int index : {0, 1, 2, 3, 4, 5, 0}) {
            for (int step = 0; step < 20 && !seen(bar, bar->tabRect(index)); ++step) {
                const Qt::ArrowType way = bar->tabRect(index).center().x() > bar->width() / 2
                                              ? Qt::RightArrow
                                              : Qt::LeftArrow;
                QToolButton* arrow = nullptr;
                for (QToolButton* button : bar->findChildren<QToolButton*>())
                    if (button->arrowType() == way && seen(button, button->rect()))
                        arrow = button;
                QVERIFY2(arrow, qPrintable(pages()->tabText(index)));
                QTest::mouseClick(arrow, Qt::LeftButton);
            }
            QVERIFY2(seen(bar, bar->tabRect(index)), qPrintable(pages()->tabText(index)));
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
            QCOMPARE(pages()->currentIndex(), index);
        }

        form->showNormal();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->pos(), QPoint(-4, -4)); // the frame's corner
        QCOMPARE(form->size(), QSize(808, 580));
    }

    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text"); // caption, title or initial text

        const auto row = [](const QString& name, const QString& parent, QRect place,
                            const QString& text) {
            QTest::newRow(qPrintable(name)) << name << parent << place << text;
        };
        row("Image1", "TabSheet1", {0, 8, 489, 105}, "");
        row("BitBtn1", "TabSheet1", {0, 120, 121, 25}, "Загрузить спрайт");
        row("Label11", "TabSheet1", {144, 128, -1, -1}, "кол-во кадров");
        row("SpinEdit1", "TabSheet1", {224, 128, 41, 22}, "0");
        row("GroupBox1", "TabSheet1", {0, 160, 489, 113}, "Раскадровка спрайта");
        row("Image2", "TabSheet2", {0, 8, 489, 105}, "");
        row("BitBtn21", "TabSheet2", {0, 120, 121, 25}, "Загрузить спрайт");
        row("Label22", "TabSheet2", {144, 128, -1, -1}, "кол-во кадров");
        row("SpinEdit2", "TabSheet2", {224, 128, 41, 22}, "0");
        row("GroupBox2", "TabSheet2", {0, 160, 489, 129}, "Раскадровка спрайта");
        for (int tab = 0; tab < 2; ++tab) {
            const QString group = tab == 0 ? "GroupBox1" : "GroupBox2";
            const int firstBox = tab == 0 ? 1 : 25;
            for (int i = 0; i < 24; ++i)
                row(QString("Edit%1").arg(firstBox + i), group, storyboardBoxPlace(i), "");
            const QString owner = tab == 0 ? "hero" : "enemy";
            const QStringList labelNames = {
                "StaticHeading",   "MovementHeading",  "StaticLeftLabel",   "StaticRightLabel",
                "StaticUpLabel",   "StaticDownLabel",  "MovementLeftLabel", "MovementRightLabel",
                "MovementUpLabel", "MovementDownLabel"};
            const QStringList labels = {"статические", "движение", "влево",  "вправо", "вверх",
                                        "вниз",        "влево",    "вправо", "вверх",  "вниз"};
            const QList<QPoint> labelPlaces = {{32, 16},  {176, 16}, {8, 40},   {8, 56},
                                               {8, 72},   {8, 88},   {136, 40}, {136, 56},
                                               {136, 72}, {136, 88}};
            for (int i = 0; i < labels.size(); ++i)
                row(owner + labelNames[i], group, {labelPlaces[i], QSize(-1, -1)}, labels[i]);
        }
        row("Image3", "TabSheet3", {0, 8, 369, 113}, "");
        row("Label26", "TabSheet3", {144, 128, -1, -1}, "кол-во кадров");
        row("SpinEdit3", "TabSheet3", {224, 128, 41, 22}, "0");
        row("BitBtn22", "TabSheet3", {32, 152, 121, 25}, "Загрузить спрайт");
        row("GroupBox3", "TabSheet3", {8, 200, 137, 137}, "номер курсора");
        row("Label23", "GroupBox3", {8, 32, -1, -1}, "обычный");
        row("SpinEdit4", "GroupBox3", {80, 24, 41, 22}, "0");
        row("Label24", "GroupBox3", {8, 64, -1, -1}, "при отаке");
        row("SpinEdit5", "GroupBox3", {80, 56, 41, 22}, "0");
        row("Label25", "GroupBox3", {8, 96, -1, -1}, "действия");
        row("SpinEdit6", "GroupBox3", {80, 88, 41, 22}, "0");
        row("StringGrid1", "TabSheet4", {40, 80, 201, 177}, "");
        row("LabeledEdit1", "TabSheet4", {360, 376, 121, 21}, "");
        row("LabeledEdit1Label", "TabSheet4", {360, 360, -1, -1}, "Выбранная клавиша");
        row("CheckBox1", "TabSheet6", {24, 24, 201, 17}, "возможность стрельбы очередью");
        row("Label27", "TabSheet6", {24, 56, -1, -1}, "патронов в магазине");
        row("SpinEdit7", "TabSheet6", {144, 48, 49, 22}, "0");
        row("Label28", "TabSheet6", {24, 88, -1, -1}, "эффективность");
        row("SpinEdit8", "TabSheet6", {144, 80, 49, 22}, "0");
        row("Label29", "TabSheet6", {24, 120, -1, -1}, "Скорость стрельбы противников, %");
        row("SpinEdit9", "TabSheet6", {240, 112, 49, 22}, "0");
        row("Label30", "TabSheet6", {24, 152, -1, -1}, "Эффективность оружия противников");
        row("SpinEdit10", "TabSheet6", {240, 144, 49, 22}, "0");
        row("LabeledEdit2", "TabSheet5", {80, 40, 121, 21}, "");
        row("LabeledEdit2Label", "TabSheet5", {80, 24, -1, -1}, "Название файла");
        row("BitBtn23", "TabSheet5", {104, 80, 97, 25}, "Сгенерировать");
        row("saveProjectButton", "TabSheet5", {80, 136, 145, 25}, "сохранить проект");
        row("gameNameLabel", "TabSheet5", {320, 24, -1, -1}, "Название игры");
        row("gameNameEdit", "TabSheet5", {320, 40, 201, 21}, "");
        row("gameVendorLabel", "TabSheet5", {320, 72, -1, -1}, "Разработчик");
        row("gameVendorEdit", "TabSheet5", {320, 88, 201, 21}, "");
        row("gameVersionLabel", "TabSheet5", {320, 120, -1, -1}, "Версия");
        row("gameVersionEdit", "TabSheet5", {320, 136, 81, 21}, "");
        row("gameIconLabel", "TabSheet5", {320, 168, -1, -1}, "Значок");
        row("gameIconImage", "TabSheet5", {320, 184, 64, 64}, "");
        row("chooseIconButton", "TabSheet5", {400, 184, 97, 25}, "выбрать…");
        row("clearIconButton", "TabSheet5", {400, 216, 97, 25}, "убрать");
        row("shrinkJarCheckBox", "TabSheet5", {320, 264, 97, 17}, "сжать JAR");
        row("titlePictureLabel", "TabSheet5", {320, 296, -1, -1}, "Заставка");
        row("titlePictureImage", "TabSheet5", {320, 312, 128, 96}, "");
        row("chooseTitlePictureButton", "TabSheet5", {464, 312, 97, 25}, "выбрать…");
        row("clearTitlePictureButton", "TabSheet5", {464, 344, 97, 25}, "убрать");
    }

    // Maximised on the tests' screen of 800 × 600, every control of the code tab shows whole
    // within the screen and the window, where a user reaches it with the mouse.
    void theCodeTabIsInReachOnASmallScreen()
    {
        WindowHand(form.get()).showTab("TabSheet5");
        const QRect screen = form->screen()->availableGeometry();
        const QWidget* tab = controlOf<QWidget>(form.get(), "TabSheet5");
        const QList<QWidget*> controls = tab->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        QVERIFY(controls.size() >= 15);
        for (const QWidget* control : controls) {
            const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
            QVERIFY2(control->isVisible() && screen.contains(onScreen) &&
                         tab->rect().contains(control->geometry()),
                     qPrintable(control->objectName() + ": " + placeText(control)));
        }
    }
    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        auto* widget = controlOf<QWidget>(form.get(), name);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
        QCOMPARE(widget->pos(), place.topLeft());
        if (place.width() >= 0) // labels size themselves to their text
            QVERIFY2(standsAsDesigned(widget, place), placeText(widget));

        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget))
            shown = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            shown = box->title();
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            shown = spin->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            shown = edit->text();
        QCOMPARE(shown, text);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QVERIFY2(label->sizeHint().width() <= label->width(), "label text cut off");
    }

    // Typing takes any whole number of the integer range into every spin edit.
    void spinEditsTakeAnyWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("value");
        QTest::newRow("lowest") << "-2147483648" << std::numeric_limits<int>::min();
        QTest::newRow("negative") << "-5" << -5;
        QTest::newRow("large") << "1000000" << 1000000;
        QTest::newRow("highest") << "2147483647" << std::numeric_limits<int>::max();
    }
    void spinEditsTakeAnyWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(int, value);
        for (int i = 1; i <= 10; ++i) {
            auto* spin = controlOf<QSpinBox>(form.get(), QString("SpinEdit%1").arg(i));
            QCOMPARE(spin->singleStep(), 1);
            spin->selectAll();
            QTest::keyClicks(spin, typed);
            spin->interpretText();
            QCOMPARE(spin->value(), value);
        }
    }

    // A text that is no whole number reads as 0 in these boxes without limits: when the focus
    // leaves the box the text becomes 0, whatever the box held before.
    void spinEditsReadNoNumberAsZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("emptied") << "";
        QTest::newRow("lone minus") << "-";
        QTest::newRow("beyond the integer range") << "99999999999";
    }
    void spinEditsReadNoNumberAsZero()
    {
        QFETCH(QString, typed);
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (int i = 1; i <= 10; ++i) {
            auto* spin = controlOf<QSpinBox>(form.get(), QString("SpinEdit%1").arg(i));
            typeIntoSpinEdit(i, QStringLiteral("7"));
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              spin->mapTo(form.get(), spin->rect().center()));
            QVERIFY(spin->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTest::keyClicks(QApplication::focusWidget(), typed);
            QCOMPARE(spin->text(), typed);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(!spin->hasFocus());
            QCOMPARE(spin->text(), QStringLiteral("0"));
            QCOMPARE(spin->value(), 0);
        }
    }

    void entryBoxesTakeAnyText()
    {
        const QString longText(40000, QChar('x'));
        for (const QString& name : {QString("Edit1"), QString("Edit48"), QString("LabeledEdit2")}) {
            auto* box = controlOf<QLineEdit>(form.get(), name);
            box->setText(longText);
            QCOMPARE(box->text(), longText);
            box->clear();
            typeText(box, "-3 кадр");
            QCOMPARE(box->text(), QString("-3 кадр"));
        }
    }

    void loadThroughTheDialog_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("pngName");
        QTest::addColumn<QSize>("sheetSize");
        QTest::addColumn<QString>("spriteName");
        QTest::newRow("hero") << "hero"
                              << "hero.png" << QSize(37, 23) << "hero";
        QTest::newRow("hero, capital extension") << "hero"
                                                 << "Hero.PNG" << QSize(5, 5) << "Hero.PNG";
        QTest::newRow("hero, wider and taller than the area")
            << "hero"
            << "big.png" << QSize(600, 140) << "big";
        QTest::newRow("enemies, every match removed") << "enemies"
                                                      << "x.pngy.png" << QSize(12, 9) << "xy";
        QTest::newRow("enemies, one pass") << "enemies"
                                           << ".p.pngng" << QSize(12, 9) << ".png";
        QTest::newRow("cursor, nothing left of the name") << "cursor"
                                                          << ".png" << QSize(20, 10) << "";
        QTest::newRow("cursor, wider and taller than the area")
            << "cursor"
            << "pointer.png" << QSize(400, 130) << "pointer";
    }
    void loadThroughTheDialog()
    {
        QFETCH(QString, tab);
        QFETCH(QString, pngName);
        QFETCH(QSize, sheetSize);
        QFETCH(QString, spriteName);
        const QString png = project->writePng(pngName, sheetSize);

        const LoadSeen seen = load(spriteTab(tab), png);

        QCOMPARE(seen.messages, QStringList());
        QCOMPARE(seen.dialogFolders, QStringList(project->res()));
        QCOMPARE(filesIn(project->bmp()), QStringList(spriteName + ".bmp"));
        const QImage copy = readBmp(project->bmp() + "/" + spriteName + ".bmp");
        QVERIFY(samePixels(copy, makeTestSheet(sheetSize)));
        QCOMPARE(engineEditorState().spriteName, spriteName);
        QCOMPARE(engineEditorState().bitmapFolder, project->bmp() + "/");

        // Shown at its natural size from the top-left corner, cut off at the area's edges;
        // beside a smaller picture the window's background shows.
        auto* area = controlOf<PictureBox>(form.get(), spriteTab(tab).imageArea);
        QVERIFY(samePixels(area->picture(), copy));
        const QImage screen = shownIn(area);
        const QRect visible = copy.rect() & area->rect();
        QVERIFY(samePixels(screen.copy(visible), copy.copy(visible)));
        if (copy.width() < area->width())
            QCOMPARE(screen.pixelColor(area->width() - 1, 0),
                     form->palette().color(QPalette::Window));
        for (const SpriteTab& other : {kHeroTab, kEnemiesTab, kCursorTab})
            if (other.imageArea != spriteTab(tab).imageArea)
                QVERIFY(!controlOf<PictureBox>(form.get(), other.imageArea)->hasPicture());
    }

    // The sprite dialog offers PNG pictures first and then any file, named in Russian, names a
    // PNG picture so in its detail view, and loads the sheet typed into it; a sheet that the
    // PNG filter does not list is still found under «Все файлы (*)».
    void spriteDialogOffersPngPicturesFirst()
    {
        const QString png = project->writePng("hero.png", QSize(8, 6));
        project->writePng("other.PNG", QSize(4, 4));
        showTab(kHeroTab.index);
        QStringList filters;
        QString chosenFilter;
        QString kind;
        QString otherKind;
        ModalAnswers answers;
        answers.onFileDialog([&](QFileDialog* dialog) {
            filters = fileFiltersShown(dialog);
            chosenFilter = dialog->selectedNameFilter();
            kind = fileKindShown(dialog, "hero.png");
            dialog->selectNameFilter(QStringLiteral("Все файлы (*)"));
            otherKind = fileKindShown(dialog, "other.PNG");
            answerByTyping(dialog, png);
        });
        click(kHeroTab.button);
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(filters, (QStringList{QStringLiteral("Рисунок PNG (*.png)"),
                                       QStringLiteral("Все файлы (*)")}));
        QCOMPARE(chosenFilter, QStringLiteral("Рисунок PNG (*.png)"));
        QCOMPARE(kind, QStringLiteral("Рисунок PNG"));
        QCOMPARE(otherKind, QStringLiteral("Рисунок PNG"));
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(engineEditorState().spriteName, QStringLiteral("hero"));
        QCOMPARE(filesIn(project->bmp()), QStringList("hero.bmp"));
    }

    void sameNameOnTwoTabsWritesOneFile()
    {
        const QString first = project->writePng("hero.png", QSize(30, 20));
        QVERIFY(QDir(project->res()).mkdir("second"));
        const QString second = project->res() + "/second/hero.png";
        QVERIFY(makeTestSheet(QSize(50, 10)).mirrored(true, false).save(second, "PNG"));

        QCOMPARE(load(kHeroTab, first).messages, QStringList());
        QCOMPARE(load(kEnemiesTab, second).messages, QStringList());

        QCOMPARE(filesIn(project->bmp()), QStringList("hero.bmp"));
        const QImage onDisk = readBmp(project->bmp() + "/hero.bmp");
        QVERIFY(samePixels(onDisk, makeTestSheet(QSize(50, 10)).mirrored(true, false)));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image2")->picture(), onDisk));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image1")->picture(),
                           makeTestSheet(QSize(30, 20))));
    }

    // With no project folder chosen a sprite load has no folder to work in: it says so, and no
    // dialog opens, nothing is written and nothing changes.
    void emptyProjectFolderIsRefused_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("hero") << "hero";
        QTest::newRow("enemies") << "enemies";
        QTest::newRow("cursor") << "cursor";
    }
    void emptyProjectFolderIsRefused()
    {
        QFETCH(QString, tab);
        const SpriteTab sprite = spriteTab(tab);
        QCOMPARE(load(sprite, project->writePng("hero.png", QSize(8, 8))).messages, QStringList());
        const EngineEditorState before = engineEditorState();
        const QImage shown = controlOf<PictureBox>(form.get(), sprite.imageArea)->picture();
        QVERIFY(QFile::remove(project->bmp() + "/hero.bmp"));
        launcher->setProjectFolderText(QString());
        const bool rootHadBmp = QFileInfo::exists("/bmp/hero.bmp");

        showTab(sprite.index);
        ModalAnswers answers;
        answers.chooseFile(project->res() + "/hero.png");
        QTest::mouseClick(controlOf<QPushButton>(form.get(), sprite.button), Qt::LeftButton);

        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains("Папка проекта не выбрана") &&
                     answers.messages().first().contains("«Настройки»"),
                 qPrintable(answers.messages().first()));
        QCOMPARE(answers.fileDialogFolders(), QStringList()); // no dialog opened
        QVERIFY(controlOf<PictureBox>(form.get(), sprite.imageArea)->picture() == shown);
        QCOMPARE(engineEditorState().spriteName, before.spriteName);
        QCOMPARE(engineEditorState().bitmapFolder, before.bitmapFolder);
        QVERIFY(engineEditorState().spriteBitmap == before.spriteBitmap);
        QCOMPARE(filesIn(project->bmp()), QStringList());
        QCOMPARE(QFileInfo::exists("/bmp/hero.bmp"), rootHadBmp);
    }

    // Cancelling the dialog ends the load with no message and no change, even where the
    // name of the last sheet names a readable file in the current folder.
    void cancelEndsTheLoad()
    {
        QCOMPARE(load(kHeroTab, std::nullopt).messages, QStringList()); // before any load
        QVERIFY(!controlOf<PictureBox>(form.get(), "Image1")->hasPicture());
        QCOMPARE(engineEditorState().spriteName, QString());

        QCOMPARE(load(kHeroTab, project->writePng("hero.png", QSize(6, 4))).messages,
                 QStringList());
        const QString savedFolder = QDir::currentPath();
        QTemporaryDir current;
        QVERIFY(makeTestSheet(QSize(9, 9)).save(current.filePath("hero"), "PNG"));
        QDir::setCurrent(current.path());
        const LoadSeen seen = load(kEnemiesTab, std::nullopt);
        QDir::setCurrent(savedFolder);

        QCOMPARE(seen.messages, QStringList());
        QVERIFY(!controlOf<PictureBox>(form.get(), "Image2")->hasPicture());
        QCOMPARE(engineEditorState().spriteName, QString("hero"));
        QVERIFY(samePixels(*engineEditorState().spritePng, makeTestSheet(QSize(6, 4))));
        QCOMPARE(filesIn(project->bmp()), QStringList("hero.bmp"));
        QVERIFY(samePixels(readBmp(project->bmp() + "/hero.bmp"), makeTestSheet(QSize(6, 4))));
    }

    void failedLoadNamesTheFileAndChangesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("namedFile"); // relative to the project folder
        QTest::newRow("damaged") << "damaged"
                                 << "res/next.png";
        QTest::newRow("not a png") << "not a png"
                                   << "res/next.png";
        QTest::newRow("gone") << "gone"
                              << "res/next.png";
        QTest::newRow("over the memory limit") << "large"
                                               << "res/next.png";
        QTest::newRow("no bmp folder") << "no bmp"
                                       << "bmp/next.bmp";
    }
    void failedLoadNamesTheFileAndChangesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, namedFile);
        QCOMPARE(load(kCursorTab, project->writePng("first.png", QSize(10, 10))).messages,
                 QStringList());
        const QString next = project->writePng("next.png", QSize(600, 600));
        if (failure == "no bmp")
            QVERIFY(QDir(project->bmp()).removeRecursively());
        else if (failure != "large")
            QVERIFY(spoilPng(next, failure));
        std::optional<ImageMemoryLimit> limit;
        if (failure == "large")
            limit.emplace();

        ModalAnswers answers;
        answers.chooseFile(next);
        click("BitBtn22");
        limit.reset();

        QCOMPARE(answers.messageBoxes().size(), 1);
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
        const QString message = answers.messages().first();
        QVERIFY2(message.contains(project->path() + "/" + namedFile), qPrintable(message));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "Image3")->picture(),
                           makeTestSheet(QSize(10, 10))));
        QCOMPARE(engineEditorState().spriteName, QString("first"));
        QCOMPARE(filesIn(project->bmp()),
                 failure == "no bmp" ? QStringList() : QStringList("first.bmp"));
    }

    // A reopened window shows the work as it was left (issue 18; the window used to start
    // from the design): the sheets from their BMP copies, every box, the check box and the key
    // cells. The keypad's chosen key stays in the state but not in its box, as before.
    void reopeningShowsTheKeptWork()
    {
        QCOMPARE(load(kHeroTab, project->writePng("a.png", QSize(4, 4))).messages, QStringList());
        QCOMPARE(load(kEnemiesTab, project->writePng("b.png", QSize(5, 4))).messages,
                 QStringList());
        QCOMPARE(load(kCursorTab, project->writePng("c.png", QSize(6, 4))).messages, QStringList());
        QCOMPARE(form->findChildren<QSpinBox*>().size(), 10);
        for (int i = 1; i <= 10; ++i)
            typeIntoSpinEdit(i, QString::number(i - 8));
        for (int i = 1; i <= 48; ++i)
            controlOf<QLineEdit>(form.get(), QString("Edit%1").arg(i))->setText(QString::number(i));
        controlOf<QLineEdit>(form.get(), "LabeledEdit2")->setText("Engine");
        controlOf<QCheckBox>(form.get(), "CheckBox1")->setChecked(true);
        WindowHand hand(form.get());
        hand.showTab("TabSheet5");
        hand.typeText("gameNameEdit", "Лесная тропа");
        hand.typeText("gameVendorEdit", "Студия");
        hand.typeText("gameVersionEdit", "1.2");
        ModalAnswers pictureAnswers;
        pictureAnswers.chooseFile(project->writePng("icon.png", QSize(20, 10)));
        hand.click("chooseIconButton");
        QCOMPARE(pictureAnswers.messages(), QStringList());
        pictureAnswers.chooseFile(project->writePng("title.png", QSize(30, 20)));
        hand.click("chooseTitlePictureButton");
        QCOMPARE(pictureAnswers.messages(), QStringList());
        hand.click("shrinkJarCheckBox");
        showTab(3);
        chooseKey("BitBtn13");
        clickCell(2, 3);
        QCOMPARE(keyTable()->cell(2, 3), QString("5"));
        showTab(5);
        QMap<QString, QString> before;
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (box->window() == form.get()) // not the file dialog's
                before[box->parent()->inherits("QAbstractSpinBox") ? box->parent()->objectName()
                                                                   : box->objectName()] =
                    box->text();

        reopenWindow();

        QCOMPARE(pages()->currentIndex(), 0);
        for (const auto& [area, file] : {std::pair{"Image1", "a.bmp"}, std::pair{"Image2", "b.bmp"},
                                         std::pair{"Image3", "c.bmp"}})
            QVERIFY(samePixels(controlOf<PictureBox>(form.get(), area)->picture(),
                               readBmp(project->bmp() + "/" + file)));
        QMap<QString, QString> after;
        for (QLineEdit* box : form->findChildren<QLineEdit*>())
            if (box->window() == form.get())
                after[box->parent()->inherits("QAbstractSpinBox") ? box->parent()->objectName()
                                                                  : box->objectName()] =
                    box->text();
        before["LabeledEdit1"] = QString(); // the chosen key's box starts empty
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QVERIFY2(after.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + it.value() + " / " + after.value(it.key())));
        QCOMPARE(after, before);
        QCOMPARE(after["SpinEdit1"], QString("-7"));
        QCOMPARE(after["gameNameEdit"], QString("Лесная тропа"));
        QVERIFY(controlOf<QCheckBox>(form.get(), "CheckBox1")->isChecked());
        QVERIFY(controlOf<QCheckBox>(form.get(), "shrinkJarCheckBox")->isChecked());
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "gameIconImage")->picture(),
                           makeTestSheet(QSize(20, 10))));
        QVERIFY(samePixels(controlOf<PictureBox>(form.get(), "titlePictureImage")->picture(),
                           makeTestSheet(QSize(30, 20))));
        QStringList keyRows(6, "||");
        keyRows[3] = "||5"; // the headers come with the tab, as before
        QCOMPARE(keyTableRows(), keyRows);
        QCOMPARE(QPoint(keyTable()->currentColumn(), keyTable()->currentRow()), QPoint(1, 1));
        QCOMPARE(engineEditorState().spriteName, QString("c"));
        QCOMPARE(engineEditorState().selectedKeyName, QString("5"));
        QCOMPARE(filesIn(project->bmp()), QStringList({"a.bmp", "b.bmp", "c.bmp"}));
    }

    // «выбрать…» beside «Значок» and beside «Заставка» takes a PNG of the project through the
    // open dialog, which starts in res, and shows it in its box: the icon as it is, the title's
    // picture made smaller to fit when it is larger; what a phone would not show, or the game
    // not load, is refused with the reason and changes nothing; a cancelled dialog changes
    // nothing; «убрать» takes it away. The title's "*" follows.
    void aPictureThroughTheDialog_data()
    {
        QTest::addColumn<QString>("box");  // "icon" or "title"
        QTest::addColumn<QString>("file"); // in res, or "outside", or none: cancelled
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::addColumn<QString>("refusal"); // empty: taken
        const auto row = [](const char* name, const char* box, const char* file, QSize size,
                            QSize shown, const char* refusal) {
            QTest::newRow(name) << box << QString::fromUtf8(file) << size << shown
                                << QString::fromUtf8(refusal);
        };
        row("icon: a small PNG", "icon", "icon.png", {16, 16}, {16, 16}, "");
        row("icon: the largest", "icon", "значок.png", {64, 64}, {64, 64}, "");
        row("icon: too wide", "icon", "wide.png", {65, 16}, {}, "65 × 16");
        row("icon: no PNG", "icon", "fake.png", {}, {}, "не рисунок PNG");
        row("icon: outside the project", "icon", "outside", {16, 16}, {}, "вне папки проекта");
        row("icon: cancelled", "icon", "", {}, {}, "");
        row("title: a small PNG", "title", "title.png", {100, 40}, {100, 40}, "");
        row("title: the largest, shown smaller", "title", "заставка.png", {512, 256}, {128, 64},
            "");
        row("title: a tall one, shown smaller", "title", "tall.png", {50, 300}, {16, 96}, "");
        row("title: a pixel too many", "title", "big.png", {513, 256}, {}, "513 × 256");
        row("title: no PNG", "title", "fake.png", {}, {}, "это не PNG-файл");
        row("title: outside the project", "title", "outside", {16, 16}, {}, "вне папки проекта");
        row("title: cancelled", "title", "", {}, {}, "");
    }
    void aPictureThroughTheDialog()
    {
        QFETCH(QString, box);
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        QFETCH(QString, refusal);
        const bool icon = box == "icon";
        QString EngineEditorWork::*const kept =
            icon ? &EngineEditorWork::gameIcon : &EngineEditorWork::titlePicture;
        QTemporaryDir elsewhere;
        QString path;
        if (file == "outside") {
            path = elsewhere.filePath("picture.png");
            QVERIFY(makeTestSheet(size).save(path, "PNG"));
        } else if (size.isValid()) {
            path = project->writePng(file, size);
        } else if (!file.isEmpty()) {
            path = project->res() + "/" + file;
            QVERIFY(writeAll(path, "GIF89a"));
        }
        WindowHand hand(form.get());
        hand.showTab("TabSheet5");
        const QString title = form->windowTitle();
        ModalAnswers answers;
        if (path.isEmpty())
            answers.cancelFileDialog();
        else
            answers.chooseFile(path);
        hand.click(icon ? "chooseIconButton" : "chooseTitlePictureButton");
        QCOMPARE(answers.fileDialogFolders(), QStringList(project->res()));
        auto* picture =
            controlOf<PictureBox>(form.get(), icon ? "gameIconImage" : "titlePictureImage");
        if (!refusal.isEmpty() || path.isEmpty()) {
            QCOMPARE(answers.messages().size(), path.isEmpty() ? 0 : 1);
            if (!path.isEmpty())
                QVERIFY2(answers.messages().first().startsWith(
                             (icon ? "«Значок» " : "Рисунок заставки ") + path) &&
                             answers.messages().first().contains(refusal),
                         qPrintable(answers.messages().first()));
            QCOMPARE(engineEditorState().work.*kept, QString());
            QVERIFY(!picture->hasPicture());
            QCOMPARE(form->windowTitle(), title);
            return;
        }
        QCOMPARE(answers.messages(), QStringList());
        QCOMPARE(engineEditorState().work.*kept, QDir::toNativeSeparators(path));
        QCOMPARE(picture->picture().size(), shown);
        if (shown == size)
            QVERIFY(samePixels(picture->picture(), makeTestSheet(size)));
        QCOMPARE(form->windowTitle(), title + "*");

        hand.click(icon ? "clearIconButton" : "clearTitlePictureButton");
        QCOMPARE(engineEditorState().work.*kept, QString());
        QVERIFY(!picture->hasPicture());
        QCOMPARE(form->windowTitle(), title);
    }

    // The game's name, maker and version go to the work as typed; the title's "*" follows them
    // and goes when they are back as they were.
    void theCodeTabsBoxesGoToTheWork()
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet5");
        const QString title = form->windowTitle();
        const std::pair<const char*, QString EngineEditorWork::*> boxes[] = {
            {"gameNameEdit", &EngineEditorWork::gameName},
            {"gameVendorEdit", &EngineEditorWork::gameVendor},
            {"gameVersionEdit", &EngineEditorWork::gameVersion}};
        for (const auto& [box, field] : boxes) {
            hand.typeText(box, QStringLiteral("Лес, 1.2 "));
            QCOMPARE(engineEditorState().work.*field, QStringLiteral("Лес, 1.2 "));
            QCOMPARE(form->windowTitle(), title + "*");
            hand.typeText(box, QString());
            QCOMPARE(engineEditorState().work.*field, QString());
            QCOMPARE(form->windowTitle(), title);
        }
    }

    // «сжать JAR» is ticked and cleared with the mouse; without ProGuard it cannot be ticked and
    // its tooltip names the package to install, and a box the project keeps ticked stays
    // enabled until it is cleared.
    void theShrinkBoxFollowsProGuard_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("kept"); // the work keeps it ticked
        QTest::newRow("installed") << true << false;
        QTest::newRow("not installed") << false << false;
        QTest::newRow("not installed, kept ticked") << false << true;
    }
    void theShrinkBoxFollowsProGuard()
    {
        QFETCH(bool, installed);
        QFETCH(bool, kept);
        QTemporaryDir noPrograms;
        const QByteArray path = qgetenv("PATH");
        if (!installed)
            qputenv("PATH", noPrograms.path().toUtf8());
        engineEditorState().work.shrinkJar = kept;
        reopenWindow();
        qputenv("PATH", path);
        WindowHand(form.get()).showTab("TabSheet5");
        auto* box = controlOf<QCheckBox>(form.get(), "shrinkJarCheckBox");
        QCOMPARE(box->isChecked(), kept);
        QCOMPARE(box->isEnabled(), installed || kept);
        QCOMPARE(box->toolTip().contains("«proguard-cli»"), !installed);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCOMPARE(engineEditorState().work.shrinkJar, installed ? !kept : false);
        QCOMPARE(box->isChecked(), engineEditorState().work.shrinkJar);
        QCOMPARE(box->isEnabled(), installed);
    }

    void keyTableHeadersAppearWhenTheTabIsShown()
    {
        QCOMPARE(keyTableRows(), QStringList(6, "||"));
        showTab(3);
        const QStringList withHeaders = {
            "действия|1 клавиша|2 клавиша",
            "дв. влево||",
            "дв. вправо||",
            "дв. вверх||",
            "дв.вниз||",
            "действие||",
        };
        QCOMPARE(keyTableRows(), withHeaders);

        // Leaving the tab and coming back keeps the key cells.
        chooseKey("BitBtn9");
        clickCell(1, 2);
        showTab(0);
        showTab(3);
        QCOMPARE(keyTable()->cell(1, 2), QString("1"));
        QCOMPARE(keyTable()->cell(0, 2), QString("дв. вправо"));
    }

    void keypadStoresItsKeyNames_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("keyName");
        QTest::newRow("BitBtn2") << "BitBtn2"
                                 << "л. софт" << QRect(400, 80, 57, 25) << "л. софт";
        QTest::newRow("BitBtn3") << "BitBtn3"
                                 << "пр. софт" << QRect(496, 80, 57, 25) << "пр. софт";
        QTest::newRow("BitBtn4") << "BitBtn4"
                                 << "" << QRect(464, 120, 25, 25) << "вверх";
        QTest::newRow("BitBtn5") << "BitBtn5"
                                 << "" << QRect(432, 152, 25, 25) << "влево";
        QTest::newRow("BitBtn6") << "BitBtn6"
                                 << "" << QRect(464, 152, 25, 25) << "ентер";
        QTest::newRow("BitBtn7") << "BitBtn7"
                                 << "" << QRect(496, 152, 25, 25) << "вправо";
        QTest::newRow("BitBtn8") << "BitBtn8"
                                 << "" << QRect(464, 184, 25, 25) << "вниз";
        const QStringList digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        for (int i = 0; i < digits.size(); ++i) {
            const QString button = QString("BitBtn%1").arg(9 + i);
            QTest::newRow(qPrintable(button))
                << button << digits[i] << QRect(432 + i % 3 * 32, 224 + i / 3 * 32, 25, 25)
                << digits[i];
        }
        QTest::newRow("BitBtn18") << "BitBtn18"
                                  << "*" << QRect(432, 320, 25, 25) << "звездочка";
        QTest::newRow("BitBtn20") << "BitBtn20"
                                  << "0" << QRect(464, 320, 25, 25) << "0";
        QTest::newRow("BitBtn19") << "BitBtn19"
                                  << "реш" << QRect(496, 320, 25, 25) << "решетка";
    }
    void keypadStoresItsKeyNames()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        QFETCH(QString, keyName);
        showTab(3);
        auto* key = controlOf<QPushButton>(form.get(), button);
        QCOMPARE(key->parentWidget()->objectName(), QString("TabSheet4"));
        QCOMPARE(key->text(), caption);
        QVERIFY2(standsAsDesigned(key, place), placeText(key));
        QCOMPARE(key->palette().color(QPalette::ButtonText), QColor(0, 128, 0));

        QTest::mouseClick(key, Qt::LeftButton);
        QCOMPARE(engineEditorState().selectedKeyName, keyName);
        QCOMPARE(chosenKeyBox()->text(), keyName);
        clickCell(2, 5);
        QCOMPARE(keyTable()->cell(2, 5), keyName);
    }

    void clickTogglesAKeyCell()
    {
        showTab(3);
        clickCell(1, 3); // no key chosen yet: stays empty
        QCOMPARE(keyTable()->cell(1, 3), QString());

        chooseKey("BitBtn9");
        clickCell(1, 3);
        QCOMPARE(keyTable()->cell(1, 3), QString("1"));
        clickCell(2, 3); // the same key in both columns
        QCOMPARE(keyTable()->cell(2, 3), QString("1"));

        // Replacing a key takes two selections: the first empties the cell.
        chooseKey("BitBtn10");
        clickCell(1, 3);
        QCOMPARE(keyTable()->cell(1, 3), QString());
        clickCell(1, 3);
        QCOMPARE(keyTable()->cell(1, 3), QString("2"));

        // Headers select nothing; the second press of a double click toggles nothing.
        const QStringList before = keyTableRows();
        clickCell(0, 3);
        clickCell(1, 0);
        QCOMPARE(keyTableRows(), before);
        // Through the window, as the platform delivers it, so that Qt makes the double click.
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {},
                           keyTable()->mapTo(form.get(), keyTable()->cellRect(2, 4).center()));
        QCOMPARE(keyTable()->cell(2, 4), QString("2"));
    }

    void arrowKeysToggleEveryCellPassed()
    {
        showTab(3);
        chooseKey("BitBtn6");
        keyTable()->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(keyTable(), Qt::Key_Down);
        QTest::keyClick(keyTable(), Qt::Key_Right);
        QTest::keyClick(keyTable(), Qt::Key_Left);
        QTest::keyClick(keyTable(), Qt::Key_Down); // at the last row already: no move
        const QStringList expected = {
            "действия|1 клавиша|2 клавиша",
            "дв. влево||",
            "дв. вправо|ентер|",
            "дв. вверх|ентер|",
            "дв.вниз|ентер|",
            "действие||ентер",
        };
        QCOMPARE(keyTableRows(), expected);
    }

    void typingIntoTheBoxChangesNothingInTheCells()
    {
        showTab(3);
        chooseKey("BitBtn13");
        const QStringList before = keyTableRows();
        chosenKeyBox()->selectAll();
        typeText(chosenKeyBox(), "решетка");
        QCOMPARE(keyTableRows(), before);
        QCOMPARE(engineEditorState().selectedKeyName, QString("5"));
        clickCell(1, 4);
        QCOMPARE(keyTable()->cell(1, 4), QString("5"));
    }

    void chosenKeySurvivesReopening()
    {
        showTab(3);
        chooseKey("BitBtn19");
        reopenWindow();
        QCOMPARE(chosenKeyBox()->text(), QString());
        showTab(3);
        clickCell(1, 1); // the current cell at opening, pressed again
        QCOMPARE(keyTable()->cell(1, 1), QString("решетка"));
    }

    // «Сгенерировать» builds the game; with no hero loaded it is refused, and nothing is
    // written anywhere.
    void generateWithNothingLoadedWritesNothing()
    {
        showTab(5);
        controlOf<QLineEdit>(form.get(), "LabeledEdit2")->setText("Engine");
        const QString savedFolder = QDir::currentPath();
        QTemporaryDir current;
        QDir::setCurrent(current.path());
        ModalAnswers answers;
        click("BitBtn23");
        QDir::setCurrent(savedFolder);
        QCOMPARE(
            answers.messages(),
            QStringList{"Спрайт героя не загружен: загрузите его на вкладке «Настройки героя»."});
        QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        for (const QString& folder : {project->res(), project->bmp(), project->src()})
            QCOMPARE(filesIn(folder), QStringList());
        QVERIFY(!QFileInfo::exists(project->folder("bin")));
    }
};

QTEST_MAIN(EngineEditorWindowTest)
#include "tst_engine_editor_window.moc"
