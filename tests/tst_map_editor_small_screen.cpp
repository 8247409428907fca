#include "core/map_document/map_document_file.h"
#include "core/map_editor/map_edit_history.h"
#include "core/map_editor/map_editor_state.h"
#include "map_editor/map_editor_window.h"
#include "support/offscreen_screen.h"
#include "support/temp_project.h"
#include "support/window_controls.h"
#include "support/window_hand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

// The map editor on the smallest screen the kit is made for, 800 × 600: every control of every
// tab shows whole inside its page and above the status bar, so the mouse reaches each.
class MapEditorSmallScreenTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreen(QSize(800, 600)); }

private:
    std::unique_ptr<ProjectWorkFolder> work;
    std::unique_ptr<TForm1> form;

private slots:
    void init()
    {
        mapEditorState() = MapEditorState();
        mapEditHistory().clear();
        work = std::make_unique<ProjectWorkFolder>();
        QVERIFY(work->isValid());
        form.reset(createWindow(Form1));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    void cleanup()
    {
        form.reset();
        work.reset();
    }

    void everyControlShowsWholeOnItsPage_data()
    {
        QTest::addColumn<QByteArray>("tab");
        for (const char* tab : {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"})
            QTest::newRow(tab) << QByteArray(tab);
    }
    void everyControlShowsWholeOnItsPage()
    {
        QFETCH(QByteArray, tab);
        WindowHand hand(form.get());
        hand.showTab(tab.constData());
        const QWidget* page = controlOf<QWidget>(form.get(), tab.constData());
        const auto* bar = controlOf<QStatusBar>(form.get(), "StatusBar1");
        const QRect pageOnWindow(page->mapTo(form.get(), QPoint()), page->size());
        const QRect reach = pageOnWindow.intersected(QRect(0, 0, form->width(), bar->y()));
        // The map grid's and the canvas's scroll areas reach past the page by design.
        const QStringList outside = controlsOutOfReach(form.get(), page, reach, false);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }

    // The painting tools are chosen with the mouse on this screen too.
    void everyPaintingToolIsChosenWithTheMouse()
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet2");
        const char* const names[] = {"brushToolButton", "rectangleFillToolButton",
                                     "floodFillToolButton", "toggleToolButton"};
        for (const char* name : names) {
            auto* tool = controlOf<QAbstractButton>(form.get(), name);
            const QPoint centre = tool->mapTo(form.get(), tool->rect().center());
            QCOMPARE(form->childAt(centre), tool);
            hand.click(name);
            QVERIFY2(tool->isChecked(), name);
        }
    }

    // So are the markup modes, the guards' among them, and both «удалить».
    void everyMarkupButtonIsPressedWithTheMouse()
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet3");
        const char* const names[] = {"SpeedButton1",  "BitBtn5", "SpeedButton11",
                                     "SpeedButton17", "BitBtn7", "SpeedButton4",
                                     "SpeedButton7"};
        for (const char* name : names) {
            auto* button = controlOf<QAbstractButton>(form.get(), name);
            const QPoint centre = button->mapTo(form.get(), button->rect().center());
            QCOMPARE(form->childAt(centre), button);
            QVERIFY2(button->isEnabled(), name);
            hand.click(name);
            QVERIFY2(button->isChecked() == button->isCheckable(), name);
        }
    }
};

QTEST_MAIN(MapEditorSmallScreenTest)
#include "tst_map_editor_small_screen.moc"
