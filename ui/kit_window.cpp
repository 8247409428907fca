#include "ui/kit_window.h"

#include <QEventLoop>
#include <QLabel>

KitWindow::KitWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The windows' designs place and size their controls for an 8-point interface font.
    QFont designFont = font();
    designFont.setPointSize(8);
    setFont(designFont);
}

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

void fitLabelsToText(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        const int textWidth = label->sizeHint().width();
        if (!label->wordWrap() && label->width() < textWidth)
            label->resize(textWidth, label->height());
    }
}
