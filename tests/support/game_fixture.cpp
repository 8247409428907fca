#include "support/game_fixture.h"

#include "core/game_build/build_steps.h"
#include "core/game_build/game_package.h"
#include "core/level_code/level_class_text.h"
#include "core/level_code/level_from_document.h"
#include "core/project_document/project_document.h"
#include "support/java_check.h"
#include "support/temp_project.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QString guardObjects(const QList<QPoint>& guards, const GuardRoutes& routes)
{
    QString objects;
    for (int i = 0; i < guards.size(); ++i) {
        // A patrol is kept as the kit keeps it: two int properties on the guard's object.
        const std::optional<QPoint> route =
            std::size_t(i) < routes.size() ? routes[std::size_t(i)] : std::nullopt;
        const QString body =
            route ? QStringLiteral("   <properties>\n    <property name=\"routeX\" type=\"int\" "
                                   "value=\"%1\"/>\n    <property name=\"routeY\" type=\"int\" "
                                   "value=\"%2\"/>\n   </properties>\n")
                        .arg(route->x())
                        .arg(route->y())
                  : QString();
        objects += QStringLiteral("  <object id=\"%1\" name=\"ох%2\" type=\"guard\" x=\"%3\" "
                                  "y=\"%4\">\n%5   <point/>\n  </object>\n")
                       .arg(4 + i)
                       .arg(i + 1)
                       .arg(guards[i].x())
                       .arg(guards[i].y())
                       .arg(body);
    }
    return objects;
}

} // namespace

QString tmxText(const QString& levelNameProperty, const QString& sheet, const QList<QPoint>& guards,
                QPoint entry, const GuardRoutes& routes, QSize mapCells)
{
    QString cells;
    for (int row = 0; row < mapCells.height(); ++row) {
        QStringList values;
        for (int column = 0; column < mapCells.width(); ++column)
            values << QString::number(1 + (column + row) % 2);
        cells += values.join(',') + (row + 1 < mapCells.height() ? ",\n" : "\n");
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
               "nextlayerid=\"3\" nextobjectid=\"%10\">\n%3"
               " <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" "
               "tilecount=\"2\" columns=\"2\">\n"
               "  <image source=\"%4\" width=\"32\" height=\"16\"/>\n"
               " </tileset>\n"
               " <layer id=\"1\" name=\"map\" width=\"%1\" height=\"%2\">\n"
               "  <data encoding=\"csv\">\n%5</data>\n"
               " </layer>\n"
               " <objectgroup id=\"2\" name=\"marks\">\n"
               "  <object id=\"1\" name=\"1\" x=\"%6\" y=\"%7\" width=\"%8\" height=\"%9\"/>\n")
               .arg(mapCells.width())
               .arg(mapCells.height())
               .arg(properties, sheet, cells)
               .arg(kWall.x())
               .arg(kWall.y())
               .arg(kWall.width())
               .arg(kWall.height())
               .arg(4 + guards.size()) +
           QStringLiteral("  <object id=\"2\" name=\"вх\" x=\"%1\" y=\"%2\">\n   <point/>\n  "
                          "</object>\n"
                          "  <object id=\"3\" name=\"вых\" type=\"exit\" x=\"%3\" y=\"%4\" "
                          "width=\"%5\" height=\"%6\"/>\n")
               .arg(entry.x())
               .arg(entry.y())
               .arg(kExit.x())
               .arg(kExit.y())
               .arg(kExit.width())
               .arg(kExit.height()) +
           guardObjects(guards, routes) + QStringLiteral(" </objectgroup>\n</map>\n");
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
                             {"Etap0", "л. софт", "Menu"},
                             {"Etap0", "по оконч.", "Finale"},
                             {"Finale", "5", "Menu"}};
    game.codeFileName = QStringLiteral("Game1");
}

Ways waysPast(int x, int y, const QRect& r)
{
    const int left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    const int obx1 = x - right, obx2 = x - left, oby1 = y - top, oby2 = y - bottom;
    const int ahead = kObstacleLookAhead, width = kObstacleHeroWidth, depth = kObstacleHeroDepth;
    Ways ways;
    if (obx1 - ahead < 0 && obx2 + width > 0 && oby1 + depth > 0 && oby2 + depth < 0)
        ways.left = false;
    if (obx1 < 0 && obx2 + ahead + width > 0 && oby1 + depth > 0 && oby2 + depth < 0)
        ways.right = false;
    if (obx1 < 0 && obx2 + width > 0 && oby1 + depth > 0 && oby2 + ahead + depth < 0)
        ways.down = false;
    if (obx1 < 0 && obx2 + width > 0 && oby1 - ahead + depth > 0 && oby2 + depth < 0)
        ways.up = false;
    return ways;
}

QStringList GameFixture::binFiles() const
{
    return QDir(bin()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

void GameFixture::guardLevel(const QList<QPoint>& guards, QPoint entry, const GuardRoutes& routes)
{
    writeAll(mapPath,
             tmxText(QString(), QStringLiteral("res/tiles.png"), guards, entry, routes).toUtf8());
    generateLevelFromMapDocument(mapPath);
}

void GameFixture::reshapeLevel(QSize cells, QPoint entry)
{
    writeAll(mapPath,
             tmxText(QString(), QStringLiteral("res/tiles.png"), {}, entry, {}, cells).toUtf8());
    generateLevelFromMapDocument(mapPath);
}

void GameFixture::giveEnemies()
{
    project.writePng(QStringLiteral("enemies.png"),
                     QSize(4 * kEnemyFrame.width(), kEnemyFrame.height()));
    game.enemySheetPath = QStringLiteral("res/enemies.png");
    SpriteCode& enemies = game.game.engine.enemies;
    enemies.frameCount = 4;
    enemies.staticFrames = {"1", "2", "3", "4"};
    enemies.movementFrames[0] = {"1", "2", "", "", ""};
    enemies.movementFrames[1] = {"", "2", "3", "", ""};
    enemies.movementFrames[2] = {"", "", "", "", ""};
    enemies.movementFrames[3] = {"4", "", "", "", "1"};
}

void GameFixture::giveCursor()
{
    project.writePng(QStringLiteral("cursor.png"),
                     QSize(3 * kCursorFrame.width(), kCursorFrame.height()));
    game.cursorSheetPath = QStringLiteral("res/cursor.png");
    game.game.engine.cursor.frameCount = 3;
    game.game.engine.cursor.numbers = {1, 2, 3};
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
    const auto chosen = [&](const QString& sheet) {
        return sheet.isEmpty() ? QString()
                               : QDir::toNativeSeparators(QDir(game.folder).filePath(sheet));
    };
    const auto keepStoryboard = [](const SpriteCode& sprite,
                                   std::array<QString, EngineEditorWork::kStoryboardBoxes>& boxes) {
        for (int row = 0; row < kStoryboardRows; ++row) {
            boxes[row] = sprite.staticFrames[row];
            for (int column = 0; column < kStoryboardMovementColumns; ++column)
                boxes[kStoryboardRows + row * kStoryboardMovementColumns + column] =
                    sprite.movementFrames[row][column];
        }
    };
    work.hero.sheet = chosen(game.heroSheetPath);
    work.hero.frameCount = game.hero.frameCount;
    keepStoryboard(game.hero, work.heroStoryboard);
    const EngineCode& fight = game.game.engine;
    work.enemies.sheet = chosen(game.enemySheetPath);
    work.enemies.frameCount = fight.enemies.frameCount;
    keepStoryboard(fight.enemies, work.enemyStoryboard);
    work.cursor.sheet = chosen(game.cursorSheetPath);
    work.cursor.frameCount = fight.cursor.frameCount;
    work.cursorNumbers = {fight.cursor.numbers[0], fight.cursor.numbers[1],
                          fight.cursor.numbers[2]};
    work.burstFire = fight.weapon.burstFire;
    work.weaponValues = {fight.weapon.magazine, fight.weapon.effect, fight.weapon.enemyRate,
                         fight.weapon.enemyEffect};
    for (int index = 0; index < EngineEditorWork::kKeyCells; ++index)
        work.keyCells[index] = game.hero.keyCells[keyCellRow(index) - 1][keyCellColumn(index) - 1];
    work.codeFileName = game.codeFileName;
    work.gameName = game.gameName;
    work.gameVendor = game.gameVendor;
    work.gameVersion = game.gameVersion;
    work.gameIcon = game.iconPath.isEmpty()
                        ? QString()
                        : QDir::toNativeSeparators(QDir(game.folder).filePath(game.iconPath));
    work.shrinkJar = game.shrinkJar;
    linker.work.stages = game.game.stages;
    linker.work.firstStage = game.game.firstStage;
    for (std::size_t i = 0; i < game.game.transitions.size(); ++i) {
        const GameTransition& row = game.game.transitions[i];
        linker.work.transitions[i] = {row.fromStage, row.condition, row.toStage};
    }
}

QString playGame(const QString& jar, QSize screen, const QString& script, QList<TraceLine>* trace,
                 const QString& shrinkMapping)
{
    QTemporaryDir work;
    const QString scriptPath = work.filePath("script.txt");
    writeAll(scriptPath, script.toUtf8());
    QStringList arguments{jar, QString::number(screen.width()), QString::number(screen.height()),
                          scriptPath};
    if (!shrinkMapping.isEmpty()) {
        arguments << work.filePath("mapping.txt");
        writeAll(arguments.last(), shrinkMapping.toUtf8());
    }
    QString output;
    const QString failure = runWithStandIns({jar}, "GameCheck", arguments, &output);
    if (!failure.isEmpty())
        return failure;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("drawn "))) {
            // drawn X Y ANCHOR FONT_HEIGHT WIDTH TEXT
            const QStringList w = line.split(' ');
            if (trace->isEmpty() || w.size() < 7)
                return QStringLiteral("unexpected line: ") + line;
            trace->last().drawn.append({QPoint(w[1].toInt(), w[2].toInt()), w[3].toInt(),
                                        w[4].toInt(), w[5].toInt(), line.section(' ', 6)});
            continue;
        }
        if (line.startsWith(QStringLiteral("image "))) {
            // image X Y ANCHOR WIDTH HEIGHT
            const QStringList w = line.split(' ');
            if (trace->isEmpty() || w.size() != 6)
                return QStringLiteral("unexpected line: ") + line;
            trace->last().images.append({QPoint(w[1].toInt(), w[2].toInt()), w[3].toInt(),
                                         QSize(w[4].toInt(), w[5].toInt())});
            continue;
        }
        const QStringList w = line.split(' ');
        // tick N stage NAME layer X Y frame F map X Y hero H L R V over O aim F X Y
        // enemies N ... shots N ... mode M chosen C destroyed D store S
        if (w.size() < 35 || w[0] != "tick" || w[12] != "hero" || w[19] != "aim" ||
            w[23] != "enemies" || w[w.size() - 8] != "mode" || w[w.size() - 2] != "store")
            return QStringLiteral("unexpected line: ") + line;
        TraceLine tick;
        tick.stage = w[3];
        tick.layer = w[5] + ' ' + w[6];
        tick.frame = w[8];
        tick.map = QPoint(w[10].toInt(), w[11].toInt());
        tick.health = w[13].toInt();
        tick.lives = w[14].toInt();
        tick.rounds = w[15].toInt();
        tick.heroShown = w[16];
        tick.over = w[18] == "1";
        tick.aimFrame = w[20];
        tick.aimAt = QPoint(w[21].toInt(), w[22].toInt());
        const qsizetype tail = w.size() - 8;
        tick.mode = TraceMode(w[tail + 1].toInt());
        tick.chosen = w[tail + 3].toInt();
        tick.destroyed = w[tail + 5].toInt();
        tick.store = w[tail + 7];
        qsizetype at = 25;
        for (int i = 0; i < w[24].toInt() && at < tail; ++i, ++at) {
            const QStringList v = w[at].split(',');
            tick.enemies.append({QPoint(v.value(0).toInt(), v.value(1).toInt()), v.value(2).toInt(),
                                 v.value(3).toInt(), v.value(4) == "1"});
        }
        if (at + 1 >= tail || w[at] != "shots")
            return QStringLiteral("unexpected line: ") + line;
        const int shots = w[at + 1].toInt();
        for (at += 2; at < tail; ++at) {
            const QStringList v = w[at].split(',');
            tick.shots.append({QPoint(v.value(0).toInt(), v.value(1).toInt()), v.value(2).toInt(),
                               v.value(3) == "1"});
        }
        if (tick.enemies.size() != w[24].toInt() || tick.shots.size() != shots)
            return QStringLiteral("unexpected line: ") + line;
        trace->append(tick);
    }
    return {};
}

QStringList TraceLine::texts() const
{
    QStringList all;
    for (const TraceText& text : drawn)
        all << text.text;
    return all;
}

QString readDescriptorWithJava(const QByteArray& bytes, QMap<QString, QString>* attributes)
{
    QTemporaryDir work;
    const QString path = work.filePath("descriptor");
    writeAll(path, bytes);
    QString output;
    const QString failure = runWithStandIns({}, "JarCheck", {"manifest", path}, &output);
    if (!failure.isEmpty())
        return failure;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts))
        attributes->insert(line.section('=', 0, 0), line.section('=', 1));
    return {};
}

QString listJarWithJava(const QString& jar, QList<JarEntryRead>* entries)
{
    QString output;
    const QString failure = runWithStandIns({}, "JarCheck", {"entries", jar}, &output);
    if (!failure.isEmpty())
        return failure;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList words = line.split(' ');
        if (words.size() < 3)
            return QStringLiteral("unexpected line: ") + line;
        entries->append({words.mid(0, words.size() - 2).join(' '),
                         words[words.size() - 2].toLongLong(), words.last().toLongLong()});
    }
    return {};
}
