#pragma once

#include <QByteArray>
#include <QXmlStreamReader>
#include <optional>

// The XML reader alone over a document's bytes: how many tokens it reads, none when the bytes
// are no XML. The figure beside which a document reader's own work is measured.
inline std::optional<qint64> xmlTokens(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    qint64 tokens = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        ++tokens;
    }
    if (xml.hasError())
        return std::nullopt;
    return tokens;
}
