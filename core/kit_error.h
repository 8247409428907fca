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

// A text that ends as a sentence: with a period, added when it has none.
inline QString withClosingPeriod(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) ? text : text + QLatin1Char('.');
}
