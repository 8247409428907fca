// What every window of the kit shares: speed buttons that the keyboard never reaches.
#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "app/spare_window.h"
#include "app/startup.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "support/offscreen_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {

QWidget* windowNamed(const QString& variable)
{
    if (variable == "Form1")
        return Form1;
    if (variable == "Form2")
        return Form2;
    if (variable == "Form3")
        return Form3;
    if (variable == "Form4")
        return Form4;
    if (variable == "Form5")
        return Form5;
    return Form6;
}

// The window's own controls, not those of the dialogs it owns.
template <typename Control> QList<Control*> controlsOf(QWidget* window)
{
    QList<Control*> own;
    for (Control* control : window->findChildren<Control*>())
        if (control->window() == window)
            own << control;
    return own;
}

} // namespace

class EveryWindowTest : public QObject
{
    Q_OBJECT

public:
    static void initMain() { useOffscreenScreen(QSize(1024, 768)); }

private:
    std::unique_ptr<StartupWindows> windows;

    QWidget* shownWindow(const QString& variable)
    {
        QWidget* window = windowNamed(variable);
        window->show();
        QApplication::setActiveWindow(window);
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    static void addWindowRows()
    {
        QTest::addColumn<QString>("variable");
        for (const char* variable : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6"})
            QTest::newRow(variable) << QString::fromLatin1(variable);
    }

private slots:
    void init() { windows = std::make_unique<StartupWindows>(); }
    void cleanup() { windows.reset(); }

    // A speed button takes no keyboard focus: Tab passes it by on every tab of the window, so
    // Space never reaches it either.
    void speedButtonsTakeNoFocus_data() { addWindowRows(); }
    void speedButtonsTakeNoFocus()
    {
        QFETCH(QString, variable);
        QWidget* window = shownWindow(variable);
        QVERIFY(window);
        QStringList takingFocus;
        for (QAbstractButton* button : controlsOf<QAbstractButton>(window))
            if (button->objectName().startsWith(QStringLiteral("SpeedButton")) &&
                button->focusPolicy() != Qt::NoFocus)
                takingFocus << button->objectName();

        QList<QTabWidget*> pageControls = controlsOf<QTabWidget>(window);
        const int tabs = pageControls.isEmpty() ? 1 : pageControls.first()->count();
        QStringList reached;
        for (int tab = 0; tab < tabs; ++tab) {
            if (!pageControls.isEmpty())
                pageControls.first()->setCurrentIndex(tab);
            window->setFocus();
            const int stops = int(window->findChildren<QWidget*>().size());
            for (int i = 0; i < stops; ++i) {
                QWidget* focused = QApplication::focusWidget();
                QTest::keyClick(focused ? focused : window, Qt::Key_Tab);
                if (QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName().startsWith("SpeedButton"))
                    reached << QApplication::focusWidget()->objectName();
            }
        }
        reached.removeDuplicates();
        QCOMPARE(reached.join(u' '), QString());
        QCOMPARE(takingFocus.join(u' '), QString());
    }
};

QTEST_MAIN(EveryWindowTest)
#include "tst_every_window.moc"
