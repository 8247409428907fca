#include "core/map_editor/command_line.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/level_code_generator.h"
#include "core/map_editor/map_document.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/paths.h"
#include "support/temp_project.h"
#include "support/tmx_fixtures.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <memory>
#include <unistd.h>

// The program's command line, run as a process: "generate MAP.tmx" without any display, and
// "--help".

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// Runs the program with the arguments and no display of any kind, in the working folder when
// one is given, and as the unprivileged user "nobody" when asked and the tests run as root (a
// user that is not root is unprivileged already).
Run runProgram(const QStringList& arguments, const QString& workingFolder = {},
               bool unprivileged = false)
{
    QProcess program;
    if (!workingFolder.isEmpty())
        program.setWorkingDirectory(workingFolder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    program.setProcessEnvironment(environment);
    if (unprivileged && geteuid() == 0)
        program.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--"), QStringLiteral(KIT_PROGRAM_PATH)} +
                          arguments);
    else
        program.start(QStringLiteral(KIT_PROGRAM_PATH), arguments);
    Run run;
    if (!program.waitForStarted(10000) || !program.waitForFinished(60000))
        return run;
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

const QSize kSheet(80, 80);
const QSize kTile(16, 16);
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
    return error.isEmpty() ? tmx : QString();
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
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
        pressOnCanvas(*state, MarkupMode::obstacle, {16, 16});
        releaseOnCanvas(*state, MarkupMode::obstacle, {48, 32});
        pressOnCanvas(*state, MarkupMode::obstacle, {60, 40});
        releaseOnCanvas(*state, MarkupMode::obstacle, {70, 42});
        pressOnCanvas(*state, MarkupMode::entry, {40, 20});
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
        const Run run =
            runProgram({QStringLiteral("generate"), QStringLiteral("map.tmx")}, project.path());
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QCOMPARE(run.out, project.src() + QStringLiteral("/Etap0.java\n") + project.src() +
                              QStringLiteral("/Ogetap0.java\n"));
    }

    // What the file system refuses an ordinary user (root is refused nothing).
    void permissionsRefusedToAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("src not writable") << "src"
                                          << "File access denied";
        QTest::newRow("map not readable") << "map"
                                          << "файл не читается: Permission denied";
        QTest::newRow("sheet not readable") << "sheet"
                                            << "/res/tiles.png\" не читается: Permission denied";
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
        // Everything may be read by anybody, as a project folder usually can.
        for (const QString& folder : {project.path(), project.res(), project.src(), project.bmp()})
            QVERIFY(QFile::setPermissions(folder, open));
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
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(filesIn(project.src()), QStringList());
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
                                       << "Invalid filename";
        QTest::newRow("a read-only level file") << "read-only"
                                                << "File access denied";
    }

    void refusedGenerationWritesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        TempProject project;
        std::vector<std::uint32_t> gids = kGids;
        if (fault == QLatin1String("flipped"))
            gids[1] = 0x80000003u;
        QString map = writePeerMap(project, gids);
        QVERIFY(!map.isEmpty());
        const QString level = project.src() + QStringLiteral("/Etap0.java");
        if (fault == QLatin1String("no map"))
            map = project.path() + QStringLiteral("/none.tmx");
        if (fault == QLatin1String("no sheet"))
            QVERIFY(QFile::remove(project.res() + QStringLiteral("/tiles.png")));
        if (fault == QLatin1String("damaged sheet"))
            QVERIFY(
                spoilPng(project.res() + QStringLiteral("/tiles.png"), QStringLiteral("damaged")));
        if (fault == QLatin1String("no src"))
            QVERIFY(QDir(project.src()).removeRecursively());
        if (fault == QLatin1String("read-only")) {
            QVERIFY(writeAll(level, "// the author's own"));
            QVERIFY(QFile::setPermissions(level, QFileDevice::ReadOwner));
        }
        const QStringList before = filesIn(project.src());

        const Run run = runProgram({QStringLiteral("generate"), map});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral(".\n")), qPrintable(run.err));
        if (fault != QLatin1String("no src") && fault != QLatin1String("read-only"))
            QVERIFY2(run.err.contains(map), qPrintable(run.err));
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
        QTest::newRow("a file") << "FILE";
    }
    void missingProjectFolderIsMisuse()
    {
        QFETCH(QString, folder);
        TempProject project;
        if (folder == QLatin1String("FILE")) {
            folder = project.path() + QStringLiteral("/project.brelvant");
            QVERIFY(writeAll(folder, "<brelvantProject/>"));
        }
        const Run run = runProgram({folder}, project.path());
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Папки проекта %1 нет").arg(folder)),
                 qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("Использование:")));
    }

    void parsesTheProjectFolder()
    {
        TempProject project;
        const CommandLine command = parseCommandLine(QStringList{project.path()});
        QCOMPARE(command.action, CommandLine::Action::openProject);
        QCOMPARE(command.projectFolder, project.path());
        // The toolkit's options after it are the toolkit's; before it, nothing is the kit's.
        QCOMPARE(parseCommandLine(QStringList{project.path(), "-platform", "offscreen"}).action,
                 CommandLine::Action::openProject);
        QCOMPARE(parseCommandLine(QStringList{"-platform", "offscreen"}).action,
                 CommandLine::Action::openWindows);
    }

    void generateWithoutOneMapIsMisuse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no map") << QStringList{QStringLiteral("generate")};
        QTest::newRow("two maps") << QStringList{QStringLiteral("generate"),
                                                 QStringLiteral("a.tmx"), QStringLiteral("b.tmx")};
    }

    void generateWithoutOneMapIsMisuse()
    {
        QFETCH(QStringList, arguments);
        const Run run = runProgram(arguments);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith(QStringLiteral("Команде generate нужна ровно одна карта")),
                 qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
