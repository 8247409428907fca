#include "ui/error_display.h"

#include "core/kit_error.h"

#include <QApplication>
#include <QMessageBox>

void showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    withClosingPeriod(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}
