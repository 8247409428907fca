#include "map_editor/level_code_generator.h"

#include "app/kit_error.h"
#include "project/paths.h"
#include "project/project_files.h"

#include <QStringEncoder>
#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr char kLineEnd[] = "\r\n";

// The obstacle table has at least this many rows, row 0 unused.
constexpr int kSmallestObstacleTable = 20;

void appendNumber(QByteArray& out, std::int32_t value)
{
    char digits[12];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

QByteArray windows1251(const QString& text)
{
    return QStringEncoder("windows-1251").encode(text);
}

// The generator reads the map and the obstacles from the editor's fixed-size tables.
void requireWithinTables(int columns, int rows)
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

QByteArray mapValueBytes(const MapEditorState& state, int columns, int rows)
{
    requireWithinTables(columns, rows);
    QByteArray out;
    out.reserve(qsizetype(columns) * rows * 4); // room for three-digit tile numbers
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            appendNumber(out, state.mapCells[column][row]);
            out.append(',');
        }
    return out;
}

QByteArray obstacleAssignmentBytes(const MapEditorState& state)
{
    requireObstacleCountWithinTable(state.obstacleCount);
    QByteArray out;
    out.reserve(qsizetype(state.obstacleCount) * 80 + 32);
    for (int i = 1; i <= state.obstacleCount; ++i) {
        const Rect& obstacle = state.obstacleRects[i];
        const std::int32_t sides[] = {obstacle.left, obstacle.top, obstacle.right, obstacle.bottom};
        for (int side = 1; side <= 4; ++side) {
            out.append("ogr[");
            appendNumber(out, i);
            out.append("][");
            appendNumber(out, side);
            out.append("]=");
            appendNumber(out, sides[side - 1]);
            out.append(';');
        }
    }
    out.append("bx=");
    appendNumber(out, state.entryPoint.left);
    out.append(";by=");
    appendNumber(out, state.entryPoint.top);
    out.append(';');
    return out;
}

// A value packed as the base-32 digits of its 32-bit pattern, most significant first: every
// digit but the last as ']'..'|' (93 + digit), the last as '0'..'O' (48 + digit). Neither
// range holds a quote or a backslash, tile numbers below 1024 take two characters at most, and
// Java's wrapping int arithmetic rebuilds negative values from their pattern.
int packValue(std::int32_t value, char* packed)
{
    char digits[7];
    int count = 0;
    auto bits = std::uint32_t(value);
    do {
        digits[count++] = char(bits & 31);
        bits >>= 5;
    } while (bits != 0);
    for (int i = 0; i < count - 1; ++i)
        packed[i] = char(93 + digits[count - 1 - i]);
    packed[count - 1] = char(48 + digits[0]);
    return count;
}

// Line 4 of a large map: the same array pole, filled in init() from string constants of at
// most kPackedChunkLength characters. A value never straddles two constants.
void appendPackedMap(QByteArray& out, const MapEditorState& state, int columns, int rows)
{
    out.append("int[]pole=new int[");
    appendNumber(out, columns * rows);
    out.append("];String[]poleText={\"");
    qsizetype chunkStart = out.size();
    char packed[8];
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const int length = packValue(state.mapCells[column][row], packed);
            if (out.size() - chunkStart + length > kPackedChunkLength) {
                out.append("\",\"");
                chunkStart = out.size();
            }
            out.append(packed, length);
        }
    out.append("\"};int poleAt=0,poleValue=0;"
               "for(int k=0;k<poleText.length;k++){for(int m=0;m<poleText[k].length();m++){"
               "int c=poleText[k].charAt(m);"
               "if(c>92){poleValue=poleValue*32+c-93;}"
               "else{pole[poleAt++]=poleValue*32+c-48;poleValue=0;}}}");
}

QByteArray levelClassBytes(const QString& levelName, int columns, int rows,
                           const MapEditorState& state, const QByteArray& mapValues)
{
    const QByteArray name = windows1251(levelName);
    const bool packed = columns * rows > kLargestPlainMap;
    QByteArray out;
    out.reserve(2048 + (packed ? columns * rows * 2 : mapValues.size()));

    out.append("import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;"
               "import java.io.IOException;public class ");
    out.append(name);
    out.append("{int width,height,width1,height1;String adfon;String adprith;String adbond;"
               "String adohrana;String type;");
    out.append(kLineEnd);

    out.append("String[]adim=new String[20];int koloh,prx,pry,fonx,fony;Hero hero;"
               "boolean dvbond,dvleft,dvright,dvup,dvdown,dvfire;Sprite priz,bond;"
               "TiledLayer fonPole;LayerManager lm;void init(){type=\"karta\";adfon=\"/");
    out.append(name);
    out.append(".png\";");
    out.append(kLineEnd);

    out.append("Image[]imet=new Image[20];try{imet[1]=Image.createImage(adfon);}"
               "catch (IOException ioe) {};fonPole=new TiledLayer(");
    appendNumber(out, columns);
    out.append(',');
    appendNumber(out, rows);
    out.append(",imet[1],");
    appendNumber(out, state.tileWidth);
    out.append(',');
    appendNumber(out, state.tileHeight);
    out.append(");");
    out.append(kLineEnd);

    if (packed) {
        appendPackedMap(out, state, columns, rows);
    } else {
        out.append("int[]pole={");
        out.append(mapValues);
        out.append("};");
    }
    out.append(kLineEnd);

    out.append("for (int j=0; j<");
    appendNumber(out, rows);
    out.append(";j++){for (int i=0; i<");
    appendNumber(out, columns);
    out.append(";i++){fonPole.setCell(i,j,pole[i+j*");
    appendNumber(out, columns);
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

QByteArray obstacleClassBytes(const MapEditorState& state, const QByteArray& assignments)
{
    QByteArray out;
    out.reserve(1024 + assignments.size());

    out.append("import javax.microedition.lcdui.*;import javax.microedition.lcdui.game.*;"
               "import java.io.IOException;public class Ogetap0 {int width,height,bx,by,ogrkol;"
               "String adprith,adbond,adohrana;boolean left,right,up,down,dvbond;");
    out.append(kLineEnd);

    // Row i holds obstacle i, so the table needs a row more than there are obstacles.
    out.append("int[][]ogr=new int[");
    appendNumber(out, std::max(kSmallestObstacleTable, state.obstacleCount + 1));
    out.append("][5];void init(){ogrkol=");
    appendNumber(out, state.obstacleCount);
    out.append(';');
    out.append(kLineEnd);

    out.append(assignments);
    out.append(kLineEnd);

    out.append("}void prov(int bx,int by,int kx,int ky){left=true;right=true;up=true;down=true;"
               "dvbond=true;for (int i=1;i<=ogrkol;i++){int obx1=bx-kx-ogr[i][3];"
               "int obx2=bx-kx-ogr[i][1];int oby1=by-ky-ogr[i][2];int oby2=by-ky-ogr[i][4];");
    out.append(kLineEnd);

    out.append("if ((obx1-3<0)&(obx2+9>0)&(oby1+33>0)&(oby2+33<0)) {left=false;dvbond=false;}"
               "if ((obx1<0)&(obx2+3+9>0)&(oby1+33>0)&(oby2+33<0)) {right=false;dvbond=false;}");
    out.append(kLineEnd);

    out.append("if ((obx1<0)&(obx2+9>0)&(oby1+33>0)&(oby2+3+33<0)) {down=false;dvbond=false;}"
               "if ((obx1<0)&(obx2+9>0)&(oby1-3+33>0)&(oby2+33<0)) {up=false;dvbond=false;}}}}");
    out.append(kLineEnd);

    out.append(kLineEnd);
    return out;
}

} // namespace

QString mapValueText(const MapEditorState& state, int columns, int rows)
{
    return QString::fromLatin1(mapValueBytes(state, columns, rows));
}

QString obstacleAssignmentText(const MapEditorState& state)
{
    return QString::fromLatin1(obstacleAssignmentBytes(state));
}

QByteArray levelClassText(const QString& levelName, int columns, int rows,
                          const MapEditorState& state)
{
    return levelClassBytes(levelName, columns, rows, state, mapValueBytes(state, columns, rows));
}

QByteArray obstacleClassText(const MapEditorState& state)
{
    return obstacleClassBytes(state, obstacleAssignmentBytes(state));
}

void generateLevelCode(const QString& levelName, int columns, int rows, MapEditorState& state)
{
    requireWithinTables(columns, rows);
    requireObstacleCountWithinTable(state.obstacleCount);

    FileGroupWriter files;
    files.open(levelClassPath(state.projectRoot, levelName));
    const QByteArray mapValues = mapValueBytes(state, columns, rows);
    state.codeBuffer = QString::fromLatin1(mapValues);
    files.write(levelClassBytes(levelName, columns, rows, state, mapValues));

    files.open(obstacleClassPath(state.projectRoot, levelName));
    const QByteArray assignments = obstacleAssignmentBytes(state);
    state.codeBuffer = QString::fromLatin1(assignments);
    files.write(obstacleClassBytes(state, assignments));

    files.commit();
}
