#include "ui/kit_window.h"

#include "ui/design_look.h"

#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

void keepQtSettingsWithinTheRun()
{
    static QTemporaryDir runFolder(QDir::tempPath() + QStringLiteral("/brelvant-run-XXXXXX"));
    static const bool pointed = [] {
        // Without a folder of its own the run gets one where nothing can be written.
        const QString folder = runFolder.isValid() ? runFolder.path() : QStringLiteral("/dev/null");
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
                QSettings::setPath(format, scope, folder);
        return true;
    }();
    Q_UNUSED(pointed);
}

KitWindow::KitWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    keepQtSettingsWithinTheRun();
    // The windows' designs place and size their controls for their own 8-point font, and put
    // the controls of a group box below a title that stands on its frame.
    useDesignGroupBoxes();
    setFont(designFont());
}

void KitWindow::exec()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
}

void KitWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (modalLoop_ && !isVisible())
        modalLoop_->quit();
}

namespace {

// A field the user cannot type into has the window's background, not that of an entry field.
void showReadOnlyFieldsAsSuch(QWidget* window)
{
    for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
        if (!field->isReadOnly() || field->window() != window) // not those of owned dialogs
            continue;
        QPalette look = field->palette();
        look.setColor(QPalette::Base, look.color(QPalette::Window));
        field->setPalette(look);
    }
}

} // namespace

QMargins windowFrameMargins()
{
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->windowState() == Qt::WindowNoState &&
            !window->frameMargins().isNull())
            return window->frameMargins();
    return {};
}

bool KitWindow::event(QEvent* event)
{
    // Before the window first shows, once its design and creation handler are done.
    if (event->type() == QEvent::Polish)
        showReadOnlyFieldsAsSuch(this);
    return QWidget::event(event);
}
