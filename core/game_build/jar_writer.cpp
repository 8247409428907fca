#include "core/game_build/jar_writer.h"

#include "core/kit_error.h"

#include <QtEndian>
#include <zlib.h>

namespace {

// 1980-01-01 00:00 in the archive's date and time fields.
constexpr quint16 kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr quint16 kDosTime = 0;
constexpr quint16 kUtf8Names = 0x0800;

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

QByteArray rawDeflate(const QByteArray& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw KitError(QStringLiteral("Сжатие архива не началось"));
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong written = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw KitError(QStringLiteral("Сжатие архива не удалось"));
    out.truncate(int(written));
    return out;
}

quint32 crcOf(const QByteArray& data)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()),
                         uInt(data.size())));
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QByteArray jarBytes(const std::vector<JarEntry>& entries)
{
    QByteArray out;
    QByteArray directory;
    for (const JarEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        const QByteArray packed = rawDeflate(entry.data);
        const quint32 crc = crcOf(entry.data);
        const quint16 flags = isAscii(name) ? 0 : kUtf8Names;
        const quint32 offset = quint32(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, flags);
        put16(out, 8);
        put16(out, kDosTime);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, quint32(packed.size()));
        put32(out, quint32(entry.data.size()));
        put16(out, quint16(name.size()));
        put16(out, 0);
        out += name;
        out += packed;

        put32(directory, 0x02014b50);
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, flags);
        put16(directory, 8);
        put16(directory, kDosTime);
        put16(directory, kDosDate);
        put32(directory, crc);
        put32(directory, quint32(packed.size()));
        put32(directory, quint32(entry.data.size()));
        put16(directory, quint16(name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, offset);
        directory += name;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

namespace {

// One entry's local header, as a JAR the kit reads holds it.
struct LocalEntry
{
    QString name;
    quint16 method = 0;
    quint32 crc = 0;
    quint32 size = 0;
    QByteArray packed;
};

// Every entry's local header and packed data, in archive order.
std::vector<LocalEntry> localEntries(const QByteArray& jar)
{
    const auto bad = [] { return KitError(QStringLiteral("Архив повреждён")); };
    const auto u16 = [&](qsizetype at) {
        if (at < 0 || at + 2 > jar.size())
            throw bad();
        return qFromLittleEndian<quint16>(jar.constData() + at);
    };
    const auto u32 = [&](qsizetype at) {
        if (at < 0 || at + 4 > jar.size())
            throw bad();
        return qFromLittleEndian<quint32>(jar.constData() + at);
    };
    std::vector<LocalEntry> entries;
    qsizetype at = 0;
    while (at + 4 <= jar.size() && u32(at) == 0x04034b50) {
        const quint16 flags = u16(at + 6);
        LocalEntry entry;
        entry.method = u16(at + 8);
        entry.crc = u32(at + 14);
        const quint32 packedSize = u32(at + 18);
        entry.size = u32(at + 22);
        const quint16 nameSize = u16(at + 26);
        const quint16 extraSize = u16(at + 28);
        const qsizetype dataAt = at + 30 + nameSize + extraSize;
        if ((flags & 0x0008) || dataAt + qsizetype(packedSize) > jar.size() ||
            entry.size > (1u << 28))
            throw bad();
        entry.name = QString::fromUtf8(jar.mid(at + 30, nameSize));
        entry.packed = jar.mid(dataAt, packedSize);
        entries.push_back(std::move(entry));
        at = dataAt + packedSize;
    }
    return entries;
}

} // namespace

std::vector<JarEntry> readJarEntries(const QByteArray& jar)
{
    const auto bad = [] { return KitError(QStringLiteral("Архив повреждён")); };
    std::vector<JarEntry> entries;
    for (const LocalEntry& local : localEntries(jar)) {
        JarEntry entry;
        entry.name = local.name;
        if (local.method == 0) {
            entry.data = local.packed;
        } else if (local.method == 8) {
            entry.data.resize(qsizetype(local.size));
            z_stream stream{};
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                throw bad();
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(local.packed.constData()));
            stream.avail_in = uInt(local.packed.size());
            stream.next_out = reinterpret_cast<Bytef*>(entry.data.data());
            stream.avail_out = uInt(entry.data.size());
            const int result = inflate(&stream, Z_FINISH);
            const uLong produced = stream.total_out;
            inflateEnd(&stream);
            if (result != Z_STREAM_END || produced != local.size)
                throw bad();
        } else {
            throw bad();
        }
        if (crcOf(entry.data) != local.crc)
            throw bad();
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<JarListing> jarListing(const QByteArray& jar)
{
    std::vector<JarListing> listing;
    for (const LocalEntry& local : localEntries(jar))
        listing.push_back({local.name, local.packed.size(), qint64(local.size)});
    return listing;
}
