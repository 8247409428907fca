/*
 * Opens a TMX map and turns it into a MapDocument, refusing whatever the document cannot hold. The
 * work has two stages: Parser walks the XML and gathers tilesets, layers, objects and properties
 * in a ParsedMap, then documentOf checks that result and converts it. An external tileset is read
 * on the way by a second Parser, which hands its Tileset back to the first. Problems found at
 * either stage are thrown as a Refusal, and readMapDocument turns that into a KitError with the
 * map's path. The document is returned by value at the end, so a refusal leaves no partly filled
 * result with the caller.
 */
#include "core/map_editor/tmx_reader.h"

#include "core/kit_error.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/level_class_text.h"
#include "core/map_editor/markup.h"
#include "core/map_editor/tile_layer_data.h"
#include "core/map_editor/tile_sheet.h"
#include "core/map_editor/tmx_names.h"
#include "core/project/file_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// A reason to refuse the document, completed with its path when it leaves the reader.
struct Refusal
{
    // A phrase without a closing period, since readMapDocument sets it into a sentence and adds
    // the period itself.
    QString reason;
};

// Being marked as not returning, it can end a function that has to give a value, as in integer().
[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// The bytes of a file the document consists of; `what` names it in a refusal ("файл", "файл
// набора тайлов "…"").
QByteArray readWholeFile(const QString& path, const QString& what)
{
    // Shared by two checks: the size the file system reports, and the number of bytes really read.
    const auto tooLarge = [&] {
        refuse(QStringLiteral("%1 больше %2 МБ; таких карт набор не открывает")
                   .arg(what)
                   .arg(kLargestMapDocumentBytes / (1024 * 1024)));
    };
    const QFileInfo info(path);
    // A folder exists too, so it is told apart before the test for a missing file and gets its own
    // message.
    if (info.isDir())
        refuse(QStringLiteral("%1 — это папка, а не файл").arg(what));
    if (!info.exists())
        refuse(QStringLiteral("%1 не найден").arg(what));
    // Stops an oversized file before it is opened, and also bounds the memory reserved below.
    if (info.size() > kLargestMapDocumentBytes)
        tooLarge();
    QFile file(path);
    // Cleared so that an older error is not reported as the reason; when open fails without
    // setting errno, EIO stands in.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("%1 не читается: %2")
                   .arg(what, systemErrorDescription(errno != 0 ? errno : EIO)));
    // Read piece by piece: the memory follows what the file holds, and a file that grows
    // while it is read (or a device without end) stops at the limit.
    QByteArray bytes;
    // The reported size is just a hint here: the loop below appends what it gets, be it more or
    // less.
    bytes.reserve(qsizetype(info.size()));
    char piece[64 * 1024];
    for (;;) {
        const qint64 read = file.read(piece, sizeof piece);
        // A negative count is a read error, and 0 is the end of the file; mixing them up would
        // pass a cut-off file on to the parser.
        if (read < 0)
            refuse(QStringLiteral("%1 не читается: %2").arg(what, file.errorString()));
        if (read == 0)
            break;
        bytes.append(piece, qsizetype(read));
        // Checked after each piece, so the buffer passes the limit by at most one piece of 64 KB
        // before the refusal.
        if (bytes.size() > kLargestMapDocumentBytes)
            tooLarge();
    }
    return bytes;
}

// What is needed of a tileset element. readTilesetElement fills it without judging it; theTileset
// later decides whether such a sheet can be used.
struct Tileset
{
    QString name;
    // The number that stands for the sheet's first tile in the layer data; readCells subtracts it
    // to get tile numbers from 1.
    qint64 firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int margin = 0;
    int spacing = 0;
    QString imageSource; // as written
    QString imagePath;   // resolved against the file that holds the tileset
    // Set when the image element has a data child, that is, when the picture is stored in the XML
    // itself.
    bool imageEmbedded = false;
    bool tileImages = false; // single images per tile: an image collection
};

struct TileLayer
{
    QString name;
    // One number per cell, row by row from the top left, with 0 for an empty cell.
    std::vector<std::uint32_t> gids;
};

// A rectangle is what an object is when nothing in it says otherwise. Of these shapes, roleOf
// accepts rectangle and point and refuses the rest.
enum class Shape { rectangle, point, ellipse, polygon, polyline, text, tile, templated };

// An object as written, before its numbers are rounded to pixels and before roleOf decides which
// kind of mark it is.
struct MapObject
{
    QString id;
    QString name;
    QString type;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;
    Shape shape = Shape::rectangle;
    QHash<QString, QString> properties;
};

// What the map file holds, in file order and largely unchecked. The second stage reads it and does
// not change it.
struct ParsedMap
{
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    // Properties of the map element itself; those of group layers are skipped.
    QHash<QString, QString> properties;
    std::vector<Tileset> tilesets;
    std::vector<TileLayer> layers;
    // The objects of all object groups in one list, whatever group they came from.
    std::vector<MapObject> objects;
};

// Reads one XML file of the document (the map, or an external tileset) into a ParsedMap.
class Parser
{
public:
    // The parser keeps a reference to the map, which must outlive it. The folder of path is the
    // base for relative file names inside the XML.
    Parser(const QByteArray& bytes, const QString& path, ParsedMap& map)
        : xml_(bytes), folder_(QFileInfo(path).absolutePath()), map_(map)
    {}

    void readMapFile()
    {
        if (!xml_.readNextStartElement())
            failXml(QStringLiteral("в файле нет XML-элементов"));
        if (xml_.name() != QLatin1String("map"))
            refuse(QStringLiteral("это не карта TMX: её корневой элемент %1, а не «map»")
                       .arg(quoted(xml_.name().toString())));
        readMap();
        // Reads on to the end of the file, so that damage after the map's closing tag is noticed
        // as well.
        finish();
    }

    // An external tileset file: its root is the tileset itself.
    Tileset readTilesetFile(qint64 firstGid, const QString& fileName)
    {
        // fileName comes already quoted and is used for messages alone; relative image paths are
        // resolved with folder_.
        if (!xml_.readNextStartElement())
            failXml(QStringLiteral("в файле набора тайлов %1 нет XML-элементов").arg(fileName));
        if (xml_.name() != QLatin1String("tileset"))
            refuse(QStringLiteral("файл набора тайлов %1 — не набор тайлов TSX").arg(fileName));
        Tileset tileset = readTilesetElement(firstGid);
        finish();
        return tileset;
    }

private:
    // Prefers the XML reader's own error, with its line, over the fallback text, because a broken
    // file can also look like one without elements.
    [[noreturn]] void failXml(const QString& fallback)
    {
        if (xml_.hasError())
            refuse(QStringLiteral("файл повреждён: ошибка XML в строке %1: %2")
                       .arg(xml_.lineNumber())
                       .arg(xml_.errorString()));
        refuse(fallback);
    }

    // readNextStartElement returns false both at the end of the parent element and at an XML
    // error. Each loop over children is therefore followed by this check; without it a cut-off
    // file would pass as a shorter one.
    void checkXml()
    {
        if (xml_.hasError())
            failXml({});
    }

    void finish()
    {
        while (!xml_.atEnd())
            xml_.readNext();
        checkXml();
    }

    // An absent attribute and an empty one both give an empty string; has() tells them apart. The
    // reader must still stand on the start tag, since moving on replaces the attributes.
    QString attribute(const char* name) const
    {
        return xml_.attributes().value(QLatin1String(name)).toString();
    }

    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

    // A whole number attribute, `fallback` when it is absent; refused when it is no whole
    // number within min to max.
    qint64 integer(const char* name, qint64 fallback, qint64 min, qint64 max) const
    {
        // A copy that has to live as long as the text view taken from it below.
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (!attributes.hasAttribute(QLatin1String(name)))
            return fallback;
        const QStringView text = attributes.value(QLatin1String(name));
        bool ok = false;
        // A number too large for 64 bits also clears ok, so it is refused as no whole number
        // rather than as out of range.
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (ok && value >= min && value <= max)
            return value;
        const QString what =
            QStringLiteral("атрибут %1 элемента «%2» равен %3")
                .arg(QLatin1String(name), xml_.name().toString(), quoted(text.toString()));
        if (!ok)
            refuse(QStringLiteral("%1, а должен быть целым числом").arg(what));
        refuse(QStringLiteral("%1, а должен быть от %2 до %3").arg(what).arg(min).arg(max));
    }

    // An absent attribute counts as 0, which suits position, size and rotation alike.
    double real(const char* name) const
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (!attributes.hasAttribute(QLatin1String(name)))
            return 0;
        bool ok = false;
        const double value = attributes.value(QLatin1String(name)).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(value))
            refuse(QStringLiteral("атрибут %1 элемента «%2» равен %3, а должен быть числом")
                       .arg(QLatin1String(name), xml_.name().toString(),
                            quoted(attributes.value(QLatin1String(name)).toString())));
        return value;
    }

    void readMap()
    {
        // A map without the attribute passes as orthogonal.
        const QString orientation = attribute("orientation");
        if (!orientation.isEmpty() && orientation != QLatin1String("orthogonal"))
            refuse(QStringLiteral("карта не ортогональная (orientation %1); набор работает только "
                                  "с ортогональными картами")
                       .arg(quoted(orientation)));
        if (integer("infinite", 0, 0, 1) == 1)
            refuse(QStringLiteral("карта бесконечная; набор открывает только карты заданного "
                                  "размера"));
        // The widest range, so that a bad size such as 0 or −5 reaches the message below, which
        // names both sides. An absent side gives 0 and is refused there too.
        constexpr qint64 kAny = std::numeric_limits<qint64>::max();
        const qint64 width = integer("width", 0, -kAny, kAny);
        const qint64 height = integer("height", 0, -kAny, kAny);
        if (width < 1 || width > kMaxMapCells || height < 1 || height > kMaxMapCells)
            refuse(QStringLiteral("карта %1 × %2 клеток; набор открывает карты от 1 × 1 до "
                                  "%3 × %3 клеток")
                       .arg(width)
                       .arg(height)
                       .arg(kMaxMapCells));
        // Within the limits just checked, the casts lose nothing. Both sides must be set before
        // readLayers, because each tile layer is compared with them.
        map_.width = int(width);
        map_.height = int(height);
        // A tile size of 0 still passes here; theTileset refuses it later, when the map's cells
        // are compared with the tileset's tiles.
        map_.tileWidth = int(integer("tilewidth", 0, 0, std::numeric_limits<int>::max()));
        map_.tileHeight = int(integer("tileheight", 0, 0, std::numeric_limits<int>::max()));
        readLayers(true);
    }

    // The children of the map, or of a group layer, whose own properties are not the map's.
    void readLayers(bool mapLevel)
    {
        // Each branch must consume its element up to the end tag. If one stopped earlier, the next
        // call would step into that element's children and take them for layers.
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("properties") && mapLevel)
                readProperties(map_.properties);
            else if (name == QLatin1String("tileset"))
                readMapTileset();
            else if (name == QLatin1String("layer"))
                readTileLayer();
            else if (name == QLatin1String("objectgroup"))
                readObjectGroup();
            else if (name == QLatin1String("group"))
                readGroup();
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    void readGroup()
    {
        // Each group is read by a call of its own: their depth is bounded, not the stack.
        constexpr int kDeepestGroups = 64;
        // Groups nested 64 deep are read, and the 65th level is refused.
        if (++groupDepth_ > kDeepestGroups)
            refuse(QStringLiteral("группы слоёв вложены глубже %1 уровней").arg(kDeepestGroups));
        readLayers(false);
        // Not reached after a refusal, which does no harm because the parser is given up then.
        --groupDepth_;
    }

    // A name that occurs twice keeps its last value, since insert replaces the earlier one.
    void readProperties(QHash<QString, QString>& properties)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("property")) {
                xml_.skipCurrentElement();
                continue;
            }
            const QString name = attribute("name");
            // The value stands either in an attribute or, when that is absent, in the element's
            // text. An attribute that is present but empty counts as an empty value, hence has()
            // rather than a test for empty text.
            if (has("value")) {
                properties.insert(name, attribute("value"));
                xml_.skipCurrentElement();
            } else {
                // This also moves the reader to the end tag, so no skip follows as in the branch
                // above.
                properties.insert(name, xml_.readElementText(QXmlStreamReader::SkipChildElements));
            }
        }
        checkXml();
    }

    void readMapTileset()
    {
        // Both attributes are read before the element is skipped, since the skip moves the reader
        // off them.
        const qint64 firstGid = integer("firstgid", 1, 1, std::numeric_limits<qint32>::max());
        const QString source = attribute("source");
        if (source.isEmpty()) {
            map_.tilesets.push_back(readTilesetElement(firstGid));
            return;
        }
        xml_.skipCurrentElement();
        // A relative name is taken from the folder of the map file, an absolute one stays as it
        // is.
        const QString tsxPath = QDir(folder_).absoluteFilePath(source);
        const QString what = QStringLiteral("файл набора тайлов %1").arg(fileQuoted(tsxPath));
        const QByteArray bytes = readWholeFile(tsxPath, what);
        // The second parser needs a map to refer to, but reading a tileset element writes nothing
        // into it; the result comes back as a value.
        ParsedMap unused;
        Parser tsx(bytes, tsxPath, unused);
        // The first number is passed in from the map's own element, because it belongs to this use
        // of the tileset and not to the tileset file.
        map_.tilesets.push_back(tsx.readTilesetFile(firstGid, fileQuoted(tsxPath)));
    }

    // Expects the reader on the tileset's start tag and leaves it on the end tag. It serves
    // tilesets inside the map and external ones alike; folder_ is the folder of whichever file
    // holds the element.
    Tileset readTilesetElement(qint64 firstGid)
    {
        Tileset tileset;
        tileset.firstGid = firstGid;
        tileset.name = attribute("name");
        const qint64 largest = std::numeric_limits<qint32>::max();
        tileset.tileWidth = int(integer("tilewidth", 0, 0, largest));
        tileset.tileHeight = int(integer("tileheight", 0, 0, largest));
        tileset.margin = int(integer("margin", 0, 0, largest));
        tileset.spacing = int(integer("spacing", 0, 0, largest));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("image")) {
                tileset.imageSource = attribute("source");
                // Without this test an empty source would resolve to the folder itself and look
                // like a path.
                if (!tileset.imageSource.isEmpty())
                    tileset.imagePath =
                        QDir::cleanPath(QDir(folder_).absoluteFilePath(tileset.imageSource));
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == QLatin1String("data"))
                        tileset.imageEmbedded = true;
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == QLatin1String("tile")) {
                // An image inside a tile element marks a collection of single pictures; other
                // children of a tile are skipped.
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == QLatin1String("image"))
                        tileset.tileImages = true;
                    xml_.skipCurrentElement();
                }
            } else {
                xml_.skipCurrentElement();
            }
        }
        checkXml();
        return tileset;
    }

    void readTileLayer()
    {
        TileLayer layer;
        layer.name = attribute("name");
        constexpr qint64 kAny = std::numeric_limits<qint64>::max();
        // A layer without its own size takes the map's and so passes the comparison below.
        const qint64 width = integer("width", map_.width, -kAny, kAny);
        const qint64 height = integer("height", map_.height, -kAny, kAny);
        if (width != map_.width || height != map_.height)
            refuse(QStringLiteral("слой %1 размером %2 × %3 клеток не совпадает с картой "
                                  "%4 × %5")
                       .arg(quoted(layer.name))
                       .arg(width)
                       .arg(height)
                       .arg(map_.width)
                       .arg(map_.height));
        // Multiplied as size_t, so the product is not limited to the range of int.
        const std::size_t count = std::size_t(map_.width) * std::size_t(map_.height);
        // A layer without a data element keeps these zeros and counts as empty, and readCells can
        // rely on one number per cell.
        layer.gids.assign(count, 0);
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("data"))
                layer.gids = readLayerData(layer.name, count);
            else
                xml_.skipCurrentElement();
        }
        checkXml();
        map_.layers.push_back(std::move(layer));
    }

    // Reads the cell numbers in any of three forms: a tile element per cell, CSV text, or base64
    // text with or without compression. Faults in the data are thrown as LayerDataError and get
    // the layer's name at the end; a Refusal passes through the handler unchanged.
    std::vector<std::uint32_t> readLayerData(const QString& layerName, std::size_t count)
    {
        const QString encoding = attribute("encoding");
        const QString compression = attribute("compression");
        try {
            if (encoding.isEmpty()) {
                if (!compression.isEmpty())
                    throw LayerDataError(
                        QStringLiteral("сжаты (%1) без кодировки base64").arg(compression));
                LayerCellList cells(count);
                while (xml_.readNextStartElement()) {
                    // A tile element without a gid is an empty cell, 0. The upper limit is the
                    // full 32 bits, since the top bits may carry flags that readCells tests.
                    if (xml_.name() == QLatin1String("tile"))
                        cells.add(std::uint32_t(
                            integer("gid", 0, 0, std::numeric_limits<std::uint32_t>::max())));
                    else if (xml_.name() == QLatin1String("chunk"))
                        refuse(QStringLiteral("слой %1 записан кусками, как слои бесконечных "
                                              "карт")
                                   .arg(quoted(layerName)));
                    xml_.skipCurrentElement();
                }
                // Comes before the numbers are handed over, so that a file cut off inside the
                // layer is reported as broken XML.
                checkXml();
                return cells.numbers();
            }
            // A child element inside encoded data becomes an XML error here, which the next line
            // turns into a refusal.
            const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            checkXml();
            if (encoding == QLatin1String("csv")) {
                if (!compression.isEmpty())
                    throw LayerDataError(
                        QStringLiteral("в виде CSV сжаты (%1), так не бывает").arg(compression));
                return decodeCsvLayer(text, count);
            }
            if (encoding == QLatin1String("base64"))
                return decodeBase64Layer(text, compression, count);
            throw LayerDataError(QStringLiteral("записаны в кодировке %1, которую набор не "
                                                "читает (читает csv и base64)")
                                     .arg(quoted(encoding)));
        } catch (const LayerDataError& error) {
            // The error text continues this sentence after the layer's name, so the texts thrown
            // above begin in the middle of a phrase.
            refuse(QStringLiteral("данные слоя %1 %2").arg(quoted(layerName), error.text()));
        }
    }

    void readObjectGroup()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("object"))
                readObject();
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    // Gathers an object's numbers, properties and shape without judging them; an unsuitable shape
    // is refused later by roleOf, which can name the object.
    void readObject()
    {
        MapObject object;
        object.id = attribute("id");
        object.name = attribute("name");
        object.type = attribute("type");
        // The kind of an object may be written as type or as class; class is consulted when type
        // is absent or empty.
        if (object.type.isEmpty())
            object.type = attribute("class");
        object.x = real("x");
        object.y = real("y");
        object.width = real("width");
        object.height = real("height");
        object.rotation = real("rotation");
        // Attributes settle the shape first, and child elements read below may replace it. With
        // neither, the object stays a rectangle.
        if (has("gid"))
            object.shape = Shape::tile;
        if (has("template"))
            object.shape = Shape::templated;
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("properties")) {
                // readProperties already stops at the end tag of the properties. Without the
                // continue, the skip at the bottom would run to the end of the object and lose the
                // children after them.
                readProperties(object.properties);
                continue;
            }
            if (name == QLatin1String("point"))
                object.shape = Shape::point;
            else if (name == QLatin1String("ellipse"))
                object.shape = Shape::ellipse;
            else if (name == QLatin1String("polygon"))
                object.shape = Shape::polygon;
            else if (name == QLatin1String("polyline"))
                object.shape = Shape::polyline;
            else if (name == QLatin1String("text"))
                object.shape = Shape::text;
            xml_.skipCurrentElement();
        }
        checkXml();
        map_.objects.push_back(std::move(object));
    }

    QXmlStreamReader xml_;
    QString folder_;
    // Filled while parsing. For an external tileset it refers to a map that is thrown away.
    ParsedMap& map_;
    // The number of group elements open at the moment, counted by readGroup.
    int groupDepth_ = 0;
};

// ---- From the parsed map to the document ----

QString objectTitle(const MapObject& object)
{
    if (!object.name.isEmpty())
        return QStringLiteral("объект %1 (id %2)").arg(quoted(object.name), object.id);
    return QStringLiteral("объект с id %1").arg(object.id);
}

// Rounds halves away from zero: 10.5 becomes 11 and −0.5 becomes −1.
std::int32_t pixel(double value, const MapObject& object)
{
    const double rounded = std::round(value);
    // Tested before the cast, because converting a double outside the range of the integer type is
    // undefined. A sum of position and size that overflowed to infinity is caught here too.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        refuse(QStringLiteral("%1 лежит далеко за пределами карты (%2)")
                   .arg(objectTitle(object))
                   .arg(value, 0, 'g', 12));
    return std::int32_t(rounded);
}

// The corners kept in the kit's property "dragged": four whole numbers; none when the property
// is absent or is not that.
std::optional<Rect> draggedCorners(const MapObject& object)
{
    const auto found = object.properties.constFind(QLatin1String(tmx::kDragged));
    if (found == object.properties.constEnd())
        return std::nullopt;
    const QList<QStringView> parts = QStringView(*found).split(QLatin1Char(','));
    // Anything but four whole numbers in 32 bits gives no corners instead of a refusal, and
    // rectangleCorners then goes by the object's own position and size.
    if (parts.size() != 4)
        return std::nullopt;
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const qint64 value = parts[i].trimmed().toLongLong(&ok);
        if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        values[i] = std::int32_t(value);
    }
    return Rect{values[0], values[1], values[2], values[3]};
}

// The same area with the smaller corner first, used to compare rectangles that were dragged in
// different directions.
Rect ordered(const Rect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// The rectangle's corners as dragged when the kit's property still describes the object's
// rectangle; otherwise (none kept, or another editor moved or resized it) the press corner is
// the one at x, y.
Rect rectangleCorners(const MapObject& object)
{
    // Any rotation other than exactly 0 is refused, even a full turn.
    if (object.rotation != 0)
        refuse(QStringLiteral("%1 повёрнут на %2°; набор хранит только прямоугольники со "
                              "сторонами вдоль краёв карты")
                   .arg(objectTitle(object))
                   .arg(object.rotation));
    // The far corner is rounded from the sum, not from its parts: x 0.4 with width 0.4 ends at 1,
    // though each alone would round to 0.
    const Rect plain{pixel(object.x, object), pixel(object.y, object),
                     pixel(object.x + object.width, object),
                     pixel(object.y + object.height, object)};
    const std::optional<Rect> dragged = draggedCorners(object);
    // For an object at 10, 20 sized 40 × 20, a kept "50,40,10,20" covers the same area and is
    // returned, press corner first. Had the object been moved to 15, 20, the areas would differ
    // and the result would be 15, 20, 55, 40.
    return dragged && ordered(*dragged) == ordered(plain) ? *dragged : plain;
}

// A point is kept in left and top, with right and bottom at 0. A rectangle used as an entry or
// guard point gives its x, y corner.
Rect pointOf(const MapObject& object)
{
    return {pixel(object.x, object), pixel(object.y, object), 0, 0};
}

QString shapeName(Shape shape)
{
    switch (shape) {
    case Shape::ellipse:
        return QStringLiteral("эллипс");
    case Shape::polygon:
        return QStringLiteral("многоугольник");
    case Shape::polyline:
        return QStringLiteral("ломаная");
    case Shape::text:
        return QStringLiteral("текст");
    case Shape::tile:
        return QStringLiteral("тайл-объект");
    case Shape::templated:
        return QStringLiteral("объект по шаблону");
    // Rectangle and point end here; roleOf asks for a name just for the shapes it refuses.
    default:
        return {};
    }
}

// A plainPoint is a point that nothing identifies; readMarks takes it as the entry when no object
// is marked as one.
enum class Role { obstacle, entry, plainPoint, exit, guard };

// The prefix must be followed by digits and nothing else; the prefix alone does not count.
bool isGuardName(const QString& name)
{
    const QString prefix = QString::fromUtf16(tmx::kGuardPrefix);
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!name[i].isDigit())
            return false;
    return true;
}

// The shape is tested first, then entry, exit, guard and obstacle in this order, so an object
// whose type and name disagree gets the first role that matches. What is left goes by shape.
Role roleOf(const MapObject& object)
{
    if (object.shape != Shape::rectangle && object.shape != Shape::point)
        refuse(QStringLiteral("%1 — %2; набор хранит преграды прямоугольниками, а точки входа и "
                              "охраны точками")
                   .arg(objectTitle(object), shapeName(object.shape)));
    const QString type = object.type.trimmed().toLower();
    const QString name = object.name.trimmed();
    const QString lowerName = name.toLower();
    // The type is compared in lower case. The name matches the kit's own spelling exactly, or the
    // type word in any mix of cases.
    auto is = [&](const char* typeName, const char16_t* kitName) {
        const QString kit = QString::fromUtf16(kitName);
        return type == QLatin1String(typeName) || type == kit || name == kit ||
               lowerName == QLatin1String(typeName);
    };
    if (is(tmx::kEntryType, tmx::kEntryName))
        return Role::entry;
    if (is(tmx::kExitType, tmx::kExitName))
        return Role::exit;
    if (type == QLatin1String(tmx::kGuardType) || type == QString::fromUtf16(tmx::kGuardPrefix) ||
        isGuardName(name))
        return Role::guard;
    if (type == QLatin1String(tmx::kObstacleType))
        return Role::obstacle;
    // An unmarked rectangle, whatever its name, becomes an obstacle.
    return object.shape == Shape::point ? Role::plainPoint : Role::obstacle;
}

// Sorts the objects into marks in file order, which sets the order of obstacles and guard points
// in the document. Entry and exit candidates are collected first, because which one counts is
// known once all objects have been seen.
void readMarks(const ParsedMap& map, MapDocument& document)
{
    // These lists point into map.objects, which must not change while they are in use.
    std::vector<const MapObject*> entries;
    std::vector<const MapObject*> plainPoints;
    std::vector<const MapObject*> exits;
    for (const MapObject& object : map.objects) {
        switch (roleOf(object)) {
        case Role::obstacle:
            document.obstacles.push_back(rectangleCorners(object));
            break;
        case Role::entry:
            entries.push_back(&object);
            break;
        case Role::plainPoint:
            plainPoints.push_back(&object);
            break;
        case Role::exit:
            exits.push_back(&object);
            break;
        case Role::guard:
            document.guardPoints.push_back(pointOf(object));
            break;
        }
    }
    // Compared after the loop so that the message can give the full number. The limit is the last
    // entry of the table, as entry 0 is not used.
    if (document.obstacles.size() > std::size_t(kLastMarkEntry))
        refuse(QStringLiteral("преград в карте %1, а набор хранит не больше %2")
                   .arg(qulonglong(document.obstacles.size()))
                   .arg(kLastMarkEntry));
    if (document.guardPoints.size() > std::size_t(kLastMarkEntry))
        refuse(QStringLiteral("точек охраны в карте %1, а набор хранит не больше %2")
                   .arg(qulonglong(document.guardPoints.size()))
                   .arg(kLastMarkEntry));
    if (exits.size() > 1)
        refuse(QStringLiteral("областей выхода в карте %1, а у уровня она одна")
                   .arg(qulonglong(exits.size())));
    if (exits.size() == 1) {
        const MapObject& exit = *exits.front();
        const Rect at = pointOf(exit);
        // A point at 30, 40 becomes an exit of 30, 40, 30, 40, without width or height. Using
        // pointOf's result directly would leave the second corner at 0, 0 and stretch the area to
        // the map's origin.
        document.exitRect = exit.shape == Shape::point ? Rect{at.left, at.top, at.left, at.top}
                                                       : rectangleCorners(exit);
    }

    // One object marked as the entry is enough for all plain points to be ignored; they are not an
    // error then.
    const std::vector<const MapObject*>& entryCandidates = entries.empty() ? plainPoints : entries;
    if (entryCandidates.size() > 1)
        refuse(QStringLiteral("точек входа в карте %1 (%2 и %3); назовите одну из них «вх»")
                   .arg(qulonglong(entryCandidates.size()))
                   .arg(objectTitle(*entryCandidates[0]), objectTitle(*entryCandidates[1])));
    // With no candidate at all, the document's entry point keeps its initial value.
    if (entryCandidates.size() == 1)
        document.entryPoint = pointOf(*entryCandidates.front());
}

// Returns the map's one tileset, or refuses with the first reason found. The result refers into
// the map, so the map must outlive it.
const Tileset& theTileset(const ParsedMap& map)
{
    if (map.tilesets.empty())
        refuse(QStringLiteral("в карте нет набора тайлов; набор берёт тайлы из одного листа"));
    if (map.tilesets.size() > 1)
        refuse(QStringLiteral("в карте %1 набора тайлов, а набор работает с одним листом тайлов")
                   .arg(qulonglong(map.tilesets.size())));
    const Tileset& tileset = map.tilesets.front();
    // Tested before the missing sheet picture, so that a collection of single images is named as
    // such.
    if (tileset.tileImages)
        refuse(QStringLiteral("набор тайлов %1 собран из отдельных изображений, а не из одного "
                              "листа тайлов")
                   .arg(quoted(tileset.name)));
    // An embedded image may have no source either, so it is let through here and gets its own
    // message next.
    if (tileset.imageSource.isEmpty() && !tileset.imageEmbedded)
        refuse(
            QStringLiteral("у набора тайлов %1 нет изображения листа").arg(quoted(tileset.name)));
    if (tileset.imageEmbedded)
        refuse(QStringLiteral("изображение набора тайлов %1 вложено в файл; набор берёт лист "
                              "тайлов из PNG-файла")
                   .arg(quoted(tileset.name)));
    if (tileset.margin != 0 || tileset.spacing != 0)
        refuse(QStringLiteral("у набора тайлов %1 есть поля или промежутки между тайлами "
                              "(margin %2, spacing %3); лист должен делиться на тайлы без них")
                   .arg(quoted(tileset.name))
                   .arg(tileset.margin)
                   .arg(tileset.spacing));
    if (tileset.tileWidth < 1 || tileset.tileHeight < 1)
        refuse(QStringLiteral("у набора тайлов %1 тайлы %2 × %3 пикс.")
                   .arg(quoted(tileset.name))
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight));
    // The document keeps a single tile size for the sheet and the map, so the two must agree.
    if (map.tileWidth != tileset.tileWidth || map.tileHeight != tileset.tileHeight)
        refuse(QStringLiteral("клетки карты %1 × %2 пикс. не совпадают с тайлами набора %3 × %4 "
                              "пикс.")
                   .arg(map.tileWidth)
                   .arg(map.tileHeight)
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight));
    return tileset;
}

// The sheet's size from its header: the sheet itself is read when the document is opened.
QSize sheetSizeOf(const Tileset& tileset)
{
    const QString path = tileset.imagePath;
    const QFileInfo info(path);
    if (!info.isFile())
        refuse(QStringLiteral("изображение набора тайлов %1 не найдено").arg(fileQuoted(path)));
    QFile file(path);
    // Cleared for the same reason as in readWholeFile.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        refuse(QStringLiteral("изображение набора тайлов %1 не читается: %2")
                   .arg(fileQuoted(path), systemErrorDescription(errno != 0 ? errno : EIO)));
    QImageReader reader(&file, "png");
    // The reader goes by the png format given above instead of choosing one by content, so another
    // kind of picture behind a .png name does not pass.
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    // An unreadable file and one without a usable size meet here; a size of 0 would break the
    // division into tiles.
    if (!size.isValid() || size.isEmpty())
        refuse(QStringLiteral("изображение набора тайлов %1 не читается как PNG; набор берёт "
                              "листы тайлов из PNG-файлов")
                   .arg(fileQuoted(path)));
    return size;
}

void readSheet(const ParsedMap& map, MapDocument& document)
{
    const Tileset& tileset = theTileset(map);
    const QSize sheet = sheetSizeOf(tileset);
    // Neither tile side is 0 here, as theTileset has refused that.
    if (sheet.width() % tileset.tileWidth != 0 || sheet.height() % tileset.tileHeight != 0)
        refuse(QStringLiteral("лист тайлов %1 × %2 пикс. не делится на тайлы %3 × %4 пикс. без "
                              "остатка; игра не примет такое изображение тайлов")
                   .arg(sheet.width())
                   .arg(sheet.height())
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight));
    // A sheet of 320 × 160 with tiles of 32 × 32 gives 10 columns, 5 rows and 50 tiles. Both
    // counts are at least 1, because the sheet is not empty and divides exactly.
    const int columns = sheet.width() / tileset.tileWidth;
    const int rows = sheet.height() / tileset.tileHeight;
    if (columns > kMaxSplitCount || rows > kMaxSplitCount)
        refuse(QStringLiteral("лист делится на %1 × %2 тайлов, а набор разбивает лист не больше "
                              "чем на %3 × %3")
                   .arg(columns)
                   .arg(rows)
                   .arg(kMaxSplitCount));
    // The sheet's fields are filled once every check has passed.
    document.sheetPath = QDir::toNativeSeparators(tileset.imagePath);
    document.sheetSize = sheet;
    document.splitColumns = columns;
    document.splitRows = rows;
    document.tileCount = columns * rows;
    document.tileWidth = tileset.tileWidth;
    document.tileHeight = tileset.tileHeight;
}

void readCells(const ParsedMap& map, MapDocument& document)
{
    const TileLayer* tiles = nullptr;
    int layersWithTiles = 0;
    for (const TileLayer& layer : map.layers) {
        // A layer whose cells are all 0 does not count, so a map may have empty layers beside the
        // one that holds the tiles.
        const bool holdsTiles =
            std::any_of(layer.gids.begin(), layer.gids.end(), [](std::uint32_t g) { return g; });
        if (holdsTiles) {
            ++layersWithTiles;
            tiles = &layer;
        }
    }
    if (layersWithTiles > 1)
        refuse(QStringLiteral("тайлы лежат в %1 слоях, а набор хранит карту в одном слое")
                   .arg(layersWithTiles));

    document.mapColumns = map.width;
    document.mapRows = map.height;
    document.cells.assign(std::size_t(map.width) * std::size_t(map.height), 0);
    // Without tiles the document keeps a map of the right size with every cell 0.
    if (!tiles)
        return;
    // front() needs a tileset to exist, which readSheet has already made sure of; this is one
    // reason for the order in documentOf.
    const qint64 firstGid = map.tilesets.front().firstGid;
    // In TMX data the top bits of a cell number are flags for flipping and rotation, not part of
    // the number. They are tested before the subtraction below, where they would give a huge tile
    // number.
    constexpr std::uint32_t kTransformBits = 0xF0000000u;
    for (std::size_t i = 0; i < tiles->gids.size(); ++i) {
        const std::uint32_t gid = tiles->gids[i];
        if (gid == 0)
            continue;
        // Cells run row by row: in a map 10 cells wide, index 23 is column 3, row 2.
        const int column = int(i % std::size_t(map.width));
        const int row = int(i / std::size_t(map.width));
        if (gid & kTransformBits)
            refuse(QStringLiteral("тайл в клетке (%1, %2) отражён или повёрнут; набор рисует "
                                  "тайлы только как они лежат в листе")
                       .arg(column)
                       .arg(row));
        // Worked in signed 64 bits, so a number below firstGid gives a value under 1 instead of
        // wrapping round. With firstGid 101, 107 becomes tile 7 and 100 becomes 0, which is
        // refused.
        const qint64 tile = qint64(gid) - firstGid + 1;
        if (tile < 1 || tile > document.tileCount)
            refuse(QStringLiteral("клетка (%1, %2) хранит тайл %3, а лист делится на тайлы с 1 по "
                                  "%4")
                       .arg(column)
                       .arg(row)
                       .arg(tile)
                       .arg(document.tileCount));
        document.cells[i] = std::int32_t(tile);
    }
}

// A field-size property: absent gives nothing, anything but a number of sane size is refused.
std::optional<double> fieldProperty(const ParsedMap& map, const char* name)
{
    const auto found = map.properties.constFind(QLatin1String(name));
    if (found == map.properties.constEnd())
        return std::nullopt;
    bool ok = false;
    const double value = found->trimmed().toDouble(&ok);
    // Also keeps the value within 32 bits, which the casts at the end of readFieldSize depend on.
    constexpr double kLargest = 1e9;
    if (!ok || !std::isfinite(value) || std::abs(value) > kLargest)
        refuse(QStringLiteral("свойство карты %1 равно %2, а должно быть числом")
                   .arg(QLatin1String(name), quoted(*found)));
    return value;
}

// The grid count that "определить" gives for a field of `field` pixels in cells of `cell`.
int gridCountOf(double field, double cell)
{
    // The −1 matches no map, whose sides are at least 1, so kept sizes are not used for such a
    // cell.
    if (cell <= 0)
        return -1;
    // The quotient is whole after trunc, so no further rounding takes place: 330 over 32 is
    // 10.3125 and gives 10. A field smaller than one cell gives 0, which is raised to 1.
    return std::clamp(roundHalfEven(std::trunc(field / cell)), 1, kMaxMapCells);
}

// The field size as "определить" left it when the document keeps it and it still describes
// this map's grid; otherwise the field that this grid fills, which is also its largest known.
void readFieldSize(const ParsedMap& map, MapDocument& document)
{
    // readSheet accepted only sheets that divide exactly, so this equals the tile width.
    const double cellWidth = std::trunc(double(document.sheetSize.width()) / document.splitColumns);
    const double cellHeight = std::trunc(double(document.sheetSize.height()) / document.splitRows);
    document.cellWidth = cellWidth;
    document.cellHeight = cellHeight;
    // The values for a field that the grid fills are set first; either return below leaves them in
    // force.
    document.fieldWidth = document.mapColumns * cellWidth;
    document.fieldHeight = document.mapRows * cellHeight;
    document.fieldMaxWidth = document.fieldWidth;
    document.fieldMaxHeight = document.fieldHeight;
    document.requestedFieldWidth = std::int32_t(document.fieldWidth);
    document.requestedFieldHeight = std::int32_t(document.fieldHeight);

    // All eight properties are read before any is judged, so a malformed one refuses the map even
    // when others are absent.
    const auto keptCellWidth = fieldProperty(map, tmx::kCellWidth);
    const auto keptCellHeight = fieldProperty(map, tmx::kCellHeight);
    const auto maxWidth = fieldProperty(map, tmx::kFieldMaxWidth);
    const auto maxHeight = fieldProperty(map, tmx::kFieldMaxHeight);
    const auto width = fieldProperty(map, tmx::kFieldWidth);
    const auto height = fieldProperty(map, tmx::kFieldHeight);
    const auto requestedWidth = fieldProperty(map, tmx::kRequestedFieldWidth);
    const auto requestedHeight = fieldProperty(map, tmx::kRequestedFieldHeight);
    // The kept sizes are used as a whole or not at all; one missing property is enough to drop the
    // set.
    if (!keptCellWidth || !keptCellHeight || !maxWidth || !maxHeight || !width || !height ||
        !requestedWidth || !requestedHeight)
        return;
    // A kept width of 330 with cells of 32 stands for 10 columns and is used for a map of that
    // width. Once the map has been resized to 12 columns, it no longer fits and is dropped.
    const bool describesThisGrid = *keptCellWidth == cellWidth && *keptCellHeight == cellHeight &&
                                   gridCountOf(*width, cellWidth) == document.mapColumns &&
                                   gridCountOf(*height, cellHeight) == document.mapRows &&
                                   *requestedWidth == std::trunc(*requestedWidth) &&
                                   *requestedHeight == std::trunc(*requestedHeight);
    if (!describesThisGrid)
        return;
    document.fieldMaxWidth = *maxWidth;
    document.fieldMaxHeight = *maxHeight;
    document.fieldWidth = *width;
    document.fieldHeight = *height;
    // The cast loses nothing: the value was just found whole, and fieldProperty limits its size.
    document.requestedFieldWidth = std::int32_t(*requestedWidth);
    document.requestedFieldHeight = std::int32_t(*requestedHeight);
}

// The level's name: absent gives the default, a name the generator would refuse is refused.
void readLevelName(const ParsedMap& map, MapDocument& document)
{
    const auto found = map.properties.constFind(QLatin1String(tmx::kLevelName));
    if (found == map.properties.constEnd())
        return;
    // An empty result means the name is acceptable; otherwise it holds the reason as a finished
    // sentence.
    const QString refusal = levelNameRefusal(*found);
    if (!refusal.isEmpty()) {
        QString reason = refusal;
        reason.chop(1); // the refusal's own closing period; the caller adds one
        refuse(QStringLiteral("свойство карты %1: %2").arg(QLatin1String(tmx::kLevelName), reason));
    }
    document.levelName = *found;
}

// The order matters: readCells needs the tile count from readSheet, and readFieldSize needs the
// sheet and split from readSheet and the grid from readCells. When a map has several faults, the
// order also decides which one is reported.
MapDocument documentOf(const ParsedMap& map)
{
    MapDocument document;
    readLevelName(map, document);
    readSheet(map, document);
    readCells(map, document);
    readMarks(map, document);
    readFieldSize(map, document);
    return document;
}

} // namespace

MapDocument readMapDocument(const QString& path)
{
    // Just Refusal is caught here; any other exception goes on to the caller as it is.
    try {
        const QByteArray bytes = readWholeFile(path, QStringLiteral("файл"));
        ParsedMap map;
        // The parser is a temporary that is gone after this statement; what it found stays in map.
        Parser(bytes, path, map).readMapFile();
        return documentOf(map);
    } catch (const Refusal& refusal) {
        throw KitError(QStringLiteral("Не удалось открыть карту %1: %2.")
                           .arg(fileQuoted(path), refusal.reason));
    }
}
