/*
 * Checks the generator that turns a map editor's state into two Java sources, a level class and an
 * obstacle class, in a project's src folder. Typically a test fills a MapEditorState in memory,
 * points projectRoot at a temporary project, runs generateLevelCode and compares the bytes on disk
 * with golden files; some tests call the text functions directly instead. Refusal and failure
 * tests look at what is left in the folder and at codeBuffer, which the generator overwrites step
 * by step and which therefore shows how far a run got. A function ending in _data supplies the
 * rows for the test of the same name, which Qt Test runs once per row.
 */
#include "core/kit_error.h"
#include "core/level_code/level_code_generator.h"
#include "core/level_code/packed_map_writer.h"
#include "core/project/file_errors.h"
#include "support/file_size_limit.h"
#include "support/golden.h"
#include "support/raised_errors.h"
#include "support/temp_project.h"
#include "support/unprivileged.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <limits>
#include <memory>

namespace {

// The level class file keeps this name as it is, while the obstacle class puts "Og" before its
// lower-case form: Etap0.java and Ogetap0.java.
const QString kLevel = QStringLiteral("Etap0");

// A state and the map grid's size, as the generator gets them from the window.
struct Scene
{
    // Owned through a pointer, so returning a Scene by value hands over the pointer and leaves the
    // state where it is. It also makes Scene movable but not copyable.
    std::unique_ptr<MapEditorState> state = std::make_unique<MapEditorState>();
    int columns = 1;
    int rows = 1;
};

// The scenes whose files are kept in tests/data/golden/level_code/<name>, each from a sheet
// split into tiles of 16 × 12. ("start" holds the texts of the state at program start, which
// the command refuses to write.)
Scene scene(const QString& name)
{
    // A name that matches no branch below yields just the sheet, the 16 × 12 split and a map of
    // one cell, with no error. A new scene therefore needs its branch here as well as its golden
    // folder.
    Scene scene;
    MapEditorState& state = *scene.state;
    state.tileSheet = makeTestSheet(QSize(80, 60));
    state.tileWidth = 16;
    state.tileHeight = 12;
    if (name == "map_3x2") {
        scene.columns = 3;
        scene.rows = 2;
        // Cells are indexed [column][row], but the generator writes them row by row, so these two
        // rows come out as 1,2,0,4,0,7.
        const int top[] = {1, 2, 0}, bottom[] = {4, 0, 7};
        for (int column = 0; column < 3; ++column) {
            state.mapCells[column][0] = top[column];
            state.mapCells[column][1] = bottom[column];
        }
        // Column 3 and row 2 are the first ones past a 3 × 2 grid, so a loop running one step too
        // far would put a 99 into the output.
        state.mapCells[3][0] = 99; // outside the grid: not written
        state.mapCells[0][2] = 99;
    } else if (name == "one_obstacle") {
        state.obstacleCount = 1;
        // Obstacles count from 1, as they do in the generated ogr table; with a count of 1, only
        // entry 1 is written.
        state.obstacleRects[1] = {10, 20, 50, 60};
        state.obstacleRects[2] = {1, 2, 3, 4}; // not in use
        // Only the first two values of the entry point reach the Java text, here as bx=100 and
        // by=80.
        state.entryPoint = {100, 80, 0, 0};
    } else if (name == "dragged_back_and_negative") {
        state.obstacleCount = 2;
        // Dragged towards the upper left: 200 > 40 and 150 > 30, so both pairs must be swapped
        // when written, giving 40, 30, 200, 150.
        state.obstacleRects[1] = {200, 150, 40, 30};
        // Already in order, since -15 < 30 and -7 < -2; the signs must survive and nothing may be
        // swapped.
        state.obstacleRects[2] = {-15, -7, 30, -2};
        state.entryPoint = {37, 240, 0, 0};
    } else if (name == "obstacles_25") {
        state.obstacleCount = 25;
        // The horizontal pair is in order and the vertical pair is reversed for every i. Obstacle
        // 1 is {1, 2, 15, -1} and has to be written as 1, -1, 15, 2.
        for (int i = 1; i <= 25; ++i)
            state.obstacleRects[i] = {i, 2 * i, 10 * i + 5, -i};
        state.entryPoint = {5, 6, 0, 0};
    }
    return scene;
}

// The golden file of a scene: tests/data/golden/level_code/<scene>/<file>.
QByteArray expectedFile(const QString& scene, const QString& file, const QByteArray& actual)
{
    return goldenFile(QStringLiteral("level_code/%1/%2").arg(scene, file), actual);
}

// Splits at '\n' only. The generated lines end in "\r\n", so an element keeps its '\r', and the
// expected lines in the tests have to add one. Indices start at 0, so [2] is the third line.
QList<QByteArray> linesOf(const QByteArray& text)
{
    return text.split('\n');
}

// A QVERIFY that fails here marks the test as failed but returns from this helper only; the
// calling test runs on.
void makeReadOnly(const QString& path)
{
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
}

// Everything in a folder, hidden entries included, with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    // A QMap keeps its keys sorted, so keys() can be compared with a fixed list whatever order the
    // file system returns. Upper case sorts before lower case, which puts "notes.txt" after
    // "Other.java".
    QMap<QString, QByteArray> contents;
    const auto names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names)
        contents.insert(name, readAll(folder + "/" + name));
    return contents;
}

// A map whose cells differ from their neighbours, 0 and 400 included.
void fillMap(MapEditorState& state, int columns, int rows)
{
    // A step right adds 7 and a step down adds 13, modulo 401, so swapped or shifted cells change
    // the text. Column 46, row 6 gives 322 + 78 = 400, the highest value; column 58, row 0 gives
    // 406, which wraps to 5.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row)
            state.mapCells[column][row] = (column * 7 + row * 13) % 401;
}

} // namespace

// Lets Qt Test store a Rect in a data column and fetch it again. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Rect)

class LevelCodeGeneratorTest : public QObject
{
    Q_OBJECT

private slots:
    void writesExpectedFiles_data()
    {
        // The value is used twice: scene() builds the state from it, and expectedFile() takes it
        // as the golden folder's name.
        QTest::addColumn<QString>("name");
        QTest::newRow("3 x 2 map") << "map_3x2";
        QTest::newRow("one obstacle and entry point") << "one_obstacle";
        QTest::newRow("dragged back, negative corners") << "dragged_back_and_negative";
        QTest::newRow("25 obstacles") << "obstacles_25";
    }
    void writesExpectedFiles()
    {
        QFETCH(QString, name);
        TempProject project;
        Scene given = scene(name);
        // The root ends in a slash here and in the other tests that set one. An empty root means
        // the current folder, which emptyRootWritesIntoCurrentFolder checks.
        given.state->projectRoot = project.path() + "/";
        // A marker value: a successful run must replace it, and a run refused early must leave it
        // alone.
        given.state->codeBuffer = "before";

        generateLevelCode(kLevel, given.columns, given.rows, *given.state);

        const QByteArray levelFile = readAll(project.src() + "/Etap0.java");
        const QByteArray obstacleFile = readAll(project.src() + "/Ogetap0.java");
        QVERIFY(!obstacleFile.isEmpty());
        QCOMPARE(levelFile, expectedFile(name, "Etap0.java", levelFile));
        QCOMPARE(obstacleFile, expectedFile(name, "Ogetap0.java", obstacleFile));
        // After a full run codeBuffer holds the obstacle assignments, which are also the third
        // line of the obstacle class. The golden comparisons come first, so the file is known to
        // have that line before it is indexed.
        QCOMPARE(given.state->codeBuffer.toLatin1() + "\r", linesOf(obstacleFile)[2]);
        QCOMPARE(QDir(project.src()).count(), 4u); // ".", "..", both files
    }

    // A level name is a Java class name the game can use: Latin letters and digits, starting
    // with a letter, at most 32 characters. Anything else is refused before anything is
    // written, codeBuffer as it was.
    void levelNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("Etap0") << "Etap0" << true;
        QTest::newRow("one letter") << "a" << true;
        QTest::newRow("capital and digit") << "Z9" << true;
        // 32 characters is the longest name accepted; the row with 33 below is the first length
        // refused.
        QTest::newRow("32 characters") << QString("L").repeated(32) << true;
        QTest::newRow("mixed") << "Forest2Night" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("33 characters") << QString("L").repeated(33) << false;
        QTest::newRow("a digit first") << "2nd" << false;
        QTest::newRow("a blank") << "Level 2" << false;
        QTest::newRow("underscore") << "Level_2" << false;
        QTest::newRow("dollar") << "Level$" << false;
        QTest::newRow("hyphen") << "Lev-el" << false;
        QTest::newRow("dot") << "a.b" << false;
        // The name becomes part of a file path, so a separator in it would lead the output out of
        // the src folder.
        QTest::newRow("slash") << "../x" << false;
        // This row and the next two hold characters that Unicode classes as letters or digits, so
        // a check built on QChar::isLetter or QChar::isDigit would accept them. The rule has to
        // compare with the ASCII ranges.
        QTest::newRow("Cyrillic") << QStringLiteral("Этап") << false;
        QTest::newRow("accented") << QStringLiteral("Étap") << false;
        QTest::newRow("fullwidth digit") << QStringLiteral("a１") << false;
        // Names are not trimmed: a blank at the end is refused like one in the middle.
        QTest::newRow("closing blank") << "Etap0 " << false;
    }
    void levelNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // levelNameRefusal returns the reason as text, and an empty text means the name is
        // accepted. The rest of the test checks that generateLevelCode comes to the same verdict.
        QCOMPARE(levelNameRefusal(name).isEmpty(), valid);
        TempProject project;
        Scene given = scene("one_obstacle");
        given.state->projectRoot = project.path() + "/";
        given.state->codeBuffer = "before";
        if (valid) {
            const LevelFiles files =
                generateLevelCode(name, given.columns, given.rows, *given.state);
            QCOMPARE(files.levelClass, project.src() + "/" + name + ".java");
            // Only the obstacle class is lower-cased: "Z9" gives Z9.java and Ogz9.java,
            // "Forest2Night" gives Ogforest2night.java. The class declared inside must match,
            // because Java wants a public class in a file of its own name.
            QCOMPARE(files.obstacleClass, project.src() + "/Og" + name.toLower() + ".java");
            QVERIFY(readAll(files.obstacleClass)
                        .contains("public class Og" + name.toLower().toLatin1() + " {"));
            return;
        }
        try {
            generateLevelCode(name, given.columns, given.rows, *given.state);
            QFAIL("the name was taken");
        } catch (const KitError& error) {
            // The message opens with "Level name" and closes with "The code was not generated", so
            // the user learns both the cause and the outcome; the part between may differ from one
            // bad name to another.
            QVERIFY2(error.text().startsWith(QStringLiteral("Название уровня")) &&
                         error.text().endsWith(QStringLiteral("Код не сгенерирован.")),
                     qPrintable(error.text()));
        }
        QCOMPARE(given.state->codeBuffer, QString("before"));
        QCOMPARE(QDir(project.src()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // Repair: another name changes the level class's name and picture and the obstacle class's
    // name, which is its file's, and nothing else; "Etap0" keeps the files as they were.
    void anotherNameRenamesOnlyTheClasses()
    {
        TempProject project;
        Scene given = scene("one_obstacle");
        given.state->projectRoot = project.path() + "/";
        generateLevelCode("Forest2", given.columns, given.rows, *given.state);
        const QByteArray levelFile = readAll(project.src() + "/Forest2.java");
        const QByteArray obstacleFile = readAll(project.src() + "/Ogforest2.java");
        QByteArray expectedLevel = goldenFile("level_code/one_obstacle/Etap0.java");
        QByteArray expectedObstacles = goldenFile("level_code/one_obstacle/Ogetap0.java");
        // Counted before the replacement, because replace() changes the array in place. The count
        // pins down how many places a rename may touch, so a golden file with one more mention
        // fails here.
        QCOMPARE(expectedLevel.count("Etap0"), 2); // the class and its picture "/Etap0.png"
        QCOMPARE(levelFile, expectedLevel.replace("Etap0", "Forest2"));
        QCOMPARE(expectedObstacles.count("Ogetap0"), 1);
        QCOMPARE(obstacleFile, expectedObstacles.replace("Ogetap0", "Ogforest2"));
    }

    // At program start nothing is loaded, split, painted or marked.
    void textsOfTheStartState()
    {
        const MapEditorState start;
        // Calls the text functions directly: generateLevelCode would refuse this state for want of
        // a sheet, and no file would exist to compare.
        const QByteArray levelClass = levelClassText(kLevel, 1, 1, start);
        const QByteArray obstacleClass = obstacleClassText(kLevel, start);
        QCOMPARE(levelClass, expectedFile("start", "Etap0.java", levelClass));
        QCOMPARE(obstacleClass, expectedFile("start", "Ogetap0.java", obstacleClass));
    }

    void valueTexts()
    {
        Scene map = scene("map_3x2");
        // Each value is followed by a comma, the last one included, which a Java array initialiser
        // allows. The 99s outside the grid must not appear.
        QCOMPARE(mapValueText(*map.state, 3, 2), QString("1,2,0,4,0,7,"));
        Scene obstacle = scene("one_obstacle");
        QCOMPARE(obstacleAssignmentText(*obstacle.state),
                 QString("ogr[1][1]=10;ogr[1][2]=20;ogr[1][3]=50;ogr[1][4]=60;bx=100;by=80;"));
        // With no obstacles only the entry point remains, so the text is never empty.
        QCOMPARE(obstacleAssignmentText(MapEditorState{}), QString("bx=0;by=0;"));
    }

    // The game's collision test takes Left < Right and Top < Bottom for granted, so every
    // obstacle is written with its corners ordered, however it was dragged; the state keeps it
    // as dragged.
    void obstacleCornersAreWrittenOrdered_data()
    {
        QTest::addColumn<Rect>("dragged");
        QTest::addColumn<QString>("written");
        const QString plain = "ogr[1][1]=10;ogr[1][2]=20;ogr[1][3]=50;ogr[1][4]=60;";
        // The first four rows drag the same rectangle from its four corners and must give one and
        // the same text. Each axis is ordered on its own: {10, 60, 50, 20} swaps only 60 and 20.
        QTest::newRow("down and right") << Rect{10, 20, 50, 60} << plain;
        QTest::newRow("up and left") << Rect{50, 60, 10, 20} << plain;
        QTest::newRow("up and right") << Rect{10, 60, 50, 20} << plain;
        QTest::newRow("down and left") << Rect{50, 20, 10, 60} << plain;
        // Ordering goes by value, not by magnitude: -15 comes before 30, and -7 before -2.
        QTest::newRow("negative, up and left")
            << Rect{30, -2, -15, -7} << "ogr[1][1]=-15;ogr[1][2]=-7;ogr[1][3]=30;ogr[1][4]=-2;";
        // Equal corners are a valid obstacle without extent and are written as they stand, neither
        // dropped nor widened.
        QTest::newRow("no extent")
            << Rect{5, 9, 5, 9} << "ogr[1][1]=5;ogr[1][2]=9;ogr[1][3]=5;ogr[1][4]=9;";
    }
    void obstacleCornersAreWrittenOrdered()
    {
        QFETCH(Rect, dragged);
        QFETCH(QString, written);
        MapEditorState state;
        state.obstacleCount = 1;
        state.obstacleRects[1] = dragged;
        state.entryPoint = {7, 8, 0, 0};
        QCOMPARE(obstacleAssignmentText(state), written + "bx=7;by=8;");
        // The same assignments must arrive in the class text as its third line, followed by the
        // line's '\r'.
        QCOMPARE(linesOf(obstacleClassText(kLevel, state))[2], written.toLatin1() + "bx=7;by=8;\r");
        QCOMPARE(state.obstacleRects[1], dragged);
    }

    // A level with no sheet loaded, or before any split (a tile size of 0), cannot run: the
    // game's tiled layer refuses tiles of 0 pixels. The command refuses it, writes nothing and
    // leaves codeBuffer as it was.
    void refusesWithoutSheetOrTiles_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<int>("tileHeight");
        QTest::addColumn<QString>("advice");
        // The two pieces of advice mean "load it first" and "split it first". A missing sheet is
        // reported as such even when the tile size is set, and a single zero dimension is enough
        // to count as not split.
        QTest::newRow("no sheet") << false << 16 << 16 << "Сначала загрузите его";
        QTest::newRow("not split") << true << 0 << 0 << "Сначала разбейте его";
        QTest::newRow("no tile width") << true << 0 << 16 << "Сначала разбейте его";
        QTest::newRow("no tile height") << true << 16 << 0 << "Сначала разбейте его";
    }
    void refusesWithoutSheetOrTiles()
    {
        QFETCH(bool, loaded);
        QFETCH(int, tileWidth);
        QFETCH(int, tileHeight);
        QFETCH(QString, advice);
        TempProject project;
        // An earlier level class is put in place so that the snapshot comparison also catches a
        // refusal that comes only after the old file was truncated or replaced.
        QVERIFY(writeAll(project.src() + "/Etap0.java", "old level class"));
        const auto before = folderContents(project.src());
        Scene given = scene("one_obstacle");
        if (!loaded)
            given.state->tileSheet.reset();
        given.state->tileWidth = tileWidth;
        given.state->tileHeight = tileHeight;
        given.state->projectRoot = project.path() + "/";
        given.state->codeBuffer = "before";

        // errorTextOf returns "<no error>" when the call raises nothing, so a run that wrongly
        // succeeds fails the check for the advice below.
        const QString message = errorTextOf([&] { generateLevelCode(kLevel, 2, 2, *given.state); });
        QVERIFY2(message.contains(advice), qPrintable(message));
        QCOMPARE(folderContents(project.src()), before);
        QCOMPARE(given.state->codeBuffer, QString("before"));
    }

    // The generated sources are Windows-1251 text; a system without that encoder gets a refusal
    // naming it rather than an empty class name.
    void encoderIsRequired_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("encoded"); // empty: refused
        // The seven bytes are "Уровень" in Windows-1251, one for each letter; UTF-8 would need
        // fourteen.
        QTest::newRow("windows-1251")
            << QByteArray(kSourceEncoding) << QByteArray("\xd3\xf0\xee\xe2\xe5\xed\xfc");
        QTest::newRow("none such") << QByteArray("no-such-encoding") << QByteArray();
    }
    void encoderIsRequired()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, encoded);
        const QString message = errorTextOf([&] { requireEncoder(encoding.constData()); });
        QByteArray bytes;
        const QString encodeMessage =
            errorTextOf([&] { bytes = encodedText("Уровень", encoding.constData()); });
        if (encoded.isEmpty()) {
            QVERIFY2(message.contains(QString::fromLatin1(encoding)), qPrintable(message));
            // Both entry points must refuse with the same text, whether the encoder is checked
            // ahead of time or only when text is encoded.
            QCOMPARE(encodeMessage, message);
        } else {
            QCOMPARE(message, QString("<no error>"));
            QCOMPARE(bytes, encoded);
        }
    }

    // An obstacle class file that its user may write but not read is replaced all the same.
    void unreadableObstacleClassIsReplaced()
    {
        // Permission bits do not stop root from reading, so the case needs an ordinary user. If a
        // result comes back, the test has already run elsewhere and its text decides, empty
        // meaning passed; without a result the body below runs in this process.
        if (const std::optional<QString> failure = rerunAsNobody()) {
            QVERIFY2(failure->isEmpty(), qPrintable(*failure));
            return;
        }
        TempProject project;
        const QString obstacleClass = project.src() + "/Ogetap0.java";
        QVERIFY(writeAll(project.src() + "/Etap0.java", "old level class"));
        QVERIFY(writeAll(obstacleClass, "old obstacle class"));
        QVERIFY(QFile::setPermissions(obstacleClass, QFile::WriteOwner));
        Scene given = scene("one_obstacle");
        given.state->projectRoot = project.path() + "/";

        const auto error = fileErrorOf([&] { generateLevelCode(kLevel, 1, 1, *given.state); });
        QVERIFY2(!error, error ? qPrintable(error->text()) : "");
        // The replaced file may still be write-only, so reading is allowed again before
        // folderContents() opens it.
        QVERIFY(QFile::setPermissions(obstacleClass, QFile::ReadOwner | QFile::WriteOwner));
        const auto written = folderContents(project.src());
        // An exact key list also shows that no temporary or backup file stayed behind.
        QCOMPARE(written.keys(), QStringList({"Etap0.java", "Ogetap0.java"}));
        QCOMPARE(written["Etap0.java"],
                 expectedFile("one_obstacle", "Etap0.java", written["Etap0.java"]));
        QCOMPARE(written["Ogetap0.java"],
                 expectedFile("one_obstacle", "Ogetap0.java", written["Ogetap0.java"]));
    }

    void emptyRootWritesIntoCurrentFolder()
    {
        TempProject project;
        // The current folder belongs to the whole process. It is restored before the result is
        // checked, since a failing QVERIFY returns at once and would leave the later tests running
        // inside this temporary project.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(project.path()));
        Scene given = scene("one_obstacle");
        const auto error = fileErrorOf([&] { generateLevelCode(kLevel, 1, 1, *given.state); });
        QVERIFY(QDir::setCurrent(saved));
        QVERIFY(!error);
        const QByteArray levelFile = readAll(project.src() + "/Etap0.java");
        const QByteArray obstacleFile = readAll(project.src() + "/Ogetap0.java");
        QCOMPARE(levelFile, expectedFile("one_obstacle", "Etap0.java", levelFile));
        QCOMPARE(obstacleFile, expectedFile("one_obstacle", "Ogetap0.java", obstacleFile));
    }

    void obstacleTableHasARowForEachObstacle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("line");
        // The table needs one row more than there are obstacles, because ogr counts from 1: 19
        // obstacles use rows 1 to 19 of new int[20]. The second size is 5 for the same reason,
        // with the coordinates at 1 to 4.
        QTest::newRow("19") << 19 << QByteArray("int[][]ogr=new int[20][5];void init(){ogrkol=19;");
        QTest::newRow("20") << 20 << QByteArray("int[][]ogr=new int[21][5];void init(){ogrkol=20;");
        QTest::newRow("500") << 500
                             << QByteArray("int[][]ogr=new int[501][5];void init(){ogrkol=500;");
    }
    void obstacleTableHasARowForEachObstacle()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, line);
        MapEditorState state;
        state.obstacleCount = count;
        const QList<QByteArray> lines = linesOf(obstacleClassText(kLevel, state));
        QCOMPARE(lines[1], line + "\r");
        QVERIFY(lines[2].startsWith("ogr[1][1]=0;"));
        // The last obstacle must be followed directly by the entry point, so nothing is written
        // past the count. For 500 the text sought is "ogr[500][4]=0;bx=0;by=0;".
        QVERIFY(lines[2].contains(
            QByteArray("ogr[%1][4]=0;bx=0;by=0;").replace("%1", QByteArray::number(count))));
    }

    // Up to 8,000 cells line 4 is the plain array initialiser; above, string constants that
    // init() unpacks into the same array. The other lines stay as they are.
    void largeMapsKeepTheOtherLines_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("packed");
        // Exactly 8,000 cells is the last size written plainly. An array initialiser compiles to
        // code that stores the elements one by one, and a Java method may hold at most 65,535
        // bytes of code, so bigger maps need another form.
        QTest::newRow("8000 cells") << 100 << 80 << false;
        QTest::newRow("8100 cells") << 90 << 90 << true;
        QTest::newRow("501 x 501") << 501 << 501 << true;
    }
    void largeMapsKeepTheOtherLines()
    {
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, packed);
        MapEditorState state;
        state.tileWidth = 16;
        state.tileHeight = 16;
        fillMap(state, columns, rows);
        // The first and last cells take the two ends of the 32-bit range, so both forms must carry
        // any int and not just tile numbers.
        state.mapCells[0][0] = std::numeric_limits<std::int32_t>::min();
        state.mapCells[columns - 1][rows - 1] = std::numeric_limits<std::int32_t>::max();

        const QList<QByteArray> lines = linesOf(levelClassText(kLevel, columns, rows, state));
        // The golden file of the start state, a map of one cell, serves as the pattern for the
        // lines that do not depend on the map.
        const QList<QByteArray> start = linesOf(goldenFile("level_code/start/Etap0.java"));
        QCOMPARE(lines.size(), start.size());
        const auto size = [&](const char* text) {
            return QByteArray(text)
                .replace("%C", QByteArray::number(columns))
                .replace("%R", QByteArray::number(rows));
        };
        // Indices 2, 3 and 4 are left out because they carry the map's size or cells; they are
        // checked one by one below.
        for (int line : {0, 1, 5, 6, 7, 8, 9})
            QCOMPARE(lines[line], start[line]);
        QVERIFY(lines[2].endsWith(size("fonPole=new TiledLayer(%C,%R,imet[1],16,16);\r")));
        // The Java loop reads the flat array at i+j*columns, which fits the row-by-row order of
        // mapValueText: in a map 3 wide, column 2 of row 1 is element 2 + 1*3 = 5.
        QCOMPARE(lines[4], size("for (int j=0; j<%R;j++){for (int i=0; i<%C;i++)"
                                "{fonPole.setCell(i,j,pole[i+j*%C]);}}\r"));

        if (!packed) {
            QCOMPARE(lines[3],
                     "int[]pole={" + mapValueText(state, columns, rows).toLatin1() + "};\r");
            return;
        }
        // The array is declared with its full length, as in new int[8100] for 90 × 90, and the
        // string constants follow on the same line.
        const QByteArray head =
            "int[]pole=new int[" + QByteArray::number(columns * rows) + "];String[]poleText={\"";
        QVERIFY(lines[3].startsWith(head));
        const qsizetype end = lines[3].indexOf("\"}");
        QVERIFY(end > 0);
        const QByteArray constants = lines[3].mid(head.size(), end - head.size());
        // The limit checked at the end allows two characters a cell plus 12: the two extreme cells
        // may take seven instead of two, which adds 10. For 90 × 90 that makes 16,212.
        qsizetype total = 0;
        // The outer quotes are already cut off, so splitting abc","def at the quotes gives abc, a
        // lone comma and def. The lone commas are the separators between constants and are
        // skipped.
        for (const QByteArray& constant : constants.split('"')) {
            if (constant == ",")
                continue;
            // A class file stores a string constant with a 16-bit length, so a constant has a hard
            // upper limit and a large map must be spread over several.
            QVERIFY(constant.size() <= kPackedChunkLength);
            // Printable ASCII without backslash and quote needs no escaping in Java source and is
            // one byte in Windows-1251, so the length counted here is also the length in the file.
            for (char c : constant)
                QVERIFY2(c > ' ' && c < 127 && c != '\\' && c != '"', constant.left(40));
            total += constant.size();
        }
        // Two characters or fewer for each tile number, seven for the extreme values.
        QVERIFY(total <= qsizetype(columns) * rows * 2 + 12);
    }

    void missingSourceFolderWritesNothing()
    {
        // The argument false gives a project without its src folder. The generator must report
        // that folder, not create it.
        TempProject project(false);
        Scene given = scene("one_obstacle");
        given.state->projectRoot = project.path() + "/";
        given.state->codeBuffer = "before";

        const auto error = fileErrorOf([&] { generateLevelCode(kLevel, 1, 1, *given.state); });
        QVERIFY(error);
        QCOMPARE(error->code(), 3);
        QCOMPARE(error->text(),
                 QString("Invalid filename. Папка \"%1/src\" не существует").arg(project.path()));
        QVERIFY(folderContents(project.path()).isEmpty());
        // The folder is checked before any values are collected, so the marker is still there.
        QCOMPARE(given.state->codeBuffer, QString("before"));
    }

    // Either file refused or failing part-way: both earlier files stay as they were, no
    // partial file remains, and codeBuffer holds what the steps before the failure collected.
    void failureKeepsBothEarlierFiles_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("obstacles");
        QTest::addColumn<qint64>("sizeLimit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("buffer"); // what codeBuffer holds afterwards
        // The buffer column shows the order of the steps. A read-only level class stops the run
        // before anything is collected; a read-only obstacle class stops it once the map values
        // are in.
        QTest::newRow("read-only level class")
            << "Etap0.java" << 3 << 1 << qint64(0)
            << "File access denied. Файл \"SRC/Etap0.java\" помечен только для чтения"
            << "before";
        QTest::newRow("read-only obstacle class")
            << "Ogetap0.java" << 3 << 1 << qint64(0)
            << "File access denied. Файл \"SRC/Ogetap0.java\" помечен только для чтения"
            << "map values";
        // 100 × 80 cells take at least two characters each, a digit and a comma, so the level
        // class passes 8,192 bytes on its own while the obstacle class stays small.
        QTest::newRow("level class too large")
            << "" << 100 << 1 << qint64(8192) << "I/O error 27. Файл слишком велик"
            << "map values";
        // Here the map has only 240 cells, but 500 obstacles need four assignments of at least 12
        // characters each, some 24,000 in total. The failure comes in the second file, and the old
        // level class must still be in place.
        QTest::newRow("obstacle class too large")
            << "" << 3 << 500 << qint64(8192) << "I/O error 27. Файл слишком велик"
            << "obstacles";
    }
    void failureKeepsBothEarlierFiles()
    {
        QFETCH(QString, readOnly);
        QFETCH(int, columns);
        QFETCH(int, obstacles);
        QFETCH(qint64, sizeLimit);
        QFETCH(QString, text);
        QFETCH(QString, buffer);

        TempProject project;
        QVERIFY(writeAll(project.src() + "/Etap0.java", "old level class"));
        QVERIFY(writeAll(project.src() + "/Ogetap0.java", "old obstacle class"));
        if (!readOnly.isEmpty())
            makeReadOnly(project.src() + "/" + readOnly);
        const auto before = folderContents(project.src());

        MapEditorState state;
        state.tileSheet = makeTestSheet(QSize(64, 64));
        state.tileWidth = state.tileHeight = 16;
        state.projectRoot = project.path() + "/";
        state.codeBuffer = "before";
        fillMap(state, columns, 80);
        state.obstacleCount = obstacles;
        std::optional<FileError> error;
        {
            // The limit is confined to this block, so it ends before the checks below produce
            // output or read files.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            error = fileErrorOf([&] { generateLevelCode(kLevel, columns, 80, state); });
        }
        QVERIFY(error);
        // SRC in the table stands for the temporary src folder, whose path is known only once the
        // test runs.
        QCOMPARE(error->text(), QString(text).replace(QStringLiteral("SRC"), project.src()));
        QCOMPARE(folderContents(project.src()), before);
        const QString expectedBuffer = buffer == "map values"  ? mapValueText(state, columns, 80)
                                       : buffer == "obstacles" ? obstacleAssignmentText(state)
                                                               : buffer;
        QCOMPARE(state.codeBuffer, expectedBuffer);
    }

    // A run tells which two files it wrote; the texts name them and the folder in full.
    void runTellsTheFilesItWrote()
    {
        TempProject project;
        Scene given = scene("map_3x2");
        given.state->projectRoot = project.path() + "/";
        const LevelFiles written = generateLevelCode(kLevel, 3, 2, *given.state);
        QCOMPARE(written.levelClass, project.src() + "/Etap0.java");
        QCOMPARE(written.obstacleClass, project.src() + "/Ogetap0.java");
        QVERIFY(QFile::exists(written.levelClass) && QFile::exists(written.obstacleClass));
        QCOMPARE(writtenFilesText(written),
                 QStringLiteral("Код уровня записан: %1/Etap0.java и %1/Ogetap0.java")
                     .arg(project.src()));
        QCOMPARE(levelFolderText(given.state->projectRoot),
                 QStringLiteral("Файлы уровня будут записаны в папку %1/").arg(project.src()));
        // With no root there is no folder to name, so the text speaks of the tile sheet instead.
        QVERIFY(levelFolderText(QString()).contains(QStringLiteral("лист тайлов")));
    }

    void runningTwiceLeavesOtherFilesAlone()
    {
        TempProject project;
        QVERIFY(writeAll(project.src() + "/Other.java", "class Other {}"));
        QVERIFY(writeAll(project.src() + "/notes.txt", "keep me"));
        Scene given = scene("map_3x2");
        given.state->projectRoot = project.path() + "/";

        generateLevelCode(kLevel, 3, 2, *given.state);
        const auto first = folderContents(project.src());
        // The second run finds its own output already there and must replace it with identical
        // bytes, without adding a file or touching the two that belong to someone else.
        generateLevelCode(kLevel, 3, 2, *given.state);

        QCOMPARE(folderContents(project.src()), first);
        QCOMPARE(first.keys(),
                 QStringList({"Etap0.java", "Ogetap0.java", "Other.java", "notes.txt"}));
        QCOMPARE(first["Etap0.java"], expectedFile("map_3x2", "Etap0.java", first["Etap0.java"]));
        QCOMPARE(first["Other.java"], QByteArray("class Other {}"));
        QCOMPARE(first["notes.txt"], QByteArray("keep me"));
    }

    void refusesMapsBeyondTheCellTable()
    {
        TempProject project;
        MapEditorState state;
        state.projectRoot = project.path() + "/";
        QVERIFY_THROWS_EXCEPTION(KitError, generateLevelCode(kLevel, 502, 1, state));
        QVERIFY_THROWS_EXCEPTION(KitError, generateLevelCode(kLevel, 1, 0, state));
        QVERIFY(folderContents(project.src()).isEmpty());
    }
};

// Starts a QCoreApplication only, so the tests need no display, and helpers used here must not
// depend on a GUI application. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(LevelCodeGeneratorTest)
#include "tst_level_code_generator.moc"
