#include "core/map_document/tmx_writer.h"

#include "core/map_document/tmx_names.h"
#include "core/map_editor/level_name.h"
#include "core/number_text.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cstring>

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
QByteArray csvText(const MapDocument& document)
{
    constexpr std::size_t kLongestValue = kLongestNumberText + 1; // and its comma
    QByteArray text(qsizetype(document.cells.size() * kLongestValue + document.mapRows() + 2),
                    Qt::Uninitialized);
    const auto& small = smallNumbers();
    char* out = text.data();
    *out++ = '\n';
    for (int row = 0; row < document.mapRows(); ++row) {
        for (int column = 0; column < document.mapColumns(); ++column) {
            const std::int32_t value = document.cell(column, row);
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

class Writer
{
public:
    explicit Writer(QString* text) : xml_(text)
    {
        xml_.setAutoFormatting(true);
        xml_.setAutoFormattingIndent(1);
    }

    QXmlStreamWriter& xml() { return xml_; }

    void property(const char* name, qint64 value)
    {
        xml_.writeEmptyElement(QStringLiteral("property"));
        xml_.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("int"));
        xml_.writeAttribute(QStringLiteral("value"), number(value));
    }

    void property(const char* name, double value)
    {
        xml_.writeEmptyElement(QStringLiteral("property"));
        xml_.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("float"));
        xml_.writeAttribute(QStringLiteral("value"), number(value));
    }

    void property(const char* name, const QString& value)
    {
        xml_.writeEmptyElement(QStringLiteral("property"));
        xml_.writeAttribute(QStringLiteral("name"), QLatin1String(name));
        xml_.writeAttribute(QStringLiteral("value"), value);
    }

    // A mark: the ordered rectangle in the object's own attributes, and the corners as
    // dragged in a property where the rectangle does not tell them.
    void rectangleObject(const QString& name, const char* type, const Rect& corners)
    {
        startObject(name, type);
        const qint64 left = std::min(corners.left, corners.right);
        const qint64 top = std::min(corners.top, corners.bottom);
        xml_.writeAttribute(QStringLiteral("x"), number(left));
        xml_.writeAttribute(QStringLiteral("y"), number(top));
        xml_.writeAttribute(QStringLiteral("width"),
                            number(qint64(std::max(corners.left, corners.right)) - left));
        xml_.writeAttribute(QStringLiteral("height"),
                            number(qint64(std::max(corners.top, corners.bottom)) - top));
        if (corners.left > corners.right || corners.top > corners.bottom) {
            xml_.writeStartElement(QStringLiteral("properties"));
            xml_.writeEmptyElement(QStringLiteral("property"));
            xml_.writeAttribute(QStringLiteral("name"), QLatin1String(tmx::kDragged));
            xml_.writeAttribute(QStringLiteral("value"), QStringLiteral("%1,%2,%3,%4")
                                                             .arg(corners.left)
                                                             .arg(corners.top)
                                                             .arg(corners.right)
                                                             .arg(corners.bottom));
            xml_.writeEndElement();
        }
        xml_.writeEndElement();
    }

    void pointObject(const QString& name, const char* type, const Rect& point)
    {
        startObject(name, type);
        xml_.writeAttribute(QStringLiteral("x"), number(qint64(point.left)));
        xml_.writeAttribute(QStringLiteral("y"), number(qint64(point.top)));
        xml_.writeEmptyElement(QStringLiteral("point"));
        xml_.writeEndElement();
    }

private:
    void startObject(const QString& name, const char* type)
    {
        xml_.writeStartElement(QStringLiteral("object"));
        xml_.writeAttribute(QStringLiteral("id"), number(qint64(nextObjectId_++)));
        xml_.writeAttribute(QStringLiteral("name"), name);
        xml_.writeAttribute(QStringLiteral("type"), QLatin1String(type));
    }

    QXmlStreamWriter xml_;
    int nextObjectId_ = 1;
};

void writeMapProperties(Writer& out, const MapDocument& document)
{
    out.xml().writeStartElement(QStringLiteral("properties"));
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

// The layer up to its data's opening tag; its CSV text goes right after that (the caller's).
void startTileLayer(QXmlStreamWriter& xml, const MapDocument& document)
{
    xml.writeStartElement(QStringLiteral("layer"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("карта"));
    xml.writeAttribute(QStringLiteral("width"), number(qint64(document.mapColumns())));
    xml.writeAttribute(QStringLiteral("height"), number(qint64(document.mapRows())));
    xml.writeStartElement(QStringLiteral("data"));
    xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("csv"));
    xml.writeCharacters(QString()); // closes the opening tag
}

void endTileLayer(QXmlStreamWriter& xml)
{
    xml.writeEndElement();
    xml.writeEndElement();
}

void writeMarks(Writer& out, const MapDocument& document)
{
    out.xml().writeStartElement(QStringLiteral("objectgroup"));
    out.xml().writeAttribute(QStringLiteral("id"), QStringLiteral("2"));
    out.xml().writeAttribute(QStringLiteral("name"), QStringLiteral("разметка"));
    for (std::size_t i = 0; i < document.obstacles.size(); ++i)
        out.rectangleObject(number(qint64(i + 1)), tmx::kObstacleType, document.obstacles[i]);
    out.pointObject(QString::fromUtf16(tmx::kEntryName), tmx::kEntryType, document.entryPoint);
    if (document.exitRect != Rect{})
        out.rectangleObject(QString::fromUtf16(tmx::kExitName), tmx::kExitType, document.exitRect);
    for (std::size_t i = 0; i < document.guardPoints.size(); ++i)
        out.pointObject(QString::fromUtf16(tmx::kGuardPrefix) + number(qint64(i + 1)),
                        tmx::kGuardType, document.guardPoints[i]);
    out.xml().writeEndElement();
}

} // namespace

QByteArray tmxDocumentBytes(const MapDocument& document, const QString& documentPath)
{
    // The writer gathers text and the text becomes UTF-8 once at the end: handing each of a
    // large map's many small pieces to a device would encode and write them one by one.
    QString text;
    text.reserve(qsizetype(document.obstacles.size() + document.guardPoints.size()) * 200 + 4096);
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
    const std::size_t objects = document.obstacles.size() + 1 +
                                (document.exitRect != Rect{} ? 1 : 0) + document.guardPoints.size();
    xml.writeAttribute(QStringLiteral("nextobjectid"), number(qint64(objects + 1)));

    writeMapProperties(out, document);
    writeTileset(xml, document, documentPath);
    startTileLayer(xml, document);
    // The layer's text, most of a large map's file, is character data that needs no escaping
    // (digits, commas, line breaks): it goes between the writer's texts as the bytes it is,
    // instead of through the writer's escaping and a second encoding of a million characters.
    const qsizetype layerTextAt = text.size();
    endTileLayer(xml);
    writeMarks(out, document);

    xml.writeEndElement();
    xml.writeEndDocument();
    return QStringView(text).left(layerTextAt).toUtf8() + csvText(document) +
           QStringView(text).mid(layerTextAt).toUtf8();
}
