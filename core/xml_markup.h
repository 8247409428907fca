#pragma once

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// What the kit's document readers check in an XML file's bytes before Qt's XML reader sees
// them, and what they find out after it stopped. The reader's time grows with the square of an
// element's attributes, and it would store a DTD's entities without bound; each document reader
// refuses these first, with its own bounds and in its own words.

struct MarkupBounds
{
    qsizetype longestStartTag = 0; // in characters of the file's encoding unit
    int mostAttributes = 0;
};

struct MarkupFault
{
    enum class Kind { documentType, tooManyAttributes, startTagTooLong };
    Kind kind = Kind::documentType;
    qint64 line = 0; // where the declaration or the start tag begins
};

// The first place where the markup declares a document type or a start tag passes the bounds,
// found in one pass over the bytes (decoded first when they are UTF-16 or UTF-32); none when
// there is no such place. Comments, CDATA sections and processing instructions are passed over;
// what is no well-formed markup is left to the reader, which refuses it.
std::optional<MarkupFault> firstMarkupFault(const QByteArray& bytes, const MarkupBounds& bounds);

// The line of the first bytes that the file's encoding cannot decode, 0 when every byte decodes
// (or the encoding is none the kit knows). The encoding is the one the XML reader takes: told by
// a byte order mark or by how "<" is written, else the declared one, else UTF-8. Qt's reader
// decodes the whole file before it reads it, so its own line for such a fault is always 1.
qint64 firstUndecodableLine(const QByteArray& bytes, QStringView declaredEncoding);
