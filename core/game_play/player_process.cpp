#include "core/game_play/player_process.h"

#include "core/game_play/player_runtime.h"
#include "core/kit_error.h"
#include "core/system_text.h"

#include <QDeadlineTimer>
#include <QtEndian>

namespace {

// The largest screen the player shows; a frame line naming more is no message of it.
constexpr int kLargestSide = 640;
constexpr qsizetype kErrorTail = 8192;

} // namespace

PlayerProcess::PlayerProcess(QObject* parent) : QObject(parent)
{
    connect(&process_, &QProcess::readyReadStandardOutput, this, &PlayerProcess::readOutput);
    connect(&process_, &QProcess::readyReadStandardError, this, [this] {
        errors_ += process_.readAllStandardError();
        if (errors_.size() > kErrorTail)
            errors_ = errors_.right(kErrorTail);
    });
    connect(&process_, &QProcess::finished, this, [this] {
        readOutput();
        emit ended();
    });
}

PlayerProcess::~PlayerProcess()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void PlayerProcess::start(const PlayerOptions& options)
{
    QStringList arguments = playerJavaArguments(options.scripted);
    arguments << (options.scripted ? QStringLiteral("--scripted") : QStringLiteral("--interactive"))
              << QStringLiteral("--hang-limit") << QString::number(options.hangLimitMs);
    if (!options.jad.isEmpty())
        arguments << QStringLiteral("--jad") << options.jad;
    if (!options.records.isEmpty())
        arguments << QStringLiteral("--records") << options.records;
    arguments << options.jar;
    process_.start(javaProgram(), arguments);
    if (!process_.waitForStarted(30000))
        throw KitError(
            QStringLiteral("Плеер игр не запущен: %1").arg(processErrorText(process_.error())));
}

void PlayerProcess::send(const QString& command)
{
    process_.write((command + QLatin1Char('\n')).toUtf8());
}

void PlayerProcess::readOutput()
{
    buffer_ += process_.readAllStandardOutput();
    bool any = false;
    while (parseOne())
        any = true;
    if (any)
        emit messagesArrived();
}

// One whole message off the front of the buffer, when one is there.
bool PlayerProcess::parseOne()
{
    const qsizetype newline = buffer_.indexOf('\n');
    if (newline < 0)
        return false;
    const QString line = QString::fromUtf8(buffer_.left(newline));
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    const QString word = space < 0 ? line : line.left(space);
    const QString rest = space < 0 ? QString() : line.mid(space + 1);
    PlayerMessage message;
    if (word == QLatin1String("frame")) {
        const QStringList size = rest.split(QLatin1Char(' '));
        bool wide = false, high = false;
        const int width = size.value(0).toInt(&wide), height = size.value(1).toInt(&high);
        if (size.size() != 2 || !wide || !high || width < 1 || height < 1 || width > kLargestSide ||
            height > kLargestSide) {
            message.kind = PlayerMessage::Kind::garbled;
            message.text = line;
        } else {
            const qsizetype bytes = qsizetype(width) * height * 4;
            if (buffer_.size() < newline + 1 + bytes)
                return false;
            QImage image(width, height, QImage::Format_ARGB32);
            const uchar* pixels = reinterpret_cast<const uchar*>(buffer_.constData()) + newline + 1;
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    row[x] = qFromBigEndian<quint32>(pixels + (qsizetype(y) * width + x) * 4);
            }
            buffer_.remove(0, newline + 1 + bytes);
            message.kind = PlayerMessage::Kind::frame;
            message.image = image;
            messages_.append(message);
            return true;
        }
    } else if (word == QLatin1String("ready")) {
        message.kind = PlayerMessage::Kind::ready;
    } else if (word == QLatin1String("destroyed")) {
        message.kind = PlayerMessage::Kind::destroyed;
    } else if (word == QLatin1String("error")) {
        message.kind = PlayerMessage::Kind::error;
    } else if (word == QLatin1String("refused")) {
        message.kind = PlayerMessage::Kind::refused;
    } else if (word == QLatin1String("hung")) {
        message.kind = PlayerMessage::Kind::hung;
    } else {
        message.kind = PlayerMessage::Kind::garbled;
        message.text = line;
    }
    if (message.text.isEmpty())
        message.text = rest;
    buffer_.remove(0, newline + 1);
    messages_.append(message);
    if (message.kind == PlayerMessage::Kind::garbled) {
        // Nothing after a line the protocol lacks can be trusted to start where it seems.
        buffer_.clear();
        process_.kill();
    }
    return true;
}

std::optional<PlayerMessage> PlayerProcess::waitForMessage(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (messages_.isEmpty()) {
        if (process_.state() == QProcess::NotRunning) {
            readOutput();
            break;
        }
        if (!process_.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))) &&
            deadline.hasExpired())
            break;
    }
    if (messages_.isEmpty())
        return std::nullopt;
    return messages_.takeFirst();
}

QList<PlayerMessage> PlayerProcess::takeMessages()
{
    QList<PlayerMessage> taken;
    taken.swap(messages_);
    return taken;
}

bool PlayerProcess::isRunning() const
{
    return process_.state() != QProcess::NotRunning;
}

void PlayerProcess::finish(int timeoutMs)
{
    if (process_.state() == QProcess::NotRunning)
        return;
    send(QStringLiteral("quit"));
    process_.closeWriteChannel();
    if (!process_.waitForFinished(timeoutMs)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString PlayerProcess::errorOutputTail() const
{
    return QString::fromUtf8(errors_).trimmed();
}
