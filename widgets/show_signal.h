#pragma once

#include <QObject>

class QWidget;

// Tells when a widget comes into view: a tab's page each time its tab comes to the front, and
// the current page when its window opens. Shows that the window system reports (a window
// restored from the task bar) do not count.
class ShowSignal : public QObject
{
    Q_OBJECT

public:
    explicit ShowSignal(QWidget* watched);

signals:
    void shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The show signal of a widget, owned by it.
ShowSignal* showSignalOf(QWidget* widget);
