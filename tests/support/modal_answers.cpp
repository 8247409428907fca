#include "support/modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <algorithm>

void answerByTyping(QFileDialog* dialog, const QString& path)
{
    auto* nameBox = qobject_cast<QLineEdit*>(dialog->focusWidget());
    if (!nameBox) {
        dialog->reject();
        return;
    }
    QTest::keyClick(nameBox, Qt::Key_A, Qt::ControlModifier);
    // Letters without a key of their own on a test keyboard (Cyrillic) too.
    for (const QChar character : path)
        QTest::sendKeyEvent(QTest::Click, nameBox, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    QTest::keyClick(nameBox, Qt::Key_Return);
}

QStringList fileFiltersShown(QFileDialog* dialog)
{
    // Qt's own box of file types, as a user finds it on screen.
    QStringList shown;
    if (auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
    return shown;
}

QString fileKindShown(QFileDialog* dialog, const QString& fileName)
{
    // Qt's own controls of the dialog, as a user finds them on screen.
    auto* detailView = dialog->findChild<QAbstractButton*>(QStringLiteral("detailModeButton"));
    auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!detailView || !details)
        return {};
    QTest::mouseClick(detailView, Qt::LeftButton);
    if (!details->isVisible())
        return {};
    enum Column { name, size, kind, date }; // as the view shows them
    QString shown;
    const bool listed = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* files = details->model();
            const QModelIndex folder = details->rootIndex();
            for (int row = 0; row < files->rowCount(folder); ++row)
                if (files->index(row, name, folder).data().toString() == fileName)
                    shown = files->index(row, kind, folder).data().toString();
            return !shown.isEmpty();
        },
        20000);
    return listed ? shown : QString();
}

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
        if (!answer) {
            dialog->reject();
            return;
        }
        // From a timer of its own, so that a question the dialog asks on the way (whether to
        // replace a file) is answered too.
        QPointer<QFileDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [shown, typed = *answer] {
            if (shown)
                answerByTyping(shown, typed);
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
