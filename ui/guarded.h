#pragma once

#include <QObject>
#include <functional>

// Runs a handler; an exception it raises ends it and goes to the error display instead of
// crossing the event loop. Returns false when the handler ended with an error.
bool runGuarded(const std::function<void()>& handler);

// Connects a signal to a window's handler through runGuarded. The handler may take fewer
// arguments than the signal carries, as with any Qt connection.
template <typename Sender, typename Signal, typename Receiver, typename Class, typename... Args>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver,
                                       void (Class::*handler)(Args...))
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        runGuarded([&] { (receiver->*handler)(args...); });
    });
}
