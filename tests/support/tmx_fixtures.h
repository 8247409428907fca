#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// Layer data as map documents store it, for tests that build documents of their own.
QByteArray littleEndianGids(const std::vector<std::uint32_t>& gids);
// zlib, gzip or zstd compression of the bytes; the bytes unchanged for "".
QByteArray compressedForTest(const QByteArray& bytes, const QString& compression);
// The base64 text of gids compressed as asked.
// A zstd frame of the bytes that declares a window of 2^windowLog bytes and no content size, as
// a compressor writing a stream of unknown length at a high level makes it.
QByteArray zstdWithWindow(const QByteArray& bytes, int windowLog);
QString base64Gids(const std::vector<std::uint32_t>& gids, const QString& compression);

// Debian's tiled, the common tile-map editor, run headless as the peer program: it converts
// maps and tilesets between its JSON form and TMX/TSX. It runs with a temporary home and
// configuration folder, so it keeps no settings of its own on the machine. A missing tiled is
// a failure, never a skip. Each returns an empty text on success, else what went wrong.
QString runTiled(const QStringList& arguments);
QString tiledExportMap(const QString& from, const QString& to); // the format from to's suffix
QString tiledExportTileset(const QString& from, const QString& to);

// A small orthogonal map in the peer's JSON form, with one tile layer, the given tilesets (an
// embedded one from peerTileset() or {"firstgid": 1, "source": "x.tsx"}) and one object layer.
struct PeerMap
{
    int width = 1;
    int height = 1;
    QSize tileSize{16, 16};
    std::vector<std::uint32_t> gids;
    QString encoding = QStringLiteral("csv"); // "csv" or "base64"
    QString compression;                      // with base64: "", "zlib", "gzip", "zstd"
    QJsonArray tilesets;
    QJsonArray objects;
};

QJsonObject peerMapJson(const PeerMap& map);
// An embedded tileset of the image (a path relative to the map) cut into tiles of tileSize.
QJsonObject peerTileset(const QString& image, QSize imageSize, QSize tileSize);
// The peer's objects: a rectangle and a point.
QJsonObject peerRectangle(int id, const QString& name, int x, int y, int width, int height);
QJsonObject peerPoint(int id, const QString& name, int x, int y);

bool writeJson(const QString& path, const QJsonObject& object);
// Reads a JSON object; empty when the file is no JSON object.
QJsonObject readJson(const QString& path);
