#include "engine_editor/game_build_progress.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>
#include <optional>

BuiltGame buildGameWithProgress(QWidget* parent, const GameProject& project,
                                const BuildControl& control)
{
    QProgressDialog box(parent);
    box.setWindowTitle(QStringLiteral("Сборка игры"));
    box.setLabelText(QStringLiteral("Проверка проекта"));
    box.setCancelButtonText(QStringLiteral("Отмена"));
    box.setRange(0, 0); // steps, not a fraction: the compiler tells no progress
    box.setMinimumDuration(0);
    box.setAutoClose(false);
    box.setAutoReset(false);
    box.setWindowModality(Qt::WindowModal);

    std::atomic_bool cancel = false;
    QObject::connect(&box, &QProgressDialog::canceled, &box, [&cancel, &box] {
        cancel = true;
        box.setLabelText(QStringLiteral("Отмена сборки…"));
    });

    BuildControl worker = control;
    worker.cancel = &cancel;
    const QPointer<QProgressDialog> shown(&box);
    const std::function<void(const QString&)> outer = control.progress;
    worker.progress = [shown, outer](const QString& step) {
        if (outer)
            outer(step);
        QMetaObject::invokeMethod(
            shown.data(),
            [shown, step] {
                if (shown)
                    shown->setLabelText(step);
            },
            Qt::QueuedConnection);
    };

    // Nothing may leave the worker thread: what ended the build is raised again here, on the
    // window's thread, for the handler's guard to show as it shows any command's error.
    std::optional<BuiltGame> built;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            built = buildGame(project, worker);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    box.show();
    loop.exec();
    thread->wait();
    box.close();
    if (failure)
        std::rethrow_exception(failure);
    return *built;
}
