#include "core/engine_editor/engine_editor_state.h"
#include "core/engine_editor/sprite_load.h"
#include "core/kit_error.h"
#include "core/project/paths.h"
#include "core/project/project_files.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <optional>

namespace {

QStringList bmpFiles(const TempProject& project)
{
    return QDir(project.bmp()).entryList(QDir::Files | QDir::Hidden);
}

// A state as an earlier successful load leaves it.
EngineEditorState loadedState()
{
    EngineEditorState state;
    state.spriteName = QStringLiteral("earlier");
    state.bitmapFolder = QStringLiteral("/earlier/bmp/");
    state.spritePng = makeTestSheet(QSize(3, 2));
    state.spriteBitmap = makeTestSheet(QSize(3, 2));
    state.selectedKeyName = QStringLiteral("5");
    return state;
}

bool sameState(const EngineEditorState& a, const EngineEditorState& b)
{
    return a.spriteName == b.spriteName && a.bitmapFolder == b.bitmapFolder &&
           a.spritePng == b.spritePng && a.spriteBitmap == b.spriteBitmap &&
           a.selectedKeyName == b.selectedKeyName;
}

} // namespace

class SpriteLoadTest : public QObject
{
    Q_OBJECT

private slots:
    void copyIsNamedAfterTheSprite_data()
    {
        QTest::addColumn<QString>("pngName");
        QTest::addColumn<QString>("spriteName");
        QTest::newRow("plain") << "hero.png"
                               << "hero";
        QTest::newRow("capital extension stays") << "Hero.PNG"
                                                 << "Hero.PNG";
        QTest::newRow("doubled extension") << "a.png.png"
                                           << "a";
        QTest::newRow("every match removed") << "x.pngy.png"
                                             << "xy";
        QTest::newRow("one pass only") << ".p.pngng"
                                       << ".png";
        QTest::newRow("whole name removed") << ".png"
                                            << "";
    }
    void copyIsNamedAfterTheSprite()
    {
        QFETCH(QString, pngName);
        QFETCH(QString, spriteName);
        TempProject project;
        const QString png = project.writePng(pngName, QSize(37, 23));
        EngineEditorState state = loadedState();

        const std::optional<QImage> shown = loadSprite(state, project.path(), png);

        QCOMPARE(bmpFiles(project), QStringList(spriteName + ".bmp"));
        const QImage copy = readBmp(project.bmp() + "/" + spriteName + ".bmp");
        QVERIFY(samePixels(copy, makeTestSheet(QSize(37, 23))));
        QVERIFY(shown && samePixels(*shown, copy));
        QCOMPARE(state.spriteName, spriteName);
        QCOMPARE(state.bitmapFolder, project.bmp() + "/");
        QVERIFY(state.spritePng && samePixels(*state.spritePng, copy));
        QVERIFY(state.spriteBitmap && samePixels(*state.spriteBitmap, copy));
        QCOMPARE(state.selectedKeyName, QString("5"));
    }

    void transparentPartsTurnWhite()
    {
        QImage png(2, 1, QImage::Format_ARGB32);
        png.setPixel(0, 0, qRgba(10, 20, 30, 255));
        png.setPixel(1, 0, qRgba(10, 20, 30, 0));
        const QImage bitmap = spriteBitmapOf(png);
        QCOMPARE(bitmap.size(), png.size());
        QCOMPARE(bitmap.pixel(0, 0), qRgb(10, 20, 30));
        QCOMPARE(bitmap.pixel(1, 0), qRgb(255, 255, 255));
    }

    void cancelChangesNothing()
    {
        TempProject project;
        project.writePng("hero.png", QSize(4, 4));
        EngineEditorState state = loadedState();
        QVERIFY(!loadSprite(state, project.path(), std::nullopt));
        QVERIFY(sameState(state, loadedState()));
        QVERIFY(bmpFiles(project).isEmpty());
    }

    void failureNamesTheFileAndChangesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("namedFile"); // relative to the project folder
        QTest::newRow("damaged") << "damaged"
                                 << "res/hero.png";
        QTest::newRow("not a png") << "not a png"
                                   << "res/hero.png";
        QTest::newRow("gone") << "gone"
                              << "res/hero.png";
        QTest::newRow("over the memory limit") << "large"
                                               << "res/hero.png";
        QTest::newRow("no bmp folder") << "no bmp"
                                       << "bmp/hero.bmp";
    }
    void failureNamesTheFileAndChangesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, namedFile);
        TempProject project;
        const QString png = project.writePng("hero.png", QSize(600, 600));
        if (failure == "no bmp")
            QVERIFY(QDir(project.path()).rmdir("bmp"));
        else if (failure != "large")
            QVERIFY(spoilPng(png, failure));
        std::optional<ImageMemoryLimit> limit;
        if (failure == "large")
            limit.emplace();

        EngineEditorState state = loadedState();
        QString message;
        try {
            loadSprite(state, project.path(), png);
        } catch (const KitError& error) {
            message = error.text();
        }
        limit.reset();

        QVERIFY2(message.contains(project.path() + "/" + namedFile), qPrintable(message));
        QVERIFY(sameState(state, loadedState()));
        QVERIFY(bmpFiles(project).isEmpty());
    }

    // The sprite's copy goes into the project's bmp folder, which may be a link that stays in
    // the project; one that leads to the bmp of another project beside it is refused naming the
    // folder and where it leads, and neither project nor the state changes.
    void copyGoesOnlyIntoAFolderOfItsProject_data()
    {
        QTest::addColumn<QString>("target"); // of the bmp link: %1 the project, %2 the one beside
        QTest::addColumn<bool>("loaded");
        QTest::newRow("a link to a folder inside") << "%1/res" << true;
        QTest::newRow("a link to the bmp of the project beside") << "%2/bmp" << false;
    }
    void copyGoesOnlyIntoAFolderOfItsProject()
    {
        QFETCH(QString, target);
        QFETCH(bool, loaded);
        TempProject project;
        TempProject beside;
        const QString projectPath = QDir(project.path()).canonicalPath();
        const QString besidePath = QDir(beside.path()).canonicalPath();
        const QString png = project.writePng("hero.png", QSize(7, 5));
        QVERIFY(QDir(projectPath).rmdir("bmp"));
        QVERIFY(QFile::link(target.replace("%1", projectPath).replace("%2", besidePath),
                            projectPath + "/bmp"));
        EngineEditorState state = loadedState();
        QString message;
        try {
            QVERIFY(loadSprite(state, projectPath, png));
        } catch (const KitError& error) {
            message = error.text();
        }

        QCOMPARE(bmpFiles(beside), QStringList());
        if (loaded) {
            QCOMPARE(message, QString());
            QVERIFY(samePixels(readBmp(projectPath + "/res/hero.bmp"), makeTestSheet(QSize(7, 5))));
            QCOMPARE(state.spriteName, QString("hero"));
            return;
        }
        QCOMPARE(
            message,
            QStringLiteral("Файл \"%1/bmp/hero.bmp\" не записан: папка \"%1/bmp\" — путь ведёт в "
                           "\"%2/bmp\", вне папки проекта \"%1\"; набор пишет только в свой "
                           "проект.")
                .arg(projectPath, besidePath));
        QVERIFY(sameState(state, loadedState()));
        QCOMPARE(QDir(project.res()).entryList(QDir::Files), QStringList("hero.png"));
    }

    // With no project folder chosen there is no bmp folder to write into: the load says so and
    // changes nothing.
    void emptyProjectFolderIsRefused()
    {
        TempProject project;
        const QString png = project.writePng("hero.png", QSize(4, 4));
        EngineEditorState state = loadedState();
        const bool rootHadCopy = QFileInfo::exists("/bmp/hero.bmp");
        QString message;
        try {
            loadSprite(state, QString(), png);
        } catch (const KitError& error) {
            message = error.text();
        }
        QVERIFY2(message.contains("Папка проекта не выбрана") && message.contains("«Настройки»"),
                 qPrintable(message));
        QVERIFY(sameState(state, loadedState()));
        QCOMPARE(QFileInfo::exists("/bmp/hero.bmp"), rootHadCopy);
        QCOMPARE(bmpFiles(project), QStringList());
    }
};

QTEST_GUILESS_MAIN(SpriteLoadTest)
#include "tst_sprite_load.moc"
