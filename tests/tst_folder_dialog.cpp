// The project folder dialog: its folder list, and how opening a folder and "Закрыть" change the
// working directory and the launcher's project folder field.
#include "app/folder_dialog.h"
#include "app/launcher_window.h"
#include "core/project/folder_list.h"
#include "core/project/project_lock.h"
#include "core/project_document/project_document.h"
#include "support/modal_answers.h"
#include "support/temp_project.h"
#include "support/window_hand.h"
#include "widgets/directory_list_box.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

QStringList shownNames(const std::vector<FolderListEntry>& entries)
{
    QStringList names;
    for (const FolderListEntry& entry : entries)
        names << entry.name;
    return names;
}

int rowOf(const DirectoryListBox* list, const QString& path)
{
    for (int row = 0; row < list->count(); ++row)
        if (list->entryPath(row) == path)
            return row;
    return -1;
}

QPoint centreOf(DirectoryListBox* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

void doubleClick(DirectoryListBox* list, const QString& path)
{
    const int row = rowOf(list, path);
    QVERIFY2(row >= 0, qPrintable(path));
    list->scrollToItem(list->item(row));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, row));
}

DirectoryListBox* folderList(QWidget* dialog)
{
    return dialog->findChild<DirectoryListBox*>(QStringLiteral("DirectoryListBox1"));
}

void pressClose(QWidget* dialog)
{
    QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("BitBtn1")),
                      Qt::LeftButton);
}

} // namespace

class FolderDialogTest : public QObject
{
    Q_OBJECT

private:
    QString startFolder_;
    std::unique_ptr<TempProject> tree_;
    std::unique_ptr<TForm4> launcher_;

    QString field() const { return launcher_->projectFolderText(); }
    QString at(const QString& relative) const
    {
        return QDir::cleanPath(tree_->path() + QLatin1Char('/') + relative);
    }

    // Opens the dialog from the launcher and runs the action in it as the user.
    QStringList openDialog(const std::function<void(QWidget*)>& action)
    {
        ModalAnswers answers;
        answers.onWindow(action);
        WindowHand(launcher_.get()).click("BitBtn1");
        [&] { QVERIFY(answers.waitUntilAnswered()); }();
        return answers.messages();
    }

private slots:
    void init()
    {
        startFolder_ = QDir::currentPath();
        tree_ = std::make_unique<TempProject>(false);
        for (const char* folder : {"p/b", "p/A", "p/c/deep", "p/.hidden", "q"})
            QVERIFY(QDir(tree_->path()).mkpath(QString::fromLatin1(folder)));
        QFile file(at("p/notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QDir::setCurrent(at("p")));
        launcher_ = std::make_unique<TForm4>();
        launcher_->show();
    }

    void cleanup()
    {
        launcher_.reset();
        QDir::setCurrent(startFolder_);
        tree_.reset();
    }

    void listShowsTheChainThenSortedVisibleSubfolders()
    {
        const std::vector<FolderListEntry> entries = folderListEntries(at("p"));
        QStringList chain;
        for (QDir dir(at("p"));; dir.cdUp()) {
            chain.prepend(dir.isRoot() ? QDir::toNativeSeparators(dir.absolutePath())
                                       : dir.dirName());
            if (dir.isRoot())
                break;
        }
        QCOMPARE(shownNames(entries), chain + QStringList({"A", "b", "c"}));
        for (int i = 0; i < chain.size(); ++i) {
            QCOMPARE(entries[i].level, i);
            QVERIFY(entries[i].onChain);
        }
        QCOMPARE(entries[chain.size() - 1].path, at("p"));
        QCOMPARE(entries.back().path, at("p/c"));
        QCOMPARE(entries.back().level, chain.size());
        QVERIFY(!entries.back().onChain);
    }

    void listOfAFolderThatIsGoneOrUnknown()
    {
        // A removed folder keeps its chain and has no subfolders.
        const std::vector<FolderListEntry> gone = folderListEntries(at("p/gone/deeper"));
        QCOMPARE(gone.back().path, at("p/gone/deeper"));
        QCOMPARE(gone.back().level, int(gone.size()) - 1);
        QCOMPARE(gone[gone.size() - 3].path, at("p"));
        QVERIFY(gone.back().onChain);
        // No folder at all, as the system reports a working directory that was removed: the root.
        const std::vector<FolderListEntry> unknown = folderListEntries(QString());
        QCOMPARE(unknown.front().path, QDir::rootPath());
        QVERIFY(unknown.front().onChain);
        QVERIFY(unknown.size() == 1 || !unknown[1].onChain);
    }

    void removedWorkingDirectoryOpensAtTheRoot()
    {
        QVERIFY(QDir::setCurrent(at("p/c/deep")));
        QVERIFY(QDir(at("p/c")).removeRecursively());
        openDialog([&](QWidget* dialog) {
            QCOMPARE(folderList(dialog)->currentFolder(), QDir::rootPath());
            pressClose(dialog);
        });
        QCOMPARE(field(), QDir::toNativeSeparators(QDir::rootPath()));
    }

    void pathTextHasNoClosingSeparatorButTheRoots_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "/usr/share"
                               << "/usr/share";
        QTest::newRow("closing separator") << "/usr/share/"
                                           << "/usr/share";
        QTest::newRow("root") << "/"
                              << "/";
    }

    void pathTextHasNoClosingSeparatorButTheRoots()
    {
        QFETCH(QString, folder);
        QFETCH(QString, text);
        QCOMPARE(folderPathText(folder), QDir::toNativeSeparators(text));
    }

    void designOfTheDialog()
    {
        TForm2 dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Brelvant - Создание нового проекта"));
        QCOMPARE(dialog.geometry(), QRect(-4, -4, 808, 580));
        QCOMPARE(dialog.findChild<QWidget*>(QStringLiteral("Panel1"))->geometry(),
                 QRect(0, 0, 369, 233));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("Выберите директорию"));
        QCOMPARE(folderList(&dialog)->geometry(), QRect(24, 48, 145, 97));
        auto* close = dialog.findChild<QAbstractButton*>(QStringLiteral("BitBtn1"));
        QCOMPARE(close->text(), QStringLiteral("Закрыть"));
        QCOMPARE(close->geometry(), QRect(232, 192, 75, 25));
    }

    void closeRightAwayWritesTheStartFolder()
    {
        QString listed;
        openDialog([&](QWidget* dialog) {
            listed = folderList(dialog)->currentFolder();
            QCOMPARE(folderList(dialog)->currentItem()->data(Qt::UserRole).toString(), at("p"));
            pressClose(dialog);
        });
        QCOMPARE(listed, at("p"));
        QCOMPARE(field(), QDir::toNativeSeparators(at("p")));
    }

    void openingAFolderMovesTheWorkingDirectory()
    {
        openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), at("p/c"));
            QCOMPARE(QDir::currentPath(), at("p/c"));
            QCOMPARE(folderList(dialog)->currentFolder(), at("p/c"));
            QVERIFY(rowOf(folderList(dialog), at("p/c/deep")) >= 0);
            // Up the chain again, with Enter on a highlighted entry.
            DirectoryListBox* list = folderList(dialog);
            list->setCurrentRow(rowOf(list, at("p")));
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(QDir::currentPath(), at("p"));
            doubleClick(folderList(dialog), at("p/b"));
            pressClose(dialog);
        });
        QCOMPARE(field(), QDir::toNativeSeparators(at("p/b")));
        QCOMPARE(QDir::currentPath(), at("p/b"));
    }

    void closeBoxKeepsTheFieldButTheNextOpeningStartsWhereTheLastEnded()
    {
        launcher_->setProjectFolderText(QStringLiteral("/earlier"));
        openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), at("p/A"));
            dialog->close();
        });
        QCOMPARE(field(), QStringLiteral("/earlier"));
        QCOMPARE(QDir::currentPath(), at("p/A"));
        openDialog([&](QWidget* dialog) {
            QCOMPARE(folderList(dialog)->currentFolder(), at("p/A"));
            pressClose(dialog);
        });
        QCOMPARE(field(), QDir::toNativeSeparators(at("p/A")));
    }

    // A folder opened through a link stays the folder as the author opened it: the next
    // opening starts in the link, not in its target, unless the working directory has been
    // changed otherwise since.
    void aFolderOpenedThroughALinkStaysTheLink_data()
    {
        QTest::addColumn<QString>("changedSince");
        QTest::addColumn<QString>("nextStart");
        QTest::newRow("unchanged") << ""
                                   << "p/link";
        QTest::newRow("changed since") << "p/b"
                                       << "p/b";
    }
    void aFolderOpenedThroughALinkStaysTheLink()
    {
        QFETCH(QString, changedSince);
        QFETCH(QString, nextStart);
        QVERIFY(QFile::link(at("q"), at("p/link")));
        openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), at("p/link"));
            QCOMPARE(folderList(dialog)->currentFolder(), at("p/link"));
            dialog->close();
        });
        QCOMPARE(QDir::current().canonicalPath(), QDir(at("q")).canonicalPath());
        if (!changedSince.isEmpty())
            QVERIFY(QDir::setCurrent(at(changedSince)));
        openDialog([&](QWidget* dialog) {
            QCOMPARE(folderList(dialog)->currentFolder(), at(nextStart));
            pressClose(dialog);
        });
        QCOMPARE(field(), QDir::toNativeSeparators(at(nextStart)));
    }

    void aHighlightedFolderIsNotWritten()
    {
        openDialog([&](QWidget* dialog) {
            DirectoryListBox* list = folderList(dialog);
            const int row = rowOf(list, at("p/c"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(list, row));
            QCOMPARE(list->currentRow(), row);
            QCOMPARE(QDir::currentPath(), at("p"));
            pressClose(dialog);
        });
        QCOMPARE(field(), QDir::toNativeSeparators(at("p")));
    }

    void aRemovedFolderGivesAnErrorAndNoChange()
    {
        const QStringList messages = openDialog([&](QWidget* dialog) {
            QVERIFY(QDir(at("p/b")).removeRecursively());
            doubleClick(folderList(dialog), at("p/b"));
            QCOMPARE(folderList(dialog)->currentFolder(), at("p"));
            QCOMPARE(QDir::currentPath(), at("p"));
            pressClose(dialog);
        });
        QCOMPARE(messages, QStringList({"Invalid filename. Нет такого файла или папки."}));
        QCOMPARE(field(), QDir::toNativeSeparators(at("p")));
    }

    // "Закрыть" loads the chosen folder's project document into the engine editor's and the
    // linker's work; the work counts as saved.
    void closeLoadsTheProjectDocument()
    {
        resetProjectWork();
        linkerState().work.stages = QStringList{QStringLiteral("Лес"), QStringLiteral("Etap0")};
        engineEditorState().work.codeFileName = QStringLiteral("Игра");
        saveProjectDocument(at("q"));
        resetProjectWork();
        const QStringList messages = openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), tree_->path()); // up from p, then into q
            doubleClick(folderList(dialog), at("q"));
            pressClose(dialog);
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(field(), QDir::toNativeSeparators(at("q")));
        QCOMPARE(linkerState().work.stages,
                 (QStringList{QStringLiteral("Лес"), QStringLiteral("Etap0")}));
        QCOMPARE(engineEditorState().work.codeFileName, QStringLiteral("Игра"));
        QVERIFY(!hasUnsavedProjectChanges());
        resetProjectWork();
    }

    // A command that died while it wrote into the project left its journal, its lock file, the
    // earlier JAR aside and the new JAD half-written: "Закрыть" puts the earlier game back whole
    // and removes the rest before the document is loaded. While another command holds the project's
    // lock, the journal is that command's own and stays as it is.
    void closeFinishesWhatADeadCommandLeft_data()
    {
        QTest::addColumn<bool>("writingNow");
        QTest::newRow("the command died") << false;
        QTest::newRow("a command is writing now") << true;
    }
    void closeFinishesWhatADeadCommandLeft()
    {
        QFETCH(bool, writingNow);
        resetProjectWork();
        engineEditorState().work.codeFileName = QStringLiteral("Game1");
        saveProjectDocument(at("q"));
        resetProjectWork();
        // The other command takes the lock before it writes; the dead one left its lock file.
        std::unique_ptr<ProjectLock> other;
        if (writingNow)
            other = std::make_unique<ProjectLock>(at("q"), QStringLiteral("Занято"),
                                                  std::chrono::milliseconds(0));
        else
            QVERIFY(writeAll(at("q/.brelvant.lock"), ""));
        QVERIFY(QDir(at("q")).mkdir(QStringLiteral("bin")));
        QVERIFY(writeAll(at("q/bin/.Game1.jar.brelvant-old"), "earlier jar"));
        QVERIFY(writeAll(at("q/bin/Game1.jar"), "new jar"));
        QVERIFY(writeAll(at("q/bin/Game1.jad"), "earlier jad"));
        QVERIFY(writeAll(at("q/bin/.Game1.jad.brelvant-new"), "new j"));
        QVERIFY(writeAll(at("q/.brelvant.journal"), "1\tbin/Game1.jar\n1\tbin/Game1.jad\n"));
        const QStringList before = QDir(at("q/bin")).entryList(QDir::Files | QDir::Hidden);
        const QStringList messages = openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), tree_->path()); // up from p, then into q
            doubleClick(folderList(dialog), at("q"));
            pressClose(dialog);
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(field(), QDir::toNativeSeparators(at("q")));
        QCOMPARE(engineEditorState().work.codeFileName, QStringLiteral("Game1"));
        if (writingNow) {
            QCOMPARE(QDir(at("q/bin")).entryList(QDir::Files | QDir::Hidden), before);
            QVERIFY(QFileInfo::exists(at("q/.brelvant.journal")));
        } else {
            QCOMPARE(QDir(at("q/bin")).entryList(QDir::Files | QDir::Hidden),
                     (QStringList{"Game1.jad", "Game1.jar"}));
            QCOMPARE(readAll(at("q/bin/Game1.jar")), QByteArray("earlier jar"));
            QCOMPARE(readAll(at("q/bin/Game1.jad")), QByteArray("earlier jad"));
            QCOMPARE(QDir(at("q")).entryList(QDir::Files | QDir::Hidden),
                     QStringList{"project.brelvant"});
        }
        resetProjectWork();
    }

    // A document that cannot be taken is refused with a message naming the file and the
    // reason: the field, the work in memory and the dialog stay. Many attributes on one element
    // are refused before the XML reader, whose time grows with their square, sees them.
    void refusedProjectDocumentChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<QString>("reason");
        QTest::newRow("damaged") << QByteArray("<brelvantProject version=\"1\"><engine>")
                                 << "файл обрывается";
        QTest::newRow("of a newer version")
            << QByteArray("<brelvantProject version=\"3\"><palette/></brelvantProject>")
            << "это файл проекта версии 3, а этот набор читает только версии 1 и 2";
        QTest::newRow("in a namespace")
            << QByteArray("<brelvantProject version=\"2\" xmlns=\"urn:brelvant\"/>")
            << "лишний атрибут «xmlns»";
        QByteArray attributes;
        for (int i = 0; i < 350000; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("attributes filling the 4 MB")
            << "<brelvantProject version=\"2\"" + attributes + "/>"
            << "у элемента в строке 1 больше 32 атрибутов";
    }
    void refusedProjectDocumentChangesNothing()
    {
        QFETCH(QByteArray, document);
        QFETCH(QString, reason);
        resetProjectWork();
        launcher_->setProjectFolderText(QStringLiteral("/earlier"));
        QVERIFY(writeAll(at("q/project.brelvant"), document));
        linkerState().work.stages = QStringList{QStringLiteral("в памяти")};
        bool stayed = false;
        const QStringList messages = openDialog([&](QWidget* dialog) {
            doubleClick(folderList(dialog), tree_->path()); // up from p, then into q
            doubleClick(folderList(dialog), at("q"));
            pressClose(dialog);
            stayed = dialog->isVisible();
            dialog->close();
        });
        QCOMPARE(messages.size(), 1);
        QVERIFY2(
            messages.first().startsWith(
                QStringLiteral("Файл проекта \"%1\" не открыт: ").arg(at("q/project.brelvant"))) &&
                messages.first().contains(reason),
            qPrintable(messages.first()));
        QVERIFY(stayed);
        QCOMPARE(field(), QStringLiteral("/earlier"));
        QCOMPARE(linkerState().work.stages, QStringList{QStringLiteral("в памяти")});
        resetProjectWork();
    }

    // Work with unsaved changes that a folder's document would replace is asked about
    // first; "Отмена" keeps the work, the field and the dialog.
    void unsavedWorkIsAskedAboutBeforeAnotherDocumentReplacesIt()
    {
        resetProjectWork();
        saveProjectDocument(at("q")); // an empty project
        linkerState().work.stages = QStringList{QStringLiteral("несохранённый")};
        launcher_->setProjectFolderText(at("p"));
        ModalAnswers answers;
        answers.answerMessageBox(QMessageBox::Cancel);
        answers.onWindow([&](QWidget* dialog) {
            doubleClick(folderList(dialog), tree_->path()); // up from p, then into q
            doubleClick(folderList(dialog), at("q"));
            pressClose(dialog);
            dialog->close();
        });
        WindowHand(launcher_.get()).click("BitBtn1");
        QVERIFY(answers.waitUntilAnswered());
        QCOMPARE(answers.messages(), QStringList(QStringLiteral("Сохранить изменения проекта?")));
        QCOMPARE(field(), at("p"));
        QCOMPARE(linkerState().work.stages, QStringList{QStringLiteral("несохранённый")});
        resetProjectWork();
    }
};

QTEST_MAIN(FolderDialogTest)
#include "tst_folder_dialog.moc"
