// Every path the kit builds in a project folder, joined as plain text with the host's
// separator, and the two name rules.
#include "core/kit_error.h"
#include "core/project/paths.h"

#include <QTest>

namespace {

// Writes a path with "/" standing for the host's separator.
QString native(const QString& path)
{
    // The inner QString(path) makes a copy, because replace() edits the text in place and path is
    // const. Where the separator is "/" itself the text comes back unchanged.
    return QString(path).replace(QLatin1Char('/'), pathSeparator());
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once for each row it
// added. The tests create no files or folders, so /games/p1 and the others need not exist.
class ProjectPathsTest : public QObject
{
    Q_OBJECT

private slots:
    // The path functions run here, while the table is being filled. An exception from one of them
    // would therefore end the whole table, not fail a single row of paths().
    void paths_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        // The two forms are not interchangeable. levelSourceFolder() gets "/games/p1/" and adds
        // only "src/", while spriteStartFolder() gets "/games/p1" and puts the separator before
        // "res" itself. Swapping them would lose or double a separator.
        const QString root = native("/games/p1/");
        const QString folder = native("/games/p1");
        QTest::newRow("tile sheet start") << tileSheetStartFolder() << native("project1/res/");
        QTest::newRow("tile sheet copy")
            << tileSheetCopyPath(root) << native("/games/p1/bmp/qwer.bmp");
        QTest::newRow("level source folder") << levelSourceFolder(root) << native("/games/p1/src/");
        QTest::newRow("level class")
            << levelClassPath(root, "Etap0") << native("/games/p1/src/Etap0.java");
        // The obstacle class is "Og" followed by the level name in lower case, so "Etap0" becomes
        // "etap0" and then "Ogetap0".
        QTest::newRow("obstacle class")
            << obstacleClassPath(root, "Etap0") << native("/games/p1/src/Ogetap0.java");
        // Lower-casing has to work beyond ASCII, or this level would keep its capitals after "Og".
        QTest::newRow("obstacle class, Cyrillic level")
            << obstacleClassPath(root, "УРОВЕНЬ") << native("/games/p1/src/Ogуровень.java");
        // An empty root is accepted here and gives a relative path, unlike the folder functions in
        // emptyProjectFolderGivesNoPath().
        QTest::newRow("level class, empty root")
            << levelClassPath("", "Etap0") << native("src/Etap0.java");
        QTest::newRow("sprite start") << spriteStartFolder(folder) << native("/games/p1/res");
        QTest::newRow("sprite copy")
            << spriteCopyPath(folder, "hero") << native("/games/p1/bmp/hero.bmp");
        QTest::newRow("listing") << sourceListingPattern(folder) << native("/games/p1/src/*");
        // The document's own folder wins even though a root is given. The next two rows take away
        // first the document and then the root to reach each fallback.
        QTest::newRow("map documents start at the document")
            << mapDocumentStartFolder(native("/games/maps/level1.tmx"), root)
            << native("/games/maps/");
        QTest::newRow("map documents start in the sheet's project")
            << mapDocumentStartFolder("", root) << root;
        QTest::newRow("map documents start in the current folder")
            << mapDocumentStartFolder("", "") << QString();
        // The root as the project folder doubles its separator.
        QTest::newRow("sprite start, root folder")
            << spriteStartFolder(native("/")) << native("//res");
    }

    void paths()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }

    // No path is built from an empty project folder, which would name the file system's root:
    // each refuses, telling the author to choose the folder with «Настройки».
    void emptyProjectFolderGivesNoPath_data()
    {
        // A row holds a label, not a built path: each call is expected to throw, and must do so
        // inside the test's try block.
        QTest::addColumn<QString>("path");
        QTest::newRow("sprite start") << "sprite start";
        QTest::newRow("sprite folder") << "sprite folder";
        QTest::newRow("sprite copy") << "sprite copy";
        QTest::newRow("source folder") << "source folder";
        QTest::newRow("listing") << "listing";
    }
    void emptyProjectFolderGivesNoPath()
    {
        QFETCH(QString, path);
        const QString empty;
        QString message;
        try {
            // The last branch takes any label not matched above, so a new row without its own
            // branch would test sourceListingPattern() again.
            const QString built = path == "sprite start"    ? spriteStartFolder(empty)
                                  : path == "sprite folder" ? spriteBitmapFolder(empty)
                                  : path == "sprite copy"   ? spriteCopyPath(empty, "hero")
                                  : path == "source folder" ? sourceFolder(empty)
                                                            : sourceListingPattern(empty);
            // If the call returns instead of throwing, this text takes the place of the error, so
            // the comparison fails and shows the path that was built.
            message = "built " + built;
        } catch (const KitError& error) {
            message = error.text();
        }
        QCOMPARE(message,
                 QString("Папка проекта не выбрана. Сначала выберите её кнопкой «Настройки»."));
    }

    // The root is the path without the file name and the one folder that holds it, separator kept:
    // "/games/p1/res/tiles.png" loses "tiles.png" and "res/" and leaves "/games/p1/". The folder's
    // name plays no part.
    void projectRoot_data()
    {
        QTest::addColumn<QString>("tileSheet");
        QTest::addColumn<QString>("root");
        QTest::newRow("res") << "/games/p1/res/tiles.png"
                             << "/games/p1/";
        QTest::newRow("any folder name") << "/games/p1/pictures/tiles.png"
                                         << "/games/p1/";
        QTest::newRow("top folder") << "/res/tiles.png"
                                    << "/";
        // The sheet has no folder of its own to step out of, so the result is empty and not "/".
        QTest::newRow("root") << "/tiles.png"
                              << "";
        QTest::newRow("no folder") << "tiles.png"
                                   << "";
        QTest::newRow("relative") << "project1/res/tiles.png"
                                  << "project1/";
    }

    void projectRoot()
    {
        QFETCH(QString, tileSheet);
        QFETCH(QString, root);
        QCOMPARE(projectRootOf(native(tileSheet)), native(root));
    }

    // Each ".png" in the file name is removed, wherever it stands, with case respected:
    // "x.pngy.png" leaves "x" and "y".
    void spriteName_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "/p/res/hero.png"
                               << "hero";
        QTest::newRow("other case") << "/p/res/Hero.PNG"
                                    << "Hero.PNG";
        QTest::newRow("twice") << "a.png.png"
                               << "a";
        QTest::newRow("inside") << "x.pngy.png"
                                << "xy";
        // Removing ".png" from the middle joins ".p" and "ng" into a new ".png". It stays, because
        // the name is not searched again.
        QTest::newRow("one pass") << ".p.pngng"
                                  << ".png";
        QTest::newRow("nothing left") << ".png"
                                      << "";
        // Only the text after the last separator is changed and returned, so a folder called
        // "x.png" does no harm.
        QTest::newRow("folder keeps its name") << "/p/x.png/b.png"
                                               << "b";
    }

    void spriteName()
    {
        QFETCH(QString, file);
        QFETCH(QString, name);
        QCOMPARE(spriteNameOf(native(file)), name);
    }

    // The same removal as for sprites, with ".java". Entries are bare names, so they need no
    // native().
    void stageName_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::newRow("level") << "Etap0.java"
                               << "Etap0";
        QTest::newRow("twice") << "A.java.java"
                               << "A";
        QTest::newRow("other case") << "X.JAVA"
                                    << "X.JAVA";
        QTest::newRow("no extension") << "images"
                                      << "images";
    }

    void stageName()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QCOMPARE(stageNameOf(entry), name);
    }
};

// No application object is created. The .moc include below has to stay, because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(ProjectPathsTest)
#include "tst_project_paths.moc"
