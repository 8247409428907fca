#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A game played on the kit's player by a script, without a display, on the player's virtual
// clock: `brelvant play JAR --size WxH --shots DIR STEP…`.

// The screens the player shows: from 96 × 65 to 640 × 640.
inline constexpr QSize kSmallestPlayScreen(96, 65);
inline constexpr int kLargestPlayScreenSide = 640;
// The phones' screens the game window offers, each also a size `brelvant play` takes.
inline constexpr QSize kPhoneScreens[] = {
    {128, 160}, {176, 208}, {176, 220}, {240, 320}, {320, 240}};
// The longest wait one step may ask for: an hour of the game's time.
inline constexpr int kLongestPlayWaitMs = 3600000;

struct PlayStep
{
    enum class Kind { wait, press, release, shot };

    Kind kind = Kind::wait;
    int value = 0; // milliseconds, or a key code
    QString name;  // a shot's name
    QString text;  // as written
};

// A step as written: "wait:MS", "press:KEYCODE", "release:KEYCODE" or "shot:NAME" (a name of
// Latin letters, digits, "-" and "_", at most 64, the shot's file being NAME.png). Empty, with
// the reason in Russian, for anything else.
std::optional<PlayStep> parsePlayStep(const QString& text, QString* problem);

// A screen size as written ("176x208"), within the player's sizes; empty with the reason else.
std::optional<QSize> parsePlayScreenSize(const QString& text, QString* problem);

struct PlayScript
{
    QString jar;
    QString jad;     // empty: none
    QString records; // empty: a fresh temporary folder for the run
    QSize screen;
    QString shotsFolder;
    std::vector<PlayStep> steps;
};

struct PlayOutcome
{
    QStringList shots;           // the files written, in the order of the steps
    int destroyedAfterStep = -1; // the step after which the MIDlet called notifyDestroyed, from 0
};

// Plays the script: starts the game at time 0, runs each step in turn (a wait moves the
// game's clock, a press or release hands the key to the game, a shot writes the screen as
// DIR/NAME.png), and ends the game. Raises KitError, in Russian, when the JAR is refused, the
// game throws or stops giving control back, the player ends, or a shot cannot be written.
PlayOutcome runPlayScript(const PlayScript& script);
