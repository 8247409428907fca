// The commands that write into a project, one at a time and whole or not at all: each waits
// for the project's lock and then refuses, saying why; builds and generations run at once as
// real processes of the program; a build killed at every step of its commit leaves, after the
// next command, a whole game.

#include "core/engine_editor/sprite_load.h"
#include "core/game_build/game_build.h"
#include "core/game_build/jar_writer.h"
#include "core/game_class_name.h"
#include "core/level_code/level_code_generator.h"
#include "core/map_document/map_document_file.h"
#include "core/map_editor/tile_sheet.h"
#include "core/project/project_lock.h"
#include "core/project_document/project_document.h"
#include "support/game_fixture.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

constexpr char kBusy[] = "сейчас пишет другая команда набора";

struct Run
{
    int status = -1; // -1: killed or never finished
    QString out;
    QString err;
};

// The program, or a program that runs it, with the arguments and without any display.
Run runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    // The leak checker of the sanitizer build cannot run under a tracer; the runs without one
    // keep it.
    if (program == QLatin1String("strace"))
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) +
                               QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run run;
    if (!process.waitForStarted(10000) || !process.waitForFinished(180000))
        return run;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    if (process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    return run;
}

Run runKit(const QStringList& arguments)
{
    return runProgram(QStringLiteral(KIT_PROGRAM_PATH), arguments);
}

// Every file under the folder, hidden ones too, with its bytes, by its path in the folder.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), readAll(path));
    }
    return files;
}

// The game project of the build's tests with its work kept in its project document, as the
// windows save it, and a second map of its level in maps/b.map, with other cells and another
// wall: a name the build's search for maps passes over, which `generate` takes all the same.
struct SavedGame
{
    GameFixture fixture;
    QString otherMap;

    SavedGame() : otherMap(fixture.project.folder(QStringLiteral("maps/b.map")))
    {
        saveGameWork(fixture.game);
        QDir(fixture.project.path()).mkdir(QStringLiteral("maps"));
        writeAll(otherMap, tmxText(QString(), QStringLiteral("../res/tiles.png"))
                               .replace(QStringLiteral("csv\">\n1,"), QStringLiteral("csv\">\n2,"))
                               .replace(QStringLiteral("x=\"100\""), QStringLiteral("x=\"180\""))
                               .toUtf8());
    }

    QString folder() const { return fixture.project.path(); }
    QString jar() const { return fixture.bin() + QStringLiteral("/Game1.jar"); }
    QString jad() const { return fixture.bin() + QStringLiteral("/Game1.jad"); }
};

// The compiled level class and obstacle class in a JAR; empty when it is no JAR.
QByteArray levelPairIn(const QByteArray& jar)
{
    QByteArray pair;
    try {
        for (const JarEntry& entry : readJarEntries(jar))
            if (entry.name == QLatin1String("Etap0.class") ||
                entry.name == QLatin1String("Ogetap0.class"))
                pair += entry.name.toLatin1() + ':' + entry.data.toHex() + '\n';
    } catch (const KitError&) {
        return {};
    }
    return pair;
}

// The JAD's MIDlet-Jar-Size.
qint64 jarSizeInJad(const QByteArray& jad)
{
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("MIDlet-Jar-Size: (\\d+)")).match(QString::fromUtf8(jad));
    return size.hasMatch() ? size.captured(1).toLongLong() : -1;
}

// The files a build writes: the kit's classes and the pair, by their paths in the project.
QStringList buildGroupFiles()
{
    QStringList files;
    for (const char* kitClass : kKitClasses)
        files << QStringLiteral("src/%1.java").arg(QLatin1String(kitClass));
    return files << QStringLiteral("bin/Game1.jar") << QStringLiteral("bin/Game1.jad");
}
const QStringList kBuildGroup = buildGroupFiles();
// Those of them that the author's change below makes anew.
const QStringList kChangedByTheAuthor = {
    QStringLiteral("src/Hero.java"), QStringLiteral("src/GameScreen.java"),
    QStringLiteral("bin/Game1.jar"), QStringLiteral("bin/Game1.jad")};

QMap<QString, QByteArray> buildGroupIn(const QMap<QString, QByteArray>& tree)
{
    QMap<QString, QByteArray> group;
    for (const QString& file : kBuildGroup)
        if (tree.contains(file))
            group.insert(file, tree.value(file));
    return group;
}

void putBack(const QString& folder, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.begin(); it != files.end(); ++it)
        writeAll(folder + u'/' + it.key(), it.value());
}

using Command = std::function<void(GameFixture&)>;

} // namespace

Q_DECLARE_METATYPE(Command)

class ProjectWritersTest : public QObject
{
    Q_OBJECT

private slots:
    // While another command holds the project's lock, each command that writes into the project
    // waits its while, then refuses saying so and writes nothing; once the lock is let go it
    // works. A project folder in which no lock can be made is refused at once, saying why.
    void everyWritingCommandWaitsForTheProject_data()
    {
        QTest::addColumn<QString>("fault"); // "busy" or "read-only folder"
        QTest::addColumn<QString>("refused");
        QTest::addColumn<Command>("command");
        const Command generate = [](GameFixture& f) {
            MapEditorState state =
                openMapDocumentFile(f.mapPath, SheetLoad::withoutCopy, MapEditorState());
            generateLevelCode(state.levelName, state.mapColumns, state.mapRows, state);
        };
        const Command build = [](GameFixture& f) {
            BuildControl control;
            control.lockWait = std::chrono::milliseconds(300);
            buildGame(f.game, control);
        };
        const Command saveProject = [](GameFixture& f) {
            keepGameWork(f.game, engineEditorState(), linkerState());
            saveProjectDocument(f.project.path());
        };
        const Command saveMap = [](GameFixture& f) {
            MapEditorState state =
                openMapDocumentFile(f.mapPath, SheetLoad::withoutCopy, MapEditorState());
            saveMapDocument(state, f.project.folder(QStringLiteral("copy.tmx")));
        };
        const Command sheetCopy = [](GameFixture& f) {
            MapEditorState state;
            loadTileSheet(state, f.project.res() + QStringLiteral("/tiles.png"));
        };
        const Command spriteCopy = [](GameFixture& f) {
            EngineEditorState state;
            loadSprite(state, f.project.path(), f.project.res() + QStringLiteral("/hero.png"));
        };
        for (const char* fault : {"busy", "read-only folder"}) {
            QTest::addRow("%s: generating the level", fault)
                << fault << "Код уровня не записан" << generate;
            QTest::addRow("%s: building the game", fault) << fault << "Игра не собрана" << build;
            QTest::addRow("%s: saving the project", fault)
                << fault << "Проект не сохранён в" << saveProject;
            QTest::addRow("%s: saving a map", fault)
                << fault << "Не удалось сохранить карту" << saveMap;
            QTest::addRow("%s: the sheet's copy", fault)
                << fault << "Не удалось создать файл" << sheetCopy;
            QTest::addRow("%s: the sprite's copy", fault)
                << fault << "Не удалось создать файл" << spriteCopy;
        }
    }
    void everyWritingCommandWaitsForTheProject()
    {
        QFETCH(QString, fault);
        QFETCH(QString, refused);
        QFETCH(Command, command);
        const bool busy = fault == QLatin1String("busy");
        if (!busy) {
            if (const std::optional<QString> failure = rerunAsNobody()) {
                QVERIFY2(failure->isEmpty(), qPrintable(*failure));
                return;
            }
        }
        engineEditorState() = EngineEditorState{};
        linkerState() = LinkerState{};
        GameFixture fixture;
        const QString folder = fixture.project.path();
        QString refusal;
        QMap<QString, QByteArray> before;
        {
            std::unique_ptr<ProjectLock> held;
            if (busy)
                held = std::make_unique<ProjectLock>(folder, QStringLiteral("Занято"),
                                                     std::chrono::milliseconds(0));
            else
                QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            before = treeOf(folder);
            try {
                command(fixture);
            } catch (const KitError& error) {
                refusal = error.text();
            }
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QCOMPARE(treeOf(folder), before);
        }
        QVERIFY2(refusal.startsWith(refused + QStringLiteral(" ")) ||
                     refusal.startsWith(refused + QStringLiteral(":")),
                 qPrintable(refusal));
        const QString why = busy ? QString::fromUtf8(kBusy)
                                 : QStringLiteral("нельзя создать файл блокировки .brelvant.lock "
                                                  "(доступ запрещён (нет прав))");
        QVERIFY2(refusal.contains(why) && refusal.contains(QDir::toNativeSeparators(folder)),
                 qPrintable(refusal));

        command(fixture);
        QVERIFY(!QFileInfo::exists(fixture.project.folder(QLatin1String(kProjectLockName))));
        QVERIFY(!QFileInfo::exists(fixture.project.folder(QLatin1String(kProjectJournalName))));
    }

    // Builds and generations of two different maps of one level on one project at once, round
    // after round, as real processes: every JAR that ever stands in bin holds the level class and
    // the obstacle class of one map, every run ends well or says that another command is writing,
    // and after each round bin holds a whole pair and src a level of one map.
    void buildsAndGenerationsAtOnceMakeGamesOfOneMap()
    {
        SavedGame game;
        const QStringList maps = {game.fixture.mapPath, game.otherMap};
        QList<QByteArray> pairs;
        QList<QByteArray> sources;
        for (const QString& map : maps) {
            const Run generated = runKit({QStringLiteral("generate"), map});
            QVERIFY2(generated.status == 0, qPrintable(generated.err));
            const Run built = runKit({QStringLiteral("build"), game.folder()});
            QVERIFY2(built.status == 0, qPrintable(built.err));
            pairs << levelPairIn(readAll(game.jar()));
            sources << readAll(game.fixture.project.src() + QStringLiteral("/Etap0.java")) +
                           readAll(game.fixture.project.src() + QStringLiteral("/Ogetap0.java"));
        }
        QVERIFY(!pairs[0].isEmpty() && pairs[0] != pairs[1]);
        // The maps differ in both classes, so a mixed JAR matches neither.
        QVERIFY(pairs[0].split('\n')[0] != pairs[1].split('\n')[0]);
        QVERIFY(pairs[0].split('\n')[1] != pairs[1].split('\n')[1]);

        constexpr int kRounds = 6;
        constexpr int kBuildsAtOnce = 2;
        constexpr int kGenerationsAtOnce = 2;
        int builds = 0, generations = 0, jarsSeen = 0, nextMap = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::vector<std::unique_ptr<QProcess>> running;
            std::vector<std::pair<std::unique_ptr<QProcess>, bool>> finished; // bool: a build
            const auto start = [&](const QStringList& arguments) {
                running.push_back(std::make_unique<QProcess>());
                running.back()->setProperty("build", arguments.front() == "build");
                running.back()->start(QStringLiteral(KIT_PROGRAM_PATH), arguments);
            };
            for (int i = 0; i < kBuildsAtOnce; ++i)
                start({QStringLiteral("build"), game.folder()});
            QByteArray lastJar;
            // Generations start one after another for as long as a build runs.
            for (;;) {
                int buildsRunning = 0, generationsRunning = 0;
                for (auto it = running.begin(); it != running.end();) {
                    QProcess& process = **it;
                    const bool isBuild = process.property("build").toBool();
                    if (process.state() == QProcess::NotRunning || process.waitForFinished(10)) {
                        finished.emplace_back(std::move(*it), isBuild);
                        it = running.erase(it);
                        continue;
                    }
                    ++(isBuild ? buildsRunning : generationsRunning);
                    ++it;
                }
                // Each file stands at its name throughout a commit.
                const QByteArray jar = readAll(game.jar());
                QVERIFY2(!jar.isEmpty(), "bin held no JAR for a moment");
                if (jar != lastJar) {
                    lastJar = jar;
                    ++jarsSeen;
                    const QByteArray pair = levelPairIn(jar);
                    QVERIFY2(pair == pairs[0] || pair == pairs[1],
                             "a JAR in bin holds no pair of one map");
                }
                if (buildsRunning == 0 && generationsRunning == 0)
                    break;
                if (buildsRunning > 0)
                    for (; generationsRunning < kGenerationsAtOnce; ++generationsRunning)
                        start({QStringLiteral("generate"), maps[nextMap++ % 2]});
            }
            for (const auto& [process, isBuild] : finished) {
                QVERIFY(process->exitStatus() == QProcess::NormalExit);
                const QString err = QString::fromUtf8(process->readAllStandardError());
                if (process->exitCode() == 0) {
                    ++(isBuild ? builds : generations);
                    continue;
                }
                QCOMPARE(process->exitCode(), 1);
                QVERIFY2(err.contains(QString::fromUtf8(kBusy)), qPrintable(err));
            }
            const QByteArray jar = readAll(game.jar());
            QCOMPARE(jarSizeInJad(readAll(game.jad())), qint64(jar.size()));
            const QByteArray pair = levelPairIn(jar);
            QVERIFY(pair == pairs[0] || pair == pairs[1]);
            const QByteArray source =
                readAll(game.fixture.project.src() + QStringLiteral("/Etap0.java")) +
                readAll(game.fixture.project.src() + QStringLiteral("/Ogetap0.java"));
            QVERIFY2(source == sources[0] || source == sources[1], "src holds no level of one map");
            for (const QString& file : treeOf(game.folder()).keys())
                QVERIFY2(!file.contains(QStringLiteral(".brelvant-")) &&
                             !file.contains(QStringLiteral(".brelvant.")),
                         qPrintable(file));
        }
        QVERIFY(builds > 0 && generations > 0 && jarsSeen > 0);
    }

    // A build killed just before each step of its commit (each link, rename and removal the
    // program makes in the project and each line it writes into the journal, strace making the
    // step kill it), then the next command: another
    // build, a generation, or the project opened in the windows. The project then holds the kit's
    // classes and the pair of one build, the earlier one or the new one (the new one from the
    // commit's mark on), and nothing of the dead run's.
    void aBuildKilledAtEveryStepOfItsCommitLeavesAWholeGame()
    {
        SavedGame game;
        const QString folder = game.folder();
        const Run first = runKit({QStringLiteral("build"), folder});
        QVERIFY2(first.status == 0, qPrintable(first.err));
        const QMap<QString, QByteArray> earlierTree = treeOf(folder);
        const QMap<QString, QByteArray> earlier = buildGroupIn(earlierTree);
        QCOMPARE(earlier.size(), kBuildGroup.size());
        // The author's change: other still frames and one more transition, so that the hero,
        // the screen and the pair change; the other classes of the kit are written again as
        // they were.
        GameProject changed = game.fixture.game;
        changed.hero.staticFrames = {"2", "1", "", "4"};
        changed.game.transitions.push_back({"Menu", "5", "Finale"});
        saveGameWork(changed);
        const QByteArray changedDocument = readAll(folder + QStringLiteral("/project.brelvant"));

        // The steps, as the program makes them, from a run that is let finish.
        QTemporaryDir traces;
        const QString trace = traces.filePath(QStringLiteral("trace"));
        const QString calls =
            QStringLiteral("rename,renameat,renameat2,link,linkat,unlink,unlinkat,write");
        const Run traced =
            runProgram(QStringLiteral("strace"),
                       {QStringLiteral("-qq"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                        QStringLiteral("trace=") + calls, QStringLiteral(KIT_PROGRAM_PATH),
                        QStringLiteral("build"), folder});
        QVERIFY2(traced.status == 0, qPrintable(traced.err));
        const QMap<QString, QByteArray> later = buildGroupIn(treeOf(folder));
        for (const QString& file : kBuildGroup)
            QVERIFY2((later.value(file) != earlier.value(file)) ==
                         kChangedByTheAuthor.contains(file),
                     qPrintable(file));
        struct Step
        {
            QString call;
            int count; // the how-many-th call of its kind
            QString line;
        };
        std::vector<Step> steps;
        QMap<QString, int> counts;
        for (const QByteArray& line : readAll(trace).split('\n')) {
            const QString text = QString::fromUtf8(line);
            const QString call = text.left(text.indexOf(u'('));
            if (call.isEmpty() || !calls.split(u',').contains(call))
                continue;
            const int count = ++counts[call];
            // The renames and removals in the project, and the journal's lines (its entries and
            // its commit mark), which strace shows by their bytes.
            static const QRegularExpression journalLine(
                QStringLiteral("^write\\(\\d+, \"([01d]\\\\t|committed\\\\n)"));
            if (call == QLatin1String("write") ? journalLine.match(text).hasMatch()
                                               : text.contains(folder))
                steps.push_back({call, count, text});
        }
        // Every file of the group noted, kept aside, put in place and tidied up, and the
        // commit's mark.
        QVERIFY2(steps.size() >= std::size_t(4 * kBuildGroup.size() + 1),
                 qPrintable(QString::number(steps.size())));

        bool laterSeen = false;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Step& step = steps[i];
            putBack(folder, earlier);
            const Run killed = runProgram(
                QStringLiteral("strace"),
                {QStringLiteral("-qq"), QStringLiteral("-o"), trace, QStringLiteral("-e"),
                 QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                 QStringLiteral("inject=%1:signal=KILL:when=%2").arg(step.call).arg(step.count),
                 QStringLiteral(KIT_PROGRAM_PATH), QStringLiteral("build"), folder});
            QVERIFY2(killed.status != 0, qPrintable(step.line));

            const int next = int(i % 3);
            QString nextName;
            if (next == 0) {
                nextName = QStringLiteral("a build");
                const Run built = runKit({QStringLiteral("build"), folder});
                QVERIFY2(built.status == 0, qPrintable(step.line + u'\n' + built.err));
            } else if (next == 1) {
                nextName = QStringLiteral("a generation");
                const Run generated = runKit({QStringLiteral("generate"), game.fixture.mapPath});
                QVERIFY2(generated.status == 0, qPrintable(step.line + u'\n' + generated.err));
            } else {
                nextName = QStringLiteral("the project opened");
                finishDeadProjectWrite(folder, QStringLiteral("Папка проекта не открыта"));
            }
            const QString where = step.line + QStringLiteral(", then ") + nextName;

            const QMap<QString, QByteArray> tree = treeOf(folder);
            const QMap<QString, QByteArray> group = buildGroupIn(tree);
            QVERIFY2(group == earlier || group == later, qPrintable(where));
            QCOMPARE(jarSizeInJad(group.value(QStringLiteral("bin/Game1.jad"))),
                     qint64(group.value(QStringLiteral("bin/Game1.jar")).size()));
            // Once the new game stood after a kill, every later kill leaves it too.
            if (next != 0) {
                QVERIFY2(!laterSeen || group == later, qPrintable(where));
                laterSeen = laterSeen || group == later;
            }
            QStringList names = tree.keys();
            QCOMPARE(names.join(u'\n'), earlierTree.keys().join(u'\n'));
            QCOMPARE(tree.value(QStringLiteral("project.brelvant")), changedDocument);
        }
        QVERIFY(laterSeen);
    }
};

QTEST_GUILESS_MAIN(ProjectWritersTest)
#include "tst_project_writers.moc"
