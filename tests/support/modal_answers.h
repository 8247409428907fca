#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>

class QFileDialog;
class QWidget;

// Answers the modal windows that the code under test opens, as a user would, while that code
// waits in their event loop. Keep one alive around every action that may open one:
// - a file dialog takes the next queued answer (a path typed over what its focused name box
//   holds and confirmed with Enter, Escape, or an action of the test's own on the dialog); with
//   no answer queued it is cancelled;
// - a message box is read (text, icon, title, buttons) and answered with the next queued
//   button, clicked with the mouse; with none queued it is closed with its OK button, or as its
//   close box closes it;
// - any other modal window runs the next queued window action, from a timer of its own so
//   that the action may itself open further modal windows.
// As a user answers a file dialog: types the path over what the name box holds (the box the
// dialog focuses when it opens) and presses Enter. A dialog with the focus elsewhere is
// cancelled.
void answerByTyping(QFileDialog* dialog, const QString& path);

// The filters the dialog offers in its file type box, in their order.
QStringList fileFiltersShown(QFileDialog* dialog);

// The kind of a file as the dialog's detail view shows it, in the dialog's current folder: the
// view chosen with its button as a user chooses it, and read once the file is listed with its
// kind. Empty when the file is not listed within the time.
QString fileKindShown(QFileDialog* dialog, const QString& fileName);

class ModalAnswers : public QObject
{
    Q_OBJECT

public:
    struct MessageBoxSeen
    {
        QString text;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        QStringList buttonTexts; // as the box lays them out, left to right
        QString informativeText;
    };

    ModalAnswers();
    ~ModalAnswers() override;

    void chooseFile(const QString& path);
    void cancelFileDialog();
    // The next file dialog is answered by the action, run from a timer of its own.
    void onFileDialog(std::function<void(QFileDialog*)> action);
    void onWindow(std::function<void(QWidget*)> action);
    // The next message box is answered with this button.
    void answerMessageBox(QMessageBox::StandardButton button);

    const QList<MessageBoxSeen>& messageBoxes() const { return boxes_; }
    QStringList messages() const; // the texts of the message boxes seen
    QStringList fileDialogFolders() const { return folders_; } // where each file dialog started

    // Processes events until every queued answer has been used, or the time is up.
    bool waitUntilAnswered(int timeoutMs = 5000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    QTimer timer_;
    // A typed path, Escape (none), or an action of the test's own.
    struct FileAnswer
    {
        std::optional<QString> path;
        std::function<void(QFileDialog*)> action;
    };
    std::deque<FileAnswer> fileAnswers_;
    std::deque<std::function<void(QWidget*)>> windowActions_;
    std::deque<QMessageBox::StandardButton> boxAnswers_;
    QList<QPointer<QWidget>> handled_;
    QList<MessageBoxSeen> boxes_;
    QStringList folders_;
};
