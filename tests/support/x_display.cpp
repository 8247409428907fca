#include "support/x_display.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* asDisplay(void* connection)
{
    return static_cast<Display*>(connection);
}

// A window may go away between the listing of the windows and a question about it (a message
// box closing while the test looks for it); Xlib's default handler would end the test then.
// Such a window is simply not found.
int ignoreVanishedWindows(Display*, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    char text[256] = {};
    XGetErrorText(error->display, error->error_code, text, sizeof text);
    qFatal("X error: %s", text);
    return 0;
}

bool displayNumberInUse(int number)
{
    return QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)) ||
           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number));
}

// The window's title as the program gave it: _NET_WM_NAME in UTF-8, where Xlib's WM_NAME holds
// a Cyrillic title in another encoding; WM_NAME for a window without it.
std::optional<QByteArray> titleOf(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &count,
                           &left, &value) == Success &&
        value != nullptr) {
        const QByteArray title(reinterpret_cast<const char*>(value), int(count));
        XFree(value);
        if (type == utf8)
            return title;
    }
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || name == nullptr)
        return std::nullopt;
    const QByteArray title(name);
    XFree(name);
    return title;
}

std::optional<Window> findIn(Display* display, Window parent, const QByteArray& title)
{
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &parentOfParent, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (titleOf(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            found = children[i];
        if (!found)
            found = findIn(display, children[i], title);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

XvfbServer::XvfbServer() = default;

XvfbServer::~XvfbServer()
{
    if (server_.state() != QProcess::NotRunning) {
        server_.terminate();
        if (!server_.waitForFinished(5000))
            server_.kill();
        server_.waitForFinished(5000);
    }
}

bool XvfbServer::start()
{
    int number = 90;
    while (displayNumberInUse(number))
        ++number;
    display_ = QStringLiteral(":%1").arg(number);
    server_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Without -noreset the server starts over when its last client leaves, the probe below, and
    // refuses connections meanwhile: a busy machine lets the test's own client fall into that.
    server_.start(QStringLiteral("Xvfb"),
                  {display_, QStringLiteral("-screen"), QStringLiteral("0"),
                   QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000))
        return false;
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        XClient probe(display_);
        if (probe.isOpen())
            return true;
        QThread::msleep(100);
    }
    return false;
}

XClient::XClient(const QString& display)
    : connection_(XOpenDisplay(display.toLocal8Bit().constData()))
{
    XSetErrorHandler(ignoreVanishedWindows);
}

XClient::~XClient()
{
    if (connection_)
        XCloseDisplay(asDisplay(connection_));
}

std::optional<unsigned long> XClient::findViewableWindow(const QString& title)
{
    Display* display = asDisplay(connection_);
    const auto found = findIn(display, DefaultRootWindow(display), title.toUtf8());
    return found ? std::optional<unsigned long>(*found) : std::nullopt;
}

QImage XClient::grabScreen()
{
    Display* display = asDisplay(connection_);
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage screen(attributes.width, attributes.height, QImage::Format_RGB32);
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            screen.setPixel(x, y, QRgb(XGetPixel(image, x, y)) | 0xff000000u);
    XDestroyImage(image);
    return screen;
}

void XClient::requestClose(unsigned long window)
{
    Display* display = asDisplay(connection_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
