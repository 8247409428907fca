#include "ui/open_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateTime>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>
#include <algorithm>
#include <iterator>

namespace {

struct FileKindName
{
    KitFileKind kind;
    const char16_t* name;
    const char16_t* suffix; // empty: any file
};

// The one place of the kinds' names, for the filters and the detail view's file types.
constexpr FileKindName kFileKindNames[] = {
    {KitFileKind::mapDocument, u"Карта", u"tmx"},
    {KitFileKind::pngImage, u"Рисунок PNG", u"png"},
    {KitFileKind::anyFile, u"Все файлы", u""},
};

const FileKindName& nameOf(KitFileKind kind)
{
    return *std::find_if(std::begin(kFileKindNames), std::end(kFileKindNames),
                         [kind](const FileKindName& entry) { return entry.kind == kind; });
}

// The detail view's file types: the kit's kinds by their names, a folder as the system's file
// types name it (Qt's own text would be English where Qt has no translation), any other file
// as Qt names it from the system's file types. The dialog's file model asks from a thread of
// its own: nothing here changes.
class KitFileTypes : public QFileIconProvider
{
public:
    QString type(const QFileInfo& file) const override
    {
        if (file.isDir())
            return QMimeDatabase().mimeTypeForName(QStringLiteral("inode/directory")).comment();
        if (file.isFile())
            for (const FileKindName& entry : kFileKindNames)
                if (*entry.suffix &&
                    file.suffix().compare(QStringView(entry.suffix), Qt::CaseInsensitive) == 0)
                    return QString::fromUtf16(entry.name);
        return QFileIconProvider::type(file);
    }
};

// The file types of one dialog, deleted with it after its file model, which uses them.
class FileTypesOfDialog : public QObject
{
public:
    using QObject::QObject;
    KitFileTypes types;
};

// The file list's size and date columns in the kit's language (the default locale). Qt's
// file model writes dates and sizes in the system's locale.
class FileColumnsInKitLanguage : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        enum Column { name, size, kind, date };
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != size && index.column() != date))
            return QIdentityProxyModel::data(index, role);
        const QFileInfo file = files->fileInfo(mapToSource(index));
        const QLocale language;
        // The size in whole kilobytes, rounded up, as the platform's file windows show it.
        if (index.column() == size)
            return file.isDir() ? QString()
                                : QStringLiteral("%1 КБ").arg(
                                      language.toString((file.size() + 1023) / 1024));
        return language.toString(file.lastModified(), QLocale::ShortFormat);
    }
};

// Qt's own file dialog in the kit's language, of either kind.
QFileDialog* createFileDialog(QWidget* owner, QFileDialog::AcceptMode mode)
{
    auto* dialog = new QFileDialog(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setAcceptMode(mode);
    dialog->setIconProvider(&(new FileTypesOfDialog(dialog))->types);
    dialog->setProxyModel(new FileColumnsInKitLanguage(dialog));
    // The size, kind and date show whole; the name takes the rest of the list's width. Qt has
    // no public way to lay out the detail view's columns, so its own view is found by the name
    // Qt gives it; were it renamed, the columns would keep Qt's widths.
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

QStringList fileFilters(std::initializer_list<KitFileKind> kinds)
{
    QStringList filters;
    for (const KitFileKind kind : kinds) {
        const FileKindName& entry = nameOf(kind);
        const QString suffix = QString::fromUtf16(entry.suffix);
        filters << QStringLiteral("%1 (%2)").arg(QString::fromUtf16(entry.name),
                                                 suffix.isEmpty() ? QStringLiteral("*")
                                                                  : QStringLiteral("*.") + suffix);
    }
    return filters;
}

void offerFileKinds(QFileDialog* dialog, std::initializer_list<KitFileKind> kinds)
{
    dialog->setNameFilters(fileFilters(kinds));
}
