#pragma once

#include <QByteArray>
#include <QString>
#include <charconv>
#include <cstdint>

// The number text every file the kit writes uses: plain decimal digits, a leading "-" for a
// negative value, no plus sign, no leading zeros, no grouping.

// The longest number text, "-2147483648".
inline constexpr int kLongestNumberText = 11;

// Writes the number text of value at out, which has room for kLongestNumberText characters;
// returns the end of it.
inline char* writeNumberText(char* out, std::int32_t value)
{
    return std::to_chars(out, out + kLongestNumberText, value).ptr;
}

inline void appendNumberText(QByteArray& out, std::int32_t value)
{
    char digits[kLongestNumberText];
    out.append(digits, writeNumberText(digits, value) - digits);
}

inline QString numberText(std::int32_t value)
{
    char digits[kLongestNumberText];
    return QString::fromLatin1(digits, writeNumberText(digits, value) - digits);
}
