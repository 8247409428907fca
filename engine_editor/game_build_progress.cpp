#include "engine_editor/game_build_progress.h"

#include "core/kit_error.h"

#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <exception>
#include <memory>
#include <new>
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

    std::optional<BuiltGame> built;
    QString failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            built = buildGame(project, worker);
        } catch (const KitError& error) {
            failure = error.text();
        } catch (const std::bad_alloc&) {
            failure = QStringLiteral("Out of memory");
        } catch (const std::exception& error) {
            // Nothing may leave the worker thread: the window shows what ended the build.
            failure = QString::fromLocal8Bit(error.what());
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    box.show();
    loop.exec();
    thread->wait();
    box.close();
    if (!built)
        throw KitError(failure);
    return *built;
}
