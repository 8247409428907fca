#include "support/game_fixture.h"

#include "core/level_code/level_from_document.h"
#include "core/project_document/project_document.h"
#include "support/java_check.h"
#include "support/temp_project.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

QString tmxText(const QString& levelNameProperty, const QString& sheet)
{
    QString cells;
    for (int row = 0; row < kMapHeight / 16; ++row) {
        QStringList values;
        for (int column = 0; column < kMapWidth / 16; ++column)
            values << QString::number(1 + (column + row) % 2);
        cells += values.join(',') + (row + 1 < kMapHeight / 16 ? ",\n" : "\n");
    }
    const QString properties =
        levelNameProperty.isNull()
            ? QString()
            : QStringLiteral(" <properties>\n  <property name=\"levelName\" value=\"%1\"/>\n "
                             "</properties>\n")
                  .arg(levelNameProperty);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" "
               "width=\"%1\" height=\"%2\" tilewidth=\"16\" tileheight=\"16\" infinite=\"0\" "
               "nextlayerid=\"3\" nextobjectid=\"4\">\n%3"
               " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" "
               "tilecount=\"2\" columns=\"2\">\n"
               "  <image source=\"%4\" width=\"32\" height=\"16\"/>\n"
               " </tileset>\n"
               " <layer id=\"1\" name=\"map\" width=\"%1\" height=\"%2\">\n"
               "  <data encoding=\"csv\">\n%5</data>\n"
               " </layer>\n"
               " <objectgroup id=\"2\" name=\"marks\">\n"
               "  <object id=\"1\" name=\"1\" x=\"%6\" y=\"%7\" width=\"%8\" height=\"%9\"/>\n")
               .arg(kMapWidth / 16)
               .arg(kMapHeight / 16)
               .arg(properties, sheet, cells)
               .arg(kWall.x())
               .arg(kWall.y())
               .arg(kWall.width())
               .arg(kWall.height()) +
           QStringLiteral("  <object id=\"2\" name=\"вх\" x=\"%1\" y=\"%2\">\n   <point/>\n  "
                          "</object>\n"
                          "  <object id=\"3\" name=\"вых\" type=\"exit\" x=\"%3\" y=\"%4\" "
                          "width=\"%5\" height=\"%6\"/>\n"
                          " </objectgroup>\n</map>\n")
               .arg(kEntry.x())
               .arg(kEntry.y())
               .arg(kExit.x())
               .arg(kExit.y())
               .arg(kExit.width())
               .arg(kExit.height());
}

QByteArray authorStage(const QString& name)
{
    return QStringLiteral("import javax.microedition.lcdui.*;\r\n"
                          "public class %1 {\r\n"
                          "    int ticks;\r\n"
                          "    void paint0(Graphics g, int width, int height) {}\r\n"
                          "    void init() {}\r\n"
                          "    void run1() { ticks++; }\r\n"
                          "    void paint1(Graphics g) { g.fillRect(0, 0, 1, 1); }\r\n"
                          "    void keyPressed(int keyCode) {}\r\n"
                          "    void keyReleased(int keyCode) {}\r\n"
                          "}\r\n")
        .arg(name)
        .toLatin1();
}

GameFixture::GameFixture()
{
    project.writePng(QStringLiteral("tiles.png"), QSize(32, 16));
    project.writePng(QStringLiteral("hero.png"), QSize(64, 24));
    mapPath = project.folder(QStringLiteral("level.tmx"));
    writeAll(mapPath, tmxText(QString(), QStringLiteral("res/tiles.png")).toUtf8());
    generateLevelFromMapDocument(mapPath);
    writeAll(project.src() + "/Menu.java", authorStage("Menu"));
    writeAll(project.src() + "/Finale.java", authorStage("Finale"));

    game.folder = project.path();
    game.heroSheetPath = QStringLiteral("res/hero.png");
    game.hero.frameCount = 4;
    game.hero.staticFrames = {"1", "2", "", "4"};
    game.hero.movementFrames[0] = {"1", "3", "", "", ""};
    game.hero.movementFrames[1] = {"", "2", "", "4", ""};
    game.hero.movementFrames[3] = {"4", "", "", "", "1"};
    game.hero.keyCells = {
        {{"влево", "4"}, {"вправо", "6"}, {"вверх", ""}, {"вниз", ""}, {"ентер", ""}}};
    game.game.stages = {"Menu", "Etap0", "Finale"};
    game.game.firstStage = "Menu";
    game.game.transitions = {{"Menu", "любая", "Etap0"},
                             {"Etap0", "пр. софт", "Menu"},
                             {"Etap0", "по оконч.", "Finale"},
                             {"Finale", "5", "Menu"}};
    game.codeFileName = QStringLiteral("Game1");
}

void saveGameWork(const GameProject& game)
{
    engineEditorState() = EngineEditorState{};
    linkerState() = LinkerState{};
    keepGameWork(game, engineEditorState(), linkerState());
    saveProjectDocument(game.folder);
    resetProjectWork();
}

void keepGameWork(const GameProject& game, EngineEditorState& engine, LinkerState& linker)
{
    EngineEditorWork& work = engine.work;
    work.hero.sheet =
        game.heroSheetPath.isEmpty()
            ? QString()
            : QDir::toNativeSeparators(QDir(game.folder).filePath(game.heroSheetPath));
    work.hero.frameCount = game.hero.frameCount;
    for (int row = 0; row < kStoryboardRows; ++row) {
        work.heroStoryboard[row] = game.hero.staticFrames[row];
        for (int column = 0; column < kStoryboardMovementColumns; ++column)
            work.heroStoryboard[kStoryboardRows + row * kStoryboardMovementColumns + column] =
                game.hero.movementFrames[row][column];
    }
    for (int index = 0; index < EngineEditorWork::kKeyCells; ++index)
        work.keyCells[index] = game.hero.keyCells[keyCellRow(index) - 1][keyCellColumn(index) - 1];
    work.codeFileName = game.codeFileName;
    linker.work.stages = game.game.stages;
    linker.work.firstStage = game.game.firstStage;
    for (std::size_t i = 0; i < game.game.transitions.size(); ++i) {
        const GameTransition& row = game.game.transitions[i];
        linker.work.transitions[i] = {row.fromStage, row.condition, row.toStage};
    }
}

QString playGame(const QString& jar, QSize screen, const QString& script, QList<TraceLine>* trace)
{
    QTemporaryDir work;
    const QString scriptPath = work.filePath("script.txt");
    writeAll(scriptPath, script.toUtf8());
    QString output;
    const QString failure = runWithStandIns(
        {jar}, "GameCheck",
        {jar, QString::number(screen.width()), QString::number(screen.height()), scriptPath},
        &output);
    if (!failure.isEmpty())
        return failure;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList w = line.split(' ');
        // tick N stage NAME layer X Y frame F map X Y
        if (w.size() != 12)
            return QStringLiteral("unexpected line: ") + line;
        trace->append({w[3], w[5] + ' ' + w[6], w[8], QPoint(w[10].toInt(), w[11].toInt())});
    }
    return {};
}
