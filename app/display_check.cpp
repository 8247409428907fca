/*
 * Finds out before and during the start of the GUI toolkit whether windows can be shown, and words
 * the reason when they cannot. displayProblem() runs first and judges the arguments, the
 * environment and, for the X platform, a trial connection. PlatformStartGuard then surrounds the
 * making of the QApplication: its message handler ends the program on a fatal message and stores
 * the others, which the destructor replays. The store is one list shared by the whole process.
 */
#include "app/display_check.h"

#include "app/command_line.h"

#include <QLibrary>
#include <QList>
#include <cstdio>
#include <cstdlib>

namespace {

// The X display answers a connection: asked through the X protocol library the xcb platform
// uses itself, loaded at run time so that the command line links no display library.
// Unknown (true) when that library cannot be loaded: the platform guard then tells.
bool xDisplayAnswers(const QString& display)
{
    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void* (*)(const char*, int*);
    using HasError = int (*)(void*);
    using Disconnect = void (*)(void*);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr)
        return true;
    const QByteArray name = display.toLocal8Bit();
    // A null name lets the library use its own default display. A failed connection usually still
    // comes back as an object, so its error state must be asked for too, and it must be
    // disconnected in either case.
    void* connection = connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
    const bool answers = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr)
        disconnect(connection);
    return answers;
}

QString windowsNotShown(const QString& reason)
{
    return QStringLiteral("Окна набора не открыть: %1. Команды generate и build работают без "
                          "экрана")
        .arg(reason);
}

// The log context only points at its strings, so they are copied here to outlive the handler's
// call.
struct HeldMessage
{
    QtMsgType type;
    int line;
    QString text;
    QByteArray file;
    QByteArray function;
    QByteArray category;
};

QList<HeldMessage>& heldMessages()
{
    static QList<HeldMessage> messages;
    return messages;
}

void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Returning from a fatal message would let Qt abort. _Exit() ends the program at once without
    // destructors, hence the explicit flush.
    if (type == QtFatalMsg) {
        const QByteArray line =
            windowsNotShown(QStringLiteral("платформа экрана Qt не запускается (нет её модуля или "
                                           "экран не отвечает)"))
                .toLocal8Bit() +
            ".\n";
        std::fputs(line.constData(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessage held{type, context.line, text, context.file, context.function, context.category};
    heldMessages().append(held);
}

} // namespace

QString displayProblem(const QStringList& arguments, const QProcessEnvironment& environment)
{
    // The option wins over the environment, as "-platform" is the more specific wish.
    QString platform = toolkitPlatformAsked(arguments);
    if (platform.isEmpty())
        platform = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    const QString x = environment.value(QStringLiteral("DISPLAY"));
    const QString wayland = environment.value(QStringLiteral("WAYLAND_DISPLAY"));
    if (platform.isEmpty() && x.isEmpty() && wayland.isEmpty())
        return windowsNotShown(QStringLiteral("экрана нет (не заданы DISPLAY, WAYLAND_DISPLAY и "
                                              "QT_QPA_PLATFORM)"));
    // The X platform, asked for or the one taken without a name while an X display is named.
    const QString platformName = platform.section(QLatin1Char(':'), 0, 0);
    const bool xPlatform = platformName == QLatin1String("xcb") ||
                           (platform.isEmpty() && !x.isEmpty() && wayland.isEmpty());
    if (xPlatform && !xDisplayAnswers(x))
        return windowsNotShown(x.isEmpty() ? QStringLiteral("экран X не задан (нет DISPLAY)")
                                           : QStringLiteral("экран X «%1» не отвечает").arg(x));
    return {};
}

PlatformStartGuard::PlatformStartGuard() : previous_(qInstallMessageHandler(holdOrEnd)) {}

PlatformStartGuard::~PlatformStartGuard()
{
    // The earlier handler must be back before the replay, or holdOrEnd() would store the messages
    // again.
    qInstallMessageHandler(previous_);
    // The handler of before has them now.
    QList<HeldMessage> messages;
    messages.swap(heldMessages());
    for (const HeldMessage& held : messages) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        qt_message_output(held.type, context, held.text);
    }
}
