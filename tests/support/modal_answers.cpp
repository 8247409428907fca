#include "support/modal_answers.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>

ModalAnswers::ModalAnswers()
{
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswers::poll);
    timer_.start();
}

ModalAnswers::~ModalAnswers() = default;

void ModalAnswers::chooseFile(const QString& path)
{
    fileAnswers_.push_back({path, {}});
}

void ModalAnswers::cancelFileDialog()
{
    fileAnswers_.push_back({std::nullopt, {}});
}

void ModalAnswers::onFileDialog(std::function<void(QFileDialog*)> action)
{
    fileAnswers_.push_back({std::nullopt, std::move(action)});
}

void ModalAnswers::onWindow(std::function<void(QWidget*)> action)
{
    windowActions_.push_back(std::move(action));
}

void ModalAnswers::answerMessageBox(QMessageBox::StandardButton button)
{
    boxAnswers_.push_back(button);
}

QStringList ModalAnswers::messages() const
{
    QStringList texts;
    for (const MessageBoxSeen& box : boxes_)
        texts << box.text;
    return texts;
}

bool ModalAnswers::waitUntilAnswered(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] { return fileAnswers_.empty() && windowActions_.empty() && boxAnswers_.empty(); },
        timeoutMs);
}

void ModalAnswers::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || handled_.contains(QPointer<QWidget>(modal)))
        return;
    // A window counts as answered while it stays up; shown again, it is answered again.
    modal->installEventFilter(this);

    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        handled_ << box;
        QStringList buttonTexts;
        if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
            QList<QAbstractButton*> laidOut = buttons->buttons();
            std::sort(laidOut.begin(), laidOut.end(), [](const auto* a, const auto* b) {
                return a->geometry().x() < b->geometry().x();
            });
            for (const QAbstractButton* button : laidOut)
                buttonTexts << button->text();
        }
        boxes_ << MessageBoxSeen{box->text(), box->windowTitle(),
                                 box->icon(), int(box->buttons().size()),
                                 buttonTexts, box->informativeText()};
        if (!boxAnswers_.empty()) {
            QAbstractButton* answer = box->button(boxAnswers_.front());
            boxAnswers_.pop_front();
            if (answer)
                QTest::mouseClick(answer, Qt::LeftButton);
            else
                box->close();
        } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->close();
        }
        return;
    }

    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        handled_ << dialog;
        folders_ << dialog->directory().absolutePath();
        FileAnswer next;
        if (!fileAnswers_.empty()) {
            next = std::move(fileAnswers_.front());
            fileAnswers_.pop_front();
        }
        if (next.action) {
            QPointer<QFileDialog> shown(dialog);
            QTimer::singleShot(0, dialog, [action = std::move(next.action), shown] {
                if (shown)
                    action(shown);
            });
            return;
        }
        const std::optional<QString> answer = next.path;
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!answer || !nameEdit) {
            dialog->reject();
            return;
        }
        // From a timer of its own, so that a question the dialog asks on the way (whether to
        // replace a file) is answered too.
        QPointer<QFileDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [shown, nameEdit, typed = *answer] {
            if (!shown)
                return;
            // A user types with the name field focused, which drops whatever an earlier opening
            // of the same dialog left selected in its file list; typed here without the focus,
            // the old selection would win over the typed name.
            if (auto* list = shown->findChild<QAbstractItemView*>(QStringLiteral("listView")))
                list->clearSelection();
            nameEdit->setText(typed);
            auto* buttons = shown->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QPushButton* accept =
                buttons ? buttons->button(shown->acceptMode() == QFileDialog::AcceptSave
                                              ? QDialogButtonBox::Save
                                              : QDialogButtonBox::Open)
                        : nullptr;
            if (accept)
                accept->click();
        });
        return;
    }

    if (windowActions_.empty())
        return;
    handled_ << modal;
    auto action = std::move(windowActions_.front());
    windowActions_.pop_front();
    QPointer<QWidget> window(modal);
    QTimer::singleShot(0, modal, [action = std::move(action), window] {
        if (window)
            action(window);
    });
}

bool ModalAnswers::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide)
        handled_.removeAll(QPointer<QWidget>(qobject_cast<QWidget*>(watched)));
    return QObject::eventFilter(watched, event);
}
