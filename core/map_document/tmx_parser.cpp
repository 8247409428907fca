#include "core/map_document/tmx_parser.h"

#include "core/map_document/document_refusal.h"
#include "core/map_document/map_document_limits.h"
#include "core/map_document/tile_layer_data.h"
#include "core/project/file_errors.h"
#include "core/project/regular_file.h"
#include "core/system_text.h"
#include "core/xml_markup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

namespace {

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// Reads one XML file of the document (the map, or an external tileset) into a ParsedMap.
class Parser
{
public:
    Parser(const QByteArray& bytes, const QString& path, ParsedMap& map)
        : xml_(bytes), folder_(QFileInfo(path).absolutePath()), map_(map)
    {}

    void parseMapFile()
    {
        takeRoot();
        takeMap();
        finish();
    }

    // The map's own properties, wherever among the map's children they stand, as takeLayers()
    // takes them; every other child is skipped unread, and no tileset file is opened.
    void parseMapProperties()
    {
        takeRoot();
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("properties"))
                takeProperties(map_.properties);
            else
                xml_.skipCurrentElement();
        }
        finish();
    }

    // An external tileset file: its root is the tileset itself.
    ParsedTileset parseTilesetFile(qint64 firstGid, const QString& fileName)
    {
        if (!xml_.readNextStartElement())
            failXml(QStringLiteral("в файле набора тайлов %1 нет XML-элементов").arg(fileName));
        if (xml_.name() != QLatin1String("tileset"))
            refuse(QStringLiteral("файл набора тайлов %1 — не набор тайлов TSX").arg(fileName));
        ParsedTileset tileset = takeTileset(firstGid);
        finish();
        return tileset;
    }

private:
    void takeRoot()
    {
        if (!xml_.readNextStartElement())
            failXml(QStringLiteral("в файле нет XML-элементов"));
        if (xml_.name() != QLatin1String("map"))
            refuse(QStringLiteral("это не карта TMX: её корневой элемент %1, а не «map»")
                       .arg(quoted(xml_.name().toString())));
    }

    [[noreturn]] void refuse(const QString& reason) const
    {
        refuseDocument(reason, xml_.lineNumber());
    }

    [[noreturn]] void failXml(const QString& fallback) const
    {
        if (xml_.hasError())
            refuse(QStringLiteral("файл повреждён, ошибка XML: %1").arg(xmlErrorText(xml_)));
        refuse(fallback);
    }

    void checkXml() const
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

    QString attribute(const char* name) const
    {
        return xml_.attributes().value(QLatin1String(name)).toString();
    }

    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }

    // A whole number attribute, `fallback` when it is absent; refused when it is no whole
    // number within min to max.
    qint64 integer(const char* name, qint64 fallback, qint64 min, qint64 max) const
    {
        const QXmlStreamAttributes attributes = xml_.attributes();
        if (!attributes.hasAttribute(QLatin1String(name)))
            return fallback;
        const QStringView text = attributes.value(QLatin1String(name));
        bool ok = false;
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

    void takeMap()
    {
        const QString orientation = attribute("orientation");
        if (!orientation.isEmpty() && orientation != QLatin1String("orthogonal"))
            refuse(QStringLiteral("карта не ортогональная (orientation %1); набор работает только "
                                  "с ортогональными картами")
                       .arg(quoted(orientation)));
        if (integer("infinite", 0, 0, 1) == 1)
            refuse(QStringLiteral("карта бесконечная; набор открывает только карты заданного "
                                  "размера"));
        constexpr qint64 kAny = std::numeric_limits<qint64>::max();
        const qint64 width = integer("width", 0, -kAny, kAny);
        const qint64 height = integer("height", 0, -kAny, kAny);
        if (width < 1 || width > kLargestMapSide || height < 1 || height > kLargestMapSide)
            refuse(QStringLiteral("карта %1 × %2 клеток; набор открывает карты от 1 × 1 до "
                                  "%3 × %3 клеток")
                       .arg(width)
                       .arg(height)
                       .arg(kLargestMapSide));
        map_.width = int(width);
        map_.height = int(height);
        map_.tileWidth = int(integer("tilewidth", 0, 0, std::numeric_limits<int>::max()));
        map_.tileHeight = int(integer("tileheight", 0, 0, std::numeric_limits<int>::max()));
        takeLayers(true);
    }

    // The children of the map, or of a group layer, whose own properties are not the map's.
    void takeLayers(bool mapLevel)
    {
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("layer") || name == QLatin1String("objectgroup") ||
                name == QLatin1String("imagelayer") || name == QLatin1String("group"))
                countLayer();
            if (name == QLatin1String("properties") && mapLevel)
                takeProperties(map_.properties);
            else if (name == QLatin1String("tileset"))
                takeMapTileset();
            else if (name == QLatin1String("layer"))
                takeTileLayer();
            else if (name == QLatin1String("objectgroup"))
                takeObjectGroup();
            else if (name == QLatin1String("group"))
                takeGroup();
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    void countLayer()
    {
        if (++layerCount_ > kMostLayers)
            refuse(QStringLiteral("в карте больше %1 слоёв и групп слоёв; набор открывает карты "
                                  "не больше чем с %1")
                       .arg(kMostLayers));
    }

    void takeGroup()
    {
        if (++groupDepth_ > kDeepestLayerGroups)
            refuse(
                QStringLiteral("группы слоёв вложены глубже %1 уровней").arg(kDeepestLayerGroups));
        takeLayers(false);
        --groupDepth_;
    }

    void takeProperties(ParsedProperties& properties)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("property")) {
                xml_.skipCurrentElement();
                continue;
            }
            const QString name = attribute("name");
            const qint64 line = xml_.lineNumber();
            if (has("value")) {
                properties.insert(name, {attribute("value"), line});
                xml_.skipCurrentElement();
            } else {
                properties.insert(
                    name, {xml_.readElementText(QXmlStreamReader::SkipChildElements), line});
            }
        }
        checkXml();
    }

    void takeMapTileset()
    {
        const qint64 line = xml_.lineNumber();
        // The kit holds one tileset: a further one is counted for the refusal, not read.
        if (++map_.tilesetCount > 1) {
            if (map_.tilesetCount == 2)
                map_.secondTilesetLine = line;
            xml_.skipCurrentElement();
            return;
        }
        const qint64 firstGid = integer("firstgid", 1, 1, std::numeric_limits<qint32>::max());
        const QString source = attribute("source");
        if (source.isEmpty()) {
            map_.tilesets.push_back(takeTileset(firstGid));
            map_.tilesets.back().line = line;
            return;
        }
        xml_.skipCurrentElement();
        const QString tsxPath = QDir(folder_).absoluteFilePath(source);
        const QString what = QStringLiteral("файл набора тайлов %1").arg(fileQuoted(tsxPath));
        ParsedMap unused;
        try {
            const QByteArray bytes = documentFileBytes(tsxPath, what);
            checkMarkupBounds(bytes);
            Parser tsx(bytes, tsxPath, unused);
            map_.tilesets.push_back(tsx.parseTilesetFile(firstGid, fileQuoted(tsxPath)));
            map_.tilesets.back().filePath = tsxPath;
        } catch (const DocumentRefusal& refusal) {
            // The line is the tileset file's: the refusal names that file, at the map's line
            // that refers to it.
            if (refusal.line == 0)
                refuseDocument(refusal.reason, line);
            refuseDocument(QStringLiteral("в строке %1 файла набора тайлов %2: %3")
                               .arg(refusal.line)
                               .arg(fileQuoted(tsxPath), refusal.reason),
                           line);
        }
        map_.tilesets.back().line = line;
    }

    ParsedTileset takeTileset(qint64 firstGid)
    {
        ParsedTileset tileset;
        tileset.firstGid = firstGid;
        tileset.name = attribute("name");
        tileset.line = xml_.lineNumber();
        const qint64 largest = std::numeric_limits<qint32>::max();
        tileset.tileWidth = int(integer("tilewidth", 0, 0, largest));
        tileset.tileHeight = int(integer("tileheight", 0, 0, largest));
        tileset.margin = int(integer("margin", 0, 0, largest));
        tileset.spacing = int(integer("spacing", 0, 0, largest));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("image")) {
                tileset.imageSource = attribute("source");
                if (!tileset.imageSource.isEmpty())
                    tileset.imagePath =
                        QDir::cleanPath(QDir(folder_).absoluteFilePath(tileset.imageSource));
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == QLatin1String("data"))
                        tileset.imageEmbedded = true;
                    xml_.skipCurrentElement();
                }
            } else if (xml_.name() == QLatin1String("tile")) {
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

    void takeTileLayer()
    {
        ParsedTileLayer layer;
        layer.name = attribute("name");
        layer.line = xml_.lineNumber();
        constexpr qint64 kAny = std::numeric_limits<qint64>::max();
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
        const std::size_t count = std::size_t(map_.width) * std::size_t(map_.height);
        while (xml_.readNextStartElement()) {
            if (xml_.name() != QLatin1String("data")) {
                xml_.skipCurrentElement();
                continue;
            }
            std::vector<std::uint32_t> gids = layerData(layer.name, count);
            layer.holdsTiles =
                std::any_of(gids.begin(), gids.end(), [](std::uint32_t gid) { return gid != 0; });
            if (layer.holdsTiles && !keptTiles_) {
                layer.gids = std::move(gids);
                keptTiles_ = true;
            }
        }
        checkXml();
        map_.layers.push_back(std::move(layer));
    }

    std::vector<std::uint32_t> layerData(const QString& layerName, std::size_t count)
    {
        const QString encoding = attribute("encoding");
        const QString compression = attribute("compression");
        const qint64 line = xml_.lineNumber();
        try {
            if (encoding.isEmpty()) {
                if (!compression.isEmpty())
                    refuseDocument(
                        QStringLiteral("сжаты (%1) без кодировки base64").arg(compression));
                LayerCellList cells(count);
                while (xml_.readNextStartElement()) {
                    if (xml_.name() == QLatin1String("tile"))
                        cells.add(std::uint32_t(
                            integer("gid", 0, 0, std::numeric_limits<std::uint32_t>::max())));
                    else if (xml_.name() == QLatin1String("chunk"))
                        refuseDocument(QStringLiteral("записаны кусками, как слои бесконечных "
                                                      "карт"));
                    xml_.skipCurrentElement();
                }
                checkXml();
                return cells.numbers();
            }
            const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            checkXml();
            if (encoding == QLatin1String("csv")) {
                if (!compression.isEmpty())
                    refuseDocument(
                        QStringLiteral("в виде CSV сжаты (%1), так не бывает").arg(compression));
                return decodeCsvLayer(text, count);
            }
            if (encoding == QLatin1String("base64"))
                return decodeBase64Layer(text, compression, count);
            refuseDocument(QStringLiteral("записаны в кодировке %1, которую набор не "
                                          "читает (читает csv и base64)")
                               .arg(quoted(encoding)));
        } catch (const DocumentRefusal& refusal) {
            // A refusal of the XML itself or of an attribute already says what it is about.
            if (refusal.line != 0)
                throw;
            refuseDocument(
                QStringLiteral("данные слоя %1 %2").arg(quoted(layerName), refusal.reason), line);
        }
    }

    void takeObjectGroup()
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name() == QLatin1String("object"))
                takeObject();
            else
                xml_.skipCurrentElement();
        }
        checkXml();
    }

    void takeObject()
    {
        ParsedObject object;
        object.line = xml_.lineNumber();
        object.id = attribute("id");
        object.name = attribute("name");
        object.type = attribute("type");
        if (object.type.isEmpty())
            object.type = attribute("class");
        object.x = real("x");
        object.y = real("y");
        object.width = real("width");
        object.height = real("height");
        object.rotation = real("rotation");
        if (has("gid"))
            object.shape = ParsedShape::tile;
        if (has("template"))
            object.shape = ParsedShape::templated;
        while (xml_.readNextStartElement()) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("properties")) {
                takeProperties(object.properties);
                continue;
            }
            if (name == QLatin1String("point"))
                object.shape = ParsedShape::point;
            else if (name == QLatin1String("ellipse"))
                object.shape = ParsedShape::ellipse;
            else if (name == QLatin1String("polygon"))
                object.shape = ParsedShape::polygon;
            else if (name == QLatin1String("polyline"))
                object.shape = ParsedShape::polyline;
            else if (name == QLatin1String("text"))
                object.shape = ParsedShape::text;
            xml_.skipCurrentElement();
        }
        checkXml();
        map_.objects.push_back(std::move(object));
    }

    QXmlStreamReader xml_;
    QString folder_;
    ParsedMap& map_;
    int groupDepth_ = 0;
    int layerCount_ = 0;
    bool keptTiles_ = false;
};

} // namespace

QByteArray documentFileBytes(const QString& path, const QString& what)
{
    const auto tooLarge = [&] {
        refuseDocument(QStringLiteral("%1 больше %2 МБ; таких карт набор не открывает")
                           .arg(what)
                           .arg(kLargestMapDocumentBytes / (1024 * 1024)));
    };
    QFile file;
    int error = 0;
    const PathKind kind = openRegularFile(file, path, error);
    if (kind == PathKind::missing)
        refuseDocument(QStringLiteral("%1 не найден").arg(what));
    if (kind != PathKind::regular)
        refuseDocument(QStringLiteral("%1 — %2, а не файл").arg(what, pathKindText(kind)));
    if (error != 0)
        refuseDocument(
            QStringLiteral("%1 не читается: %2").arg(what, systemErrorDescription(error)));
    if (file.size() > kLargestMapDocumentBytes)
        tooLarge();
    // Read piece by piece: the memory follows what the file holds, and a file that grows
    // while it is read (or a device without end) stops at the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    char piece[64 * 1024];
    for (;;) {
        const qint64 read = file.read(piece, sizeof piece);
        if (read < 0)
            refuseDocument(QStringLiteral("%1 не читается: %2").arg(what, fileErrorText(file)));
        if (read == 0)
            break;
        bytes.append(piece, qsizetype(read));
        if (bytes.size() > kLargestMapDocumentBytes)
            tooLarge();
    }
    return bytes;
}

void checkMarkupBounds(const QByteArray& bytes)
{
    const std::optional<MarkupFault> fault =
        firstMarkupFault(bytes, {kLongestStartTag, kMostAttributes});
    if (!fault)
        return;
    switch (fault->kind) {
    case MarkupFault::Kind::documentType:
        refuseDocument(QStringLiteral("в файле есть объявление типа документа (DOCTYPE); в "
                                      "картах его не бывает, и набор такие файлы не открывает"),
                       fault->line);
    case MarkupFault::Kind::tooManyAttributes:
        refuseDocument(QStringLiteral("у элемента больше %1 атрибутов; таких элементов в картах "
                                      "не бывает")
                           .arg(kMostAttributes),
                       fault->line);
    case MarkupFault::Kind::startTagTooLong:
        refuseDocument(QStringLiteral("тег элемента длиннее %1 знаков; таких тегов в картах не "
                                      "бывает")
                           .arg(kLongestStartTag),
                       fault->line);
    }
}

ParsedMap parseMapFile(const QString& path)
{
    const QByteArray bytes = documentFileBytes(path, QStringLiteral("файл"));
    checkMarkupBounds(bytes);
    ParsedMap map;
    map.path = QFileInfo(path).absoluteFilePath();
    Parser(bytes, path, map).parseMapFile();
    map.source = bytes;
    return map;
}

ParsedProperties parseMapProperties(const QString& path)
{
    const QByteArray bytes = documentFileBytes(path, QStringLiteral("файл"));
    checkMarkupBounds(bytes);
    ParsedMap map;
    Parser(bytes, path, map).parseMapProperties();
    return map.properties;
}
