#include "map_editor/level_code_generator.h"

#include "app/kit_error.h"
#include "project/paths.h"
#include "project/project_files.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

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

// Appends to a byte array through room made beforehand for the longest text that may follow;
// finish() trims the room that was not used.
class TextAppender
{
public:
    TextAppender(QByteArray& bytes, qsizetype room)
        : bytes_(bytes), at_(bytes.data() + bytes.size())
    {
        makeRoom(room);
    }

    void makeRoom(qsizetype room)
    {
        const qsizetype used = size();
        if (bytes_.size() - used >= room)
            return;
        bytes_.resize(used + room); // grows geometrically; the new bytes are left uninitialised
        at_ = bytes_.data() + used;
    }

    char* at() { return at_; }
    void advance(int count) { at_ += count; }
    void put(char c) { *at_++ = c; }
    void put(const char* text, std::size_t length)
    {
        std::memcpy(at_, text, length);
        at_ += length;
    }
    void putNumber(std::int32_t value) { at_ = std::to_chars(at_, at_ + 11, value).ptr; }
    qsizetype size() const { return at_ - bytes_.constData(); }
    void finish() { bytes_.truncate(size()); }

private:
    QByteArray& bytes_;
    char* at_ = nullptr;
};

// The longest number text, "-2147483648", and its comma.
constexpr int kLongestValue = 12;

// Hands every cell of the map to take(value), row by row, each row left to right: the order in
// which the files list them. The grid keeps each column together, so it is read sixteen rows
// at a time, one cache line of each column, into a block that is then handed on in order.
template <typename Take>
void forEachCellRowByRow(const MapEditorState& state, int columns, int rows, Take&& take)
{
    requireWithinTables(columns, rows);
    constexpr int kBlockRows = 16;
    std::vector<std::int32_t> block(std::size_t(kBlockRows) * columns);
    for (int firstRow = 0; firstRow < rows; firstRow += kBlockRows) {
        const int blockRows = std::min(kBlockRows, rows - firstRow);
        for (int column = 0; column < columns; ++column) {
            const std::int32_t* cells = state.mapCells[column] + firstRow;
            for (int row = 0; row < blockRows; ++row)
                block[std::size_t(row) * columns + column] = cells[row];
        }
        for (std::size_t i = 0; i < std::size_t(blockRows) * columns; ++i)
            take(block[i]);
    }
}

QByteArray mapValueBytes(const MapEditorState& state, int columns, int rows)
{
    QByteArray bytes;
    TextAppender out(bytes, qsizetype(columns) * rows * kLongestValue);
    forEachCellRowByRow(state, columns, rows, [&](std::int32_t value) {
        out.putNumber(value);
        out.put(',');
    });
    out.finish();
    return bytes;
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
constexpr int kLongestPacked = 7;

int packValue(std::uint32_t bits, char* packed)
{
    const int count = std::max(1, int(std::bit_width(bits) + 4) / 5);
    for (int i = 0; i < count - 1; ++i)
        packed[i] = char(93 + ((bits >> (5 * (count - 1 - i))) & 31));
    packed[count - 1] = char(48 + (bits & 31));
    return count;
}

// The packed forms of 0 to 1023, which cover every tile number, worked out once.
struct SmallPacked
{
    char chars[2];
    int length;
};

const std::array<SmallPacked, 1024>& smallPacked()
{
    static const auto table = [] {
        std::array<SmallPacked, 1024> packed{};
        for (std::uint32_t value = 0; value < packed.size(); ++value)
            packed[value].length = packValue(value, packed[value].chars);
        return packed;
    }();
    return table;
}

// Line 4 of a large map: the same array pole, filled in init() from string constants of at
// most kPackedChunkLength characters. A value never straddles two constants.
void appendPackedMapLine(QByteArray& line, const MapEditorState& state, int columns, int rows)
{
    static constexpr char kBetween[] = "\",\"";
    static constexpr char kTail[] =
        "\"};int poleAt=0,poleValue=0;"
        "for(int k=0;k<poleText.length;k++){for(int m=0;m<poleText[k].length();m++){"
        "int c=poleText[k].charAt(m);"
        "if(c>92){poleValue=poleValue*32+c-93;}"
        "else{pole[poleAt++]=poleValue*32+c-48;poleValue=0;}}}";
    const QByteArray head =
        "int[]pole=new int[" + QByteArray::number(columns * rows) + "];String[]poleText={\"";
    // Room is made a constant at a time, with space for what closes the line.
    constexpr qsizetype kConstantRoom = kPackedChunkLength + sizeof kBetween + sizeof kTail;
    TextAppender out(line, head.size() + kConstantRoom);

    const auto& small = smallPacked();
    out.put(head.constData(), head.size());
    qsizetype chunkEnd = out.size() + kPackedChunkLength;
    forEachCellRowByRow(state, columns, rows, [&](std::int32_t value) {
        if (out.size() + kLongestPacked > chunkEnd) {
            out.put(kBetween, sizeof kBetween - 1);
            out.makeRoom(kConstantRoom);
            chunkEnd = out.size() + kPackedChunkLength;
        }
        const auto bits = std::uint32_t(value);
        if (bits < small.size()) {
            std::memcpy(out.at(), small[bits].chars, 2);
            out.advance(small[bits].length);
        } else {
            out.advance(packValue(bits, out.at()));
        }
    });
    out.put(kTail, sizeof kTail - 1);
    out.finish();
}

// Line 4: the map's values in the array pole.
void appendMapLine(QByteArray& line, const MapEditorState& state, int columns, int rows)
{
    if (columns * rows > kLargestPlainMap) {
        appendPackedMapLine(line, state, columns, rows);
        return;
    }
    line.append("int[]pole={");
    line.append(mapValueBytes(state, columns, rows));
    line.append("};");
}

QByteArray levelClassBytes(const QString& levelName, int columns, int rows,
                           const MapEditorState& state)
{
    requireWithinTables(columns, rows);
    const QByteArray name = windows1251(levelName);
    QByteArray out;
    out.reserve(2048 + qsizetype(columns) * rows * 2); // two characters for most values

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

    appendMapLine(out, state, columns, rows);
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
    return levelClassBytes(levelName, columns, rows, state);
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
    // From here until the obstacle assignments are collected codeBuffer holds the map value
    // text. Nothing reads it in between, so it is filled only when a failure ends the run there.
    try {
        files.write(levelClassText(levelName, columns, rows, state));
        files.open(obstacleClassPath(state.projectRoot, levelName));
    } catch (...) {
        state.codeBuffer = mapValueText(state, columns, rows);
        throw;
    }

    const QByteArray assignments = obstacleAssignmentBytes(state);
    state.codeBuffer = QString::fromLatin1(assignments);
    files.write(obstacleClassBytes(state, assignments));

    files.commit();
}
