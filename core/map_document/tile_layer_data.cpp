/*
 * Turns the stored data of a tile layer, be it CSV text, base64 text or numbers handed over one at
 * a time, into exactly as many 32-bit numbers as the map has cells. Base64 text is stripped of
 * blanks, decoded to bytes, unpacked when compressed into a buffer sized from the cell count, and
 * then joined four bytes to a number. The unpackers bound just the upper size; a result that is
 * too short is caught afterwards by littleEndianNumbers(). Bad input is thrown as a refusal whose
 * wording continues a phrase that the caller begins.
 */
#include "core/map_document/tile_layer_data.h"

#include <QByteArray>
#include <limits>
#include <zlib.h>
#include <zstd.h>
#include <zstd_errors.h>

namespace {

DocumentRefusal layerDataRefusal(const QString& phrase)
{
    return DocumentRefusal{phrase};
}

// The four characters that XML counts as white space; a no-break space, for one, is refused as
// foreign text.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

DocumentRefusal moreNumbersThanCells(std::size_t count)
{
    return layerDataRefusal(
        QStringLiteral("содержат больше чисел, чем клеток в карте (%1)").arg(qulonglong(count)));
}

DocumentRefusal fewerNumbersThanCells(std::size_t found, std::size_t count)
{
    return layerDataRefusal(QStringLiteral("содержат меньше чисел, чем клеток в карте: %1 из %2")
                                .arg(qulonglong(found))
                                .arg(qulonglong(count)));
}

// Joins the bytes by shifts, so the result does not depend on the machine's byte order: 02 01 00
// 00 gives 2 + 1 × 256 = 258. The size must match exactly, which is also where an unpacked stream
// shorter than the layer is refused.
std::vector<std::uint32_t> littleEndianNumbers(const QByteArray& bytes, std::size_t count)
{
    const std::size_t expected = count * 4;
    if (std::size_t(bytes.size()) != expected)
        throw layerDataRefusal(QStringLiteral("занимают %1 Б вместо %2 Б (по 4 Б на клетку карты)")
                                   .arg(bytes.size())
                                   .arg(qulonglong(expected)));
    std::vector<std::uint32_t> numbers(count);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // The casts come before the shifts because a byte of 128 or more, shifted by 24 as an int,
    // would run into the sign bit.
    for (std::size_t i = 0; i < count; ++i, data += 4)
        numbers[i] = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 |
                     std::uint32_t(data[2]) << 16 | std::uint32_t(data[3]) << 24;
    return numbers;
}

DocumentRefusal longerThanLayer()
{
    return layerDataRefusal(QStringLiteral("после распаковки длиннее слоя"));
}

DocumentRefusal damagedStream(const QString& compression)
{
    return layerDataRefusal(
        QStringLiteral("повреждены: поток %1 не распаковывается").arg(compression));
}

// Inflates a zlib (windowBits 15) or gzip (31) stream into at most `limit` bytes; one byte of
// room more tells a stream that goes on past the limit.
QByteArray inflateBounded(const QByteArray& packed, int windowBits, std::size_t limit,
                          const QString& compression)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        throw layerDataRefusal(QStringLiteral("не распакованы: нет памяти для распаковки"));
    // For a 2 × 2 map the limit is 16 and the buffer 17 bytes: a stream of 16 bytes ends inside
    // it, while a longer one writes the 17th byte and so shows itself as too long.
    QByteArray out(qsizetype(limit + 1), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    const std::size_t produced = stream.total_out;
    const uInt unread = stream.avail_in;
    inflateEnd(&stream);

    // Tested before the result code: a stream cut off by the full buffer does not reach
    // Z_STREAM_END either and would otherwise be reported as damaged.
    if (produced > limit)
        throw longerThanLayer();
    if (result != Z_STREAM_END)
        throw damagedStream(compression);
    // The common editor refuses them too: they are no part of the layer.
    if (unread != 0)
        throw layerDataRefusal(QStringLiteral("повреждены: после конца потока %1 есть ещё %2 Б")
                                   .arg(compression)
                                   .arg(unread));
    out.truncate(qsizetype(produced));
    return out;
}

// Decompresses in one call straight into a buffer of the layer's size: no window buffer is
// allocated whatever window the frame declares (a frame made with a large window is valid, and
// the output needs no more than the layer's bytes), and a frame that would give more than the
// layer holds stops when the buffer is full.
QByteArray zstdBounded(const QByteArray& packed, std::size_t limit)
{
    ZSTD_DCtx* context = ZSTD_createDCtx();
    if (!context)
        throw layerDataRefusal(QStringLiteral("не распакованы: нет памяти для распаковки"));
    QByteArray out(qsizetype(limit), Qt::Uninitialized);
    const std::size_t result = ZSTD_decompressDCtx(context, out.data(), std::size_t(out.size()),
                                                   packed.constData(), std::size_t(packed.size()));
    ZSTD_freeDCtx(context);

    if (ZSTD_isError(result)) {
        if (ZSTD_getErrorCode(result) == ZSTD_error_dstSize_tooSmall)
            throw longerThanLayer();
        throw damagedStream(QStringLiteral("zstd"));
    }
    out.truncate(qsizetype(result));
    return out;
}

} // namespace

// Alternates a number and a comma, skipping blanks around both. A comma at the very end leaves the
// loop with nothing more to read, so "1,2," gives two numbers, while "1,,2" is refused for the
// empty value after the first. Empty text falls through to the last check and is refused for any
// nonzero count.
std::vector<std::uint32_t> decodeCsvLayer(QStringView text, std::size_t count)
{
    std::vector<std::uint32_t> numbers;
    numbers.reserve(count);
    const char16_t* at = text.utf16();
    const char16_t* const end = at + text.size();
    auto skipBlanks = [&] {
        while (at != end && isBlank(*at))
            ++at;
    };

    skipBlanks();
    while (at != end) {
        if (numbers.size() == count)
            throw moreNumbersThanCells(count);
        if (*at == u',')
            throw layerDataRefusal(
                QStringLiteral("в виде CSV содержат пустое значение после %1-го числа; у каждой "
                               "клетки должен быть номер тайла")
                    .arg(qulonglong(numbers.size())));
        if (*at < u'0' || *at > u'9')
            throw layerDataRefusal(QStringLiteral("в виде CSV содержат «%1» там, где ждётся число")
                                       .arg(QString(QChar(*at))));
        const char16_t* const numberStart = at;
        std::uint64_t value = 0;
        while (at != end && *at >= u'0' && *at <= u'9') {
            value = value * 10 + (*at - u'0');
            // Tested after each digit, so value stays below 2^32 between steps and the 64-bit
            // product cannot overflow: 429496729 followed by a 6 becomes 4294967296 and is
            // refused.
            if (value > std::numeric_limits<std::uint32_t>::max())
                throw layerDataRefusal(
                    QStringLiteral("в виде CSV содержат число больше 4294967295"));
            ++at;
        }
        if (at != end && *at != u',' && !isBlank(*at)) {
            // A number written otherwise ("1e10", "2.5", "7x"): named whole.
            const char16_t* tokenEnd = at;
            // The quoted token is cut at 32 characters from its first digit, so a long run of junk
            // does not fill the message.
            while (tokenEnd != end && *tokenEnd != u',' && !isBlank(*tokenEnd) &&
                   tokenEnd - numberStart < 32)
                ++tokenEnd;
            throw layerDataRefusal(
                QStringLiteral("в виде CSV содержат «%1», а номер тайла — целое число без знака")
                    .arg(QStringView(numberStart, tokenEnd).toString()));
        }
        numbers.push_back(std::uint32_t(value));
        skipBlanks();
        if (at == end)
            break;
        if (*at != u',')
            throw layerDataRefusal(
                QStringLiteral("в виде CSV содержат «%1» там, где ждётся запятая")
                    .arg(QString(QChar(*at))));
        ++at;
        skipBlanks();
    }
    if (numbers.size() != count)
        throw fewerNumbersThanCells(numbers.size(), count);
    return numbers;
}

std::vector<std::uint32_t> decodeBase64Layer(QStringView text, const QString& compression,
                                             std::size_t count)
{
    QByteArray base64;
    base64.reserve(text.size());
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        if (isBlank(c))
            continue;
        // The cast to char below keeps the low byte alone, which would turn U+0141 into a valid
        // 'A' (0x41).
        if (c > 0x7f)
            throw layerDataRefusal(QStringLiteral("не являются текстом base64"));
        base64.append(char(c));
    }
    const auto decoded = QByteArray::fromBase64Encoding(
        base64, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw layerDataRefusal(QStringLiteral("не являются текстом base64"));

    const std::size_t limit = count * 4;
    if (compression.isEmpty())
        return littleEndianNumbers(*decoded, count);
    if (compression == QLatin1String("zlib"))
        return littleEndianNumbers(inflateBounded(*decoded, MAX_WBITS, limit, compression), count);
    // Adding 16 makes zlib expect a gzip header instead of its own.
    if (compression == QLatin1String("gzip"))
        return littleEndianNumbers(inflateBounded(*decoded, 16 + MAX_WBITS, limit, compression),
                                   count);
    if (compression == QLatin1String("zstd"))
        return littleEndianNumbers(zstdBounded(*decoded, limit), count);
    throw layerDataRefusal(QStringLiteral("сжаты способом «%1», который набор не читает (читает "
                                          "zlib, gzip и zstd)")
                               .arg(compression));
}

LayerCellList::LayerCellList(std::size_t count) : count_(count)
{
    numbers_.reserve(count);
}

// Refuses while elements are still being read, so a layer with surplus cells does not grow the
// list past its reserved size.
void LayerCellList::add(std::uint32_t number)
{
    if (numbers_.size() == count_)
        throw moreNumbersThanCells(count_);
    numbers_.push_back(number);
}

std::vector<std::uint32_t> LayerCellList::numbers() const
{
    if (numbers_.size() != count_)
        throw fewerNumbersThanCells(numbers_.size(), count_);
    return numbers_;
}
