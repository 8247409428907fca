// The game's size: the budget a build reports (the JAR, its classes, each level's heap and the
// phones that would not take the game), and the JAR shrunk with Debian's ProGuard, which is
// smaller and plays as the plain one, tick by tick.

#include "core/game_build/game_budget.h"
#include "core/game_build/game_build.h"
#include "core/game_build/jar_shrinker.h"
#include "core/game_build/jar_writer.h"
#include "core/kit_error.h"
#include "support/game_fixture.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace {

// A walk through every stage of the fixture's game from its title: into the level, down into
// the exit area, the finale left by the digit 5, into the level again, right into the wall and
// out by the left soft key, into the level once more, paused by the right soft key and on again
// by the centre key.
const QString kTour =
    kPlayFromTitle + QStringLiteral("tick 1 press 35 release 35 tick 1 press -2 tick 16 "
                                    "release -2 tick 2 press 53 release 53 tick 1 press 35 "
                                    "release 35 tick 1 press -4 tick 30 release -4 tick 2 "
                                    "press -6 release -6 tick 2 press 35 release 35 tick 1 "
                                    "press -7 release -7 tick 2 press -5 release -5 tick 2");

QStringList traceText(const QList<TraceLine>& trace)
{
    QStringList lines;
    for (const TraceLine& line : trace)
        lines << QStringLiteral("%1 %2 %3 %4,%5 mode %6 %7")
                     .arg(line.stage, line.layer, line.frame)
                     .arg(line.map.x())
                     .arg(line.map.y())
                     .arg(int(line.mode))
                     .arg(line.texts().join(u'|'));
    return lines;
}

// A shell script standing in for a program: what it does, then its exit status.
QString writeScript(const TempProject& project, const QString& name, const QByteArray& body)
{
    const QString path = project.folder(name);
    writeAll(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Bytes that no compression makes smaller.
QByteArray noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(27);
    for (char& byte : bytes)
        byte = char(random.generate() & 0xff);
    return bytes;
}

bool hasStackMap(const QByteArray& classFile)
{
    return classFile.contains("StackMap");
}

} // namespace

class GameSizeTest : public QObject
{
    Q_OBJECT

private slots:
    // The budget of the tests' game, plain and shrunk: the JAR's size, what its classes and the
    // rest take packed as Java's own ZIP reader lists the JAR, and the level's heap by the
    // model written down in game_budget.h: its 32 × 16 sheet and the hero's 64 × 24 sheet at 4
    // bytes a pixel, its 20 × 15 cells twice at 4 bytes a cell.
    void theBudgetOfTheTestsGame_data()
    {
        QTest::addColumn<bool>("shrink");
        QTest::newRow("plain") << false;
        QTest::newRow("shrunk") << true;
    }

    void theBudgetOfTheTestsGame()
    {
        QFETCH(bool, shrink);
        GameFixture fixture;
        fixture.game.shrinkJar = shrink;
        const BuiltGame built = buildGame(fixture.game);
        const GameBudget& budget = built.budget;
        QCOMPARE(budget.jarBytes, QFileInfo(built.jarPath).size());
        QCOMPARE(budget.plainJarBytes > budget.jarBytes, shrink);

        QList<JarEntryRead> entries;
        const QString failure = listJarWithJava(built.jarPath, &entries);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const std::map<QString, QString> originals = originalClassFiles(built.shrinkMapping);
        qint64 kit = 0, stages = 0, rest = 0;
        for (const JarEntryRead& entry : entries) {
            const auto original = originals.find(entry.name);
            const QString name =
                original != originals.end() ? original->second + ".class" : entry.name;
            if (QStringList{"Hero.class", "GameScreen.class", "GameMidlet.class", "Enemies.class",
                            "Shots.class", "Hud.class"}
                    .contains(name))
                kit += entry.packedSize;
            else if (name.endsWith(".class"))
                stages += entry.packedSize;
            else
                rest += entry.packedSize;
        }
        QCOMPARE(budget.kitClassBytes, kit);
        QCOMPARE(budget.otherClassBytes, stages);
        QCOMPARE(budget.otherBytes, rest);

        QCOMPARE(budget.levels.size(), std::size_t(1));
        const LevelHeap& level = budget.levels.front();
        QCOMPARE(level.level, QString("Etap0"));
        QCOMPARE(level.sheetBytes, 32 * 16 * 4);
        QCOMPARE(level.cellBytes, 20 * 15 * 4 * 2);
        QCOMPARE(level.spriteBytes, 64 * 24 * 4);
        QCOMPARE(level.total(), 10592);
        QCOMPARE(budgetWarnings(budget), QStringList());

        const QStringList report = budgetReport(budget);
        QVERIFY2(
            report.first().startsWith(QStringLiteral("Размер JAR: %1 байт").arg(budget.jarBytes)),
            qPrintable(report.first()));
        QCOMPARE(report.first().contains(
                     QStringLiteral(", без сжатия %1 байт").arg(budget.plainJarBytes)),
                 shrink);
        QCOMPARE(report.last(), QStringLiteral("Память уровня «Etap0»: около 10,3 КБ (лист тайлов "
                                               "2 КБ, клетки карты 2,3 КБ, спрайты 6 КБ)"));
        qInfo("%s", qPrintable(report.join(QStringLiteral("; "))));
    }

    // A warning for each class of phones that would not take the game, naming what is too large;
    // exactly at a class's figure the game is taken.
    void warningsNameThePhonesThatWouldNotTakeTheGame_data()
    {
        QTest::addColumn<qsizetype>("jarContent"); // bytes that do not compress
        QTest::addColumn<QSize>("sheet");
        QTest::addColumn<qint64>("cells");
        QTest::addColumn<QStringList>("warned"); // what each warning holds, one a class

        const QString old =
            QStringLiteral("старые телефоны MIDP 2.0 (JAR до 64 КБ, память до 512 КБ)");
        const QString common =
            QStringLiteral("распространённые телефоны MIDP 2.0 (JAR до 1 МБ, память до 2 МБ)");
        QTest::newRow("a small game")
            << qsizetype(1000) << QSize(32, 16) << qint64(300) << QStringList();
        QTest::newRow("a JAR over 64 KB") << qsizetype(70 * 1024) << QSize(32, 16) << qint64(300)
                                          << QStringList{old + " не возьмут эту игру: JAR 70,1 КБ"};
        QTest::newRow("a JAR over 1 MB")
            << qsizetype(1100 * 1024) << QSize(32, 16) << qint64(300)
            << QStringList{old + " не возьмут эту игру: JAR 1,1 МБ", common + " не возьмут"};
        QTest::newRow("a heap of exactly 512 KB")
            << qsizetype(1000) << QSize(256, 512) << qint64(0) << QStringList();
        QTest::newRow("a heap over 512 KB")
            << qsizetype(1000) << QSize(256, 512) << qint64(1)
            << QStringList{old + " не возьмут эту игру: уровню «Les» нужно около 512,0 КБ памяти"};
        // 501 × 501 cells take 1.9 MB, its 20 × 20 tiles of 32 pixels 1.6 MB more.
        QTest::newRow("the largest map")
            << qsizetype(70 * 1024) << QSize(640, 640) << qint64(501 * 501)
            << QStringList{old + " не возьмут эту игру: JAR 70,1 КБ; уровню «Les» нужно около "
                                 "3,5 МБ памяти",
                           common + " не возьмут эту игру: уровню «Les» нужно около 3,5 МБ памяти"};
    }

    void warningsNameThePhonesThatWouldNotTakeTheGame()
    {
        QFETCH(qsizetype, jarContent);
        QFETCH(QSize, sheet);
        QFETCH(qint64, cells);
        QFETCH(QStringList, warned);
        const QByteArray jar = jarBytes({{"data.bin", noise(jarContent)}});
        const GameBudget budget = gameBudget(jar, {}, {{"Les", sheet, cells}}, {});
        const QStringList warnings = budgetWarnings(budget);
        QCOMPARE(warnings.size(), warned.size());
        for (int i = 0; i < warned.size(); ++i)
            QVERIFY2(warnings[i].startsWith("Внимание: ") && warnings[i].contains(warned[i]),
                     qPrintable(warnings[i]));
    }

    // Shrunk with ProGuard, the game is smaller and plays as the plain one, tick by tick, on
    // the stand-ins; its classes are renamed, still CLDC 1.1 class files (version 45.3) with the
    // StackMap a phone's verifier takes wherever the plain class has one; the resources are as
    // they were; the same project gives the same bytes again.
    void theShrunkGamePlaysAsThePlainOne()
    {
        GameFixture fixture;
        const BuiltGame plain = buildGame(fixture.game);
        const QByteArray plainJar = readAll(plain.jarPath);
        QCOMPARE(plain.shrinkMapping, QString());
        QList<TraceLine> plainTrace;
        QString failure = playGame(plain.jarPath, QSize(176, 208), kTour, &plainTrace);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList stages;
        for (const TraceLine& line : plainTrace)
            if (stages.isEmpty() || stages.last() != line.stage)
                stages << line.stage;
        QCOMPARE(stages,
                 (QStringList{"Menu", "Etap0", "Finale", "Menu", "Etap0", "Menu", "Etap0"}));
        // The pause: its two ticks stand, its menu shows, the centre key goes on.
        const qsizetype paused = plainTrace.size() - 4;
        QCOMPARE(plainTrace[paused].mode, TraceMode::paused);
        QCOMPARE(plainTrace[paused].texts(), (QStringList{"Продолжить", "В меню", "Выход"}));
        QCOMPARE(plainTrace.last().mode, TraceMode::playing);

        fixture.game.shrinkJar = true;
        const BuiltGame shrunk = buildGame(fixture.game);
        const QByteArray shrunkJar = readAll(shrunk.jarPath);
        QVERIFY2(shrunkJar.size() < plainJar.size(),
                 qPrintable(QStringLiteral("%1 / %2").arg(shrunkJar.size()).arg(plainJar.size())));
        qInfo("plain %lld bytes, shrunk %lld bytes", qint64(plainJar.size()),
              qint64(shrunkJar.size()));
        QVERIFY(readAll(shrunk.jadPath)
                    .contains("MIDlet-Jar-Size: " + QByteArray::number(shrunkJar.size()) + "\r\n"));

        QList<TraceLine> shrunkTrace;
        failure =
            playGame(shrunk.jarPath, QSize(176, 208), kTour, &shrunkTrace, shrunk.shrinkMapping);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(traceText(shrunkTrace), traceText(plainTrace));

        std::map<QString, QByteArray> plainClasses;
        std::vector<JarEntry> plainRest;
        for (const JarEntry& entry : readJarEntries(plainJar))
            if (entry.name.endsWith(".class"))
                plainClasses[entry.name] = entry.data;
            else
                plainRest.push_back(entry);
        const std::map<QString, QString> originals = originalClassFiles(shrunk.shrinkMapping);
        std::vector<JarEntry> shrunkRest;
        std::set<QString> renamed;
        for (const JarEntry& entry : readJarEntries(shrunkJar)) {
            if (!entry.name.endsWith(".class")) {
                shrunkRest.push_back(entry);
                continue;
            }
            const auto original = originals.find(entry.name);
            QVERIFY2(original != originals.end(), qPrintable(entry.name));
            const QString from = original->second + ".class";
            renamed.insert(from);
            QVERIFY2(plainClasses.count(from), qPrintable(from));
            QCOMPARE(qFromBigEndian<quint16>(entry.data.constData() + 4), quint16(3));
            QCOMPARE(qFromBigEndian<quint16>(entry.data.constData() + 6), quint16(45));
            if (hasStackMap(plainClasses[from]))
                QVERIFY2(hasStackMap(entry.data), qPrintable(from + " as " + entry.name));
        }
        QCOMPARE(renamed.size(), plainClasses.size()); // every class is used, none is merged
        QVERIFY(!readJarEntries(shrunkJar)[1].name.startsWith("Etap0"));
        QCOMPARE(shrunkRest.size(), plainRest.size());
        for (std::size_t i = 0; i < plainRest.size(); ++i) {
            QCOMPARE(shrunkRest[i].name, plainRest[i].name);
            QCOMPARE(shrunkRest[i].data, plainRest[i].data);
        }

        buildGame(fixture.game);
        QCOMPARE(readAll(shrunk.jarPath), shrunkJar);
    }

    // A shrinking that fails, or that the author cancels, ends the build as refused or
    // cancelled, with bin as it was.
    void aShrinkingThatEndsEarlyKeepsTheGameBuiltBefore_data()
    {
        QTest::addColumn<QByteArray>("proguard"); // the script standing in for it
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("saying");
        QTest::newRow("ProGuard fails")
            << QByteArray("echo 'Error: Expecting class path separator'\nexit 3\n") << false
            << "ProGuard не сжал JAR (код 3), bin не изменён:\nError: Expecting class path "
               "separator";
        QTest::newRow("ProGuard keeps no MIDlet")
            << QByteArray("mkdir out\nexit 0\n") << false << "ProGuard не оставил в JAR класс";
        QTest::newRow("ProGuard takes too long")
            << QByteArray("exec sleep 30\n") << false
            << "ProGuard не сжал JAR за 1 секунду и остановлен: соберите игру без сжатия";
        QTest::newRow("cancelled while shrinking")
            << QByteArray("exec sleep 30\n") << true << "Сборка отменена";
    }

    void aShrinkingThatEndsEarlyKeepsTheGameBuiltBefore()
    {
        QFETCH(QByteArray, proguard);
        QFETCH(bool, cancelled);
        QFETCH(QString, saying);
        GameFixture fixture;
        const BuiltGame built = buildGame(fixture.game);
        const QByteArray jar = readAll(built.jarPath);
        const QByteArray jad = readAll(built.jadPath);

        fixture.game.shrinkJar = true;
        fixture.game.gameVersion = "2.0"; // another descriptor: the JAD would change
        std::atomic_bool cancel = false;
        std::atomic_bool shrinking = false;
        BuildControl control;
        control.proguard = writeScript(fixture.project, "proguard", proguard);
        control.cancel = &cancel;
        control.shrinkTimeLimit = std::chrono::seconds(1);
        QStringList steps;
        control.progress = [&](const QString& step) {
            steps << step;
            shrinking = step == QStringLiteral("Сжатие JAR (ProGuard)");
        };
        // The author's «Отмена» while ProGuard runs.
        std::thread author;
        if (cancelled)
            author = std::thread([&] {
                while (!shrinking)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cancel = true;
            });
        const QString refusal = errorTextOf([&] { buildGame(fixture.game, control); });
        if (author.joinable())
            author.join();
        QVERIFY2(refusal.startsWith(saying), qPrintable(refusal));
        QVERIFY(steps.contains(QStringLiteral("Сжатие JAR (ProGuard)")));
        QCOMPARE(QDir(fixture.bin()).entryList(QDir::Files),
                 (QStringList{"Game1.jad", "Game1.jar"}));
        QCOMPARE(readAll(built.jarPath), jar);
        QCOMPARE(readAll(built.jadPath), jad);
    }
};

QTEST_MAIN(GameSizeTest)
#include "tst_game_size.moc"
