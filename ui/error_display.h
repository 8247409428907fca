#pragma once

#include <QString>

class QWidget;

// The text as the error display shows it: a period is added when the last character sorts
// after the period itself (a letter or a digit gets one, ")" and "." do not).
QString errorDisplayText(const QString& text);

// The application's error box: stop icon, the application's title, one OK button.
void showError(const QString& text);
