#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

// The first stage of reading a map document: the XML of the map file (and of the tileset file
// it names) as the kit finds it, before any of the kit's rules but those that bound the reading
// itself. Every element keeps the line it starts on, for the rules' refusals.

// A property's value and the line of its element.
struct ParsedProperty
{
    QString value;
    qint64 line = 0;
};

using ParsedProperties = QHash<QString, ParsedProperty>;

struct ParsedTileset
{
    QString name;
    qint64 firstGid = 1;
    int tileWidth = 0;
    int tileHeight = 0;
    int margin = 0;
    int spacing = 0;
    QString imageSource; // as written
    QString imagePath;   // resolved against the file that holds the tileset
    QString filePath;    // the .tsx file it was read from; empty when embedded in the map
    bool imageEmbedded = false;
    bool tileImages = false; // single images per tile: an image collection
    qint64 line = 0;         // of the map's <tileset> element
};

struct ParsedTileLayer
{
    QString name;
    bool holdsTiles = false; // a cell that is not 0
    // The layer's cells, row by row, kept only for the first layer that holds tiles (the one
    // the kit can keep): no other layer costs memory beyond its own reading.
    std::vector<std::uint32_t> gids;
    qint64 line = 0;
};

enum class ParsedShape { rectangle, point, ellipse, polygon, polyline, text, tile, templated };

struct ParsedObject
{
    QString id;
    QString name;
    QString type;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double rotation = 0;
    ParsedShape shape = ParsedShape::rectangle;
    ParsedProperties properties;
    qint64 line = 0;
};

struct ParsedMap
{
    QString path;      // of the map file, absolute
    QByteArray source; // the map file's bytes as read
    int width = 0;
    int height = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    ParsedProperties properties;
    // The first tileset; any further one is only counted, its file never read.
    std::vector<ParsedTileset> tilesets;
    int tilesetCount = 0;
    qint64 secondTilesetLine = 0;
    std::vector<ParsedTileLayer> layers;
    std::vector<ParsedObject> objects;
};

// The bytes of a file of the document; `what` names it in a refusal ("файл", "файл набора
// тайлов "…""). Raises a DocumentRefusal for a file that is missing, no regular file, too large
// or unreadable.
QByteArray documentFileBytes(const QString& path, const QString& what);

// Checks the markup of a file of the document before the XML reader sees it, in one pass over
// the bytes: a document type declaration is refused (its entities would be expanded and stored
// without bound), and so are a start tag longer than kLongestStartTag or with more than
// kMostAttributes attributes (the reader's time grows with their square). Raises a
// DocumentRefusal with the line.
void checkMarkupBounds(const QByteArray& bytes);

// Parses the map file at path (and an external tileset file it names) into a ParsedMap. Raises
// a DocumentRefusal, with the line where the parser knows it, for damaged XML, a root other
// than a map, a map that is not orthogonal or is infinite, or that is outside the kit's grid,
// a layer of another size or with data the kit cannot decode, absurd numbers, and whatever
// exceeds the bounds of map_document_limits.h.
ParsedMap parseMapFile(const QString& path);

// The map file's own properties only, for a reader that needs no more (the level name): the
// file is read with parseMapFile()'s bounds and its XML checked to the end, its root must be a
// map; the map's other children are skipped unread and no tileset file is opened. Raises a
// DocumentRefusal as parseMapFile() does for what it checks.
ParsedProperties parseMapProperties(const QString& path);
