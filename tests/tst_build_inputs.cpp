// What the game's build and the level's generation take from outside the kit: every file they
// read and every folder they write lies inside the project once links are resolved and is a
// regular file; the names that reach the game's Java and its descriptors are ones they hold;
// the level is one the game can play and its pictures ones a phone decodes; and what reaches
// standard error is the kit's own Russian.

#include "core/game_build/build_files.h"
#include "core/game_build/game_build.h"
#include "core/game_build/midlet_descriptor.h"
#include "core/game_class_name.h"
#include "core/level_code/entry_point.h"
#include "core/level_code/level_code_generator.h"
#include "core/level_code/level_from_document.h"
#include "core/map_document/map_document_file.h"
#include "core/map_document/tmx_reader.h"
#include "core/map_editor/level_name.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/regular_file.h"
#include "core/project_document/project_document.h"
#include "support/game_fixture.h"
#include "support/java_check.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace {

// Every entry under a folder as it stands: a file's bytes, a link's target, the kind of
// anything else. Links are not followed and nothing but a regular file is opened.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo entry(path);
        QByteArray state;
        if (entry.isSymLink())
            state = "link to " + entry.symLinkTarget().toUtf8();
        else if (entry.isDir())
            state = "folder";
        else if (entry.isFile())
            state = readAll(path);
        else
            state = "special";
        tree.insert(QDir(folder).relativeFilePath(path), state);
    }
    return tree;
}

bool makePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Frees a reader that waits on a named pipe under the folder: a writer comes and goes.
void openEveryPipeFor(const QString& folder)
{
    QDirIterator it(folder, QDir::System | QDir::Files | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (pathKindOf(path) != PathKind::pipe)
            continue;
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (descriptor >= 0)
            ::close(descriptor);
    }
}

// What the action raises, waiting for it ten seconds at most: an action that waits on a named
// pipe of the folder instead is freed and "<blocked>" returned.
QString refusalWithin(const std::function<void()>& action, const QString& folder)
{
    QString refusal;
    std::atomic_bool done = false;
    std::thread worker([&] {
        refusal = errorTextOf(action);
        done = true;
    });
    const QDeadlineTimer deadline(10000);
    while (!done && !deadline.hasExpired())
        QThread::msleep(5);
    const bool blocked = !done;
    while (!done) {
        openEveryPipeFor(folder);
        QThread::msleep(5);
    }
    worker.join();
    return blocked ? QStringLiteral("<blocked>") : refusal;
}

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// The program run as the author runs it, without a display and with the environment
// variables named taken away.
Run runKit(const QStringList& arguments, const QStringList& unset = {})
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : QStringList{"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"} + unset)
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KIT_PROGRAM_PATH), arguments);
    Run run;
    if (!program.waitForStarted(10000) || !program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    const QByteArray checked = type + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(checked.constData()),
                                        uInt(checked.size()))),
                          crc.data());
    return chunk + crc;
}

// A PNG of the size whose header is whole and whose pixel data are the bytes given, every
// checksum right: what a reader of the header alone takes for a picture.
QByteArray pngWithPixelData(int width, int height, const QByteArray& pixelData)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(width), header.data());
    qToBigEndian<quint32>(quint32(height), header.data() + 4);
    header[8] = 8; // bits a channel
    header[9] = 2; // RGB
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", pixelData) + pngChunk("IEND", {});
}

// The fixture's project document, as "сохранить проект" writes it, for a run of the program.
void keepInProjectDocument(const GameFixture& fixture)
{
    engineEditorState() = EngineEditorState{};
    linkerState() = LinkerState{};
    keepGameWork(fixture.game, engineEditorState(), linkerState());
    saveProjectDocument(fixture.project.path());
}

// A level of 4 × 4 cells of 32 × 32 pixels on the sheet res/big.png, 20 × 20 such tiles.
QByteArray bigTileMap()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="4" height="4" tilewidth="32" tileheight="32" infinite="0" nextlayerid="2" nextobjectid="1">
 <tileset firstgid="1" name="big" tilewidth="32" tileheight="32" tilecount="400" columns="20">
  <image source="res/big.png" width="640" height="640"/>
 </tileset>
 <layer id="1" name="map" width="4" height="4">
  <data encoding="csv">
1,2,3,4,
5,6,7,8,
9,10,11,12,
13,14,15,16
</data>
 </layer>
</map>
)";
}

// The fixture's map with the entry point moved.
QByteArray mapWithEntry(int x, int y)
{
    return tmxText(QString(), "res/tiles.png")
        .replace(QStringLiteral("x=\"%1\" y=\"%2\">").arg(kEntry.x()).arg(kEntry.y()),
                 QStringLiteral("x=\"%1\" y=\"%2\">").arg(x).arg(y))
        .toUtf8();
}

using BuildSpoil = std::function<void(GameFixture&, const QString& outside)>;
using FolderSpoil = std::function<void(const TempProject&, const QString& outside)>;

} // namespace

Q_DECLARE_METATYPE(BuildSpoil)
Q_DECLARE_METATYPE(FolderSpoil)

class BuildInputsTest : public QObject
{
    Q_OBJECT

private slots:
    // Every file the build reads and every folder it writes lies inside the project once links
    // are resolved, and a file is read only when it is a regular one: else the build is
    // refused, in bounded time, naming the path and where it leads or what it is, with bin and
    // src as they were and nothing written in a second project beside it ("OUTSIDE").
    void theBuildKeepsToItsProject_data()
    {
        QTest::addColumn<BuildSpoil>("spoil");
        QTest::addColumn<QStringList>("saying"); // empty: the game is built

        const auto linkOut = [](const QString& inProject, const QString& outside,
                                const QString& there) {
            QFile::rename(inProject, outside + '/' + there);
            QFile::link(outside + '/' + there, inProject);
        };
        QTest::newRow("the hero's sheet links out")
            << BuildSpoil([=](GameFixture& f, const QString& out) {
                   linkOut(f.project.res() + "/hero.png", out, "res/secret.png");
               })
            << QStringList{"Лист героя", "hero.png", "ведёт в \"OUTSIDE/res/secret.png\"",
                           "вне папки проекта"};
        QTest::newRow("a level's sheet links out")
            << BuildSpoil([=](GameFixture& f, const QString& out) {
                   linkOut(f.project.res() + "/tiles.png", out, "res/secret.png");
               })
            << QStringList{"tiles.png", "ведёт в \"OUTSIDE/res/secret.png\""};
        QTest::newRow("res links out") << BuildSpoil([](GameFixture& f, const QString& out) {
            QDir(out).removeRecursively();
            QDir().rename(f.project.res(), out);
            QFile::link(out, f.project.res());
        }) << QStringList{"ведёт в \"OUTSIDE/", "вне папки проекта"};
        QTest::newRow("a source of src links out")
            << BuildSpoil([](GameFixture& f, const QString& out) {
                   writeAll(out + "/Leak.java", "public class Leak { the secret line }");
                   QFile::link(out + "/Leak.java", f.project.src() + "/Leak.java");
               })
            << QStringList{"Leak.java", "не компилируется", "ведёт в \"OUTSIDE/Leak.java\""};
        QTest::newRow("bin links out") << BuildSpoil([](GameFixture& f, const QString& out) {
            QFile::link(out + "/bmp", f.bin());
        }) << QStringList{"bin", "ведёт в \"OUTSIDE/bmp\"", "пишет только в свой проект"};
        QTest::newRow("src links out") << BuildSpoil([](GameFixture& f, const QString& out) {
            QDir(out + "/src").removeRecursively();
            QDir().rename(f.project.src(), out + "/src");
            QFile::link(out + "/src", f.project.src());
        }) << QStringList{"src", "ведёт в \"OUTSIDE/src\""};
        QTest::newRow("a map links out") << BuildSpoil([=](GameFixture& f, const QString& out) {
            linkOut(f.mapPath, out, "level.tmx");
        }) << QStringList{"level.tmx", "ведёт в \"OUTSIDE/level.tmx\"", "уберите его"};
        QTest::newRow("the hero's sheet is a named pipe")
            << BuildSpoil([](GameFixture& f, const QString&) {
                   QFile::remove(f.project.res() + "/hero.png");
                   makePipe(f.project.res() + "/hero.png");
               })
            << QStringList{"hero.png", "именованный канал"};
        QTest::newRow("the hero's sheet links to a named pipe")
            << BuildSpoil([](GameFixture& f, const QString&) {
                   QFile::remove(f.project.res() + "/hero.png");
                   makePipe(f.project.res() + "/pipe");
                   QFile::link(f.project.res() + "/pipe", f.project.res() + "/hero.png");
               })
            << QStringList{"hero.png", "именованный канал"};
        QTest::newRow("a map is a named pipe") << BuildSpoil([](GameFixture& f, const QString&) {
            makePipe(f.project.bmp() + "/old.tmx");
        }) << QStringList{"old.tmx", "именованный канал", "уберите его"};
        QTest::newRow("a map links to a named pipe")
            << BuildSpoil([](GameFixture& f, const QString&) {
                   makePipe(f.project.bmp() + "/pipe");
                   QFile::link(f.project.bmp() + "/pipe", f.project.bmp() + "/old.tmx");
               })
            << QStringList{"old.tmx", "именованный канал"};
        QTest::newRow("a source of src is a named pipe")
            << BuildSpoil(
                   [](GameFixture& f, const QString&) { makePipe(f.project.src() + "/Pipe.java"); })
            << QStringList{"Pipe.java", "именованный канал"};
        QTest::newRow("links that stay inside") << BuildSpoil([](GameFixture& f, const QString&) {
            QDir(f.project.path()).mkdir("art");
            QFile::rename(f.project.res() + "/hero.png", f.project.folder("art/hero.png"));
            QFile::link("../art/hero.png", f.project.res() + "/hero.png");
            QFile::rename(f.project.src() + "/Menu.java", f.project.folder("art/Menu.java"));
            QFile::link("../art/Menu.java", f.project.src() + "/Menu.java");
            QDir(f.project.path()).mkdir("game");
            QFile::link("game", f.bin());
        }) << QStringList();
    }
    void theBuildKeepsToItsProject()
    {
        QFETCH(BuildSpoil, spoil);
        QFETCH(QStringList, saying);
        GameFixture fixture;
        TempProject outside;
        const QString out = QDir(outside.path()).canonicalPath();
        spoil(fixture, out);
        const QMap<QString, QByteArray> outsideBefore = treeOf(out);
        const QMap<QString, QByteArray> srcBefore = treeOf(fixture.project.src());

        const QString refusal =
            refusalWithin([&] { buildGame(fixture.game); }, fixture.project.path());
        QCOMPARE(treeOf(out), outsideBefore);
        if (saying.isEmpty()) {
            QCOMPARE(refusal, QStringLiteral("<no error>"));
            QVERIFY(QFileInfo(fixture.project.folder("game/Game1.jar")).isFile());
            return;
        }
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(QString(part).replace("OUTSIDE", out)), qPrintable(refusal));
        QVERIFY2(!refusal.contains("secret line"), qPrintable(refusal));
        QCOMPARE(treeOf(fixture.project.src()), srcBefore);
        QCOMPARE(QDir(fixture.bin()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The level's generation, «сгенерировать код» and "brelvant generate" alike, reads only
    // its project's map, sheet and tileset file and writes only into its project's src.
    void theGenerationKeepsToItsProject_data()
    {
        QTest::addColumn<FolderSpoil>("spoil");
        QTest::addColumn<QStringList>("saying"); // empty: generated

        QTest::newRow("src links out") << FolderSpoil([](const TempProject& p, const QString& out) {
            QDir(p.src()).removeRecursively();
            QFile::link(out + "/src", p.src());
        }) << QStringList{"Код уровня не записан", "ведёт в \"OUTSIDE/src\""};
        QTest::newRow("the map links out")
            << FolderSpoil([](const TempProject& p, const QString& out) {
                   QFile::rename(p.folder("level.tmx"), out + "/level.tmx");
                   QFile::link(out + "/level.tmx", p.folder("level.tmx"));
               })
            << QStringList{"карта лежит в папке \"OUTSIDE\"", "вне папки проекта"};
        QTest::newRow("the sheet links out")
            << FolderSpoil([](const TempProject& p, const QString& out) {
                   QFile::rename(p.res() + "/tiles.png", out + "/secret.png");
                   QFile::link(out + "/secret.png", p.res() + "/tiles.png");
               })
            << QStringList{"tiles.png", "ведёт в \"OUTSIDE/secret.png\""};
        QTest::newRow("the tileset's file links out")
            << FolderSpoil([](const TempProject& p, const QString& out) {
                   const QString map = QString::fromUtf8(readAll(p.folder("level.tmx")));
                   const qsizetype from = map.indexOf(" <tileset");
                   const qsizetype to = map.indexOf("</tileset>") + 11;
                   writeAll(p.folder("level.tmx"),
                            QString(map)
                                .replace(from, to - from,
                                         " <tileset firstgid=\"1\" source=\"res/tiles.tsx\"/>\n")
                                .toUtf8());
                   writeAll(out + "/tiles.tsx",
                            "<?xml version=\"1.0\"?>\n<tileset name=\"tiles\" tilewidth=\"16\" "
                            "tileheight=\"16\" tilecount=\"2\" columns=\"2\">\n <image "
                            "source=\"tiles.png\" width=\"32\" height=\"16\"/>\n</tileset>\n");
                   QFile::link(out + "/tiles.tsx", p.res() + "/tiles.tsx");
               })
            << QStringList{"tiles.tsx", "ведёт в \"OUTSIDE/tiles.tsx\""};
        QTest::newRow("links that stay inside")
            << FolderSpoil([](const TempProject& p, const QString&) {
                   QDir(p.path()).mkdir("code");
                   QDir(p.src()).removeRecursively();
                   QFile::link("code", p.src());
                   QFile::rename(p.res() + "/tiles.png", p.bmp() + "/tiles.png");
                   QFile::link("../bmp/tiles.png", p.res() + "/tiles.png");
               })
            << QStringList();
    }
    void theGenerationKeepsToItsProject()
    {
        QFETCH(FolderSpoil, spoil);
        QFETCH(QStringList, saying);
        TempProject project;
        project.writePng("tiles.png", QSize(32, 16));
        writeAll(project.folder("level.tmx"), tmxText(QString(), "res/tiles.png").toUtf8());
        TempProject outside;
        const QString out = QDir(outside.path()).canonicalPath();
        spoil(project, out);
        const QMap<QString, QByteArray> outsideBefore = treeOf(out);

        const QString refusal =
            errorTextOf([&] { generateLevelFromMapDocument(project.folder("level.tmx")); });
        QCOMPARE(treeOf(out), outsideBefore);
        if (saying.isEmpty()) {
            QCOMPARE(refusal, QStringLiteral("<no error>"));
            QVERIFY(QFileInfo(project.folder("code/Ogetap0.java")).isFile());
            return;
        }
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(QString(part).replace("OUTSIDE", out)), qPrintable(refusal));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // project.brelvant is read as every input is: a link out of the project or a named pipe in
    // its place is refused, at once, and a link that stays inside is read.
    void theProjectDocumentIsAnInputOfItsProject_data()
    {
        QTest::addColumn<FolderSpoil>("spoil");
        QTest::addColumn<QString>("saying"); // empty: read
        const auto linkTo = [](const QString& target) {
            return FolderSpoil([=](const TempProject& p, const QString& out) {
                const QString where = QString(target).replace("OUTSIDE", out);
                QFile::rename(p.folder("project.brelvant"),
                              QString(where).replace("PROJECT", p.path()));
                QFile::link(QString(where).replace("PROJECT", p.path()),
                            p.folder("project.brelvant"));
            });
        };
        QTest::newRow("a link out")
            << linkTo("OUTSIDE/kept.brelvant") << "ведёт в \"OUTSIDE/kept.brelvant\"";
        QTest::newRow("a link inside") << linkTo("PROJECT/bmp/kept.brelvant") << "";
        QTest::newRow("a named pipe") << FolderSpoil([](const TempProject& p, const QString&) {
            QFile::remove(p.folder("project.brelvant"));
            makePipe(p.folder("project.brelvant"));
        }) << "именованный канал";
    }
    void theProjectDocumentIsAnInputOfItsProject()
    {
        QFETCH(FolderSpoil, spoil);
        QFETCH(QString, saying);
        GameFixture fixture;
        keepInProjectDocument(fixture);
        TempProject outside;
        const QString out = QDir(outside.path()).canonicalPath();
        spoil(fixture.project, out);
        std::optional<ProjectWork> read;
        const QString refusal = refusalWithin(
            [&] { read = readProjectDocument(fixture.project.path()); }, fixture.project.path());
        if (saying.isEmpty()) {
            QCOMPARE(refusal, QStringLiteral("<no error>"));
            QVERIFY(read && read->engine.codeFileName == QStringLiteral("Game1"));
            return;
        }
        QVERIFY2(refusal.startsWith("Файл проекта") &&
                     refusal.contains(QString(saying).replace("OUTSIDE", out)),
                 qPrintable(refusal));
    }

    // Root reads every file: an input its user may not read is told as such, as the user
    // nobody sees it.
    void anUnreadableInputIsToldAsSuch()
    {
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        GameFixture fixture;
        QVERIFY(QFile::setPermissions(fixture.project.res() + "/hero.png", QFile::WriteOwner));
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.contains("hero.png") && refusal.contains("не читается"),
                 qPrintable(refusal));
    }

    // «Название файла» goes into the JAD's and the manifest's values and names the JAR in the
    // JAD's URL: names that need escaping there are built, and read back by Java's own
    // manifest reader as they were given; the URL names the JAR beside the JAD.
    void gameNamesAreWrittenEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plus") << "Tetris+";
        QTest::newRow("blank") << "My Game";
        QTest::newRow("Cyrillic") << QStringLiteral("Игра");
        QTest::newRow("percent") << "100%";
        QTest::newRow("an escape's text") << "a%2Bb";
        QTest::newRow("hash and semicolon") << "No#1;2";
    }
    void gameNamesAreWrittenEscaped()
    {
        QFETCH(QString, name);
        GameFixture fixture;
        fixture.game.codeFileName = name;
        const BuiltGame built = buildGame(fixture.game);
        QCOMPARE(built.jarPath, fixture.bin() + '/' + name + ".jar");
        QString printed;
        const QString failure =
            runWithStandIns({}, "DescriptorCheck", {built.jarPath, built.jadPath}, &printed);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList lines = printed.split('\n', Qt::SkipEmptyParts);
        for (const char* where : {"jar", "jad"}) {
            const QString w = QLatin1String(where);
            QVERIFY2(lines.contains(w + " MIDlet-1=" + name + ", , GameMidlet"),
                     qPrintable(printed));
            QVERIFY2(lines.contains(w + " MIDlet-Name=" + name), qPrintable(printed));
        }
        QVERIFY2(lines.contains("url-path=" + name + ".jar"), qPrintable(printed));
        QVERIFY2(lines.contains("jad MIDlet-Jar-Size=" +
                                QString::number(QFileInfo(built.jarPath).size())),
                 qPrintable(printed));
    }

    // What a JAD's or a manifest's value or a file name in bin cannot hold plainly is refused,
    // with the reason, before anything is written: a comma would part MIDlet-1 into another
    // MIDlet's name and class.
    void gameNamesThatCannotBeHeldPlainly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saying");
        const QString characters = QStringLiteral("не может быть запятой");
        QTest::newRow("a comma") << "q, , Evil" << characters;
        QTest::newRow("a line feed") << "Game\n1" << characters;
        QTest::newRow("a next line") << QStringLiteral("Game\u00851") << characters;
        QTest::newRow("a line separator") << QStringLiteral("Game\u20281") << characters;
        QTest::newRow("a lone surrogate") << QString("Game") + QChar(0xd800) << characters;
        QTest::newRow("a non-character") << QStringLiteral("Game\uffff") << characters;
        QTest::newRow("4,096 characters") << QString(4096, 'x') << "не длиннее 64";
    }
    void gameNamesThatCannotBeHeldPlainly()
    {
        QFETCH(QString, name);
        QFETCH(QString, saying);
        GameFixture fixture;
        fixture.game.codeFileName = name;
        const QMap<QString, QByteArray> srcBefore = treeOf(fixture.project.src());
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.startsWith("«Название файла»") && refusal.contains(saying),
                 qPrintable(refusal));
        QVERIFY2(refusal.size() < 400, qPrintable(refusal));
        QCOMPARE(treeOf(fixture.project.src()), srcBefore);
        QVERIFY(!QFileInfo::exists(fixture.bin()));
    }

    // One rule names the game's classes: a level's name and a stage's name may be neither a
    // Java keyword, nor one of the kit's three classes, nor a class of the phone's API that
    // the game's files see by its simple name (java.lang's, those of the javax.microedition
    // packages the kit's Java imports whole (not javax.microedition.rms) and
    // java.io.IOException). A level's name is refused where it is given (generating, opening
    // and saving a map), a stage's at the build; nothing is written.
    void namesThatClash_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // empty: the name may be taken
        QTest::newRow("the game's screen") << "GameScreen"
                                           << "который набор пишет для игры";
        QTest::newRow("the hero") << "Hero"
                                  << "который набор пишет для игры";
        QTest::newRow("the MIDlet") << "GameMidlet"
                                    << "который набор пишет для игры";
        QTest::newRow("an image") << "Image"
                                  << "javax.microedition.lcdui.Image из API телефона";
        QTest::newRow("a sprite") << "Sprite"
                                  << "javax.microedition.lcdui.game.Sprite";
        QTest::newRow("a string") << "String"
                                  << "java.lang.String";
        QTest::newRow("a thread") << "Thread"
                                  << "java.lang.Thread";
        QTest::newRow("the MIDlet's class") << "MIDlet"
                                            << "javax.microedition.midlet.MIDlet";
        QTest::newRow("of a package not imported") << "RecordStore"
                                                   << "";
        QTest::newRow("imported by name") << "IOException"
                                          << "java.io.IOException";
        QTest::newRow("a keyword") << "int"
                                   << "слово языка Java";
        QTest::newRow("a literal") << "null"
                                   << "слово языка Java";
        QTest::newRow("other letters' case") << "image"
                                             << "";
        QTest::newRow("not in sight") << "Vector"
                                      << "";
        QTest::newRow("longer") << "Stringer"
                                << "";
    }
    void namesThatClash()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QCOMPARE(gameClassNameClash(name).isEmpty(), reason.isEmpty());
        QVERIFY2(gameClassNameClash(name).contains(reason), qPrintable(gameClassNameClash(name)));
        QCOMPARE(levelNameRefusal(name).isEmpty(), reason.isEmpty());

        // The level: generated, opened and saved.
        TempProject project;
        project.writePng("tiles.png", QSize(32, 16));
        const QString map = project.folder("level.tmx");
        writeAll(map, tmxText(name, "res/tiles.png").toUtf8());
        const QString opening = errorTextOf([&] { readMapDocument(map); });
        auto state = std::make_unique<MapEditorState>();
        loadTileSheet(*state, project.res() + "/tiles.png");
        splitTileSheet(*state, 2, 1);
        const QString generating = errorTextOf([&] { generateLevelCode(name, 1, 1, *state); });
        state->levelName = name;
        const QString saving =
            errorTextOf([&] { saveMapDocument(*state, project.folder("saved.tmx")); });
        // The stage.
        GameFixture fixture;
        writeAll(fixture.project.src() + '/' + name + ".java", authorStage(name));
        fixture.game.game.stages << name;
        const QString building = errorTextOf([&] { buildGame(fixture.game); });
        if (reason.isEmpty()) {
            for (const QString& taken : {opening, generating, saving, building})
                QCOMPARE(taken, QStringLiteral("<no error>"));
            return;
        }
        QVERIFY2(opening.contains("levelName") && opening.contains(reason), qPrintable(opening));
        QVERIFY2(generating.contains(reason) && generating.endsWith("Код не сгенерирован."),
                 qPrintable(generating));
        QVERIFY2(saving.contains("не сохранена") && saving.contains(reason), qPrintable(saving));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(project.folder("saved.tmx")));
        QVERIFY2(
            building.contains(QStringLiteral("Этап «%1» не может быть классом игры").arg(name)) &&
                building.contains(reason),
            qPrintable(building));
        QVERIFY(!QFileInfo::exists(fixture.bin()));
    }

    // A stage's name is checked whole, to its last character, and two stages whose names
    // differ only in case are refused: their obstacle classes would share a file.
    void stageNamesCheckedWhole_data()
    {
        QTest::addColumn<QStringList>("stages");
        QTest::addColumn<QString>("saying");
        QTest::newRow("a closing line feed") << QStringList{"Etap1\n"} << "не может быть классом";
        QTest::newRow("a closing blank") << QStringList{"Etap1 "} << "не может быть классом";
        QTest::newRow("only case differs")
            << QStringList{"ETAP0"} << "«Etap0» и «ETAP0» различаются только регистром";
    }
    void stageNamesCheckedWhole()
    {
        QFETCH(QStringList, stages);
        QFETCH(QString, saying);
        GameFixture fixture;
        for (const QString& stage : stages) {
            writeAll(fixture.project.src() + '/' + stage.trimmed() + ".java",
                     authorStage(stage.trimmed()));
            fixture.game.game.stages << stage;
        }
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.contains(saying), qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(fixture.bin()));
    }

    // The entry point is on the map when it is one of the map's pixels, as the hero's
    // movement keeps its map point on them.
    void entryPointsOnTheMap_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<bool>("onMap");
        QTest::newRow("the first pixel") << QPoint(0, 0) << true;
        QTest::newRow("the last pixel") << QPoint(319, 239) << true;
        QTest::newRow("right of it") << QPoint(320, 0) << false;
        QTest::newRow("below it") << QPoint(0, 240) << false;
        QTest::newRow("left of it") << QPoint(-1, 10) << false;
        QTest::newRow("above it") << QPoint(10, -1) << false;
        QTest::newRow("far off") << QPoint(5000, 5000) << false;
    }
    void entryPointsOnTheMap()
    {
        QFETCH(QPoint, point);
        QFETCH(bool, onMap);
        const QString off = entryPointOffMap(Rect{point.x(), point.y(), 0, 0}, 320, 240);
        QCOMPARE(off.isEmpty(), onMap);
        if (!onMap)
            QCOMPARE(off, QStringLiteral("точка входа (%1, %2) лежит вне карты 320 × 240 пикс.")
                              .arg(point.x())
                              .arg(point.y()));
    }

    // A level whose entry point is off its map: "brelvant generate" writes its two files as
    // always and warns on standard error with status 0; the build refuses it, naming the level,
    // its map and the point.
    void aLevelWhoseHeroCannotMove()
    {
        GameFixture fixture;
        writeAll(fixture.mapPath, mapWithEntry(5000, 5000));
        const Run generated = runKit({"generate", fixture.mapPath});
        QCOMPARE(generated.status, 0);
        QCOMPARE(generated.out, fixture.project.src() + "/Etap0.java\n" + fixture.project.src() +
                                    "/Ogetap0.java\n");
        QCOMPARE(generated.err,
                 QStringLiteral("Внимание: точка входа (5000, 5000) лежит вне карты "
                                "320 × 240 пикс.: герой не сдвинется с места, и "
                                "сборка игры не примет уровень, пока точка входа не "
                                "будет поставлена на карту на вкладке «разметка».\n"));
        QVERIFY(readAll(fixture.project.src() + "/Ogetap0.java").contains("bx=5000;by=5000;"));

        const QMap<QString, QByteArray> srcBefore = treeOf(fixture.project.src());
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.startsWith(QStringLiteral("Уровень «Etap0» (карта %1): точка входа "
                                                   "(5000, 5000) лежит вне карты 320 × 240 пикс.")
                                        .arg(fixture.mapPath)),
                 qPrintable(refusal));
        QCOMPARE(treeOf(fixture.project.src()), srcBefore);
        QVERIFY(!QFileInfo::exists(fixture.bin()));

        // Back on the map, the same level builds.
        writeAll(fixture.mapPath, mapWithEntry(319, 239));
        const Run again = runKit({"generate", fixture.mapPath});
        QCOMPARE(again.err, QString());
        QCOMPARE(errorTextOf([&] { buildGame(fixture.game); }), QStringLiteral("<no error>"));
    }

    // A stage the map editor made, whose map is no longer in the project, would be packed
    // without its sheet and fail on the phone: it is refused. An author's stage needs no map.
    void aLevelWithoutItsMap()
    {
        GameFixture fixture;
        QVERIFY(QFile::rename(fixture.mapPath, fixture.project.folder("level.tmx.bak")));
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.startsWith("Этап «Etap0» — уровень, сделанный редактором карт") &&
                     refusal.contains("карты (.tmx) с названием уровня «Etap0»"),
                 qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(fixture.bin()));

        fixture.game.game.stages.removeAll("Etap0");
        fixture.game.game.transitions = {{"Menu", "любая", "Finale"}};
        QCOMPARE(errorTextOf([&] { buildGame(fixture.game); }), QStringLiteral("<no error>"));
    }

    // The game loads the hero's sheet and a level's sheet into the phone's heap: a picture of
    // more pixels than kLargestGameImagePixels, or one no PNG decoder can decode, is refused
    // naming it, its size and the bound; the map editor still takes any sheet it can show.
    void picturesAPhoneCannotLoad_data()
    {
        QTest::addColumn<BuildSpoil>("spoil");
        QTest::addColumn<QStringList>("saying"); // empty: built
        const auto heroSheet = [](const QByteArray& png) {
            return BuildSpoil([=](GameFixture& f, const QString&) {
                writeAll(f.project.res() + "/hero.png", png);
            });
        };
        QTest::newRow("40,000 × 40,000 pixels")
            << heroSheet(pngWithPixelData(40000, 40000, "\x78\x9c\x03\x00\x00\x00\x00\x01"))
            << QStringList{"Лист героя", "hero.png", "40000 × 40000 пикс.",
                           QStringLiteral(
                               "(1\u00a0600\u00a0000\u00a0000 пикселей), а игра берёт картинки не "
                               "больше 131\u00a0072 пикселей")};
        QTest::newRow("a pixel over the bound") << BuildSpoil([](GameFixture& f, const QString&) {
            f.project.writePng("hero.png", QSize(4 * 128, 257));
            f.game.hero.frameCount = 4;
        }) << QStringList{"512 × 257 пикс.", QStringLiteral("(131\u00a0584 пикселя)")};
        QTest::newRow("at the bound") << BuildSpoil([](GameFixture& f, const QString&) {
            f.project.writePng("hero.png", QSize(4 * 128, 256));
        }) << QStringList();
        QTest::newRow("no PNG at all")
            << heroSheet("GIF89a") << QStringList{"hero.png", "это не PNG-файл"};
        QTest::newRow("pixels no decoder reads")
            << heroSheet(pngWithPixelData(64, 24, "these are no zlib data"))
            << QStringList{"hero.png", "не прочитан"};
        QTest::newRow("a level's sheet of 640 × 640")
            << BuildSpoil([](GameFixture& f, const QString&) {
                   f.project.writePng("big.png", QSize(640, 640));
                   writeAll(f.mapPath, bigTileMap());
                   generateLevelFromMapDocument(f.mapPath);
               })
            << QStringList{"Лист уровня", "big.png", "640 × 640 пикс."};
    }
    void picturesAPhoneCannotLoad()
    {
        QFETCH(BuildSpoil, spoil);
        QFETCH(QStringList, saying);
        GameFixture fixture;
        spoil(fixture, QString());
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        if (saying.isEmpty()) {
            QCOMPARE(refusal, QStringLiteral("<no error>"));
            return;
        }
        for (const QString& part : saying)
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
        QVERIFY(!QFileInfo::exists(fixture.bin()));
    }

    // A text of the project document's longest, 4,096 characters, is quoted shortened in the
    // build's refusal, which stays a sentence one can read.
    void longTextsAreQuotedShortened_data()
    {
        QTest::addColumn<BuildSpoil>("spoil");
        const QString longText(4096, 'L');
        QTest::newRow("a stage") << BuildSpoil(
            [=](GameFixture& f, const QString&) { f.game.game.stages << longText; });
        QTest::newRow("the first stage") << BuildSpoil(
            [=](GameFixture& f, const QString&) { f.game.game.firstStage = longText; });
        QTest::newRow("a transition's stage") << BuildSpoil([=](GameFixture& f, const QString&) {
            f.game.game.transitions.push_back({"Menu", "5", longText});
        });
        QTest::newRow("a transition's condition")
            << BuildSpoil([=](GameFixture& f, const QString&) {
                   f.game.game.transitions.push_back({"Menu", longText, "Finale"});
               });
        QTest::newRow("a storyboard box") << BuildSpoil(
            [=](GameFixture& f, const QString&) { f.game.hero.staticFrames[0] = longText; });
        QTest::newRow("a key") << BuildSpoil(
            [=](GameFixture& f, const QString&) { f.game.hero.keyCells[0][0] = longText; });
        QTest::newRow("the game's name")
            << BuildSpoil([=](GameFixture& f, const QString&) { f.game.codeFileName = longText; });
    }
    void longTextsAreQuotedShortened()
    {
        QFETCH(BuildSpoil, spoil);
        GameFixture fixture;
        spoil(fixture, QString());
        const QString refusal = errorTextOf([&] { buildGame(fixture.game); });
        QVERIFY2(refusal.contains(QStringLiteral("«%1…»").arg(QString(40, 'L'))),
                 qPrintable(refusal));
        QVERIFY2(refusal.size() < 400, qPrintable(refusal.left(500)));
    }

    // What the PNG library and Qt write on standard error by themselves never reaches the
    // author: a sheet whose header is damaged is told in one Russian line, by the generation
    // and by the build, also where no XDG_RUNTIME_DIR is set.
    void libraryNoticesStayOffStandardError()
    {
        GameFixture fixture;
        QByteArray damaged = readAll(fixture.project.res() + "/tiles.png");
        damaged[29] = char(damaged[29] ^ 0xff); // the header's checksum
        writeAll(fixture.project.res() + "/tiles.png", damaged);
        const Run generated = runKit({"generate", fixture.mapPath}, {"XDG_RUNTIME_DIR"});
        QCOMPARE(generated.status, 1);
        QVERIFY2(generated.err.startsWith("Не удалось открыть карту") &&
                     generated.err.count('\n') == 1,
                 qPrintable(generated.err));

        keepInProjectDocument(fixture);
        damaged = readAll(fixture.project.res() + "/hero.png");
        damaged[29] = char(damaged[29] ^ 0xff);
        writeAll(fixture.project.res() + "/hero.png", damaged);
        const Run built = runKit({"build", fixture.project.path()}, {"XDG_RUNTIME_DIR"});
        QCOMPARE(built.status, 1);
        QVERIFY2(built.err.startsWith("Лист героя") && built.err.count('\n') == 1,
                 qPrintable(built.err));
    }
};

QTEST_MAIN(BuildInputsTest)
#include "tst_build_inputs.moc"
