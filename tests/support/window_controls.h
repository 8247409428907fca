#pragma once

#include <QString>
#include <QWidget>

// A window's control by its name, as the window's design gives it (objectName). A missing
// control ends the test run at once: the design the test relies on has changed.
template <typename Control> Control* controlOf(const QWidget* window, const QString& name)
{
    auto* found = window->findChild<Control*>(name);
    if (!found)
        qFatal("no control %s of the kind the test expects in %s", qPrintable(name),
               qPrintable(window->objectName()));
    return found;
}

template <typename Control> Control* controlOf(const QWidget* window, const char* name)
{
    return controlOf<Control>(window, QString::fromLatin1(name));
}
