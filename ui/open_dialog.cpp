#include "ui/open_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

namespace {

// The file list's size, kind and date columns in the kit's language (the default locale). Qt's
// file model writes dates and sizes in the system's locale, and calls a folder "Folder".
class FileColumnsInKitLanguage : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        enum Column { name, size, kind, date };
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == name)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo file = files->fileInfo(mapToSource(index));
        const QLocale language;
        switch (index.column()) {
        case size: // in whole kilobytes, rounded up, as the platform's file windows show them
            return file.isDir() ? QString()
                                : QStringLiteral("%1 КБ").arg(
                                      language.toString((file.size() + 1023) / 1024));
        case kind:
            if (file.isDir())
                return QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
            return QIdentityProxyModel::data(index, role);
        case date:
            return language.toString(file.lastModified(), QLocale::ShortFormat);
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt's own file dialog in the kit's language, of either kind.
QFileDialog* createFileDialog(QWidget* owner, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(mode);
    dialog->setProxyModel(new FileColumnsInKitLanguage(dialog));
    // The size, kind and date show whole; the name takes the rest of the list's width.
    if (auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // Enter on a name the completion offers can leave its pop-up on screen after the dialog
    // has closed, where it would swallow the next click in the window.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog] {
        for (QCompleter* completer : dialog->findChildren<QCompleter*>())
            completer->popup()->hide();
    });
    return dialog;
}

} // namespace

QFileDialog* createOpenDialog(QWidget* owner)
{
    QFileDialog* dialog = createFileDialog(owner, QFileDialog::AcceptOpen);
    dialog->setObjectName(QStringLiteral("OpenDialog1"));
    return dialog;
}

QFileDialog* createSaveDialog(QWidget* owner)
{
    QFileDialog* dialog = createFileDialog(owner, QFileDialog::AcceptSave);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}
