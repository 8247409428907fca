/*
 * Lets a window run modally: exec() shows it and waits in a local event loop, which hideEvent()
 * quits once it is hidden.
 */
#include "app/kit_window.h"

#include <QEventLoop>

KitWindow::KitWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

void KitWindow::exec()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void KitWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_ && !isVisible())
        modalLoop_->quit();
}
