#include "core/level_code/level_class_text.h"

#include "core/kit_error.h"
#include "core/level_code/packed_map_writer.h"
#include "core/number_text.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr char kLineEnd[] = "\r\n";

// The obstacle table has at least this many rows, row 0 unused.
constexpr int kSmallestObstacleTable = 20;

QByteArray windows1251(const QString& text)
{
    return encodedText(text, kSourceEncoding);
}

QByteArray obstacleAssignmentBytes(const MapEditorState& state)
{
    requireObstacleCountWithinTable(state.obstacleCount);
    QByteArray out;
    out.reserve(qsizetype(state.obstacleCount) * 80 + 32);
    for (int i = 1; i <= state.obstacleCount; ++i) {
        // The game's collision test takes Left ≤ Right and Top ≤ Bottom for granted, while
        // obstacles are kept as dragged: the corners are ordered here, in the text only.
        const Rect& obstacle = state.obstacleRects[i];
        const std::int32_t sides[] = {
            std::min(obstacle.left, obstacle.right), std::min(obstacle.top, obstacle.bottom),
            std::max(obstacle.left, obstacle.right), std::max(obstacle.top, obstacle.bottom)};
        for (int side = 1; side <= 4; ++side) {
            out.append("ogr[");
            appendNumberText(out, i);
            out.append("][");
            appendNumberText(out, side);
            out.append("]=");
            appendNumberText(out, sides[side - 1]);
            out.append(';');
        }
    }
    out.append("bx=");
    appendNumberText(out, state.entryPoint.left);
    out.append(";by=");
    appendNumberText(out, state.entryPoint.top);
    out.append(';');
    return out;
}

// Line 4: the map's values in the array pole.
void appendMapLine(QByteArray& line, const MapEditorState& state, int columns, int rows)
{
    if (columns * rows > kLargestPlainMap) {
        appendPackedMapLine(line, state, columns, rows);
        return;
    }
    line.append("int[]pole={");
    line.append(plainMapValues(state, columns, rows));
    line.append("};");
}

// The four distances of prov's collision test, from the hero's map point to an obstacle's sides.
enum class WaySide { obx1, obx2, oby1, oby2 };

// "if ((obx1-3<0)&(obx2+9>0)&(oby1+33>0)&(oby2+33<0)) {left=false;dvbond=false;}" for the way
// left, which looks ahead at obx1; the other ways alike, each at its own distance.
void appendWayTest(QByteArray& out, const char* way, WaySide ahead)
{
    const auto distance = [&](const char* name, WaySide side, int margin) {
        out.append(name);
        if (side == ahead) {
            out.append(side == WaySide::obx1 || side == WaySide::oby1 ? '-' : '+');
            appendNumberText(out, kObstacleLookAhead);
        }
        if (margin != 0) {
            out.append('+');
            appendNumberText(out, margin);
        }
    };
    out.append("if ((");
    distance("obx1", WaySide::obx1, 0);
    out.append("<0)&(");
    distance("obx2", WaySide::obx2, kObstacleHeroWidth);
    out.append(">0)&(");
    distance("oby1", WaySide::oby1, kObstacleHeroDepth);
    out.append(">0)&(");
    distance("oby2", WaySide::oby2, kObstacleHeroDepth);
    out.append("<0)) {");
    out.append(way);
    out.append("=false;dvbond=false;}");
}

} // namespace

void requireEncoder(const char* encoding)
{
    if (!QStringEncoder(encoding).isValid())
        throw KitError(QStringLiteral("Кодировка %1 недоступна в этой системе: без неё имя класса "
                                      "не записать. Код не сгенерирован.")
                           .arg(QString::fromLatin1(encoding)));
}

QByteArray encodedText(const QString& text, const char* encoding)
{
    requireEncoder(encoding);
    return QStringEncoder(encoding).encode(text);
}

void requireMapWithinTables(int columns, int rows)
{
    if (columns < 1 || columns > kTableSize || rows < 1 || rows > kTableSize)
        throw KitError(QStringLiteral("Размер карты %1 × %2 вне допустимых пределов (от 1 до %3)")
                           .arg(columns)
                           .arg(rows)
                           .arg(kTableSize));
}

void requireObstacleCountWithinTable(int count)
{
    if (count < 0 || count >= kTableSize)
        throw KitError(QStringLiteral("Число препятствий %1 вне допустимых пределов (от 0 до %2)")
                           .arg(count)
                           .arg(kTableSize - 1));
}

QString mapValueText(const MapEditorState& state, int columns, int rows)
{
    requireMapWithinTables(columns, rows);
    return QString::fromLatin1(plainMapValues(state, columns, rows));
}

QString obstacleAssignmentText(const MapEditorState& state)
{
    return QString::fromLatin1(obstacleAssignmentBytes(state));
}

QByteArray levelClassStart(const QString& levelName)
{
    return "import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;"
           "import java.io.IOException;public class " +
           windows1251(levelName) + "{int width,height,width1,height1;";
}

QByteArray levelClassText(const QString& levelName, int columns, int rows,
                          const MapEditorState& state)
{
    requireMapWithinTables(columns, rows);
    const QByteArray name = windows1251(levelName);
    QByteArray out;
    out.reserve(2048 + qsizetype(columns) * rows * 2); // two characters for most values

    out.append(levelClassStart(levelName));
    out.append("String adfon;String adprith;String adbond;String adohrana;String type;");
    out.append(kLineEnd);

    out.append("String[]adim=new String[20];int koloh,prx,pry,fonx,fony;Hero hero;"
               "boolean dvbond,dvleft,dvright,dvup,dvdown,dvfire;Sprite priz,bond;"
               "TiledLayer fonPole;LayerManager lm;void init(){type=\"karta\";adfon=\"/");
    out.append(name);
    out.append(".png\";");
    out.append(kLineEnd);

    out.append("Image[]imet=new Image[20];try{imet[1]=Image.createImage(adfon);}"
               "catch (IOException ioe) {};fonPole=new TiledLayer(");
    appendNumberText(out, columns);
    out.append(',');
    appendNumberText(out, rows);
    out.append(",imet[1],");
    appendNumberText(out, state.tileWidth);
    out.append(',');
    appendNumberText(out, state.tileHeight);
    out.append(");");
    out.append(kLineEnd);

    appendMapLine(out, state, columns, rows);
    out.append(kLineEnd);

    out.append("for (int j=0; j<");
    appendNumberText(out, rows);
    out.append(";j++){for (int i=0; i<");
    appendNumberText(out, columns);
    out.append(";i++){fonPole.setCell(i,j,pole[i+j*");
    appendNumberText(out, columns);
    out.append("]);}}");
    out.append(kLineEnd);

    out.append("lm = new LayerManager();lm.append(hero.priz);lm.append(hero.bond);"
               "lm.append(fonPole);fonPole.setPosition(width/2-hero.bx,height/2-hero.by);}"
               "void run1(){hero.fonx=fonPole.getX();");
    out.append(kLineEnd);

    out.append("hero.fony=fonPole.getY();hero.run1(fonPole.getX(),fonPole.getY());"
               "fonPole.move(hero.peremfonx,hero.peremfony);}"
               "void paint0(Graphics g,int width1,int height1){hero=new Hero();"
               "hero.paint0( g, width1, height1);width=width1;height=height1;hero.init();}");
    out.append(kLineEnd);

    out.append("void paint1(Graphics g){lm.paint(g, 0, 0);}"
               "void keyPressed(int keyCode){hero.keyPressed(keyCode);}"
               "void keyReleased(int keyCode){hero.keyReleased(keyCode);}}");
    out.append(kLineEnd);

    out.append(kLineEnd);
    return out;
}

QByteArray obstacleClassText(const QString& levelName, const MapEditorState& state)
{
    const QByteArray assignments = obstacleAssignmentBytes(state);
    QByteArray out;
    out.reserve(1024 + assignments.size());

    out.append("import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;"
               "import java.io.IOException;public class Og");
    out.append(windows1251(levelName.toLower()));
    out.append(" {int width,height,bx,by,ogrkol;"
               "String adprith,adbond,adohrana;boolean left,right,up,down,dvbond;");
    out.append(kLineEnd);

    // Row i holds obstacle i, so the table needs a row more than there are obstacles.
    out.append("int[][]ogr=new int[");
    appendNumberText(out, std::max(kSmallestObstacleTable, state.obstacleCount + 1));
    out.append("][5];void init(){ogrkol=");
    appendNumberText(out, state.obstacleCount);
    out.append(';');
    out.append(kLineEnd);

    out.append(assignments);
    out.append(kLineEnd);

    out.append("}void prov(int bx,int by,int kx,int ky){left=true;right=true;up=true;down=true;"
               "dvbond=true;for (int i=1;i<=ogrkol;i++){int obx1=bx-kx-ogr[i][3];"
               "int obx2=bx-kx-ogr[i][1];int oby1=by-ky-ogr[i][2];int oby2=by-ky-ogr[i][4];");
    out.append(kLineEnd);

    appendWayTest(out, "left", WaySide::obx1);
    appendWayTest(out, "right", WaySide::obx2);
    out.append(kLineEnd);

    appendWayTest(out, "down", WaySide::oby2);
    appendWayTest(out, "up", WaySide::oby1);
    out.append("}}}");
    out.append(kLineEnd);

    out.append(kLineEnd);
    return out;
}
