#include "core/xml_markup.h"

#include <QString>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace {

// The line of the offset: one more than the line breaks before it.
template <typename Char> qint64 lineAt(const Char* begin, const Char* at)
{
    return 1 + std::count(begin, at, Char('\n'));
}

template <typename Char> const Char* find(const Char* from, const Char* end, const char* text)
{
    const std::size_t length = std::strlen(text);
    for (const Char* at = from; at + length <= end; ++at) {
        std::size_t i = 0;
        while (i < length && at[i] == Char(text[i]))
            ++i;
        if (i == length)
            return at;
    }
    return end;
}

template <typename Char> bool startsWith(const Char* at, const Char* end, const char* text)
{
    for (; *text; ++text, ++at)
        if (at == end || *at != Char(*text))
            return false;
    return true;
}

template <typename Char> const Char* nextOpening(const Char* from, const Char* end)
{
    if constexpr (sizeof(Char) == 1) {
        const void* found = std::memchr(from, '<', std::size_t(end - from));
        return found ? static_cast<const Char*>(found) : end;
    } else {
        return std::find(from, end, Char('<'));
    }
}

// The scan of firstMarkupFault() over the characters of one encoding unit: the bytes of an
// encoding that keeps ASCII as it is, or UTF-16.
template <typename Char>
std::optional<MarkupFault> scanMarkup(const Char* const begin, const Char* const end,
                                      const MarkupBounds& bounds)
{
    const auto fault = [&](MarkupFault::Kind kind, const Char* opening) {
        return MarkupFault{kind, lineAt(begin, opening)};
    };
    const Char* at = begin;
    while ((at = nextOpening(at, end)) != end) {
        const Char* const opening = at;
        if (startsWith(at, end, "<!--")) {
            at = find(at + 4, end, "-->");
            continue;
        }
        if (startsWith(at, end, "<![CDATA[")) {
            at = find(at + 9, end, "]]>");
            continue;
        }
        if (startsWith(at, end, "<?")) {
            at = find(at + 2, end, "?>");
            continue;
        }
        if (startsWith(at, end, "<!DOCTYPE"))
            return fault(MarkupFault::Kind::documentType, opening);
        // A tag: to its closing '>', which a quoted value may hold too.
        int attributes = 0;
        Char quote = 0;
        for (++at; at != end; ++at) {
            if (quote) {
                if (*at == quote)
                    quote = 0;
            } else if (*at == Char('"') || *at == Char('\'')) {
                quote = *at;
            } else if (*at == Char('=')) {
                if (++attributes > bounds.mostAttributes)
                    return fault(MarkupFault::Kind::tooManyAttributes, opening);
            } else if (*at == Char('>')) {
                break;
            }
            if (at - opening > bounds.longestStartTag)
                return fault(MarkupFault::Kind::startTagTooLong, opening);
        }
    }
    return std::nullopt;
}

// The encoding the XML reader decodes the bytes with, as firstUndecodableLine() tells it.
std::optional<QStringConverter::Encoding> readerEncoding(const QByteArray& bytes,
                                                         QStringView declared)
{
    if (const auto told = QStringConverter::encodingForData(bytes, u'<'))
        return told;
    if (declared.isEmpty())
        return QStringConverter::Utf8;
    return QStringConverter::encodingForName(declared.toLatin1().constData());
}

} // namespace

std::optional<MarkupFault> firstMarkupFault(const QByteArray& bytes, const MarkupBounds& bounds)
{
    const auto encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8 || *encoding == QStringConverter::Latin1 ||
        *encoding == QStringConverter::System)
        return scanMarkup(bytes.constData(), bytes.constData() + bytes.size(), bounds);
    // UTF-16 or UTF-32: the scan reads the text the reader will read.
    QStringDecoder decoder(*encoding);
    const QString text = decoder(bytes);
    return scanMarkup(text.utf16(), text.utf16() + text.size(), bounds);
}

qint64 firstUndecodableLine(const QByteArray& bytes, QStringView declaredEncoding)
{
    const auto encoding = readerEncoding(bytes, declaredEncoding);
    if (!encoding)
        return 0;
    // Whether the first `length` bytes hold a fault; a sequence that the end of the file cuts
    // off counts as one, a sequence that only the end of the prefix cuts off does not.
    const auto faultWithin = [&](qsizetype length, QStringConverter::Flags flags) {
        QStringDecoder decoder(*encoding, flags);
        [[maybe_unused]] const QString text = decoder(QByteArrayView(bytes).first(length));
        return decoder.hasError();
    };
    if (!faultWithin(bytes.size(), QStringConverter::Flag::Stateless))
        return 0;
    // Faults only grow with the prefix: the shortest prefix that holds one ends in it.
    qsizetype clean = 0;
    qsizetype faulty = bytes.size();
    while (faulty - clean > 1) {
        const qsizetype middle = clean + (faulty - clean) / 2;
        if (faultWithin(middle, QStringConverter::Flag::Default))
            faulty = middle;
        else
            clean = middle;
    }
    QStringDecoder decoder(*encoding);
    const QString before = decoder(QByteArrayView(bytes).first(clean));
    return 1 + before.count(QLatin1Char('\n'));
}
