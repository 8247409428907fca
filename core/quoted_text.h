#pragma once

#include <QString>

// How a message quotes a text that an author typed or a file holds: in «», and past
// kLongestQuotedText characters shortened with "…", so that a name of thousands of characters
// leaves the message readable. A character made of two UTF-16 units is never cut in half.
inline constexpr int kLongestQuotedText = 40;

QString quotedText(const QString& text);
