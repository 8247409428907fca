#pragma once

#include <QMargins>
#include <QWidget>

class QEventLoop;

// The kit keeps no settings between runs, yet Qt's own dialogs keep theirs in the user's
// configuration folder: the file dialog reads its history, last folder and view there and
// writes them back when it is deleted, opened or not. This points Qt's settings at a folder of
// the run's own, removed when the run ends. Every window calls it before it builds anything, so
// before any dialog exists; code that makes a Qt dialog outside any window calls it first.
void keepQtSettingsWithinTheRun();

// A top-level window of the kit that the launcher opens modally: exec() shows it, disables
// every other window, and returns when it is closed. Keys like Enter and Escape have no
// window-wide meaning here, as the windows have no default or cancel button.
class KitWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KitWindow(QWidget* parent = nullptr);

    void exec();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QEventLoop* modalLoop_ = nullptr;
};

// The frame the window manager puts around a window, as it shows around the kit's windows
// already on screen; none while no window shows or where windows have no frame.
QMargins windowFrameMargins();

// The creation step shared by every window: the window variable refers to the new instance
// before its constructor builds the design and runs the creation handler (the constructor
// sets it first thing); when construction fails, the variable refers to no window and the
// error goes on.
template <typename Window> Window* createWindow(Window*& variable)
{
    try {
        return new Window();
    } catch (...) {
        variable = nullptr;
        throw;
    }
}
