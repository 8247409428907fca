/*
 * Builds map and tileset documents for tests, packs the layer data inside them and runs the
 * external tiled program to convert them. Gids pass through littleEndianGids(),
 * compressedForTest() and base64 to become a layer's data; peerMapJson() sets that layer beside an
 * object layer and the tilesets, writeJson() stores the result and tiledExportMap() converts the
 * stored file. The compression helpers end the test run through qFatal when a library call fails,
 * while the functions that run tiled report failure as a non-empty text that the caller has to
 * check.
 */
#include "support/tmx_fixtures.h"

#include "support/temp_project.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <zlib.h>
#define ZSTD_STATIC_LINKING_ONLY // ZSTD_getFrameHeader
#include <zstd.h>

// Each gid takes four bytes, lowest first, whatever the machine's own byte order: 25 gives 19 00
// 00 00, and 0x80000003 gives 03 00 00 80.
QByteArray littleEndianGids(const std::vector<std::uint32_t>& gids)
{
    QByteArray bytes;
    for (const std::uint32_t gid : gids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((gid >> shift) & 0xff));
    return bytes;
}

namespace {

// Compresses everything in a single deflate call. The wrapper around the data follows from
// windowBits, by zlib's convention: up to 15 a zlib header, 16 more a gzip one.
QByteArray deflated(const QByteArray& bytes, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    // The bound depends on the stream's settings, so it is asked for after deflateInit2. The
    // buffer must take the whole result, since no second call follows.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size())) + 32), Qt::Uninitialized);
    // zlib declares its input pointer without const but only reads through it, hence the cast.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // Z_STREAM_END means the stream is complete. Z_OK would mean that the output buffer ran out
    // and the data is cut short.
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    // What lies past total_out is uninitialized memory and must not reach the caller.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

} // namespace

// A name other than the three handled here, not just the empty one, falls through to the last
// return and gives the bytes back as they are.
QByteArray compressedForTest(const QByteArray& bytes, const QString& compression)
{
    if (compression == QLatin1String("zlib"))
        return deflated(bytes, MAX_WBITS);
    // MAX_WBITS is 15, so 31 is passed and deflate writes a gzip header and trailer.
    if (compression == QLatin1String("gzip"))
        return deflated(bytes, 16 + MAX_WBITS);
    if (compression == QLatin1String("zstd")) {
        // Room for the worst case, so the one call below cannot run out of output. Unlike
        // zstdWithWindow(), it knows the full length from the start and records it in the frame.
        QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(bytes.size()))), Qt::Uninitialized);
        const std::size_t size = ZSTD_compress(out.data(), std::size_t(out.size()),
                                               bytes.constData(), std::size_t(bytes.size()), 3);
        if (ZSTD_isError(size))
            qFatal("ZSTD_compress failed");
        out.truncate(qsizetype(size));
        return out;
    }
    return bytes;
}

QByteArray zstdWithWindow(const QByteArray& bytes, int windowLog)
{
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 19);
    // Set explicitly, the window takes the place of the one that the compression level would
    // choose.
    ZSTD_CCtx_setParameter(context, ZSTD_c_windowLog, windowLog);
    // The loop below supplies no further buffer, so this one has to hold the whole frame.
    QByteArray out(qsizetype(ZSTD_compressBound(std::size_t(bytes.size())) + 64),
                   Qt::Uninitialized);
    ZSTD_outBuffer output{out.data(), std::size_t(out.size()), 0};
    // Fed in two calls, the length is unknown when the frame's header is written.
    ZSTD_inBuffer input{bytes.constData(), std::size_t(bytes.size()), 0};
    std::size_t left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_continue);
    // With ZSTD_e_end the call returns how many bytes are still to be flushed, and 0 once the
    // frame is complete. Error codes are not zero, so they lead back to the check at the top,
    // which on the first pass looks at the result of the ZSTD_e_continue call.
    do {
        if (ZSTD_isError(left))
            qFatal("ZSTD_compressStream2 failed");
        left = ZSTD_compressStream2(context, &output, &input, ZSTD_e_end);
    } while (left != 0);
    ZSTD_freeCCtx(context);
    out.truncate(qsizetype(output.pos));
    // Reads the finished frame back: a windowLog of 27 has to show as 134217728 bytes. A window
    // setting that did not take effect ends the run here instead of giving a test the wrong frame.
    ZSTD_frameHeader header{};
    if (ZSTD_getFrameHeader(&header, out.constData(), std::size_t(out.size())) != 0 ||
        header.windowSize != (1ull << windowLog))
        qFatal("the zstd frame does not declare the window asked for");
    return out;
}

QString base64Gids(const std::vector<std::uint32_t>& gids, const QString& compression)
{
    return QString::fromLatin1(compressedForTest(littleEndianGids(gids), compression).toBase64());
}

QString runTiled(const QStringList& arguments)
{
    // Declared before the process, so it is destroyed after it: the folder is still there as long
    // as tiled may use it.
    QTemporaryDir home;
    if (!home.isValid())
        return QStringLiteral("no temporary folder for tiled's home");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home.path());
    // Where the tester's session sets the XDG variables they win over HOME, so HOME alone would
    // not keep tiled away from the real folders.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess tiled;
    tiled.setProcessEnvironment(environment);
    // One stream for both outputs, so the failure text below holds whatever tiled printed.
    tiled.setProcessChannelMode(QProcess::MergedChannels);
    tiled.start(QStringLiteral("tiled"), arguments);
    if (!tiled.waitForStarted(30000))
        return QStringLiteral("tiled did not start (the set-up installs Debian's package "
                              "\"tiled\"): %1")
            .arg(tiled.errorString());
    if (!tiled.waitForFinished(60000)) {
        // Waiting after the kill lets the process end before its home folder is removed.
        tiled.kill();
        tiled.waitForFinished();
        return QStringLiteral("tiled did not finish: %1").arg(arguments.join(QLatin1Char(' ')));
    }
    const QString output = QString::fromLocal8Bit(tiled.readAll());
    // An exit code means something only after a normal exit, so a crash counts as a failure
    // whatever the code says.
    if (tiled.exitStatus() != QProcess::NormalExit || tiled.exitCode() != 0)
        return QStringLiteral("tiled %1 failed with status %2: %3")
            .arg(arguments.join(QLatin1Char(' ')))
            .arg(tiled.exitCode())
            .arg(output);
    return {};
}

QString tiledExportMap(const QString& from, const QString& to)
{
    const QString error =
        runTiled({QStringLiteral("--export-map"), QFileInfo(to).suffix(), from, to});
    // A status of 0 is not enough: the target has to exist as well.
    if (error.isEmpty() && !QFileInfo::exists(to))
        return QStringLiteral("tiled wrote no %1").arg(to);
    return error;
}

QString tiledExportTileset(const QString& from, const QString& to)
{
    const QString error =
        runTiled({QStringLiteral("--export-tileset"), QFileInfo(to).suffix(), from, to});
    if (error.isEmpty() && !QFileInfo::exists(to))
        return QStringLiteral("tiled wrote no %1").arg(to);
    return error;
}

// Gids are taken row by row, and their number is not compared with width × height here, so the
// caller must supply matching ones.
QJsonObject peerMapJson(const PeerMap& map)
{
    QJsonObject layer{{QStringLiteral("id"), 1},
                      {QStringLiteral("name"), QStringLiteral("тайлы")},
                      {QStringLiteral("type"), QStringLiteral("tilelayer")},
                      {QStringLiteral("width"), map.width},
                      {QStringLiteral("height"), map.height},
                      {QStringLiteral("x"), 0},
                      {QStringLiteral("y"), 0},
                      {QStringLiteral("opacity"), 1},
                      {QStringLiteral("visible"), true}};
    if (map.encoding == QLatin1String("base64")) {
        layer.insert(QStringLiteral("encoding"), map.encoding);
        layer.insert(QStringLiteral("compression"), map.compression);
        layer.insert(QStringLiteral("data"), base64Gids(map.gids, map.compression));
    } else {
        // In the JSON form this encoding is a plain array of numbers, not a text. An encoding
        // other than "base64" ends up here too.
        layer.insert(QStringLiteral("encoding"), QStringLiteral("csv"));
        QJsonArray data;
        // A gid with its top bit set does not fit an int: 0x80000003 has to be stored as
        // 2147483651, not as a negative number.
        for (const std::uint32_t gid : map.gids)
            data.append(qint64(gid));
        layer.insert(QStringLiteral("data"), data);
    }
    const QJsonObject objects{{QStringLiteral("id"), 2},
                              {QStringLiteral("name"), QStringLiteral("метки")},
                              {QStringLiteral("type"), QStringLiteral("objectgroup")},
                              {QStringLiteral("draworder"), QStringLiteral("index")},
                              {QStringLiteral("objects"), map.objects},
                              {QStringLiteral("x"), 0},
                              {QStringLiteral("y"), 0},
                              {QStringLiteral("opacity"), 1},
                              {QStringLiteral("visible"), true}};
    // The next ids continue those in use: the layers are 1 and 2, and the objects are expected to
    // be numbered from 1, so three objects give 4.
    return {{QStringLiteral("type"), QStringLiteral("map")},
            {QStringLiteral("version"), QStringLiteral("1.8")},
            {QStringLiteral("orientation"), QStringLiteral("orthogonal")},
            {QStringLiteral("renderorder"), QStringLiteral("right-down")},
            {QStringLiteral("infinite"), false},
            {QStringLiteral("width"), map.width},
            {QStringLiteral("height"), map.height},
            {QStringLiteral("tilewidth"), map.tileSize.width()},
            {QStringLiteral("tileheight"), map.tileSize.height()},
            {QStringLiteral("nextlayerid"), 3},
            {QStringLiteral("nextobjectid"), int(map.objects.size()) + 1},
            {QStringLiteral("layers"), QJsonArray{layer, objects}},
            {QStringLiteral("tilesets"), map.tilesets}};
}

// Whole tiles only, as the division drops a remainder: 80 × 80 pixels in tiles of 16 give 5
// columns, 5 rows and 25 tiles, which are gids 1 to 25. Both sides of tileSize must be above zero.
QJsonObject peerTileset(const QString& image, QSize imageSize, QSize tileSize)
{
    const int columns = imageSize.width() / tileSize.width();
    const int rows = imageSize.height() / tileSize.height();
    return {{QStringLiteral("firstgid"), 1},
            {QStringLiteral("name"), QFileInfo(image).completeBaseName()},
            {QStringLiteral("image"), image},
            {QStringLiteral("imagewidth"), imageSize.width()},
            {QStringLiteral("imageheight"), imageSize.height()},
            {QStringLiteral("tilewidth"), tileSize.width()},
            {QStringLiteral("tileheight"), tileSize.height()},
            {QStringLiteral("columns"), columns},
            {QStringLiteral("tilecount"), columns * rows},
            {QStringLiteral("margin"), 0},
            {QStringLiteral("spacing"), 0}};
}

QJsonObject peerRectangle(int id, const QString& name, int x, int y, int width, int height)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("type"), QString()},
            {QStringLiteral("x"), x},
            {QStringLiteral("y"), y},
            {QStringLiteral("width"), width},
            {QStringLiteral("height"), height},
            {QStringLiteral("rotation"), 0},
            {QStringLiteral("visible"), true}};
}

QJsonObject peerPoint(int id, const QString& name, int x, int y)
{
    // A point is a rectangle of no size carrying the extra "point" flag.
    QJsonObject point = peerRectangle(id, name, x, y, 0, 0);
    point.insert(QStringLiteral("point"), true);
    return point;
}

bool writeJson(const QString& path, const QJsonObject& object)
{
    return writeAll(path, QJsonDocument(object).toJson());
}

QJsonObject readJson(const QString& path)
{
    // Text that does not parse gives a null document and an array gives no object, so both come
    // out the same as a stored {}.
    return QJsonDocument::fromJson(readAll(path)).object();
}
