#include "widgets/show_signal.h"

#include <QEvent>
#include <QWidget>

ShowSignal::ShowSignal(QWidget* watched) : QObject(watched)
{
    watched->installEventFilter(this);
}

bool ShowSignal::eventFilter(QObject* watched, QEvent* event)
{
    // Children are shown before their parent's show event, so a handler that paints them
    // paints after they have come back empty.
    if (watched == parent() && event->type() == QEvent::Show && !event->spontaneous())
        emit shown();
    return QObject::eventFilter(watched, event);
}

ShowSignal* showSignalOf(QWidget* widget)
{
    if (auto* existing = widget->findChild<ShowSignal*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ShowSignal(widget);
}
