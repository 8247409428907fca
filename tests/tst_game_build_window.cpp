// «Сгенерировать» on the engine editor's tab «Генерирование кода», pressed as an author does:
// the game is built while the window goes on answering, the build can be cancelled, and what
// goes wrong is shown in Russian.

#include "app/launcher_window.h"
#include "core/engine_editor/engine_editor_state.h"
#include "core/game_build/jar_writer.h"
#include "core/linker/linker_state.h"
#include "core/project/project_lock.h"
#include "engine_editor/engine_editor_window.h"
#include "support/allocation_failure.h"
#include "support/game_fixture.h"
#include "support/modal_answers.h"
#include "support/window_controls.h"
#include "support/window_hand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The work as the engine editor and the linker keep it for the project.
void keepWork(const GameProject& game)
{
    engineEditorState() = EngineEditorState{};
    linkerState() = LinkerState{};
    keepGameWork(game, engineEditorState(), linkerState());
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

class GameBuildWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TForm4> launcher;
    std::unique_ptr<GameFixture> fixture;
    std::unique_ptr<TForm5> form;

    // Types the name into «Название файла» and presses «Сгенерировать».
    void generate(const QString& name)
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet5");
        auto* box = controlOf<QLineEdit>(form.get(), "LabeledEdit2");
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, name);
        hand.click("BitBtn23");
    }

private slots:
    void initTestCase() { launcher.reset(createWindow(Form4)); }

    void init()
    {
        fixture = std::make_unique<GameFixture>();
        keepWork(fixture->game);
        launcher->setProjectFolderText(fixture->project.path());
        form.reset(createWindow(Form5));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
    }

    void cleanup()
    {
        form.reset();
        Form5 = nullptr;
        fixture.reset();
    }

    void cleanupTestCase()
    {
        launcher.reset();
        Form4 = nullptr;
    }

    void generateBuildsTheGame()
    {
        auto answers = std::make_unique<ModalAnswers>();
        QStringList stepsShown;
        // The progress box is up while the build runs and names its steps.
        answers->onWindow([&](QWidget* window) {
            if (auto* box = qobject_cast<QProgressDialog*>(window))
                stepsShown << box->labelText();
        });
        generate("Game1");
        const QString jar = fixture->bin() + "/Game1.jar";
        const QString jad = fixture->bin() + "/Game1.jad";
        // The two files, then the size budget.
        QCOMPARE(answers->messages().size(), 1);
        const QStringList told = answers->messages().first().split('\n');
        QCOMPARE(told.first(),
                 QStringLiteral("Игра собрана: %1 и %2.")
                     .arg(QDir::toNativeSeparators(jar), QDir::toNativeSeparators(jad)));
        QCOMPARE(told[1], QString());
        QVERIFY2(
            told[2].startsWith(QStringLiteral("Размер JAR: %1 байт").arg(QFileInfo(jar).size())),
            qPrintable(told[2]));
        QVERIFY2(told.last().startsWith(QStringLiteral("Память уровня «Etap0»: около 10,3 КБ")),
                 qPrintable(told.last()));
        QCOMPARE(answers->messageBoxes().first().icon, QMessageBox::Information);
        QCOMPARE(stepsShown.size(), 1);
        answers.reset();
        QCOMPARE(filesIn(fixture->bin()), (QStringList{"Game1.jad", "Game1.jar"}));
        QCOMPARE(engineEditorState().work.codeFileName, QString("Game1"));

        QStringList names;
        for (const JarEntry& entry : readJarEntries(readAll(jar)))
            names << entry.name;
        QVERIFY2(names.contains("Etap0.png") && names.contains("hero_sheet.png") &&
                     names.contains("GameMidlet.class"),
                 qPrintable(names.join(' ')));

        // Pressed again, the same bytes.
        const QByteArray first = readAll(jar);
        ModalAnswers again;
        generate("Game1");
        QCOMPARE(again.messages().size(), 1);
        QCOMPARE(readAll(jar), first);
    }

    // A game too large for the oldest phones is built all the same; the box warns, naming
    // them and the JAR's size.
    void aGameSomePhonesWouldNotTakeIsBuiltWithAWarning()
    {
        // Two stages of the author's, each with a text that does not compress.
        QRandomGenerator random(6);
        for (const char* stage : {"Menu", "Finale"}) {
            QByteArray text;
            for (int i = 0; i < 60000; ++i)
                text += char('a' + random.bounded(26));
            writeAll(fixture->project.src() + '/' + stage + ".java",
                     authorStage(stage).replace("int ticks;",
                                                "int ticks; String noise = \"" + text + "\";"));
        }
        ModalAnswers answers;
        generate("Game1");
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().contains(
                     QStringLiteral("\n\nВнимание: старые телефоны MIDP 2.0 (JAR до 64 КБ, "
                                    "память до 512 КБ) не возьмут эту игру: JAR ")),
                 qPrintable(answers.messages().first()));
        QVERIFY(!answers.messages().first().contains(QStringLiteral("распространённые")));
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Warning);
        QCOMPARE(filesIn(fixture->bin()), (QStringList{"Game1.jad", "Game1.jar"}));
    }

    // The code tab's boxes typed and ticked as an author does: the game's name reaches the
    // JAD, and the JAR is shrunk, the box telling its size before shrinking.
    void theCodeTabsValuesReachTheGame()
    {
        WindowHand hand(form.get());
        hand.showTab("TabSheet5");
        hand.typeText("gameNameEdit", QStringLiteral("Лесная тропа"));
        hand.typeText("gameVersionEdit", QStringLiteral("2"));
        hand.click("shrinkJarCheckBox");
        {
            ModalAnswers answers;
            generate("Game1");
            QCOMPARE(answers.messages().size(), 1);
            QVERIFY2(answers.messages().first().contains(QStringLiteral(", без сжатия ")),
                     qPrintable(answers.messages().first()));
        }
        const QByteArray jad = readAll(fixture->bin() + "/Game1.jad");
        QVERIFY2(jad.contains("MIDlet-Name: Лесная тропа\r\n") &&
                     jad.contains("MIDlet-Version: 2.0\r\n"),
                 jad.constData());
        QStringList names;
        for (const JarEntry& entry : readJarEntries(readAll(fixture->bin() + "/Game1.jar")))
            names << entry.name;
        QVERIFY2(names.contains("GameMidlet.class") && !names.contains("Hero.class"),
                 qPrintable(names.join(' ')));

        // What a phone would refuse is refused, naming the box.
        hand.typeText("gameVersionEdit", QStringLiteral("1.2.3.4"));
        ModalAnswers refused;
        generate("Game1");
        QCOMPARE(refused.messages().size(), 1);
        QVERIFY2(refused.messages().first().startsWith(QStringLiteral("«Версия» «1.2.3.4»")),
                 qPrintable(refused.messages().first()));
        QCOMPARE(readAll(fixture->bin() + "/Game1.jad"), jad);
    }

    void cancelStopsTheBuild()
    {
        ModalAnswers answers;
        answers.onWindow([](QWidget* window) {
            if (auto* box = qobject_cast<QProgressDialog*>(window))
                QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        });
        generate("Game1");
        QCOMPARE(answers.messages(), QStringList{"Сборка отменена."});
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
        QCOMPARE(filesIn(fixture->bin()), QStringList());
    }

    // While another command writes into the project, the build waits for it on its worker
    // thread: the progress box says so and the window goes on answering (the box's text changes
    // and «Отмена» is pressed through it). When the other command ends the game is built; a
    // cancel during the wait stops the build.
    void aBuildWaitsForAnotherCommandWithTheWindowAnswering_data()
    {
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("the other command ends") << false;
        QTest::newRow("cancelled while waiting") << true;
    }

    void aBuildWaitsForAnotherCommandWithTheWindowAnswering()
    {
        QFETCH(bool, cancelled);
        auto other = std::make_unique<ProjectLock>(fixture->project.path(), "Занято",
                                                   std::chrono::milliseconds(0));
        ModalAnswers answers;
        bool waitShown = false;
        answers.onWindow([&](QWidget* window) {
            auto* box = qobject_cast<QProgressDialog*>(window);
            QVERIFY(box);
            QTRY_COMPARE_WITH_TIMEOUT(
                box->labelText(), QStringLiteral("Ожидание: в проект пишет другая команда"), 20000);
            waitShown = true;
            if (cancelled)
                QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
            else
                other.reset();
        });
        generate("Game1");
        QVERIFY(waitShown);
        if (cancelled) {
            QCOMPARE(answers.messages(), QStringList{"Сборка отменена."});
            QCOMPARE(filesIn(fixture->bin()), QStringList());
        } else {
            QCOMPARE(answers.messages().size(), 1);
            QVERIFY2(answers.messages().first().startsWith("Игра собрана"),
                     qPrintable(answers.messages().first()));
            QCOMPARE(filesIn(fixture->bin()), (QStringList{"Game1.jad", "Game1.jar"}));
        }
    }

    void errorsAreShownInRussian_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("brokenStage"); // its source gets a syntax error
        QTest::addColumn<QString>("message");     // how it begins
        QTest::newRow("no name") << ""
                                 << ""
                                 << "«Название файла» пусто: впишите имя игры на вкладке "
                                    "«Генерирование кода».";
        QTest::newRow("a folder in the name") << "bin/Game1"
                                              << ""
                                              << "«Название файла» «bin/Game1» — не простое имя "
                                                 "файла: в нём не может быть запятой";
        QTest::newRow("an author's stage that does not compile")
            << "Game1"
            << "Menu"
            << "Игра не скомпилирована:\nОшибка в Menu.java, строка 1: Syntax error on token "
               "\"=\", Expression expected after this token\nОшибка в GameScreen.java";
    }

    void errorsAreShownInRussian()
    {
        QFETCH(QString, name);
        QFETCH(QString, brokenStage);
        QFETCH(QString, message);
        if (!brokenStage.isEmpty())
            writeAll(fixture->project.src() + '/' + brokenStage + ".java",
                     "public class " + brokenStage.toLatin1() + " { int x = ; }");
        ModalAnswers answers;
        generate(name);
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().startsWith(message),
                 qPrintable(answers.messages().first()));
        QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
        QCOMPARE(filesIn(fixture->bin()), QStringList());
    }

    // A build whose worker runs out of memory ends as any command that runs out of memory does:
    // the error box says so in Russian, bin stays empty, and the window goes on.
    void outOfMemoryInTheBuildIsToldInRussian()
    {
        {
            // A compiler on PATH that holds the worker inside the build until the test lets it
            // go, out of memory from then on.
            QTemporaryDir programs;
            const QString started = programs.filePath("started");
            const QString ecj = programs.filePath("ecj");
            QVERIFY(writeAll(ecj, QStringLiteral("#!/bin/sh\n: > '%1'\nwhile [ -e '%1' ]; do "
                                                 "sleep 0.02; done\necho 'ecj: no classes'\n"
                                                 "exit 1\n")
                                      .arg(started)
                                      .toUtf8()));
            QVERIFY(QFile::setPermissions(ecj, QFile::ReadOwner | QFile::ExeOwner));
            const QByteArray path = qgetenv("PATH");
            qputenv("PATH", programs.path().toUtf8() + ':' + path);
            const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

            ModalAnswers answers;
            bool ranOut = false;
            answers.onWindow([&](QWidget* window) {
                if (!qobject_cast<QProgressDialog*>(window) ||
                    !QTest::qWaitFor([&] { return QFile::exists(started); }, 60000))
                    return;
                failNextAllocationOffThisThread();
                ranOut = QFile::remove(started);
            });
            generate("Game1");
            QVERIFY(ranOut);
            QCOMPARE(answers.messages(),
                     QStringList{QStringLiteral("Не хватает памяти: команда не выполнена.")});
            QCOMPARE(answers.messageBoxes().first().icon, QMessageBox::Critical);
            QCOMPARE(filesIn(fixture->bin()), QStringList());
        }
        ModalAnswers again;
        generate("Game1");
        QCOMPARE(again.messages().size(), 1);
        QVERIFY2(again.messages().first().startsWith(QStringLiteral("Игра собрана")),
                 qPrintable(again.messages().first()));
    }

    void noProjectFolderChosen()
    {
        launcher->setProjectFolderText(QString());
        ModalAnswers answers;
        generate("Game1");
        QCOMPARE(answers.messages().size(), 1);
        QVERIFY2(answers.messages().first().startsWith(QStringLiteral("Папка проекта не выбрана")),
                 qPrintable(answers.messages().first()));
        QCOMPARE(filesIn(fixture->bin()), QStringList());
    }
};

QTEST_MAIN(GameBuildWindowTest)
#include "tst_game_build_window.moc"
