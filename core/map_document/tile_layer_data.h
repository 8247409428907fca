#pragma once

#include "core/map_document/document_refusal.h"

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <vector>

// The cells of a map document's tile layer as the file stores them: global tile numbers, row
// by row, each row left to right. Every decoder returns exactly `count` numbers or raises a
// DocumentRefusal whose reason completes "данные слоя «…» …" (without a line: the reader adds
// the layer's); none of them allocates more than the layer's size, whatever the input claims.

// Decimal numbers separated by commas, with any blanks and line breaks around them (one comma
// may close the list).
std::vector<std::uint32_t> decodeCsvLayer(QStringView text, std::size_t count);

// Base64 text, blanks and line breaks ignored, of little-endian 32-bit numbers, compressed as
// `compression` says: empty for none, "zlib", "gzip" or "zstd". A stream that would give more
// bytes than the layer holds is refused as soon as it passes that size.
std::vector<std::uint32_t> decodeBase64Layer(QStringView text, const QString& compression,
                                             std::size_t count);

// Collects the numbers of a layer stored as one element per cell: add() refuses the
// (count + 1)-th, and numbers() refuses fewer than count.
class LayerCellList
{
public:
    explicit LayerCellList(std::size_t count);
    void add(std::uint32_t number);
    std::vector<std::uint32_t> numbers() const;

private:
    std::size_t count_;
    std::vector<std::uint32_t> numbers_;
};
