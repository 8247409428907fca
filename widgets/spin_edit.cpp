#include "widgets/spin_edit.h"

#include <QLineEdit>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The whole number a text holds: an optional sign and decimal digits, spaces around them
// allowed, within the int range.
std::optional<int> wholeNumber(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber, 10);
    if (!isNumber)
        return std::nullopt;
    return number;
}

// Text a user may be halfway through typing: signs, digits and spaces only.
bool mayBecomeNumber(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'+' || c == u' ';
    });
}

} // namespace

int SpinEdit::typedValue() const
{
    return readText(lineEdit()->text());
}

int SpinEdit::valueOfNoNumber() const
{
    const bool unlimited = minimum() == std::numeric_limits<int>::min() &&
                           maximum() == std::numeric_limits<int>::max();
    return unlimited ? 0 : minimum();
}

int SpinEdit::readText(const QString& text) const
{
    const std::optional<int> number = wholeNumber(text);
    if (!number)
        return valueOfNoNumber();
    return std::clamp(*number, minimum(), maximum());
}

QValidator::State SpinEdit::validate(QString& input, int& /*position*/) const
{
    const std::optional<int> number = wholeNumber(input);
    if (number && *number >= minimum() && *number <= maximum())
        return QValidator::Acceptable;
    return mayBecomeNumber(input) ? QValidator::Intermediate : QValidator::Invalid;
}

void SpinEdit::fixup(QString& input) const
{
    input = textFromValue(readText(input));
}

int SpinEdit::valueFromText(const QString& text) const
{
    return readText(text);
}

QString SpinEdit::textFromValue(int value) const
{
    return QString::number(value);
}
