#include "core/level_code/packed_map_writer.h"

#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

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
    void putNumber(std::int32_t value) { at_ = writeNumberText(at_, value); }
    qsizetype size() const { return at_ - bytes_.constData(); }
    void finish() { bytes_.truncate(size()); }

private:
    QByteArray& bytes_;
    char* at_ = nullptr;
};

// The longest number text and its comma.
constexpr int kLongestValue = kLongestNumberText + 1;

// Hands every cell of the map to take(value), row by row, each row left to right. The grid
// keeps each column together, so it is read sixteen rows at a time, one cache line of each
// column, into a block that is then handed on in order.
template <typename Take>
void forEachCellRowByRow(const MapEditorState& state, int columns, int rows, Take&& take)
{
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

} // namespace

QByteArray plainMapValues(const MapEditorState& state, int columns, int rows)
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
