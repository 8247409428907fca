#include "app/toolkit_messages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#ifdef __GLIBC__
#include <cerrno>
#include <unistd.h>
#endif

namespace {

QtMessageHandler previousHandler = nullptr;

bool authorCannotAct(const QMessageLogContext& context, const QString& message)
{
    if (context.category && std::strcmp(context.category, "qt.gui.imageio") == 0)
        return true;
    return message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void passOnOthers(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg && authorCannotAct(context, message))
        return;
    if (previousHandler) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
    std::fflush(stderr);
}

#ifdef __GLIBC__

// The lines the PNG library starts on standard error.
constexpr const char* kLibraryLines[] = {"libpng error: ", "libpng warning: "};

// A line is held back while it may still become one of them, dropped once it is one, and
// written through at once as soon as it cannot be: every other line leaves unchanged and
// unbuffered. The stream's own lock keeps the writers apart.
class LineFilter
{
public:
    void write(const char* data, std::size_t size)
    {
        QByteArray out;
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            switch (state_) {
            case State::passing:
                out.append(c);
                if (c == '\n')
                    state_ = State::lineStart;
                break;
            case State::dropping:
                if (c == '\n')
                    state_ = State::lineStart;
                break;
            case State::lineStart:
            case State::holding:
                held_.append(c);
                if (isLibraryLine(held_)) {
                    held_.clear();
                    state_ = State::dropping;
                } else if (mayBecomeLibraryLine(held_)) {
                    state_ = State::holding;
                } else {
                    out.append(held_);
                    held_.clear();
                    state_ = c == '\n' ? State::lineStart : State::passing;
                }
                break;
            }
        }
        writeOut(out.constData(), std::size_t(out.size()));
    }

private:
    enum class State { lineStart, holding, passing, dropping };

    static bool isLibraryLine(const QByteArray& start)
    {
        for (const char* line : kLibraryLines)
            if (start == line)
                return true;
        return false;
    }

    static bool mayBecomeLibraryLine(const QByteArray& start)
    {
        for (const char* line : kLibraryLines)
            if (QByteArray(line).startsWith(start))
                return true;
        return false;
    }

    static void writeOut(const char* data, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::write(STDERR_FILENO, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            data += written;
            size -= std::size_t(written);
        }
    }

    State state_ = State::lineStart;
    QByteArray held_;
};

ssize_t filteredWrite(void* cookie, const char* data, std::size_t size)
{
    static_cast<LineFilter*>(cookie)->write(data, size);
    return ssize_t(size);
}

void filterStandardErrorLines()
{
    static LineFilter filter;
    cookie_io_functions_t functions{};
    functions.write = filteredWrite;
    FILE* filtered = fopencookie(&filter, "w", functions);
    if (!filtered)
        return;
    std::setvbuf(filtered, nullptr, _IONBF, 0);
    std::fflush(stderr);
    stderr = filtered;
}

#else

void filterStandardErrorLines() {}

#endif

} // namespace

void quietenToolkitMessages()
{
    filterStandardErrorLines();
    previousHandler = qInstallMessageHandler(passOnOthers);
}
