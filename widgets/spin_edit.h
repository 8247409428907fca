#pragma once

#include <QSpinBox>

// An integer box of the kit's designs. Its minimum and maximum are its limits; a box whose
// range is the whole int range has none.
//
// Whatever is typed is read the same way, however the focus leaves the box: the whole number
// in its text, brought into the box's range; a text that is no whole number (empty, a lone
// sign) reads as the box's minimum, or 0 for a box without limits. While the box has the focus
// any number may be typed, also one beyond the range; when it loses the focus, or on Enter,
// the text becomes what it reads as.
class SpinEdit : public QSpinBox
{
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

    // What the box reads as now, from its text as it stands.
    int typedValue() const;

    // What a text that is no whole number reads as.
    int valueOfNoNumber() const;

protected:
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override; // plain decimal, whatever the locale

private:
    int readText(const QString& text) const;
};
