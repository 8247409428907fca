#pragma once

#include <QImage>
#include <QProcess>
#include <QString>
#include <optional>

// A virtual X display for running the built program as a user would see it, kept apart from
// Xlib's own names so that Qt code can include this header.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();

    bool start(); // on the first free display number; false when no server came up
    QString display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// A client connection to a display, for finding, grabbing and closing the program's windows.
class XClient
{
public:
    explicit XClient(const QString& display);
    ~XClient();

    bool isOpen() const { return connection_ != nullptr; }

    // A top-level window with this title that is mapped and viewable.
    std::optional<unsigned long> findViewableWindow(const QString& title);
    // The whole screen as it is drawn now.
    QImage grabScreen();
    // Asks the window to close, as a window manager's close box does.
    void requestClose(unsigned long window);

private:
    void* connection_ = nullptr;
};
