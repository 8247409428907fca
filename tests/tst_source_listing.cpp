/*
 * Checks how the entries of a project's src folder are turned into a sorted list of stage names,
 * and what a listing changes in LinkerState. The tests that read the disk fill a TempProject
 * through createEntries() and compare the names in order. sourceEntryNames() only looks, while
 * listSourceEntries() also records its pattern in the state, so that one is tested with fields set
 * beforehand. chosenSourceEntry() needs no folder and is given its selection directly.
 */
#include "core/kit_error.h"
#include "core/linker/linker_state.h"
#include "core/linker/source_listing.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Creates each entry in folder: a name ending in "/" is a subfolder, any other a file.
void createEntries(const QString& folder, const QStringList& entries)
{
    // A failing QVERIFY in here leaves only this function. The test is marked as failed, but its
    // caller still goes on to the next line.
    for (const QString& entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            // mkdir() creates one level only, so folder itself must already exist. The final "/"
            // is cut off first: "images/" creates "images".
            QVERIFY(QDir(folder).mkdir(entry.chopped(1)));
        } else {
            QFile file(folder + QLatin1Char('/') + entry);
            // Opening for writing is what creates the empty file; it closes when file goes out of
            // scope.
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }
}

} // namespace

class SourceListingTest : public QObject
{
    Q_OBJECT

private slots:
    // The names are expected in listing order, so a row checks both the shortening and the
    // sorting.
    void listsEveryEntryByStageName_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("generated level")
            << QStringList{"Etap0.java", "Ogetap0.java"} << QStringList{"Etap0", "Ogetap0"};
        // Every ".java" goes, not just the last: "a.javab.java" leaves "a" and "b".
        QTest::newRow(".java twice")
            << QStringList{"Main.java.java", "a.javab.java"} << QStringList{"ab", "Main"};
        QTest::newRow("capital extension stays")
            << QStringList{"X.JAVA", "Y.Java"} << QStringList{"X.JAVA", "Y.Java"};
        QTest::newRow("subfolders and hidden entries")
            << QStringList{"images/", ".git/", ".hidden", "notes.txt"}
            << QStringList{".git", ".hidden", "images", "notes.txt"};
        // By plain character codes "C" would come before "a2", since capitals have the lower
        // codes.
        QTest::newRow("order without regard to case")
            << QStringList{"b.java", "A.java", "C", "a2"} << QStringList{"A", "a2", "b", "C"};
        // This is the order of upper-case comparison. "_" has code 95, after "Z" at 90 but before
        // "a" at 97, so comparing in lower case would put "_tmp" first.
        QTest::newRow("letters before the signs after Z")
            << QStringList{"_tmp", "Zeta", "apple"} << QStringList{"apple", "Zeta", "_tmp"};
        // Sorting goes by the full entry name, before ".java" is removed. The order "...",
        // "..java", ".java" becomes "...", ".", ""; sorting the shortened names would reverse it.
        QTest::newRow("dotted names are real entries")
            << QStringList{".java", "...", "..java"} << QStringList{"...", ".", ""};
        QTest::newRow("empty src") << QStringList{} << QStringList{};
    }
    void listsEveryEntryByStageName()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, names);
        TempProject project;
        createEntries(project.src(), entries);
        QCOMPARE(sourceEntryNames(project.path()), names);
    }

    void noSourceFolderGivesNoEntries_data()
    {
        QTest::addColumn<bool>("srcIsFile");
        QTest::newRow("missing src") << false;
        QTest::newRow("src is a file") << true;
    }
    void noSourceFolderGivesNoEntries()
    {
        QFETCH(bool, srcIsFile);
        // The project must have no src folder here: in the second row a plain file takes that
        // name.
        TempProject project(false);
        if (srcIsFile)
            createEntries(project.path(), {"src"});
        QCOMPARE(sourceEntryNames(project.path()), QStringList());
        QCOMPARE(sourceEntryNames(project.folder("missing")), QStringList());
    }

    // With no project folder chosen there is no src to list: the listing says so, and the
    // pattern of the last listing stays.
    void emptyProjectFolderIsRefused()
    {
        LinkerState state;
        // A pattern from before is needed to show that the refusal comes before the state is
        // touched.
        state.sourceMask = QStringLiteral("/earlier/src/*");
        QString message;
        try {
            listSourceEntries(state, QString());
        } catch (const KitError& error) {
            message = error.text();
        }
        QVERIFY2(message.contains("Папка проекта не выбрана") && message.contains("«Настройки»"),
                 qPrintable(message));
        QCOMPARE(state.sourceMask, QStringLiteral("/earlier/src/*"));
    }

    void linksAreListedByName()
    {
        // A link counts as an entry whatever it points to, even when nothing is there.
        TempProject project;
        createEntries(project.src(), {"Etap0.java"});
        QVERIFY(QFile::link(project.src() + "/Etap0.java", project.src() + "/Link.java"));
        // The target "gone" is never created. QDir leaves such broken links out unless its filter
        // includes QDir::System, so a change of filter could lose this entry.
        QVERIFY(QFile::link(project.src() + "/gone", project.src() + "/Broken.java"));
        QCOMPARE(sourceEntryNames(project.path()), (QStringList{"Broken", "Etap0", "Link"}));
    }

    void listingRecordsItsPattern()
    {
        TempProject project;
        createEntries(project.src(), {"Etap0.java"});
        LinkerState state;
        // Set only to show that a listing leaves the selected condition alone.
        state.selectedCondition = QStringLiteral("ентер");
        QCOMPARE(listSourceEntries(state, project.path()), QStringList{"Etap0"});
        QCOMPARE(state.sourceMask, project.path() + QStringLiteral("/src/*"));
        // A missing src is not an error: the list is empty, yet the pattern still moves on to the
        // new folder. Only an empty project folder is refused.
        QCOMPARE(listSourceEntries(state, project.folder("missing")), QStringList());
        QCOMPARE(state.sourceMask, project.path() + QStringLiteral("/missing/src/*"));
        QCOMPARE(state.selectedCondition, QStringLiteral("ентер"));
    }

    void chosenEntryNeedsASelection()
    {
        QCOMPARE(chosenSourceEntry(QStringLiteral("Etap0")), QStringLiteral("Etap0"));
        // An empty name is still a choice, and an entry called ".java" is listed under just that
        // name. Only std::nullopt means that nothing is selected.
        QCOMPARE(chosenSourceEntry(QString()), QString());
        try {
            chosenSourceEntry(std::nullopt);
            QFAIL("no error without a selection");
        } catch (const KitError& error) {
            QCOMPARE(error.text(), QStringLiteral("Выберите файл в списке «Все файлы»"));
        }
    }
};

QTEST_MAIN(SourceListingTest)
#include "tst_source_listing.moc"
