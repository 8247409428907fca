#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <optional>

// How long scripted play lets a game thread run without the game's clock moving, before the
// player ends the step with "hung"; the README names this figure.
inline constexpr int kPlayerHangLimitMs = 10000;

// One message of the player, as its standard output carries it (docs/ARCHITECTURE.md, "The
// player's protocol").
struct PlayerMessage
{
    enum class Kind {
        frame,     // the screen as shown: `image`, ARGB
        ready,     // scripted play: the command is done, every game thread waits
        destroyed, // the MIDlet called notifyDestroyed
        error,     // the game threw: `text`, its exception and first game frames, in Russian
        refused,   // the JAR is not played: `text` says why, in Russian; the player ends
        hung,      // scripted play: a game thread kept running without its clock moving
        garbled    // a line the protocol does not have: `text`; the player is ended
    };

    Kind kind = Kind::ready;
    QString text;
    QImage image;
};

struct PlayerOptions
{
    QString jar;
    QString jad;     // empty: none
    QString records; // the RecordStore folder; empty: a fresh temporary one
    bool scripted = true;
    int hangLimitMs = kPlayerHangLimitMs;
};

// The player run as a process of its own: commands are written to its standard input, its
// messages parsed from its standard output as they come. A window connects to
// messagesArrived and takes them; a script waits for each one. The process is killed when
// the object goes.
class PlayerProcess : public QObject
{
    Q_OBJECT

public:
    explicit PlayerProcess(QObject* parent = nullptr);
    ~PlayerProcess() override;

    // Starts java with the player; raises KitError when there is no Java, the player cannot be
    // written out or java does not start.
    void start(const PlayerOptions& options);

    // One command line ("press -1", "size 176 208", …).
    void send(const QString& command);

    // The next message; none when none came in the time or the player has ended.
    std::optional<PlayerMessage> waitForMessage(int timeoutMs);

    QList<PlayerMessage> takeMessages();

    bool isRunning() const;

    // Ends the player: "quit", then a kill if it is still there after the time.
    void finish(int timeoutMs = 3000);

    // The end of what the player wrote on its standard error (a game's own printing, the JVM's
    // complaints), for a message about a player that ended unexpectedly.
    QString errorOutputTail() const;

signals:
    void messagesArrived();
    void ended();

private:
    void readOutput();
    bool parseOne();

    QProcess process_;
    QByteArray buffer_;
    QByteArray errors_;
    QList<PlayerMessage> messages_;
};
