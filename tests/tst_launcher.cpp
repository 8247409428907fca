// The launcher: start-up, its design, and each button opening a fresh modal window that is
// deleted when it closes.
#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "app/spare_window.h"
#include "app/startup.h"
#include "engine_editor/engine_editor_window.h"
#include "linker/linker_window.h"
#include "map_editor/map_editor_window.h"
#include "support/modal_answers.h"
#include "support/window_controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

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
            Form4->findChild<QAbstractButton*>(button)->click();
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
            button->click();
        }
        QTest::qWait(100);
        QVERIFY(!anyWindow);
        QVERIFY(answers.messages().isEmpty());
    }
};

QTEST_MAIN(LauncherTest)
#include "tst_launcher.moc"
