#include "app/command_line.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/paths.h"
#include "core/project_document/project_document.h"
#include "support/game_fixture.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <unistd.h>

// The program's command line, run as a process: "generate MAP.tmx" without any display, and
// "--help".

namespace {

// The status stays -1 when the program did not start, did not finish in time or crashed. A normal
// exit does not give -1, so such a run fails every comparison with an expected status.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the program with the arguments and no display of any kind, in the working folder when
// one is given, and as the unprivileged user "nobody" when asked and the tests run as root (a
// user that is not root is unprivileged already).
// The settings ("NAME=value") are added to that environment.
Run runProgram(const QStringList& arguments, const QString& workingFolder = {},
               bool unprivileged = false, const QStringList& settings = {})
{
    QProcess program;
    if (!workingFolder.isEmpty())
        program.setWorkingDirectory(workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A tester's own QT_QPA_PLATFORM=offscreen would let the program open windows without a
    // display, and the tests that expect a refusal would then fail.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    // Added after the removal, so a test can put one of those names back. The text is split at the
    // first "=" only: "A=b=c" sets A to "b=c".
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    program.setProcessEnvironment(environment);
    // The "--" ends runuser's own options, so that an argument such as --help reaches the program.
    if (unprivileged && geteuid() == 0)
        program.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--"), QStringLiteral(KIT_PROGRAM_PATH)} +
                          arguments);
    else
        program.start(QStringLiteral(KIT_PROGRAM_PATH), arguments);
    Run run;
    // Ten seconds to start and sixty to finish. On a timeout the output is not collected, and
    // QProcess kills the child when it is destroyed.
    if (!program.waitForStarted(10000) || !program.waitForFinished(60000))
        return run;
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// Together these give a sheet of 5 × 5 tiles, gids 1 to 25.
const QSize kSheet(80, 80);
const QSize kTile(16, 16);
// Twelve cells of a 4 × 3 map, row by row, 0 being an empty cell. The first and the last tile of
// the sheet both occur, and the cell in column 3 of row 2 holds 19.
const std::vector<std::uint32_t> kGids = {1, 0, 25, 7, 0, 13, 2, 24, 5, 0, 0, 19};

// A 4 × 3 map written by the peer, over res/tiles.png in a project with res and src and no bmp.
QString writePeerMap(const TempProject& project, std::vector<std::uint32_t> gids = kGids)
{
    project.writePng(QStringLiteral("tiles.png"), kSheet);
    PeerMap peer;
    peer.width = 4;
    peer.height = 3;
    peer.gids = std::move(gids);
    peer.encoding = QStringLiteral("base64");
    peer.compression = QStringLiteral("zlib");
    peer.tilesets.append(peerTileset(QStringLiteral("res/tiles.png"), kSheet, kTile));
    // In corners, the rectangles run from (16, 16) to (48, 32) and from (60, 40) to (70, 42), and
    // the point lies at (40, 20). The first test repeats exactly these with pressOnCanvas() and
    // releaseOnCanvas(), so a change here has to be made there too.
    peer.objects = {peerRectangle(1, QStringLiteral("стена"), 16, 16, 32, 16),
                    peerRectangle(2, QString(), 60, 40, 10, 2),
                    peerPoint(3, QStringLiteral("вх"), 40, 20)};
    const QString json = project.path() + QStringLiteral("/map.json");
    const QString tmx = project.path() + QStringLiteral("/map.tmx");
    if (!writeJson(json, peerMapJson(peer)))
        return {};
    const QString error = tiledExportMap(json, tmx);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    // An empty path stands for failure, which is why the callers check it; the reason is in the
    // warning above.
    return error.isEmpty() ? tmx : QString();
}

// The address space in which the program generates the largest map: its libraries, its
// reading and the level's text, with room; far less than a cell table per layer would take.
constexpr qint64 kAddressSpaceForTheLargestMap = qint64(600) * 1024 * 1024;

// Hidden files are listed too, so a leftover whose name starts with a dot would show. The list is
// sorted by name, and a folder that does not exist gives an empty one.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// A 2 × 1 map of 16-pixel tiles whose tileset names its sheet as `sheet`, its cells `cells`.
QByteArray mapNaming(const QString& sheet, const QString& cells = QStringLiteral("1,2"))
{
    // The two-argument arg() fills both places in one pass, so a "%2" within the sheet's path
    // would not be taken for the place of the cells.
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="2" height="1" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16">
  <image source="%1" width="80" height="80"/>
 </tileset>
 <layer id="1" name="карта" width="2" height="1"><data encoding="csv">%2</data></layer>
</map>
)")
        .arg(sheet, cells)
        .toUtf8();
}

// Every folder and link under the folder, by path.
QStringList foldersUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// Every file under the folder with its bytes, by path.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    // Comparing two such maps shows files added, removed or changed, but not empty folders. The
    // System filter brings in broken links and special files as well.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path, readAll(path));
    }
    return files;
}

} // namespace

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // The files equal those "сгенерировать код" writes for the same work made in the window's
    // way, in another project.
    void generateWritesTheLevelsFilesWithoutAnyDisplay()
    {
        TempProject project(false);
        for (const char* folder : {"res", "src"})
            QVERIFY(QDir(project.path()).mkdir(QLatin1String(folder)));
        const QString map = writePeerMap(project);
        QVERIFY(!map.isEmpty());

        const Run run = runProgram({QStringLiteral("generate"), map});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.err, QString());
        const QString level = project.src() + QStringLiteral("/Etap0.java");
        const QString obstacles = project.src() + QStringLiteral("/Ogetap0.java");
        QCOMPARE(run.out, level + QLatin1Char('\n') + obstacles + QLatin1Char('\n'));
        QCOMPARE(filesIn(project.src()),
                 (QStringList{QStringLiteral("Etap0.java"), QStringLiteral("Ogetap0.java")}));
        QVERIFY(!QFileInfo::exists(project.bmp()));

        TempProject window;
        auto state = std::make_unique<MapEditorState>();
        loadTileSheet(*state, window.writePng(QStringLiteral("tiles.png"), kSheet));
        splitTileSheet(*state, 5, 5);
        defineFieldSize(*state, 5, 5, QSize(1170, 944), QSize(64, 48));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                state->mapCells[column][row] = std::int32_t(kGids[std::size_t(row * 4 + column)]);
        pressOnCanvas(*state, MarkKind::obstacle, {16, 16});
        releaseOnCanvas(*state, MarkKind::obstacle, {48, 32});
        pressOnCanvas(*state, MarkKind::obstacle, {60, 40});
        releaseOnCanvas(*state, MarkKind::obstacle, {70, 42});
        pressOnCanvas(*state, MarkKind::entry, {40, 20});
        generateLevelCode(QStringLiteral("Etap0"), state->mapColumns, state->mapRows, *state);
        QCOMPARE(readAll(level), readAll(window.src() + QStringLiteral("/Etap0.java")));
        QCOMPARE(readAll(obstacles), readAll(window.src() + QStringLiteral("/Ogetap0.java")));
    }

    // The level's name kept in the document names the files and their classes.
    void generateNamesTheLevelAfterTheDocument()
    {
        TempProject project;
        auto state = std::make_unique<MapEditorState>();
        loadTileSheet(*state, project.writePng(QStringLiteral("tiles.png"), kSheet));
        splitTileSheet(*state, 5, 5);
        // A name unlike the default Etap0, with a capital letter: the obstacles' file and class
        // carry it in lower case after "Og", so Cave3 gives Ogcave3.
        state->levelName = QStringLiteral("Cave3");
        const QString map = project.path() + QStringLiteral("/cave.tmx");
        saveMapDocument(*state, map);

        const Run run = runProgram({QStringLiteral("generate"), map});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, project.src() + QStringLiteral("/Cave3.java\n") + project.src() +
                              QStringLiteral("/Ogcave3.java\n"));
        QCOMPARE(filesIn(project.src()),
                 (QStringList{QStringLiteral("Cave3.java"), QStringLiteral("Ogcave3.java")}));
        QVERIFY(readAll(project.src() + QStringLiteral("/Ogcave3.java"))
                    .contains("public class Ogcave3 {"));
    }

    // A map named relative to the working folder: the files go to its project all the same,
    // named in full.
    void generateTakesAMapRelativeToTheWorkingFolder()
    {
        TempProject project;
        QVERIFY(!writePeerMap(project).isEmpty());
        // The project folder is the working folder here, so the bare name "map.tmx" can be found,
        // and yet the paths printed have to be full ones.
        const Run run =
            runProgram({QStringLiteral("generate"), QStringLiteral("map.tmx")}, project.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, project.src() + QStringLiteral("/Etap0.java\n") + project.src() +
                              QStringLiteral("/Ogetap0.java\n"));
    }

    // A map whose file name is no UTF-8 is named as it is, not looked for under another name.
    void aMapNameThatIsNoUtf8IsMisuse()
    {
        TempProject project;
        const QString map = writePeerMap(project);
        QVERIFY(!map.isEmpty());
        // The bytes ff and fe occur nowhere in valid UTF-8, so no QString can stand for this name
        // without loss.
        const QByteArray strange = QFile::encodeName(project.path()) + "/\xff\xfe.tmx";
        // The C function takes the raw bytes, which Qt's own rename, working on QString, could not
        // be given.
        QVERIFY(::rename(QFile::encodeName(map).constData(), strange.constData()) == 0);
        // QProcess takes its arguments as QString as well, so the shell builds the name: printf
        // turns the octal 377 and 376 into ff and fe. The program's path arrives as $0 and the
        // project's as $1, and exec puts the program in the shell's place, so the exit code read
        // below is the program's own.
        QProcess program;
        // The shell hands the program the name's bytes as they are.
        program.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("exec \"$0\" generate \"$1/$(printf '\\377\\376').tmx\""),
                       QStringLiteral(KIT_PROGRAM_PATH), project.path()});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 2);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("Имя файла карты «")) &&
                     err.contains(QStringLiteral("записано не в кодировке системы (UTF-8)")),
                 qPrintable(err));
        // Refused before anything was generated: src is still empty.
        QCOMPARE(filesIn(project.src()), QStringList());
    }

    // The files are written, but a run whose list of them cannot be printed does not end as
    // done.
    void anOutputThatCannotBePrintedFailsTheRun()
    {
        TempProject project;
        const QString map = writePeerMap(project);
        QVERIFY(!map.isEmpty());
        QProcess program;
        // On Linux every write to /dev/full fails for want of space, as on a full disk.
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(KIT_PROGRAM_PATH), {QStringLiteral("generate"), map});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 1);
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("Файлы уровня записаны, но их список не выведен")),
                 qPrintable(err));
        // Failing to print takes nothing back: both files stay in place although the status is 1.
        QCOMPARE(filesIn(project.src()),
                 (QStringList{QStringLiteral("Etap0.java"), QStringLiteral("Ogetap0.java")}));
    }

    // A document writes only into the project its sheet gives, and only when it lies in that
    // project's folder tree: a tree holding a second project shows that nothing lands there.
    void writesOnlyIntoTheDocumentsProject_data()
    {
        // The tree's path is not known yet when the rows are made, so sheet and reason carry "%1"
        // and the test function fills it in.
        QTest::addColumn<QString>("document"); // in the tree
        QTest::addColumn<QString>("sheet");    // as the document names it; %1 the tree
        QTest::addColumn<QString>("reason");   // empty: generated into p1/src
        // Seen from p1/maps, "../res/tiles.png" is p1/res/tiles.png, so the project is p1 and the
        // map lies within it.
        QTest::newRow("the map in a folder of its project") << "p1/maps/map.tmx"
                                                            << "../res/tiles.png" << QString();
        QTest::newRow("the map at its project's top") << "p1/map.tmx"
                                                      << "res/tiles.png" << QString();
        // From p1 this path leads to p2/res/tiles.png. The sheet makes p2 the project, but the map
        // lies in p1, outside it, and is refused.
        QTest::newRow("a sheet climbing into another project")
            << "p1/map.tmx"
            << "../p2/res/tiles.png"
            << "карта лежит в папке \"%1/p1\", вне папки проекта \"%1/p2\"";
        QTest::newRow("a sheet by its full path in another project")
            << "p1/maps/map.tmx"
            << "%1/p2/res/tiles.png"
            << "карта лежит в папке \"%1/p1/maps\", вне папки проекта \"%1/p2\"";
        // A sheet directly in "/" has no folder above its own that could be the project.
        QTest::newRow("a sheet in the file system's root") << "p1/map.tmx"
                                                           << "/tiles.png"
                                                           << "лежит у корня файловой системы";
    }

    void writesOnlyIntoTheDocumentsProject()
    {
        QFETCH(QString, document);
        QFETCH(QString, sheet);
        QFETCH(QString, reason);
        QTemporaryDir temporary;
        // The temporary folder may be reached through a symbolic link. The messages are compared
        // with the resolved path.
        const QString tree = QDir(temporary.path()).canonicalPath();
        // The other project has all its folders, so a wrong write into it would not fail merely
        // for want of one.
        for (const char* folder : {"p1/res", "p1/src", "p1/maps", "p2/res", "p2/src", "p2/bmp"})
            QVERIFY(QDir(tree).mkpath(QLatin1String(folder)));
        QImage picture(80, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        for (const char* project : {"p1", "p2"})
            QVERIFY(picture.save(tree + QLatin1Char('/') + QLatin1String(project) +
                                     QStringLiteral("/res/tiles.png"),
                                 "PNG"));
        // A level file already in the other project, under the name a generation uses: overwriting
        // it would change the bytes that treeOf() reads.
        QVERIFY(writeAll(tree + QStringLiteral("/p2/src/Etap0.java"), "// the other project's"));
        const QString map = tree + QLatin1Char('/') + document;
        // replace() leaves a sheet without "%1" as it is, where arg() would print a warning about
        // the missing place.
        QVERIFY(writeAll(map, mapNaming(QString(sheet).replace(QStringLiteral("%1"), tree))));
        // Taken once the map is in place, so only what the run itself does can make a difference.
        const auto before = treeOf(tree);

        const Run run = runProgram({QStringLiteral("generate"), map});
        auto after = treeOf(tree);
        // remove() returns 1 only for a path that was there, so this both proves that the two
        // files were written and takes them out. What remains must equal the tree as it was, with
        // p2 untouched; after a refusal the whole tree must.
        if (reason.isEmpty()) {
            QVERIFY2(run.status == 0, qPrintable(run.err));
            for (const char* written : {"/p1/src/Etap0.java", "/p1/src/Ogetap0.java"})
                QVERIFY(after.remove(tree + QLatin1String(written)) == 1);
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QString(reason).replace(QStringLiteral("%1"), tree)),
                     qPrintable(run.err));
        }
        QCOMPARE(after, before);
    }

    // Generations of two different maps into one project at once: each run either writes its
    // pair or tells that another generation is running, and after every round the project
    // holds one whole pair of one map, and nothing else.
    void generationsAtOnceLeaveAWholePair()
    {
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), QSize(80, 80));
        const QStringList maps = {project.path() + QStringLiteral("/a.tmx"),
                                  project.path() + QStringLiteral("/b.tmx")};
        QVERIFY(
            writeAll(maps[0], mapNaming(QStringLiteral("res/tiles.png"), QStringLiteral("1,2"))));
        QVERIFY(
            writeAll(maps[1], mapNaming(QStringLiteral("res/tiles.png"), QStringLiteral("3,4"))));
        const QString level = project.src() + QStringLiteral("/Etap0.java");
        const QString obstacles = project.src() + QStringLiteral("/Ogetap0.java");
        std::vector<std::pair<QByteArray, QByteArray>> pairs;
        for (const QString& map : maps) {
            const Run run = runProgram({QStringLiteral("generate"), map});
            QVERIFY2(run.status == 0, qPrintable(run.err));
            pairs.emplace_back(readAll(level), readAll(obstacles));
        }
        QVERIFY(pairs[0].first != pairs[1].first);
        const QStringList whole = {QStringLiteral("Etap0.java"), QStringLiteral("Ogetap0.java")};

        constexpr int kRounds = 4;
        constexpr int kRunsAtOnce = 8;
        int done = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> runs;
            for (int i = 0; i < kRunsAtOnce; ++i) {
                runs.push_back(std::make_unique<QProcess>());
                runs.back()->start(QStringLiteral(KIT_PROGRAM_PATH),
                                   {QStringLiteral("generate"), maps[i % 2]});
            }
            for (const auto& run : runs) {
                QVERIFY(run->waitForFinished(120000));
                const QString err = QString::fromUtf8(run->readAllStandardError());
                if (run->exitCode() == 0) {
                    ++done;
                    continue;
                }
                QCOMPARE(run->exitCode(), 1);
                QVERIFY2(err.contains(QStringLiteral("сейчас пишет другая команда набора")),
                         qPrintable(err));
            }
            const std::pair<QByteArray, QByteArray> pair{readAll(level), readAll(obstacles)};
            QVERIFY2(pair == pairs[0] || pair == pairs[1], "the pair is no pair of one map");
            QCOMPARE(filesIn(project.src()), whole);
        }
        QVERIFY(done > 0);
    }

    // Layers cost no memory beyond their own reading: a largest map with as many empty layers as
    // a document may have is generated within an address space far smaller than their cells
    // would take (1000 × 1 MB). The sanitizers' shadow memory needs an unlimited address space.
    void emptyLayersCostNoCells()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("an address space limit is no measure under the address sanitizer");
#endif
        TempProject project;
        project.writePng(QStringLiteral("tiles.png"), QSize(80, 80));
        const QString map = project.path() + QStringLiteral("/map.tmx");
        // 501 × 501 cells of four bytes are 1004004 bytes for a layer, so a thousand layers would
        // take about 1 GB, well over the 600 MB allowed. The layers are bare elements with neither
        // size nor data.
        QVERIFY(writeAll(map, QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="501" height="501" tilewidth="16" tileheight="16" infinite="0">
 <tileset firstgid="1" name="tiles" tilewidth="16" tileheight="16">
  <image source="res/tiles.png" width="80" height="80"/>
 </tileset>
 %1
</map>
)")
                                  .arg(QStringLiteral("<layer/>").repeated(1000))
                                  .toUtf8()));
        // prlimit sets the limit for the program it starts and not for the test process. An
        // allocation beyond it fails, which would show as a crash or another status.
        QProcess program;
        program.start(QStringLiteral("prlimit"),
                      {QStringLiteral("--as=%1").arg(kAddressSpaceForTheLargestMap),
                       QStringLiteral("--"), QStringLiteral(KIT_PROGRAM_PATH),
                       QStringLiteral("generate"), map});
        QVERIFY(program.waitForFinished(120000));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 program.readAllStandardError().constData());
        QCOMPARE(filesIn(project.src()),
                 (QStringList{QStringLiteral("Etap0.java"), QStringLiteral("Ogetap0.java")}));
    }

    // What the file system refuses an ordinary user (root is refused nothing).
    void permissionsRefusedToAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("src not writable") << "src"
                                          << "File access denied. Доступ запрещён (нет прав)";
        // The project's lock and journal live in the project folder.
        QTest::newRow("project folder not writable")
            << "project"
            << "в папке проекта %1/ нельзя создать файл блокировки .brelvant.lock "
               "(доступ запрещён (нет прав))";
        QTest::newRow("map not readable") << "map"
                                          << "файл не читается: доступ запрещён (нет прав)";
        QTest::newRow("sheet not readable") << "sheet"
                                            << "/res/tiles.png\" не читается: доступ запрещён "
                                               "(нет прав)";
    }

    void permissionsRefusedToAnOrdinaryUser()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        TempProject project;
        const QString map = writePeerMap(project);
        QVERIFY(!map.isEmpty());
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        const auto readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ReadGroup | QFileDevice::ReadOther;
        // Everything may be read by anybody, as a project folder usually can, and the project
        // folder written, for its lock.
        for (const QString& folder : {project.path(), project.res(), project.src(), project.bmp()})
            QVERIFY(QFile::setPermissions(folder, open));
        if (fault != QLatin1String("project"))
            QVERIFY(QFile::setPermissions(project.path(), open | QFileDevice::WriteOther));
        QVERIFY(QFile::setPermissions(map, readable));
        QVERIFY(QFile::setPermissions(project.res() + QStringLiteral("/tiles.png"), readable));
        if (fault == QLatin1String("src"))
            QVERIFY(QFile::setPermissions(project.src(), open & ~QFileDevice::WriteOwner));
        if (fault == QLatin1String("map"))
            QVERIFY(QFile::setPermissions(map, QFileDevice::WriteOwner));
        if (fault == QLatin1String("sheet"))
            QVERIFY(QFile::setPermissions(project.res() + QStringLiteral("/tiles.png"),
                                          QFileDevice::WriteOwner));

        const Run run = runProgram({QStringLiteral("generate"), map}, {}, true);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QString(reason).replace(QStringLiteral("%1"), project.path())),
                 qPrintable(run.err));
        QCOMPARE(filesIn(project.src()), QStringList());
        QVERIFY(filesIn(project.path()).filter(QStringLiteral(".brelvant")).isEmpty());
    }

    void refusedGenerationWritesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a flipped tile") << "flipped"
                                        << "тайл в клетке (1, 0) отражён или повёрнут";
        QTest::newRow("a missing map") << "no map"
                                       << "файл не найден";
        QTest::newRow("a missing sheet") << "no sheet"
                                         << "/res/tiles.png\" не найдено";
        QTest::newRow("a damaged sheet") << "damaged sheet"
                                         << "файл повреждён или обрезан";
        QTest::newRow("no src folder") << "no src"
                                       << "/src\" не существует";
        QTest::newRow("a read-only level file") << "read-only"
                                                << "помечен только для чтения";
        QTest::newRow("a level file linked out of the project")
            << "link out"
            << "Ogetap0.java\" не записан: путь ведёт в";
    }

    void refusedGenerationWritesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        TempProject project;
        std::vector<std::uint32_t> gids = kGids;
        // The top bit marks a tile flipped horizontally in the TMX format, here tile 3. Element 1
        // is column 1 of row 0, the cell (1, 0) that the message names.
        if (fault == QLatin1String("flipped"))
            gids[1] = 0x80000003u;
        // Written while the project is still whole; the faults in files and folders come after it.
        QString map = writePeerMap(project, gids);
        QVERIFY(!map.isEmpty());
        const QString level = project.src() + QStringLiteral("/Etap0.java");
        // Only the path changes. The error then has to name this path, not that of the map which
        // does exist.
        if (fault == QLatin1String("no map"))
            map = project.path() + QStringLiteral("/none.tmx");
        if (fault == QLatin1String("no sheet"))
            QVERIFY(QFile::remove(project.res() + QStringLiteral("/tiles.png")));
        if (fault == QLatin1String("damaged sheet"))
            QVERIFY(
                spoilPng(project.res() + QStringLiteral("/tiles.png"), QStringLiteral("damaged")));
        if (fault == QLatin1String("no src"))
            QVERIFY(QDir(project.src()).removeRecursively());
        // A folder outside the project, for the target of the link.
        QTemporaryDir elsewhere;
        const QString own = elsewhere.path() + QStringLiteral("/.bashrc");
        if (fault == QLatin1String("link out")) {
            QVERIFY(writeAll(own, "# the user's own"));
            // The link carries the name of the obstacles' file and leads to the file outside: a
            // write that followed it would replace that file's text.
            QVERIFY(QFile::link(own, project.src() + QStringLiteral("/Ogetap0.java")));
        }
        if (fault == QLatin1String("read-only")) {
            QVERIFY(writeAll(level, "// the author's own"));
            // The program runs with the tests' own rights here. Root could write to such a file
            // all the same, so the refusal has to come from looking at its mode.
            QVERIFY(QFile::setPermissions(level, QFileDevice::ReadOwner));
        }
        // Taken after the fault is set up, so it holds the read-only file or the link. With src
        // removed it is empty, as the list after the run will be.
        const QStringList before = filesIn(project.src());

        const Run run = runProgram({QStringLiteral("generate"), map});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral(".\n")), qPrintable(run.err));
        // These three faults lie where the level is written, not in the map or its sheet, so the
        // message is not asked to name the map.
        if (fault != QLatin1String("no src") && fault != QLatin1String("read-only") &&
            fault != QLatin1String("link out"))
            QVERIFY2(run.err.contains(map), qPrintable(run.err));
        if (fault == QLatin1String("link out"))
            QCOMPARE(readAll(own), QByteArray("# the user's own"));
        // The names alone would not show an overwritten file, so the contents of the read-only and
        // the linked one are compared separately.
        QCOMPARE(filesIn(project.src()), before);
        if (fault == QLatin1String("read-only"))
            QCOMPARE(readAll(level), QByteArray("// the author's own"));
        QVERIFY(filesIn(project.bmp()).isEmpty());
    }

    void helpTellsTheCommands_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
    }

    // Both spellings have to print the help on standard output with status 0, leaving standard
    // error empty. The help names the commands, the files they make and the status for misuse.
    void helpTellsTheCommands()
    {
        QFETCH(QString, option);
        const Run run = runProgram({option});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.contains(QStringLiteral("brelvant generate КАРТА.tmx")),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(QStringLiteral("Etap0.java")));
        QVERIFY(run.out.contains(QStringLiteral("brelvant ПАПКА_ПРОЕКТА")));
        QVERIFY(run.out.contains(QStringLiteral("project.brelvant")));
        QVERIFY(run.out.contains(QStringLiteral("код завершения 2")));
    }

    // A project folder that does not exist is refused before any window or display, with the
    // usage on standard error and status 2.
    void missingProjectFolderIsMisuse_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("no such folder") << "/no/such/project";
        QTest::newRow("relative, no such folder") << "no-such-project";
    }
    void missingProjectFolderIsMisuse()
    {
        QFETCH(QString, folder);
        TempProject project;
        const Run run = runProgram({folder}, project.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Папки проекта %1 нет").arg(folder)),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Использование:")));
    }

    // The windows open a project folder, the project document in one (with its folder) or a map
    // document (in the map editor, its path made absolute before the working folder moves);
    // a map that does not exist, or a file of any other kind, is misuse before any window.
    void parsesWhatTheWindowsOpen_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("misuse");
        const int project = int(CommandLine::Action::openProject);
        const int map = int(CommandLine::Action::openMap);
        const int misuse = int(CommandLine::Action::misuse);
        QTest::newRow("the project document") << "project.brelvant" << project << "";
        QTest::newRow("a map") << "maps/level1.tmx" << map << "";
        QTest::newRow("a map in capitals") << "maps/LEVEL2.TMX" << map << "";
        QTest::newRow("a map that does not exist") << "maps/gone.tmx" << misuse << "Файла карты";
        QTest::newRow("another document name")
            << "other.brelvant" << misuse << "не папка проекта, не файл проекта project.brelvant";
        QTest::newRow("a text file") << "notes.txt" << misuse << "не папка проекта";
    }
    void parsesWhatTheWindowsOpen()
    {
        QFETCH(QString, given);
        QFETCH(int, action);
        QFETCH(QString, misuse);
        TempProject project;
        QVERIFY(QDir(project.path()).mkdir(QStringLiteral("maps")));
        for (const char* file : {"project.brelvant", "maps/level1.tmx", "maps/LEVEL2.TMX",
                                 "other.brelvant", "notes.txt"})
            QVERIFY(writeAll(project.path() + u'/' + QLatin1String(file), "<map/>"));
        const WorkingFolder working(project.path());
        const CommandLine command = parseCommandLine(
            QStringList{given, QStringLiteral("-style"), QStringLiteral("fusion")});
        QCOMPARE(int(command.action), action);
        QVERIFY2(command.misuse.contains(misuse), qPrintable(command.misuse));
        if (command.action == CommandLine::Action::openProject)
            QCOMPARE(QFileInfo(command.projectFolder).canonicalFilePath(),
                     QFileInfo(project.path()).canonicalFilePath());
        if (command.action == CommandLine::Action::openMap)
            QCOMPARE(command.mapPath, QFileInfo(project.path() + u'/' + given).absoluteFilePath());
    }

    // "new PROJECT_DIR" makes the folder with res, bmp and src in it and nothing else, taking an
    // empty folder that exists as it is, and says what to do next.
    void newMakesTheProjectFolder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<bool>("exists");
        QTest::newRow("a new folder, relative") << "game1" << false;
        QTest::newRow("a new folder, with a closing separator") << "game1/" << false;
        QTest::newRow("an empty folder that exists") << "game1" << true;
    }
    void newMakesTheProjectFolder()
    {
        QFETCH(QString, given);
        QFETCH(bool, exists);
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString folder = parent.path() + QStringLiteral("/game1");
        if (exists)
            QVERIFY(QDir().mkdir(folder));

        const Run run = runProgram({QStringLiteral("new"), given}, parent.path());
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(
            QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("game1")});
        QCOMPARE(
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("bmp"), QStringLiteral("res"), QStringLiteral("src")}));
        for (const char* part : {"res", "bmp", "src"}) {
            const QString made = folder + u'/' + QLatin1String(part);
            QVERIFY(QFileInfo(made).isDir() && !QFileInfo(made).isSymLink());
            QVERIFY(QDir(made).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot));
        }
        QVERIFY2(run.out.startsWith(
                     QStringLiteral("Проект создан: %1 (папки res, bmp и src).\n").arg(folder)),
                 qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral("brelvant %1\n").arg(folder)),
                 qPrintable(run.out));
        QVERIFY(run.out.contains(folder + QStringLiteral("/res")));
        // The project made is one the kit opens.
        QCOMPARE(parseCommandLine(QStringList{folder}).action, CommandLine::Action::openProject);
    }

    // What "new" refuses, each with its status and reason: misuse (status 2, with the usage) and
    // failures (status 1). Nothing is made, and a folder that was there stays as it was.
    void newRefusals_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no folder") << "no folder" << 2 << "Команде new нужна ровно одна папка";
        QTest::newRow("an extra word") << "extra word" << 2 << "Команде new нужна ровно одна папка";
        QTest::newRow("an option") << "option" << 2 << "Неизвестный параметр «-x»";
        QTest::newRow("a folder that holds a file") << "not empty" << 2 << "не пуста";
        QTest::newRow("a folder that holds a hidden file") << "hidden" << 2 << "не пуста";
        QTest::newRow("a file") << "file" << 2 << "уже есть, и это не папка";
        QTest::newRow("a link to nowhere") << "dangling link" << 2 << "уже есть, и это не папка";
        QTest::newRow("a parent that does not exist")
            << "no parent" << 1 << "/none нет, а brelvant new делает только саму папку проекта";
        QTest::newRow("a parent that cannot be written")
            << "parent read-only" << 1 << "не удалось создать папку";
        QTest::newRow("an empty folder that cannot be written")
            << "folder read-only" << 1 << "/game1/res: доступ запрещён";
    }
    void newRefusals()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        // The unprivileged user may enter the folders; what it may write depends on the row.
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                          QFileDevice::ExeOther;
        const auto readOnly = open & ~QFileDevice::WriteOwner;
        QVERIFY(QFile::setPermissions(parent.path(), open));
        const QString folder = parent.path() + QStringLiteral("/game1");
        QStringList arguments{QStringLiteral("new"), folder};
        if (fault == QLatin1String("no folder"))
            arguments = QStringList{QStringLiteral("new")};
        if (fault == QLatin1String("extra word"))
            arguments << QStringLiteral("game2");
        if (fault == QLatin1String("option"))
            arguments = QStringList{QStringLiteral("new"), QStringLiteral("-x")};
        if (fault == QLatin1String("not empty") || fault == QLatin1String("hidden")) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(writeAll(folder + (fault == QLatin1String("hidden") ? QStringLiteral("/.keep")
                                                                        : QStringLiteral("/a.png")),
                             "x"));
        }
        if (fault == QLatin1String("file"))
            QVERIFY(writeAll(folder, "the author's own"));
        if (fault == QLatin1String("dangling link"))
            QVERIFY(QFile::link(parent.path() + QStringLiteral("/gone"), folder));
        if (fault == QLatin1String("no parent"))
            arguments =
                QStringList{QStringLiteral("new"), parent.path() + QStringLiteral("/none/game1")};
        if (fault == QLatin1String("parent read-only"))
            QVERIFY(QFile::setPermissions(parent.path(), readOnly));
        if (fault == QLatin1String("folder read-only")) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(QFile::setPermissions(folder, readOnly));
        }
        const QMap<QString, QByteArray> before = treeOf(parent.path());
        const QStringList foldersBefore = foldersUnder(parent.path());

        const Run run = runProgram(arguments, parent.path(), true);
        QFile::setPermissions(parent.path(), open);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(run.err.contains(QStringLiteral("Использование:")), status == 2);
        QCOMPARE(treeOf(parent.path()), before);
        QCOMPARE(foldersUnder(parent.path()), foldersBefore);
    }

    // "build PROJECT_DIR" builds the game from the project's document, without any display: the
    // same JAR as the engine editor's «Сгенерировать» builds from the same work, its two paths on
    // standard output. The project keeps its work as the windows save it.
    void buildMakesTheGameFromTheProjectDocument()
    {
        GameFixture fixture;
        saveGameWork(fixture.game);

        const Run run = runProgram({QStringLiteral("build"), fixture.project.path()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const QString jar = fixture.bin() + QStringLiteral("/Game1.jar");
        const QString jad = fixture.bin() + QStringLiteral("/Game1.jad");
        const QByteArray built = readAll(jar);
        QVERIFY(!built.isEmpty());
        // The window's build of the same work gives the same bytes.
        const BuiltGame again = buildGame(fixture.game);
        QCOMPARE(readAll(jar), built);
        // The two paths, then the size budget.
        QCOMPARE(run.out,
                 (QStringList{QDir::toNativeSeparators(jar), QDir::toNativeSeparators(jad)} +
                  budgetReport(again.budget))
                         .join(u'\n') +
                     u'\n');
    }

    // A project kept by an earlier kit, as a version-1 document (nothing on the code tab but the
    // file's name), builds the JAR the same work builds as version 2, and the
    // build leaves the document as it was.
    void aVersionOneDocumentBuildsTheSameGame()
    {
        GameFixture fixture;
        engineEditorState() = EngineEditorState{};
        linkerState() = LinkerState{};
        keepGameWork(fixture.game, engineEditorState(), linkerState());
        saveProjectDocument(fixture.project.path());
        resetProjectWork();
        const QString document = projectDocumentPath(fixture.project.path());
        QVERIFY(runProgram({QStringLiteral("build"), fixture.project.path()}).status == 0);
        const QByteArray jarOfVersionTwo = readAll(fixture.bin() + QStringLiteral("/Game1.jar"));

        QString versionOne = QString::fromUtf8(readAll(document));
        QVERIFY(versionOne.contains(QStringLiteral("version=\"2\"")));
        versionOne.replace(QStringLiteral("<brelvantProject version=\"2\""),
                           QStringLiteral("<brelvantProject version=\"1\""));
        // Version 1 knew of the code tab's file name alone.
        static const QRegularExpression codeTab(QStringLiteral("<code file=\"Game1\"[^>]*/>"));
        QVERIFY2(codeTab.match(versionOne).hasMatch(), qPrintable(versionOne));
        versionOne.replace(codeTab, QStringLiteral("<code file=\"Game1\"/>"));
        writeAll(document, versionOne.toUtf8());
        QFile::remove(fixture.bin() + QStringLiteral("/Game1.jar"));

        const Run run = runProgram({QStringLiteral("build"), fixture.project.path()});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QCOMPARE(readAll(fixture.bin() + QStringLiteral("/Game1.jar")), jarOfVersionTwo);
        QCOMPARE(QString::fromUtf8(readAll(document)), versionOne);
    }

    // The JAR shrunk with ProGuard: asked for by the project («сжать JAR») or by --shrink on
    // either side of the folder. Without ProGuard the build is refused with status 1, naming
    // the package, and bin stays as it was.
    void buildShrinksTheJar_data()
    {
        QTest::addColumn<bool>("kept");      // the project document asks
        QTest::addColumn<int>("shrinkAt");   // where --shrink stands: -1 nowhere, 0 or 1
        QTest::addColumn<bool>("installed"); // ProGuard on PATH
        QTest::newRow("the project asks") << true << -1 << true;
        QTest::newRow("--shrink before the folder") << false << 0 << true;
        QTest::newRow("--shrink after the folder") << false << 1 << true;
        QTest::newRow("--shrink without ProGuard") << false << 0 << false;
        QTest::newRow("the project asks, without ProGuard") << true << -1 << false;
    }
    void buildShrinksTheJar()
    {
        QFETCH(bool, kept);
        QFETCH(int, shrinkAt);
        QFETCH(bool, installed);
        GameFixture fixture;
        const QByteArray plain = readAll(buildGame(fixture.game).jarPath);
        engineEditorState() = EngineEditorState{};
        linkerState() = LinkerState{};
        fixture.game.shrinkJar = kept;
        keepGameWork(fixture.game, engineEditorState(), linkerState());
        saveProjectDocument(fixture.project.path());
        resetProjectWork();

        // Every program of the system's but ProGuard.
        QTemporaryDir programs;
        QStringList settings;
        if (!installed) {
            for (const QFileInfo& program :
                 QDir(QStringLiteral("/usr/bin")).entryInfoList(QDir::Files))
                if (program.fileName() != QLatin1String("proguard"))
                    QFile::link(program.absoluteFilePath(), programs.filePath(program.fileName()));
            settings << QStringLiteral("PATH=") + programs.path();
        }
        QStringList arguments{QStringLiteral("build"), fixture.project.path()};
        if (shrinkAt >= 0)
            arguments.insert(1 + shrinkAt, QStringLiteral("--shrink"));
        const Run run = runProgram(arguments, {}, false, settings);
        const QByteArray jar = readAll(fixture.bin() + QStringLiteral("/Game1.jar"));
        if (!installed) {
            QCOMPARE(run.status, 1);
            QCOMPARE(run.out, QString());
            QVERIFY2(run.err.startsWith(QStringLiteral("Не найден ProGuard")) &&
                         run.err.contains(QStringLiteral("«proguard-cli»")),
                     qPrintable(run.err));
            QCOMPARE(jar, plain);
            return;
        }
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QVERIFY2(jar.size() < plain.size(), qPrintable(run.out));
        QVERIFY2(run.out.contains(QStringLiteral(", без сжатия %1 байт").arg(plain.size())),
                 qPrintable(run.out));
        // What --shrink asks for is this run's: the project keeps its own choice.
        QCOMPARE(readProjectDocument(fixture.project.path())->engine.shrinkJar, kept);
    }

    // A build whose report cannot be printed (standard output on a full device) does not pass
    // for done: it says so on standard error and ends with status 1, as generate does; the game
    // is built all the same.
    void buildWhoseReportIsLostFails()
    {
        GameFixture fixture;
        saveGameWork(fixture.game);
        QProcess program;
        program.setStandardOutputFile(QStringLiteral("/dev/full"));
        program.start(QStringLiteral(KIT_PROGRAM_PATH),
                      {QStringLiteral("build"), fixture.project.path()});
        QVERIFY(program.waitForFinished(120000));
        const QString err = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(err, QStringLiteral("Игра собрана, но пути её файлов не выведены: стандартный "
                                     "вывод не принимает текст.\n"));
        QCOMPARE(filesIn(fixture.bin()),
                 (QStringList{QStringLiteral("Game1.jad"), QStringLiteral("Game1.jar")}));
    }

    // What "build" refuses: misused arguments with status 2 and the usage, a project without a
    // document or with a damaged one with status 1; bin is left as it was.
    void buildRefusals_data()
    {
        // The status column also decides whether the usage is expected: it belongs to misuse,
        // status 2, and not to a project that cannot be built.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("no folder") << "no folder" << 2 << "Команде build нужна ровно одна папка";
        QTest::newRow("two folders") << "two folders" << 2 << "Команде build нужна ровно одна";
        QTest::newRow("no such folder") << "no such folder" << 2 << "Папки проекта";
        QTest::newRow("no project document") << "no document" << 1 << "нет файла проекта";
        QTest::newRow("a damaged project document") << "damaged" << 1 << "Файл проекта";
    }
    void buildRefusals()
    {
        QFETCH(QString, fault);
        QFETCH(int, status);
        QFETCH(QString, message);
        TempProject project;
        QStringList arguments{QStringLiteral("build")};
        // The fault "no folder" adds nothing and leaves "build" alone; "no document" and "damaged"
        // both reach the last branch and pass the project's folder.
        if (fault == QLatin1String("two folders"))
            arguments << project.path() << project.path();
        else if (fault == QLatin1String("no such folder"))
            arguments << project.path() + QStringLiteral("/gone");
        else if (fault != QLatin1String("no folder"))
            arguments << project.path();
        // The elements are left open, so the document is not well-formed XML.
        if (fault == QLatin1String("damaged"))
            QVERIFY(writeAll(project.path() + QStringLiteral("/project.brelvant"),
                             "<brelvantProject version=\"1\"><engine>"));
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // Checks both directions at once: the usage has to be there for status 2 and must be
        // missing for status 1.
        QCOMPARE(run.err.contains(QStringLiteral("Использование:")), status == 2);
        // The project had no bin folder, and a refused build must not make one either.
        QVERIFY(!QFileInfo::exists(project.path() + QStringLiteral("/bin")));
    }

    void parsesTheProjectFolder()
    {
        TempProject project;
        // Calls the parser within the test process, so the result can be looked at without opening
        // a window. The list starts with the first argument, without the program's name.
        const CommandLine command = parseCommandLine(QStringList{project.path()});
        QCOMPARE(command.action, CommandLine::Action::openProject);
        QCOMPARE(command.projectFolder, project.path());
        // The toolkit's options after it are the toolkit's; before it, nothing is the kit's.
        QCOMPARE(parseCommandLine(QStringList{project.path(), "-platform", "offscreen"}).action,
                 CommandLine::Action::openProject);
        QCOMPARE(parseCommandLine(QStringList{"-platform", "offscreen"}).action,
                 CommandLine::Action::openWindows);
    }

    // Every argument list the program is given ends in a way of its own, each told on one
    // stream: the usage with status 2 for an option or word the program does not take, the
    // version or a command's usage with status 0, and for windows without a display one
    // Russian line with status 1, before the toolkit could abort with its own message.
    // "PROJECT" stands for an existing project folder.
    void everyArgumentListEndsAsTold_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<QString>("begins");
        const QStringList none;
        const QString unknown = QStringLiteral("Неизвестный параметр");
        const QString notShown = QStringLiteral("Окна набора не открыть: ");
        QTest::newRow("--version")
            << QStringList{"--version"} << none << 0 << "out" << versionLine();
        QTest::newRow("--version with more") << QStringList{"--version", "x"} << none << 2 << "err"
                                             << "После «--version» аргументов не бывает";
        QTest::newRow("--help with more") << QStringList{"--help", "generate"} << none << 2 << "err"
                                          << "После «--help»";
        QTest::newRow("unknown long option")
            << QStringList{"--versio"} << none << 2 << "err" << unknown + " «--versio»";
        QTest::newRow("unknown short option")
            << QStringList{"-x"} << none << 2 << "err" << unknown + " «-x»";
        QTest::newRow("a word that is no folder") << QStringList{"foo"} << none << 2 << "err"
                                                  << "Папки проекта foo нет";
        QTest::newRow("generate --help") << QStringList{"generate", "--help"} << none << 0 << "out"
                                         << "Использование: brelvant generate КАРТА.tmx";
        QTest::newRow("build --help") << QStringList{"build", "-h"} << none << 0 << "out"
                                      << "Использование: brelvant build [--shrink] ПАПКА_ПРОЕКТА";
        QTest::newRow("build --shrink alone")
            << QStringList{"build", "--shrink"} << none << 2 << "err"
            << "Команде build нужна ровно одна папка";
        QTest::newRow("project, unknown option")
            << QStringList{"PROJECT", "--bogus"} << none << 2 << "err" << unknown + " «--bogus»";
        QTest::newRow("project, second word")
            << QStringList{"PROJECT", "PROJECT"} << none << 2 << "err"
            << "Лишний аргумент";
        QTest::newRow("project, toolkit option without its value")
            << QStringList{"PROJECT", "-platform"} << none << 2 << "err"
            << "Параметру «-platform» нужно значение";
        QTest::newRow("no display") << none << none << 1 << "err" << notShown + "экрана нет";
        QTest::newRow("project, no display")
            << QStringList{"PROJECT"} << none << 1 << "err" << notShown + "экрана нет";
        QTest::newRow("project and a toolkit option, no display")
            << QStringList{"PROJECT", "-style", "fusion"} << none << 1 << "err"
            << notShown + "экрана нет";
        QTest::newRow("an X display that does not answer")
            << none << QStringList{"DISPLAY=:1999"} << 1 << "err"
            << notShown + "экран X «:1999» не отвечает";
        QTest::newRow("the X platform asked for, no display")
            << QStringList{"-platform", "xcb"} << none << 1 << "err"
            << notShown + "экран X не задан";
        QTest::newRow("a platform the toolkit lacks, by option")
            << QStringList{"-platform", "nosuchplatform"} << none << 1 << "err"
            << notShown + "платформа экрана Qt не запускается";
        QTest::newRow("a platform the toolkit lacks, by setting")
            << none << QStringList{"QT_QPA_PLATFORM=nosuchplatform"} << 1 << "err"
            << notShown + "платформа экрана Qt не запускается";
    }

    void everyArgumentListEndsAsTold()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, settings);
        QFETCH(int, status);
        QFETCH(QString, stream);
        QFETCH(QString, begins);
        TempProject project;
        // Puts the real folder in place of the marker in each argument, so a row may use it more
        // than once.
        arguments.replaceInStrings(QStringLiteral("PROJECT"), project.path());
        // Run from within the new project, so that a word such as "foo" does not happen to name a
        // folder that exists.
        const Run run = runProgram(arguments, project.path(), false, settings);
        QCOMPARE(run.status, status);
        // The row's stream must begin with the expected text, and the other must hold nothing at
        // all.
        const QString told = stream == QLatin1String("out") ? run.out : run.err;
        const QString silent = stream == QLatin1String("out") ? run.err : run.out;
        QVERIFY2(told.startsWith(begins), qPrintable(told));
        QCOMPARE(silent, QString());
        // Misuse shows the usage; a display that cannot be had is one line and nothing else.
        QCOMPARE(run.err.contains(QStringLiteral("Использование:")), status == 2);
        if (status == 1) {
            // With a single line break at the very end, the message is one line. The search for
            // ".." catches a reason that brought a full stop of its own into a sentence that adds
            // one.
            QCOMPARE(run.err.count(u'\n'), 1);
            QVERIFY(run.err.endsWith(QStringLiteral(".\n")));
            QVERIFY(!run.err.contains(QStringLiteral("..")));
        }
        QVERIFY(filesIn(project.src()).isEmpty());
    }

    void generateWithoutOneMapIsMisuse_data()
    {
        // Neither a.tmx nor b.tmx exists. A missing map ends with status 1, so the 2 expected here
        // shows that the number of arguments is judged before the files are looked at.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no map") << QStringList{QStringLiteral("generate")};
        QTest::newRow("two maps") << QStringList{QStringLiteral("generate"),
                                                 QStringLiteral("a.tmx"), QStringLiteral("b.tmx")};
    }

    void generateWithoutOneMapIsMisuse()
    {
        QFETCH(QStringList, arguments);
        // Run without a project or a working folder, since the arguments are refused on their
        // number alone.
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Команде generate нужна ровно одна карта")),
                 qPrintable(run.err));
    }
};

// This main makes a QCoreApplication, so the tests themselves need no display either. The moc file
// is included below because the class with Q_OBJECT stands in this source file and not in a
// header.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
