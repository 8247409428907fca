#include "core/quoted_text.h"

QString quotedText(const QString& text)
{
    if (text.size() <= kLongestQuotedText)
        return QStringLiteral("«%1»").arg(text);
    qsizetype kept = kLongestQuotedText;
    if (text[kept - 1].isHighSurrogate())
        --kept;
    return QStringLiteral("«%1…»").arg(text.left(kept));
}
