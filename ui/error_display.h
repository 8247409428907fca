#pragma once

#include <QString>

class QWidget;

// The application's error box: stop icon, the application's title, one OK button, and the text
// with its closing period (withClosingPeriod).
void showError(const QString& text);
