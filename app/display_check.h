#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Why the windows cannot be shown, in one Russian sentence, or empty when they may: no display
// is named (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM and no "-platform"), or the X
// display named does not answer. Asked before the GUI application is made, so that the
// toolkit's own abort never ends the program.
QString displayProblem(const QStringList& arguments, const QProcessEnvironment& environment);

// While it lives, a platform the toolkit cannot start (a plugin that is missing or fails)
// ends the program with the reason in one Russian line on standard error and status 1, in
// place of the toolkit's English messages and abort. The toolkit's other messages of that
// time are handed on when the platform started.
class PlatformStartGuard
{
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

private:
    QtMessageHandler previous_;
};
