#pragma once

#include <QString>
#include <stdexcept>

// The error a command raises to end itself; the error display shows its text.
class KitError : public std::runtime_error
{
public:
    explicit KitError(const QString& text) : std::runtime_error(text.toStdString()) {}

    QString text() const { return QString::fromStdString(what()); }
};

// The one rule of a message's closing period, for the error box, the command line and every
// sentence built around another: a period follows a text whose last character has a higher code
// than the period (a letter, a digit, a closing guillemet), none one that ends in ".", ")", a
// quotation mark or "!", and none an empty text.
inline QString withClosingPeriod(const QString& text)
{
    return !text.isEmpty() && text.back() > QLatin1Char('.') ? text + QLatin1Char('.') : text;
}

// A sentence given as the reason inside another, which ends it: without its closing period.
inline QString withoutClosingPeriod(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text.chopped(1) : text;
}
