#include "ui/error_display.h"

#include <QApplication>
#include <QMessageBox>

QString errorDisplayText(const QString& text)
{
    if (!text.isEmpty() && text.back() > QLatin1Char('.'))
        return text + QLatin1Char('.');
    return text;
}

void showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    errorDisplayText(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
