#include "core/kit_error.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "ui/error_display.h"
#include "ui/guarded.h"
#include "ui/kit_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTest>
#include <new>

class ErrorDisplayTest : public QObject
{
    Q_OBJECT

private slots:
    // The file dialog below belongs to no window of the kit.
    void initTestCase() { keepQtSettingsWithinTheRun(); }

    // The one closing-period rule, as the error box shows a handler's error and as the command
    // line and every sentence built around a reason take it.
    void periodRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Invalid filename"
                                << "Invalid filename.";
        QTest::newRow("digit") << "I/O error 27"
                               << "I/O error 27.";
        QTest::newRow("parenthesis") << "List index out of bounds (-1)"
                                     << "List index out of bounds (-1)";
        QTest::newRow("quotation mark") << "Файл \"a.tmx\""
                                        << "Файл \"a.tmx\"";
        QTest::newRow("guillemet") << "Нет «Все файлы»"
                                   << "Нет «Все файлы».";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("cyrillic") << "Выберите файл"
                                  << "Выберите файл.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void periodRule()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(withClosingPeriod(text), shown);
        QCOMPARE(withClosingPeriod(withoutClosingPeriod(shown)), shown);
        ModalAnswers answers;
        runGuarded([&] { throw KitError(text); });
        QCOMPARE(answers.messages(), QStringList(shown));
    }

    void handlerErrorIsShownAndTheLoopGoesOn()
    {
        QPushButton button;
        int runs = 0;
        struct Target : QObject
        {
            int* runs;
            void fail()
            {
                ++*runs;
                throw KitError(QStringLiteral("Invalid filename"));
            }
        } target;
        target.runs = &runs;
        connectGuarded(&button, &QPushButton::clicked, &target, &Target::fail);

        ModalAnswers answers;
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QCOMPARE(answers.messages(), QStringList({"Invalid filename.", "Invalid filename."}));
        const auto box = answers.messageBoxes().first();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttonCount, 1);
        QCOMPARE(box.title, QApplication::applicationDisplayName());
    }

    // A handler that runs out of memory ends with a message in Russian.
    void outOfMemoryIsToldInRussian()
    {
        QPushButton button;
        struct Target : QObject
        {
            void fail() { throw std::bad_alloc(); }
        } target;
        connectGuarded(&button, &QPushButton::clicked, &target, &Target::fail);
        ModalAnswers answers;
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(answers.messages(), QStringList({"Не хватает памяти: команда не выполнена."}));
    }

    void fileDialogIsAnsweredByTyping()
    {
        TempProject project;
        const QString sheet = project.writePng("tiles.png", QSize(8, 8));
        QFileDialog dialog(nullptr, QString(), project.res());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        ModalAnswers answers;
        answers.chooseFile(sheet);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.selectedFiles(), QStringList(sheet));
        QCOMPARE(answers.fileDialogFolders(), QStringList(project.res()));

        answers.cancelFileDialog();
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(ErrorDisplayTest)
#include "tst_error_display.moc"
