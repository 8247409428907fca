#include "core/map_document/tmx_writer.h"

#include "core/map_document/tmx_names.h"
#include "core/map_editor/level_name.h"
#include "core/number_text.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

QString number(qint64 value)
{
    return QString::number(value);
}

// Whole values come out as plain integers ("1116"), anything else in full precision.
QString number(double value)
{
    return QString::number(value, 'g', 17);
}

// The texts of 0 to 1023, which cover every tile number, worked out once.
struct SmallNumber
{
    char digits[kLongestNumberText];
    int length;
};

const std::array<SmallNumber, 1024>& smallNumbers()
{
    static const auto table = [] {
        std::array<SmallNumber, 1024> numbers{};
        for (int value = 0; value < int(numbers.size()); ++value)
            numbers[value].length =
                int(writeNumberText(numbers[value].digits, value) - numbers[value].digits);
        return numbers;
    }();
    return table;
}

// The cells as the common editor writes CSV layers: a row per line, values separated by commas.
// Digits, commas and line breaks only, so the text is the same in ASCII and UTF-8.
QByteArray csvText(const MapDocument& document, std::int32_t gidOffset = 0)
{
    constexpr std::size_t kLongestValue = kLongestNumberText + 1; // and its comma
    QByteArray text(qsizetype(document.cells.size() * kLongestValue + document.mapRows() + 2),
                    Qt::Uninitialized);
    const auto& small = smallNumbers();
    char* out = text.data();
    *out++ = '\n';
    for (int row = 0; row < document.mapRows(); ++row) {
        for (int column = 0; column < document.mapColumns(); ++column) {
            std::int32_t value = document.cell(column, row);
            if (value != 0)
                value += gidOffset;
            if (std::uint32_t(value) < small.size()) {
                std::memcpy(out, small[value].digits, 4);
                out += small[value].length;
            } else {
                out = writeNumberText(out, value);
            }
            if (column + 1 < document.mapColumns() || row + 1 < document.mapRows())
                *out++ = ',';
        }
        *out++ = '\n';
    }
    text.truncate(out - text.constData());
    return text;
}

// A mark's rectangle as an object's attributes give it: the smaller corner and the size.
std::vector<std::pair<QString, QString>> rectangleAttributes(const Rect& corners)
{
    const qint64 left = std::min(corners.left, corners.right);
    const qint64 top = std::min(corners.top, corners.bottom);
    return {
        {QStringLiteral("x"), number(left)},
        {QStringLiteral("y"), number(top)},
        {QStringLiteral("width"), number(qint64(std::max(corners.left, corners.right)) - left)},
        {QStringLiteral("height"), number(qint64(std::max(corners.top, corners.bottom)) - top)}};
}

// Whether a rectangle was dragged up or to the left, which its attributes cannot tell.
bool draggedBackwards(const Rect& corners)
{
    return corners.left > corners.right || corners.top > corners.bottom;
}

class Writer
{
public:
    explicit Writer(QString* text, qint64 firstObjectId = 1)
        : xml_(text), nextObjectId_(firstObjectId)
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    QXmlStreamWriter& xml() { return xml_; }

    // Written before each element the kit adds, where the writer does not format (a peer's
    // document keeps its own layout): a line break and an indent.
    void setSeparator(const QString& separator) { separator_ = separator; }
    void separate()
    {
        if (!separator_.isEmpty())
            xml_.writeCharacters(separator_);
    }

    void property(const char* name, qint64 value)
    {
        separate();
        writeProperty(name, QStringLiteral("int"), number(value));
    }

    void property(const char* name, double value)
    {
        separate();
        writeProperty(name, QStringLiteral("float"), number(value));
    }

    void property(const char* name, const QString& value)
    {
        separate();
        writeProperty(name, {}, value);
    }

    // The corners as dragged, where the object's rectangle does not tell them.
    void draggedProperty(const Rect& corners)
    {
        writeProperty(tmx::kDragged, {},
                      QStringLiteral("%1,%2,%3,%4")
                          .arg(corners.left)
                          .arg(corners.top)
                          .arg(corners.right)
                          .arg(corners.bottom));
    }

    // Where the mark walks to.
    void routeProperties(Point route)
    {
        writeProperty(tmx::kRouteX, QStringLiteral("int"), number(qint64(route.x)));
        writeProperty(tmx::kRouteY, QStringLiteral("int"), number(qint64(route.y)));
    }

    // The kit's properties of a mark's object, where it has any: the corners as dragged that
    // its rectangle does not tell, and where it walks to.
    void markProperties(const Rect* dragged, std::optional<Point> route)
    {
        if (!dragged && !route)
            return;
        xml_.writeStartElement(QStringLiteral("properties"));
        if (dragged)
            draggedProperty(*dragged);
        if (route)
            routeProperties(*route);
        xml_.writeEndElement();
    }

    // A mark as its kind's object, named and typed by its kind: a rectangle as the ordered
    // rectangle in the object's own attributes, or a point; then the kit's properties.
    void markObject(MarkKind kind, int markNumber, const Rect& mark, std::optional<Point> route)
    {
        const MarkKindInfo& info = markKindInfo(kind);
        startObject(markName(kind, markNumber), info.type);
        const bool rectangle = info.shape == MarkShape::rectangle;
        if (rectangle) {
            for (const auto& [attribute, value] : rectangleAttributes(mark))
                xml_.writeAttribute(attribute, value);
        } else {
            xml_.writeAttribute(QStringLiteral("x"), number(qint64(mark.left)));
            xml_.writeAttribute(QStringLiteral("y"), number(qint64(mark.top)));
        }
        markProperties(rectangle && draggedBackwards(mark) ? &mark : nullptr, route);
        if (!rectangle)
            xml_.writeEmptyElement(QStringLiteral("point"));
        xml_.writeEndElement();
    }

private:
    // A property element; a string property has no type.
    void writeProperty(const char* name, const QString& type, const QString& value)
    {
        xml_.writeEmptyElement(QStringLiteral("property"));
        xml_.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        if (!type.isEmpty())
            xml_.writeAttribute(QStringLiteral("type"), type);
        xml_.writeAttribute(QStringLiteral("value"), value);
    }

    void startObject(const QString& name, const char* type)
    {
        separate();
        xml_.writeStartElement(QStringLiteral("object"));
        xml_.writeAttribute(QStringLiteral("id"), number(nextObjectId_++));
        xml_.writeAttribute(QStringLiteral("name"), name);
        xml_.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    }

    QXmlStreamWriter xml_;
    qint64 nextObjectId_ = 1;
    QString separator_;
};

// The kit's own map properties, without their element.
void writeKitProperties(Writer& out, const MapDocument& document)
{
    out.property(tmx::kSplitColumns, qint64(document.splitColumns));
    out.property(tmx::kSplitRows, qint64(document.splitRows));
    out.property(tmx::kCellWidth, document.field.cellWidth);
    out.property(tmx::kCellHeight, document.field.cellHeight);
    out.property(tmx::kFieldMaxWidth, document.field.maxWidth);
    out.property(tmx::kFieldMaxHeight, document.field.maxHeight);
    out.property(tmx::kFieldWidth, document.field.width);
    out.property(tmx::kFieldHeight, document.field.height);
    out.property(tmx::kRequestedFieldWidth, qint64(document.requestedField.width()));
    out.property(tmx::kRequestedFieldHeight, qint64(document.requestedField.height()));
    if (document.levelName != QLatin1String(kDefaultLevelName))
        out.property(tmx::kLevelName, document.levelName);
}

void writeMapProperties(Writer& out, const MapDocument& document)
{
    out.xml().writeStartElement(QStringLiteral("properties"));
    writeKitProperties(out, document);
    out.xml().writeEndElement();
}

void writeTileset(QXmlStreamWriter& xml, const MapDocument& document, const QString& documentPath)
{
    const QDir documentFolder = QFileInfo(documentPath).absoluteDir();
    const QString imageSource =
        QDir::fromNativeSeparators(documentFolder.relativeFilePath(document.sheetPath));

    xml.writeStartElement(QStringLiteral("tileset"));
    xml.writeAttribute(QStringLiteral("firstgid"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("name"), QFileInfo(document.sheetPath).completeBaseName());
    xml.writeAttribute(QStringLiteral("tilewidth"), number(qint64(document.tileWidth)));
    xml.writeAttribute(QStringLiteral("tileheight"), number(qint64(document.tileHeight)));
    xml.writeAttribute(QStringLiteral("tilecount"), number(qint64(document.tileCount)));
    xml.writeAttribute(QStringLiteral("columns"), number(qint64(document.splitColumns)));
    xml.writeEmptyElement(QStringLiteral("image"));
    xml.writeAttribute(QStringLiteral("source"), imageSource);
    xml.writeAttribute(QStringLiteral("width"), number(qint64(document.sheetSize.width())));
    xml.writeAttribute(QStringLiteral("height"), number(qint64(document.sheetSize.height())));
    xml.writeEndElement();
}

// The layer of the map's cells with its data left empty. Returns where the data's text, the
// cells in CSV, goes in the text written so far (the caller puts it there).
qsizetype writeCellLayer(QXmlStreamWriter& xml, const QString& text, qint64 id,
                         const MapDocument& document)
{
    xml.writeStartElement(QStringLiteral("layer"));
    xml.writeAttribute(QStringLiteral("id"), number(id));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("карта"));
    xml.writeAttribute(QStringLiteral("width"), number(qint64(document.mapColumns())));
    xml.writeAttribute(QStringLiteral("height"), number(qint64(document.mapRows())));
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
    xml.writeCharacters(QString()); // closes the opening tag
    const qsizetype cellsAt = text.size();
    xml.writeEndElement();
    xml.writeEndElement();
    return cellsAt;
}

// A mark to be written as an object: its kind and its number among the kind's marks.
struct MarkObject
{
    MarkKind kind;
    int number;
    Rect mark;
    std::optional<Point> route;
};

// The marks that the kit's own document lists, kind after kind.
std::vector<MarkObject> listedMarks(const MapDocument& document)
{
    std::vector<MarkObject> marks;
    for (const MarkKind kind : kMarkKinds) {
        const std::span<const Rect> all = marksOf(document, kind);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (isListed(kind, all[i]))
                marks.push_back({kind, int(i) + 1, all[i], routeOf(document, kind, i)});
    }
    return marks;
}

// The marks that a peer's file lacks: those of each kind beyond as many as it held, once
// marked (an entry point that was never marked joins no file).
std::vector<MarkObject> marksBeyondTheFile(const MapDocument& document,
                                           const MapDocumentExtras& extras)
{
    std::vector<MarkObject> marks;
    for (const MarkKind kind : kMarkKinds) {
        const std::span<const Rect> all = marksOf(document, kind);
        for (std::size_t i = std::size_t(extras.marksReadOf(kind)); i < all.size(); ++i)
            if (isMarked(kind, all[i]))
                marks.push_back({kind, int(i) + 1, all[i], routeOf(document, kind, i)});
    }
    return marks;
}

void writeMarkObjects(Writer& out, const std::vector<MarkObject>& marks)
{
    for (const MarkObject& mark : marks)
        out.markObject(mark.kind, mark.number, mark.mark, mark.route);
}

void writeMarkGroup(Writer& out, qint64 id, const std::vector<MarkObject>& marks)
{
    out.xml().writeStartElement(QStringLiteral("objectgroup"));
    out.xml().writeAttribute(QStringLiteral("id"), number(id));
    out.xml().writeAttribute(QStringLiteral("name"), QStringLiteral("разметка"));
    writeMarkObjects(out, marks);
    out.xml().writeEndElement();
}

// ---- A peer editor's document, merged with the work ----------------------------------------

bool isKitMapProperty(QStringView name)
{
    for (const char* kit :
         {tmx::kSplitColumns, tmx::kSplitRows, tmx::kCellWidth, tmx::kCellHeight,
          tmx::kFieldMaxWidth, tmx::kFieldMaxHeight, tmx::kFieldWidth, tmx::kFieldHeight,
          tmx::kRequestedFieldWidth, tmx::kRequestedFieldHeight, tmx::kLevelName})
        if (name == QLatin1String(kit))
            return true;
    return false;
}

// A layer's cell holds the tile's number in the low bits and flips in the four high ones.
constexpr qint64 kLargestPlainGid = 0x0FFFFFFF;

// What the merge needs to know of the file before it writes the map's opening tag.
struct PeerOutline
{
    qint64 nextLayerId = 1;
    qint64 nextObjectId = 1;
    bool hasMapProperties = false;
    int markGroup = -1; // the object group (by its order) that takes new marks; -1: none
};

PeerOutline outlineOf(const MapDocumentExtras& extras)
{
    PeerOutline outline;
    QXmlStreamReader in(extras.source);
    in.setNamespaceProcessing(false);
    // The open elements' depth, and how many of them from the root down are the map and then
    // groups: where that is all of them, the children are layers. Counters, not a list of names,
    // so that deep nesting costs neither memory nor time per element.
    std::size_t depth = 0;
    std::size_t layerDepth = 0;
    bool inObjectGroup = false; // the open element is an object group among the layers
    qint64 largestLayerId = 0;
    qint64 largestObjectId = 0;
    int groups = -1;
    int objects = -1;
    int firstMarkGroup = -1;
    while (!in.atEnd()) {
        const QXmlStreamReader::TokenType token = in.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (layerDepth == depth)
                --layerDepth; // a group or the map closes
            --depth;
            if (depth == layerDepth)
                inObjectGroup = false; // the object group, or another layer, closes
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = in.qualifiedName();
        const QXmlStreamAttributes attributes = in.attributes();
        const qint64 id = attributes.value(QLatin1String("id")).toLongLong();
        const bool amongLayers = depth > 0 && layerDepth == depth;
        bool opensLayers = false;
        if (depth == 0 && name == QLatin1String("map")) {
            outline.nextLayerId = attributes.value(QLatin1String("nextlayerid")).toLongLong();
            outline.nextObjectId = attributes.value(QLatin1String("nextobjectid")).toLongLong();
            opensLayers = true;
        } else if (amongLayers) {
            if (name == QLatin1String("properties") && depth == 1)
                outline.hasMapProperties = true;
            if (name == QLatin1String("layer") || name == QLatin1String("objectgroup") ||
                name == QLatin1String("imagelayer") || name == QLatin1String("group"))
                largestLayerId = std::max(largestLayerId, id);
            if (name == QLatin1String("objectgroup")) {
                ++groups;
                inObjectGroup = true;
            }
            opensLayers = name == QLatin1String("group");
        } else if (inObjectGroup && depth == layerDepth + 1 && name == QLatin1String("object")) {
            largestObjectId = std::max(largestObjectId, id);
            ++objects;
            if (firstMarkGroup < 0 && std::size_t(objects) < extras.objects.size() &&
                extras.objects[std::size_t(objects)].kind)
                firstMarkGroup = groups;
        }
        ++depth;
        if (opensLayers)
            layerDepth = depth;
    }
    outline.nextLayerId = std::max(outline.nextLayerId, largestLayerId + 1);
    outline.nextObjectId = std::max(outline.nextObjectId, largestObjectId + 1);
    outline.markGroup = firstMarkGroup >= 0 ? firstMarkGroup : (groups >= 0 ? 0 : -1);
    return outline;
}

class PeerMerge
{
public:
    PeerMerge(const MapDocument& document, const MapDocumentExtras& extras,
              const QString& documentPath)
        : document_(document), extras_(extras), documentPath_(documentPath),
          outline_(outlineOf(extras)),
          from_(QDir::cleanPath(QFileInfo(extras.path).absolutePath())),
          to_(QDir::cleanPath(QFileInfo(documentPath).absolutePath()))
    {
        sheetKept_ =
            document.sheetPath == extras.sheetPath && document.sheetSize == extras.sheetSize &&
            document.splitColumns == extras.splitColumns &&
            document.splitRows == extras.splitRows && document.tileWidth == extras.tileWidth &&
            document.tileHeight == extras.tileHeight &&
            // every tile's number past the file's first one must stay a plain tile number,
            // without the bits that flip a tile
            extras.firstGid - 1 + qint64(document.tileCount) <= kLargestPlainGid;
        resized_ =
            document.mapColumns() != extras.mapColumns || document.mapRows() != extras.mapRows;
        newMarks_ = marksBeyondTheFile(document, extras);
        const qint64 newMarks = qint64(newMarks_.size());
        newLayer_ = extras.cellLayer < 0;
        newGroup_ = newMarks > 0 && outline_.markGroup < 0;
        firstNewLayerId_ = outline_.nextLayerId;
        nextLayerId_ = firstNewLayerId_ + (newLayer_ ? 1 : 0) + (newGroup_ ? 1 : 0);
        nextObjectId_ = outline_.nextObjectId + newMarks;
    }

    // Empty when the file cannot be merged after all (it was read once, so this is not
    // expected): the caller then writes the work as the kit writes it.
    QByteArray bytes()
    {
        QString text;
        text.reserve(extras_.source.size() + 4096);
        Writer out(&text, outline_.nextObjectId);
        out_ = &out;
        text_ = &text;
        QXmlStreamWriter& xml = out.xml();
        xml.setAutoFormatting(false);
        in_.addData(extras_.source);
        in_.setNamespaceProcessing(false);
        while (!in_.atEnd()) {
            switch (in_.readNext()) {
            case QXmlStreamReader::StartDocument:
                xml.writeStartDocument();
                break;
            case QXmlStreamReader::EndDocument:
                xml.writeEndDocument();
                break;
            case QXmlStreamReader::Comment:
                xml.writeComment(in_.text().toString());
                break;
            case QXmlStreamReader::ProcessingInstruction:
                xml.writeProcessingInstruction(in_.processingInstructionTarget().toString(),
                                               in_.processingInstructionData().toString());
                break;
            case QXmlStreamReader::Characters:
                // The file's own layout is kept as it is (outside the map only blanks can
                // stand): the writer does not format, which would also indent deeply nested
                // elements by their depth, without bound.
                if (in_.isCDATA())
                    xml.writeCDATA(in_.text().toString());
                else
                    xml.writeCharacters(in_.text().toString());
                break;
            case QXmlStreamReader::StartElement:
                start();
                break;
            case QXmlStreamReader::EndElement:
                end();
                break;
            default:
                break;
            }
        }
        out_ = nullptr;
        if (in_.hasError() || cellsAt_ < 0)
            return {};
        const std::int32_t gidOffset = sheetKept_ ? std::int32_t(extras_.firstGid - 1) : 0;
        return QStringView(text).left(cellsAt_).toUtf8() + csvText(document_, gidOffset) +
               QStringView(text).mid(cellsAt_).toUtf8();
    }

private:
    enum class Kind {
        copy,          // written as it was read
        layers,        // the map or a group: its children are layers
        mapProperties, // the author's, then the kit's
        cellLayer,     // the layer of the map's cells
        resizedLayer,  // another tile layer of a map whose size changed: it holds no tiles
        marks,         // an object group
        changedMark,   // an object whose mark the work moved
        markProperties,
    };
    struct Open
    {
        Kind kind = Kind::copy;
        int group = -1;       // marks: the object group's order
        bool point = false;   // changedMark: written as a point
        bool dragged = false; // changedMark: its corners need the kit's property
        Rect corners;         // changedMark
        bool hadProperties = false;
        bool patrols = false;       // changedMark, markProperties: a mark that may walk
        std::optional<Point> route; // changedMark: where it walks to
    };

    // The properties of a changed mark's object that the kit writes anew: the corners as
    // dragged, and the route of a mark that may walk (another's are the author's own).
    bool isKitMarkProperty(const QString& name) const
    {
        if (name == QLatin1String(tmx::kDragged))
            return true;
        return open_.back().patrols &&
               (name == QLatin1String(tmx::kRouteX) || name == QLatin1String(tmx::kRouteY));
    }

    // A line break and an indent for the elements the kit adds inside the open elements; the
    // indent stops growing after a few levels.
    QString indentText() const
    {
        return QLatin1Char('\n') +
               QString(qsizetype(std::min<std::size_t>(open_.size(), 8)), QLatin1Char(' '));
    }

    QString attribute(const char* name) const
    {
        return in_.attributes().value(QLatin1String(name)).toString();
    }

    // A relative file name of the file read, as the document's new folder reaches it.
    QString rebased(const QString& value) const
    {
        if (from_ == to_ || value.isEmpty() || QDir::isAbsolutePath(value) ||
            value.contains(QLatin1String(":/")))
            return value;
        return QDir(to_).relativeFilePath(QDir::cleanPath(QDir(from_).absoluteFilePath(value)));
    }

    // The element's opening as read, its file names rebased, some attributes given new values,
    // those of `dropped` left out, and those of `added` added when the element lacks them or
    // they were dropped.
    void copyStart(const std::vector<std::pair<QString, QString>>& replaced = {},
                   const std::vector<std::pair<QString, QString>>& added = {},
                   const QStringList& dropped = {})
    {
        QXmlStreamWriter& xml = out_->xml();
        xml.writeStartElement(in_.qualifiedName().toString());
        const bool fileProperty = in_.qualifiedName() == QLatin1String("property") &&
                                  attribute("type") == QLatin1String("file");
        std::vector<bool> used(replaced.size());
        for (const QXmlStreamAttribute& attribute : in_.attributes()) {
            const QString name = attribute.qualifiedName().toString();
            if (dropped.contains(name))
                continue;
            QString value = attribute.value().toString();
            for (std::size_t i = 0; i < replaced.size(); ++i)
                if (replaced[i].first == name) {
                    value = replaced[i].second;
                    used[i] = true;
                }
            if (name == QLatin1String("source") || name == QLatin1String("template") ||
                (fileProperty && name == QLatin1String("value")))
                value = rebased(value);
            xml.writeAttribute(name, value);
        }
        for (const auto& [name, value] : added)
            if (!in_.attributes().hasAttribute(name) || dropped.contains(name))
                xml.writeAttribute(name, value);
    }

    void push(Kind kind)
    {
        Open open;
        open.kind = kind;
        open_.push_back(std::move(open));
    }

    void skip() { in_.skipCurrentElement(); }

    std::vector<std::pair<QString, QString>> mapSize() const
    {
        return {{QStringLiteral("width"), number(qint64(document_.mapColumns()))},
                {QStringLiteral("height"), number(qint64(document_.mapRows()))}};
    }

    void start()
    {
        const QStringView name = in_.qualifiedName();
        if (open_.empty()) {
            startMap();
            return;
        }
        switch (open_.back().kind) {
        case Kind::layers:
            startInLayers(name);
            return;
        case Kind::mapProperties:
            if (name == QLatin1String("property") && isKitMapProperty(attribute("name"))) {
                skip();
                return;
            }
            break;
        case Kind::cellLayer:
        case Kind::resizedLayer:
            if (name == QLatin1String("data")) {
                writeLayerData(open_.back().kind == Kind::cellLayer);
                return;
            }
            break;
        case Kind::marks:
            if (name == QLatin1String("object")) {
                startObject();
                return;
            }
            break;
        case Kind::changedMark:
            if (name == QLatin1String("point")) {
                skip(); // the mark's shape is the kit's to write
                return;
            }
            if (name == QLatin1String("properties")) {
                open_.back().hadProperties = true;
                const bool patrols = open_.back().patrols;
                copyStart();
                push(Kind::markProperties);
                open_.back().patrols = patrols;
                return;
            }
            break;
        case Kind::markProperties:
            if (name == QLatin1String("property") && isKitMarkProperty(attribute("name"))) {
                skip(); // the kit writes its own at the end
                return;
            }
            break;
        case Kind::copy:
            break;
        }
        copyStart();
        push(Kind::copy);
    }

    void startMap()
    {
        std::vector<std::pair<QString, QString>> replaced = mapSize();
        replaced.emplace_back(QStringLiteral("tilewidth"), number(qint64(document_.tileWidth)));
        replaced.emplace_back(QStringLiteral("tileheight"), number(qint64(document_.tileHeight)));
        replaced.emplace_back(QStringLiteral("nextlayerid"), number(nextLayerId_));
        replaced.emplace_back(QStringLiteral("nextobjectid"), number(nextObjectId_));
        std::vector<std::pair<QString, QString>> added;
        if (nextLayerId_ != outline_.nextLayerId)
            added.emplace_back(QStringLiteral("nextlayerid"), number(nextLayerId_));
        if (nextObjectId_ != outline_.nextObjectId)
            added.emplace_back(QStringLiteral("nextobjectid"), number(nextObjectId_));
        copyStart(replaced, added);
        push(Kind::layers);
        out_->setSeparator(indentText() + QLatin1Char(' '));
        if (!outline_.hasMapProperties)
            writeMapProperties(*out_, document_);
    }

    void startInLayers(QStringView name)
    {
        const bool mapLevel = open_.size() == 1;
        if (mapLevel && name == QLatin1String("properties")) {
            copyStart();
            push(Kind::mapProperties);
        } else if (mapLevel && name == QLatin1String("tileset")) {
            if (sheetKept_) {
                copyStart();
                push(Kind::copy);
            } else {
                // Another sheet: the kit's tileset takes the place of the file's, whose .tsx (if
                // any) stays as it is for whatever else uses it.
                skip();
                writeTileset(out_->xml(), document_, documentPath_);
            }
        } else if (name == QLatin1String("layer")) {
            const bool cells = ++tileLayers_ == extras_.cellLayer;
            if (cells || resized_) {
                copyStart(mapSize());
                push(cells ? Kind::cellLayer : Kind::resizedLayer);
            } else {
                copyStart();
                push(Kind::copy);
            }
        } else if (name == QLatin1String("objectgroup")) {
            copyStart();
            push(Kind::marks);
            open_.back().group = ++groups_;
        } else if (name == QLatin1String("group")) {
            copyStart();
            push(Kind::layers);
        } else {
            copyStart();
            push(Kind::copy);
        }
    }

    // The cells' layer gets the work's cells in CSV; another tile layer, which holds no tiles,
    // gets empty cells of the map's new size.
    void writeLayerData(bool cells)
    {
        skip();
        QXmlStreamWriter& xml = out_->xml();
        xml.writeStartElement(QStringLiteral("data"));
        xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
        if (cells) {
            xml.writeCharacters(QString()); // closes the opening tag
            cellsAt_ = text_->size();
        } else {
            QString zeros = QStringLiteral("\n");
            for (int row = 0; row < document_.mapRows(); ++row) {
                for (int column = 0; column < document_.mapColumns(); ++column) {
                    zeros += QLatin1Char('0');
                    if (column + 1 < document_.mapColumns() || row + 1 < document_.mapRows())
                        zeros += QLatin1Char(',');
                }
                zeros += QLatin1Char('\n');
            }
            xml.writeCharacters(zeros);
        }
        xml.writeEndElement();
    }

    // The work's mark that an object of the file became, where the work still has it.
    std::optional<Rect> currentMark(const MapDocumentExtras::ObjectMark& mark) const
    {
        const std::span<const Rect> marks = marksOf(document_, *mark.kind);
        if (mark.index < 0 || std::size_t(mark.index) >= marks.size() ||
            !isListed(*mark.kind, marks[std::size_t(mark.index)]))
            return std::nullopt;
        return marks[std::size_t(mark.index)];
    }

    void startObject()
    {
        const std::size_t index = std::size_t(++objects_);
        const MapDocumentExtras::ObjectMark mark = index < extras_.objects.size()
                                                       ? extras_.objects[index]
                                                       : MapDocumentExtras::ObjectMark{};
        if (!mark.kind) {
            copyStart();
            push(Kind::copy);
            return;
        }
        const std::optional<Rect> now = currentMark(mark);
        if (!now) {
            skip(); // the work removed this mark
            return;
        }
        const std::optional<Point> route =
            routeOf(document_, *mark.kind, std::size_t(std::max(mark.index, 0)));
        const bool placeKept = *now == mark.read;
        if (placeKept && route == mark.route) {
            copyStart();
            push(Kind::copy);
            return;
        }
        // Moved, resized or walking elsewhere: the object keeps its name, type, id and
        // properties; the kit writes its place, shape and its own properties.
        const Rect r = *now;
        const bool point = markKindInfo(*mark.kind).shape == MarkShape::point ||
                           (mark.point && r.left == r.right && r.top == r.bottom);
        if (placeKept) {
            copyStart();
        } else {
            std::vector<std::pair<QString, QString>> place;
            if (point) {
                place = {{QStringLiteral("x"), number(qint64(r.left))},
                         {QStringLiteral("y"), number(qint64(r.top))}};
            } else {
                place = rectangleAttributes(r);
            }
            copyStart({}, place,
                      {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"),
                       QStringLiteral("height")});
            // copyStart added the place after the attributes it kept.
        }
        push(Kind::changedMark);
        Open& object = open_.back();
        object.point = point;
        object.corners = r;
        object.dragged = !point && draggedBackwards(r);
        object.patrols = markKindInfo(*mark.kind).patrols();
        object.route = route;
    }

    void end()
    {
        const Open closing = open_.back();
        out_->setSeparator(indentText());
        open_.pop_back();
        QXmlStreamWriter& xml = out_->xml();
        switch (closing.kind) {
        case Kind::mapProperties:
            writeKitProperties(*out_, document_);
            break;
        case Kind::markProperties:
            if (open_.back().dragged)
                out_->draggedProperty(open_.back().corners);
            if (open_.back().route)
                out_->routeProperties(*open_.back().route);
            break;
        case Kind::changedMark:
            if (!closing.hadProperties)
                out_->markProperties(closing.dragged ? &closing.corners : nullptr, closing.route);
            if (closing.point)
                xml.writeEmptyElement(QStringLiteral("point"));
            break;
        case Kind::marks:
            if (closing.group == outline_.markGroup)
                writeMarkObjects(*out_, newMarks_);
            break;
        case Kind::layers:
            if (open_.empty())
                endMap();
            break;
        default:
            break;
        }
        xml.writeEndElement();
    }

    // What the file lacked: a layer for the cells, an object group for the marks.
    void endMap()
    {
        qint64 id = firstNewLayerId_;
        if (newLayer_)
            cellsAt_ = writeCellLayer(out_->xml(), *text_, id++, document_);
        if (newGroup_)
            writeMarkGroup(*out_, id++, newMarks_);
    }

    const MapDocument& document_;
    const MapDocumentExtras& extras_;
    QString documentPath_;
    PeerOutline outline_;
    QString from_;
    QString to_;
    bool sheetKept_ = false;
    bool resized_ = false;
    std::vector<MarkObject> newMarks_;
    bool newLayer_ = false;
    bool newGroup_ = false;
    qint64 firstNewLayerId_ = 1;
    qint64 nextLayerId_ = 1;
    qint64 nextObjectId_ = 1;

    QXmlStreamReader in_;
    Writer* out_ = nullptr;
    const QString* text_ = nullptr;
    std::vector<Open> open_;
    int tileLayers_ = -1;
    int groups_ = -1;
    int objects_ = -1;
    qsizetype cellsAt_ = -1;
};

QByteArray plainDocumentBytes(const MapDocument& document, const QString& documentPath);

QByteArray peerDocumentBytes(const MapDocument& document, const MapDocumentExtras& extras,
                             const QString& documentPath)
{
    QByteArray bytes = PeerMerge(document, extras, documentPath).bytes();
    return bytes.isEmpty() ? plainDocumentBytes(document, documentPath) : bytes;
}

} // namespace

QByteArray tmxDocumentBytes(const MapDocument& document, const QString& documentPath)
{
    if (document.extras)
        return peerDocumentBytes(document, *document.extras, documentPath);
    return plainDocumentBytes(document, documentPath);
}

namespace {

QByteArray plainDocumentBytes(const MapDocument& document, const QString& documentPath)
{
    // The writer gathers text and the text becomes UTF-8 once at the end: handing each of a
    // large map's many small pieces to a device would encode and write them one by one.
    const std::vector<MarkObject> marks = listedMarks(document);
    QString text;
    text.reserve(qsizetype(marks.size()) * 200 + 4096);
    Writer out(&text);
    QXmlStreamWriter& xml = out.xml();
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("map"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.8"));
    xml.writeAttribute(QStringLiteral("orientation"), QStringLiteral("orthogonal"));
    xml.writeAttribute(QStringLiteral("renderorder"), QStringLiteral("right-down"));
    xml.writeAttribute(QStringLiteral("width"), number(qint64(document.mapColumns())));
    xml.writeAttribute(QStringLiteral("height"), number(qint64(document.mapRows())));
    xml.writeAttribute(QStringLiteral("tilewidth"), number(qint64(document.tileWidth)));
    xml.writeAttribute(QStringLiteral("tileheight"), number(qint64(document.tileHeight)));
    xml.writeAttribute(QStringLiteral("infinite"), QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("nextlayerid"), QStringLiteral("3"));
    xml.writeAttribute(QStringLiteral("nextobjectid"), number(qint64(marks.size() + 1)));

    writeMapProperties(out, document);
    writeTileset(xml, document, documentPath);
    // The layer's text, most of a large map's file, is character data that needs no escaping
    // (digits, commas, line breaks): it goes between the writer's texts as the bytes it is,
    // instead of through the writer's escaping and a second encoding of a million characters.
    const qsizetype layerTextAt = writeCellLayer(xml, text, 1, document);
    writeMarkGroup(out, 2, marks);

    xml.writeEndElement();
    xml.writeEndDocument();
    return QStringView(text).left(layerTextAt).toUtf8() + csvText(document) +
           QStringView(text).mid(layerTextAt).toUtf8();
}

} // namespace
