#include "core/map_document/tmx_rules.h"

#include "core/kit_error.h"
#include "core/map_document/document_refusal.h"
#include "core/map_document/map_document_limits.h"
#include "core/map_document/tmx_names.h"
#include "core/map_editor/field_size.h"
#include "core/map_editor/level_name.h"
#include "core/map_editor/mark_kinds.h"
#include "core/project/file_errors.h"
#include "core/project/paths.h"
#include "core/project/project_input.h"
#include "core/project/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

// Paths get straight quotes and the platform's separators, while names and values taken from the
// map get the angle quotes of quoted().
QString fileQuoted(const QString& path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

// Every refusal of the rules names the line of the element it is about.
[[noreturn]] void refuse(const QString& reason, qint64 line)
{
    // Callers go on after a failed check as if it had passed, so this must not return. A line of 0
    // means there is no element to point at, and mapOpeningRefusal() then leaves the line out of
    // the sentence.
    refuseDocument(reason, line);
}

QString objectTitle(const ParsedObject& object)
{
    // The id is given even beside a name, because names in a map may repeat or be empty.
    if (!object.name.isEmpty())
        return QStringLiteral("объект %1 (id %2)").arg(quoted(object.name), object.id);
    return QStringLiteral("объект с id %1").arg(object.id);
}

std::int32_t pixel(double value, const ParsedObject& object)
{
    // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    const double rounded = std::round(value);
    // The range is checked while the value is still a double, since converting one that does not
    // fit into 32 bits is undefined behaviour.
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        refuse(QStringLiteral("%1 лежит далеко за пределами карты (%2)")
                   .arg(objectTitle(object))
                   .arg(value, 0, 'g', 12),
               object.line);
    return std::int32_t(rounded);
}

// The corners kept in the kit's property "dragged": four whole numbers; none when the property
// is absent or is not that.
std::optional<Rect> draggedCorners(const ParsedObject& object)
{
    const auto found = object.properties.constFind(QLatin1String(tmx::kDragged));
    if (found == object.properties.constEnd())
        return std::nullopt;
    // Empty parts are kept, so "1,2,3,4," splits into five and counts as no corners at all. A
    // malformed property is not refused: the object's own rectangle can still stand in for it.
    const QList<QStringView> parts = QStringView(found->value).split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    std::int32_t values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        // Reading 64 bits first lets a number too large for 32 be noticed instead of wrapped; one
        // too large even for 64 clears ok. Spaces around a number are accepted.
        const qint64 value = parts[i].trimmed().toLongLong(&ok);
        if (!ok || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        values[i] = std::int32_t(value);
    }
    // The order is left, top, right, bottom, with the press corner first, so left may be greater
    // than right and top greater than bottom.
    return Rect{values[0], values[1], values[2], values[3]};
}

// Puts the smaller coordinates first, so that rectangles dragged from different corners compare
// equal: {30, 40, 10, 20} becomes {10, 20, 30, 40}.
Rect ordered(const Rect& r)
{
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// The rectangle's corners as dragged when the kit's property still describes the object's
// rectangle; otherwise (none kept, or another editor moved or resized it) the press corner is
// the one at x, y.
Rect rectangleCorners(const ParsedObject& object)
{
    // The comparison is exact: even a full turn of 360° is refused, although it would look the
    // same on the map.
    if (object.rotation != 0)
        refuse(QStringLiteral("%1 повёрнут на %2°; набор хранит только прямоугольники со "
                              "сторонами вдоль краёв карты")
                   .arg(objectTitle(object))
                   .arg(object.rotation),
               object.line);
    // The far corner is rounded from the sum, not from the rounded width. With x 10.4 and width
    // 10.4 the edges are 10 and 21 (from 20.8); rounding the width by itself would give 20 and
    // part this edge from a neighbour that starts at 20.8.
    const Rect plain{pixel(object.x, object), pixel(object.y, object),
                     pixel(object.x + object.width, object),
                     pixel(object.y + object.height, object)};
    const std::optional<Rect> dragged = draggedCorners(object);
    // An object at 10, 20 of size 20 × 20 with "30,40,10,20" kept matches once both are ordered,
    // so the dragged corners come back with 30, 40 as the press corner. Moved to x 15, its plain
    // rectangle is {15, 20, 35, 40}; the two differ and the plain one is used.
    return dragged && ordered(*dragged) == ordered(plain) ? *dragged : plain;
}

// A point lives in left and top, with right and bottom left at 0, so the result must not be read
// as a rectangle. A guard or entry drawn as a rectangle is reduced to its x, y corner here.
Rect pointOf(const ParsedObject& object)
{
    return {pixel(object.x, object), pixel(object.y, object), 0, 0};
}

// One of the route's two properties: a number of map pixels, rounded as an object's place is.
std::int32_t routeValue(const ParsedObject& object, const char* name,
                        const ParsedProperty& property)
{
    bool ok = false;
    const double value = std::round(property.value.trimmed().toDouble(&ok));
    if (!ok || !std::isfinite(value) || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        refuse(QStringLiteral("%1 хранит в свойстве %2 значение %3, а там должно быть целое "
                              "число пикселей карты")
                   .arg(objectTitle(object), QLatin1String(name), quoted(property.value)),
               property.line);
    return std::int32_t(value);
}

// Where a mark that patrols walks to: the kit's two properties; none when it has neither, and
// it stands.
std::optional<Point> routeOf(const ParsedObject& object)
{
    const auto x = object.properties.constFind(QLatin1String(tmx::kRouteX));
    const auto y = object.properties.constFind(QLatin1String(tmx::kRouteY));
    const auto none = object.properties.constEnd();
    if (x == none && y == none)
        return std::nullopt;
    if (x == none || y == none)
        refuse(QStringLiteral("%1 хранит свойство %2 без свойства %3, а конец пути задают "
                              "оба")
                   .arg(objectTitle(object), QLatin1String(x == none ? tmx::kRouteY : tmx::kRouteX),
                        QLatin1String(x == none ? tmx::kRouteX : tmx::kRouteY)),
               (x == none ? y : x)->line);
    return Point{routeValue(object, tmx::kRouteX, *x), routeValue(object, tmx::kRouteY, *y)};
}

QString shapeName(ParsedShape shape)
{
    switch (shape) {
    case ParsedShape::ellipse:
        return QStringLiteral("эллипс");
    case ParsedShape::polygon:
        return QStringLiteral("многоугольник");
    case ParsedShape::polyline:
        return QStringLiteral("ломаная");
    case ParsedShape::text:
        return QStringLiteral("текст");
    case ParsedShape::tile:
        return QStringLiteral("тайл-объект");
    case ParsedShape::templated:
        return QStringLiteral("объект по шаблону");
    // Reached for a rectangle or a point, which roleOf() accepts before it would ask for a name.
    default:
        return {};
    }
}

// An object that no name or type makes a mark: a rectangle is an obstacle, and a point may be
// the entry point, when no object of the map is named so.
constexpr MarkKind kUnnamedRectangle = MarkKind::obstacle;
constexpr MarkKind kUnnamedPoint = MarkKind::entry;

// A numbered kind's name followed by a number: "ох12".
bool isNumberedName(const QString& name, const QString& prefix)
{
    if (prefix.isEmpty() || !name.startsWith(prefix) || name.size() == prefix.size())
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!name[i].isDigit())
            return false;
    return true;
}

// Whether the object's type or name says it is a mark of the kind: the kind's type, its name as
// the type, a numbered kind's name with a number, or a kind of one's name (or its type as the
// name).
bool namesKind(const ParsedObject& object, MarkKind kind)
{
    const MarkKindInfo& info = markKindInfo(kind);
    const QString type = object.type.trimmed().toLower();
    const QString name = object.name.trimmed();
    const QString kindName = QString::fromUtf16(info.name);
    if (type == QLatin1String(info.type))
        return true;
    if (kindName.isEmpty())
        return false;
    if (type == kindName)
        return true;
    if (info.numbered())
        return isNumberedName(name, kindName);
    return name == kindName || name.toLower() == QLatin1String(info.type);
}

// The kind the object's type or name gives it; the kinds that have a name of their own are
// asked first, so that a name ("вх") decides before a type alone. None: no name or type gives
// one.
std::optional<MarkKind> namedKindOf(const ParsedObject& object)
{
    for (const bool named : {true, false})
        for (const MarkKind kind : kMarkKinds)
            if ((*markKindInfo(kind).name != u'\0') == named && namesKind(object, kind))
                return kind;
    return std::nullopt;
}

void requireMarkShape(const ParsedObject& object)
{
    if (object.shape != ParsedShape::rectangle && object.shape != ParsedShape::point)
        refuse(QStringLiteral("%1 — %2; набор хранит преграды прямоугольниками, а точки входа и "
                              "охраны точками")
                   .arg(objectTitle(object), shapeName(object.shape)),
               object.line);
}

// The object as a mark of the kind: a point kind takes its place, a rectangle kind its corners
// (a point's as a rectangle of no size).
Rect markOf(const ParsedObject& object, MarkKind kind)
{
    if (markKindInfo(kind).shape == MarkShape::point)
        return pointOf(object);
    if (object.shape == ParsedShape::point) {
        const Rect at = pointOf(object);
        return {at.left, at.top, at.left, at.top};
    }
    return rectangleCorners(object);
}

// A kind of one found more than once in the map. The kind that unnamed points may be says
// which objects it found and how to name one.
[[noreturn]] void refuseSecondMark(MarkKind kind, const std::vector<const ParsedObject*>& found,
                                   bool named)
{
    const MarkKindInfo& info = markKindInfo(kind);
    const QString counted = QString::fromUtf16(info.counted);
    const QString name = quoted(QString::fromUtf16(info.name));
    if (kind != kUnnamedPoint)
        refuse(QStringLiteral("%1 в карте %2, а у уровня она одна")
                   .arg(counted)
                   .arg(qulonglong(found.size())),
               found[1]->line);
    refuse((named ? QStringLiteral("%1 %5 в карте %2 (%3 и %4); оставьте имя %5 только одной из "
                                   "них, а остальные переименуйте или удалите")
                  : QStringLiteral("%1 в карте %2 (%3 и %4); назовите одну из них %5"))
               .arg(counted)
               .arg(qulonglong(found.size()))
               .arg(objectTitle(*found[0]), objectTitle(*found[1]), name),
           found[1]->line);
}

// takeMarks() records in extras, object by object, the mark each object became. A numbered
// kind's marks are taken as they come, up to as many as a level holds; a kind of one takes the
// one object it names, and the kind that unnamed points may be takes the one unnamed point when
// none is named.
void takeMarks(const ParsedMap& map, MapDocument& document, MapDocumentExtras& extras)
{
    extras.objects.assign(map.objects.size(), {});
    std::array<std::vector<const ParsedObject*>, kMarkKinds.size()> named;
    std::vector<const ParsedObject*> unnamedPoints;
    std::array<qint64, kMarkKinds.size()> firstBeyond{}; // the line of a kind's first mark too many
    const auto take = [&](const ParsedObject& object, MarkKind kind, int index) {
        MapDocumentExtras::ObjectMark& mark =
            extras.objects[std::size_t(&object - map.objects.data())];
        mark = {kind, index, markOf(object, kind), std::nullopt,
                object.shape == ParsedShape::point};
        addMark(document, kind, mark.read);
        if (markKindInfo(kind).patrols()) {
            mark.route = routeOf(object);
            setRoute(document, kind, std::size_t(index), mark.route);
        }
        extras.marksRead[std::size_t(kind)] += 1;
    };
    for (const ParsedObject& object : map.objects) {
        requireMarkShape(object);
        const std::optional<MarkKind> namedKind = namedKindOf(object);
        if (!namedKind && object.shape == ParsedShape::point) {
            unnamedPoints.push_back(&object);
            continue;
        }
        const MarkKind kind = namedKind.value_or(kUnnamedRectangle);
        if (!markKindInfo(kind).numbered()) {
            named[std::size_t(kind)].push_back(&object);
            continue;
        }
        const int index = extras.marksReadOf(kind);
        if (index == markKindInfo(kind).most)
            firstBeyond[std::size_t(kind)] = object.line;
        take(object, kind, index);
    }
    for (const MarkKind kind : kMarkKinds) {
        const MarkKindInfo& info = markKindInfo(kind);
        if (info.numbered() && extras.marksReadOf(kind) > info.most)
            refuse(QStringLiteral("%1 в карте %2, а набор хранит не больше %3")
                       .arg(QString::fromUtf16(info.counted))
                       .arg(extras.marksReadOf(kind))
                       .arg(info.most),
                   firstBeyond[std::size_t(kind)]);
    }
    // The kinds of one, the one that unnamed points may be last: its candidates are the points
    // that nothing else took.
    for (const bool unnamedPointKind : {false, true})
        for (const MarkKind kind : kMarkKinds) {
            if (markKindInfo(kind).numbered() || (kind == kUnnamedPoint) != unnamedPointKind)
                continue;
            const std::vector<const ParsedObject*>& own = named[std::size_t(kind)];
            const std::vector<const ParsedObject*>& found =
                own.empty() && kind == kUnnamedPoint ? unnamedPoints : own;
            if (found.size() > 1)
                refuseSecondMark(kind, found, !own.empty());
            if (found.size() == 1)
                take(*found.front(), kind, 0);
        }
}

// Returns a reference into the map, valid as long as the map is. The checks run from "is there a
// tileset" to the numbers inside it, so each may rely on those before it.
const ParsedTileset& theOneSheetTileset(const ParsedMap& map)
{
    if (map.tilesets.empty())
        refuse(QStringLiteral("в карте нет набора тайлов; набор берёт тайлы из одного листа"), 0);
    // The count is tested and not the list's size, because the list holds the first tileset alone.
    if (map.tilesetCount > 1)
        refuse(QStringLiteral("в карте %1 набора тайлов, а набор работает с одним листом тайлов")
                   .arg(map.tilesetCount),
               map.secondTilesetLine);
    const ParsedTileset& tileset = map.tilesets.front();
    if (tileset.tileImages)
        refuse(QStringLiteral("набор тайлов %1 собран из отдельных изображений, а не из одного "
                              "листа тайлов")
                   .arg(quoted(tileset.name)),
               tileset.line);
    // An embedded image is let through here so that the next check can refuse it with its own
    // reason.
    if (tileset.imageSource.isEmpty() && !tileset.imageEmbedded)
        refuse(QStringLiteral("у набора тайлов %1 нет изображения листа").arg(quoted(tileset.name)),
               tileset.line);
    if (tileset.imageEmbedded)
        refuse(QStringLiteral("изображение набора тайлов %1 вложено в файл; набор берёт лист "
                              "тайлов из PNG-файла")
                   .arg(quoted(tileset.name)),
               tileset.line);
    // The number of columns and rows is found by plain division of the sheet, which holds only
    // without margins and gaps.
    if (tileset.margin != 0 || tileset.spacing != 0)
        refuse(QStringLiteral("у набора тайлов %1 есть поля или промежутки между тайлами "
                              "(margin %2, spacing %3); лист должен делиться на тайлы без них")
                   .arg(quoted(tileset.name))
                   .arg(tileset.margin)
                   .arg(tileset.spacing),
               tileset.line);
    // Keeps zero out of the divisions in takeSheet().
    if (tileset.tileWidth < 1 || tileset.tileHeight < 1)
        refuse(QStringLiteral("у набора тайлов %1 тайлы %2 × %3 пикс.")
                   .arg(quoted(tileset.name))
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight),
               tileset.line);
    if (map.tileWidth != tileset.tileWidth || map.tileHeight != tileset.tileHeight)
        refuse(QStringLiteral("клетки карты %1 × %2 пикс. не совпадают с тайлами набора %3 × %4 "
                              "пикс.")
                   .arg(map.tileWidth)
                   .arg(map.tileHeight)
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight),
               tileset.line);
    return tileset;
}

// The sheet's size from its header: the sheet itself is read when the document is opened.
QSize sheetSizeOf(const ParsedTileset& tileset)
{
    const QString path = tileset.imagePath;
    QFile file;
    int error = 0;
    // The kind and the error are separate answers: a path can be a regular file and still fail to
    // open. The kind is judged first, so a folder is reported as a folder and not as a read error.
    const PathKind kind = openRegularFile(file, path, error);
    if (kind == PathKind::missing)
        refuse(QStringLiteral("изображение набора тайлов %1 не найдено").arg(fileQuoted(path)),
               tileset.line);
    if (kind != PathKind::regular)
        refuse(QStringLiteral("изображение набора тайлов %1 — %2, а не файл")
                   .arg(fileQuoted(path), pathKindText(kind)),
               tileset.line);
    if (error != 0)
        refuse(QStringLiteral("изображение набора тайлов %1 не читается: %2")
                   .arg(fileQuoted(path), systemErrorDescription(error)),
               tileset.line);
    // The format is fixed to PNG instead of being detected from the content, so a JPEG renamed to
    // .png ends in the refusal below.
    QImageReader reader(&file, "png");
    reader.setDecideFormatFromContent(false);
    // An unreadable header gives an invalid size, which the next check catches together with an
    // empty one.
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        refuse(QStringLiteral("изображение набора тайлов %1 не читается как PNG; набор берёт "
                              "листы тайлов из PNG-файлов")
                   .arg(fileQuoted(path)),
               tileset.line);
    return size;
}

void takeSheet(const ParsedMap& map, MapDocument& document)
{
    const ParsedTileset& tileset = theOneSheetTileset(map);
    // Before the sheet is even looked at: it decides where the document's files are written.
    const QString outside = outsideProjectReason(map.path, tileset.imagePath);
    if (!outside.isEmpty())
        refuse(outside, tileset.line);
    // The sheet and a tileset's file are the project's own, wherever a link leads.
    const QString root =
        projectRootOf(QDir::toNativeSeparators(QDir::cleanPath(tileset.imagePath)));
    for (const auto& [what, path] :
         {std::pair{QStringLiteral("изображение набора тайлов"), tileset.imagePath},
          std::pair{QStringLiteral("файл набора тайлов"), tileset.filePath}}) {
        const QString leads = path.isEmpty() ? QString() : pathOutsideProject(root, path);
        if (!leads.isEmpty())
            refuse(QStringLiteral("%1 %2: %3").arg(what, fileQuoted(path), leads), tileset.line);
    }
    const QSize sheet = sheetSizeOf(tileset);
    if (sheet.width() % tileset.tileWidth != 0 || sheet.height() % tileset.tileHeight != 0)
        refuse(QStringLiteral("лист тайлов %1 × %2 пикс. не делится на тайлы %3 × %4 пикс. без "
                              "остатка; игра не примет такое изображение тайлов")
                   .arg(sheet.width())
                   .arg(sheet.height())
                   .arg(tileset.tileWidth)
                   .arg(tileset.tileHeight),
               tileset.line);
    const int columns = sheet.width() / tileset.tileWidth;
    const int rows = sheet.height() / tileset.tileHeight;
    if (columns > kLargestSheetSplit || rows > kLargestSheetSplit)
        refuse(QStringLiteral("лист делится на %1 × %2 тайлов, а набор разбивает лист не больше "
                              "чем на %3 × %3")
                   .arg(columns)
                   .arg(rows)
                   .arg(kLargestSheetSplit),
               tileset.line);
    document.sheetPath = QDir::toNativeSeparators(tileset.imagePath);
    document.sheetSize = sheet;
    document.splitColumns = columns;
    document.splitRows = rows;
    document.tileCount = columns * rows;
    document.tileWidth = tileset.tileWidth;
    document.tileHeight = tileset.tileHeight;
}

void takeCells(const ParsedMap& map, MapDocument& document, MapDocumentExtras& extras)
{
    // Points at the first layer with tiles, the one layer whose cells the parser keeps.
    const ParsedTileLayer* tiles = nullptr;
    int layersWithTiles = 0;
    qint64 secondLayerWithTiles = 0;
    for (const ParsedTileLayer& layer : map.layers) {
        // Empty layers do not count towards the limit of one, so a map may have any number of them
        // beside its tiles.
        if (!layer.holdsTiles)
            continue;
        if (++layersWithTiles == 2)
            secondLayerWithTiles = layer.line;
        if (!tiles)
            tiles = &layer;
    }
    // Also guards the loop below, which reads a single layer: tiles in a second one would
    // otherwise be lost without a word.
    if (layersWithTiles > 1)
        refuse(QStringLiteral("тайлы лежат в %1 слоях, а набор хранит карту в одном слое")
                   .arg(layersWithTiles),
               secondLayerWithTiles);

    document.field.gridColumns = map.width;
    document.field.gridRows = map.height;
    // 0 is an empty cell, so cells the loop skips need no further work. The factors are widened
    // first so that the product is not computed in int.
    document.cells.assign(std::size_t(map.width) * std::size_t(map.height), 0);
    // The map's cells go back into the layer that held them, else into the first tile layer.
    if (tiles)
        extras.cellLayer = int(tiles - map.layers.data());
    else
        extras.cellLayer = map.layers.empty() ? -1 : 0;
    extras.mapColumns = map.width;
    extras.mapRows = map.height;
    // A map without tiles is a valid, empty grid; the layer and size above are recorded for it as
    // well.
    if (!tiles)
        return;
    // front() is valid because takeSheet() has already refused a map without a tileset.
    const qint64 firstGid = map.tilesets.front().firstGid;
    // TMX keeps flip and rotation flags in the top four bits of a cell's number, above the tile's
    // own number.
    constexpr std::uint32_t kTransformBits = 0xF0000000u;
    for (std::size_t i = 0; i < tiles->gids.size(); ++i) {
        const std::uint32_t gid = tiles->gids[i];
        if (gid == 0)
            continue;
        // Cells run row by row: in a map 10 wide, i = 23 is column 3, row 2, both counted from 0.
        const int column = int(i % std::size_t(map.width));
        const int row = int(i / std::size_t(map.width));
        // Tested before the range, or a flipped tile such as 0x80000005 would be reported as a
        // huge tile number instead of a flipped one.
        if (gid & kTransformBits)
            refuse(QStringLiteral("тайл в клетке (%1, %2) отражён или повёрнут; набор рисует "
                                  "тайлы только как они лежат в листе")
                       .arg(column)
                       .arg(row),
                   tiles->line);
        // Tiles count from 1 within the sheet. With a firstGid of 101, cell number 103 is tile 3,
        // while 100 gives 0 and is refused. The sum is signed and 64 bits wide so that a number
        // below firstGid comes out small, not wrapped around.
        const qint64 tile = qint64(gid) - firstGid + 1;
        if (tile < 1 || tile > document.tileCount)
            refuse(QStringLiteral("клетка (%1, %2) хранит тайл %3, а лист делится на тайлы с 1 по "
                                  "%4")
                       .arg(column)
                       .arg(row)
                       .arg(tile)
                       .arg(document.tileCount),
                   tiles->line);
        // The same index serves both lists: the parser refuses a layer of another size than the
        // map, so i stays inside cells.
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
    const double value = found->value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > kLargestFieldProperty)
        refuse(QStringLiteral("свойство карты %1 равно %2, а должно быть числом")
                   .arg(QLatin1String(name), quoted(found->value)),
               found->line);
    return value;
}

// The field size as "определить" left it when the document keeps it and it still describes
// this map's grid; otherwise the field that this grid fills, which is also its largest known.
void takeFieldSize(const ParsedMap& map, MapDocument& document)
{
    // The computed field is written in full first and replaced at the end, so both early returns
    // leave a complete and consistent field.
    FieldSize& field = document.field;
    const double cellWidth = cellExtentOf(document.sheetSize.width(), document.splitColumns);
    const double cellHeight = cellExtentOf(document.sheetSize.height(), document.splitRows);
    field.cellWidth = cellWidth;
    field.cellHeight = cellHeight;
    field.width = field.gridColumns * cellWidth;
    field.height = field.gridRows * cellHeight;
    field.maxWidth = field.width;
    field.maxHeight = field.height;
    // QSize holds whole numbers, so a fractional extent is cut: 640.5 becomes 640.
    document.requestedField = QSize(int(field.width), int(field.height));

    // All eight are read before any is tested for absence, so a damaged value is refused even when
    // another is missing and the set would be ignored.
    const auto keptCellWidth = fieldProperty(map, tmx::kCellWidth);
    const auto keptCellHeight = fieldProperty(map, tmx::kCellHeight);
    const auto maxWidth = fieldProperty(map, tmx::kFieldMaxWidth);
    const auto maxHeight = fieldProperty(map, tmx::kFieldMaxHeight);
    const auto width = fieldProperty(map, tmx::kFieldWidth);
    const auto height = fieldProperty(map, tmx::kFieldHeight);
    const auto requestedWidth = fieldProperty(map, tmx::kRequestedFieldWidth);
    const auto requestedHeight = fieldProperty(map, tmx::kRequestedFieldHeight);
    // All or nothing: a partial set would mix kept numbers with computed ones.
    if (!keptCellWidth || !keptCellHeight || !maxWidth || !maxHeight || !width || !height ||
        !requestedWidth || !requestedHeight)
        return;
    // The kept numbers count while the cell size is exactly the one computed now and the kept
    // field still comes to the same grid. A map resized in another editor, or a sheet with other
    // tiles, fails this and keeps the computed field. The requested size must be whole because it
    // goes into a QSize: 640.5 differs from its truncated 640.
    const bool describesThisGrid = *keptCellWidth == cellWidth && *keptCellHeight == cellHeight &&
                                   gridCountOf(*width, cellWidth) == field.gridColumns &&
                                   gridCountOf(*height, cellHeight) == field.gridRows &&
                                   *requestedWidth == std::trunc(*requestedWidth) &&
                                   *requestedHeight == std::trunc(*requestedHeight);
    if (!describesThisGrid)
        return;
    field.maxWidth = *maxWidth;
    field.maxHeight = *maxHeight;
    field.width = *width;
    field.height = *height;
    document.requestedField = QSize(int(*requestedWidth), int(*requestedHeight));
}

} // namespace

QString outsideProjectReason(const QString& documentPath, const QString& sheetPath)
{
    const QString root = projectRootOf(QDir::toNativeSeparators(QDir::cleanPath(sheetPath)));
    // A folder is compared by its real path when it exists, so that a link cannot lead out.
    const auto real = [](const QString& folder) {
        const QString canonical = QDir(folder).canonicalPath();
        return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
    };
    const QString project = root.isEmpty() ? QString() : real(root);
    if (project.isEmpty() || QDir(project).isRoot())
        return QStringLiteral("лист тайлов %1 лежит у корня файловой системы, и папки проекта для "
                              "файлов уровня и копии листа у карты нет; положите лист в папку "
                              "проекта, например в её папку res")
            .arg(fileQuoted(sheetPath));
    // The document as its links lead: a link in the project to a map elsewhere is elsewhere.
    const QString resolvedDocument = QFileInfo(documentPath).canonicalFilePath();
    const QString documentFolder = resolvedDocument.isEmpty()
                                       ? real(QFileInfo(documentPath).absolutePath())
                                       : QFileInfo(resolvedDocument).path();
    if (documentFolder == project || documentFolder.startsWith(project + QLatin1Char('/')))
        return {};
    return QStringLiteral("карта лежит в папке %1, вне папки проекта %2, которую даёт её лист "
                          "тайлов %3; набор пишет файлы уровня и копию листа только в проект, "
                          "в котором лежит карта")
        .arg(fileQuoted(documentFolder), fileQuoted(project), fileQuoted(sheetPath));
}

// The level's name: absent gives the default, a name the generator would refuse is refused.
void takeLevelName(const ParsedMap& map, MapDocument& document)
{
    const auto found = map.properties.constFind(QLatin1String(tmx::kLevelName));
    if (found == map.properties.constEnd())
        return;
    const QString refusal = levelNameRefusal(found->value);
    if (!refusal.isEmpty())
        refuse(QStringLiteral("свойство карты %1: %2")
                   .arg(QLatin1String(tmx::kLevelName), withoutClosingPeriod(refusal)),
               found->line);
    document.levelName = found->value;
}

MapDocument documentOfParsedMap(const ParsedMap& map)
{
    MapDocument document;
    auto extras = std::make_shared<MapDocumentExtras>();
    takeLevelName(map, document);
    // Must precede takeCells(), which needs the tile count and the proof that a tileset exists.
    takeSheet(map, document);
    takeCells(map, document, *extras);
    takeMarks(map, document, *extras);
    // Comes last of the steps that fill the document, as it divides by the split and multiplies by
    // the grid set before it.
    takeFieldSize(map, document);

    // What was read is kept beside the document: the file's bytes and the sheet's values as they
    // stood on opening, whatever later happens to the document's own copies.
    extras->path = map.path;
    extras->source = map.source;
    extras->sheetPath = document.sheetPath;
    extras->sheetSize = document.sheetSize;
    extras->splitColumns = document.splitColumns;
    extras->splitRows = document.splitRows;
    extras->tileWidth = document.tileWidth;
    extras->tileHeight = document.tileHeight;
    extras->firstGid = map.tilesets.front().firstGid;
    // Attached at the end, once complete. readMapDocument() drops it again when the document
    // without it would be written as the very same bytes.
    document.extras = std::move(extras);
    return document;
}
