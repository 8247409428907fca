// «Сгенерировать» on the engine editor's tab «Генерирование кода», pressed as an author does:
// the game is built while the window goes on answering, the build can be cancelled, and what
// goes wrong is shown in Russian.

#include "app/launcher_window.h"
#include "core/engine_editor/engine_editor_state.h"
#include "core/game_build/jar_writer.h"
#include "core/linker/linker_state.h"
#include "core/project/project_lock.h"
#include "engine_editor/engine_editor_window.h"
#include "support/game_fixture.h"
#include "support/modal_answers.h"
#include "support/window_controls.h"
#include "support/window_hand.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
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
        QCOMPARE(answers->messages(), QStringList{QStringLiteral("Игра собрана: %1 и %2.")
                                                      .arg(QDir::toNativeSeparators(jar),
                                                           QDir::toNativeSeparators(jad))});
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
                                                 "файла: в нём не может быть знаков / \\ : * ? \" "
                                                 "< > | и управляющих.";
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
