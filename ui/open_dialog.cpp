#include "ui/open_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>

QFileDialog* createOpenDialog(QWidget* owner)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Enter on a name the completion offers can leave its pop-up on screen after the dialog
    // has closed, where it would swallow the next click in the window.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->popup()->hide();
    });
    return dialog;
}
