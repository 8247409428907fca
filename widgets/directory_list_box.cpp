#include "widgets/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {
constexpr int kEntryHeight = 16;
constexpr int kIndentPerLevel = 2; // blanks before the name
} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void DirectoryListBox::setCurrentFolder(const QString& folder)
{
    clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int currentRow = -1;
    for (const FolderListEntry& entry : folderListEntries(folder)) {
        auto* item = new QListWidgetItem(entry.onChain ? openFolder : closedFolder,
                                         QString(entry.level * kIndentPerLevel, u' ') + entry.name);
        item->setData(Qt::UserRole, entry.path);
        item->setSizeHint(QSize(0, kEntryHeight));
        addItem(item);
        if (entry.onChain) {
            currentRow = count() - 1;
            currentFolder_ = entry.path;
        }
    }
    setCurrentRow(currentRow);
}

QString DirectoryListBox::entryPath(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(Qt::UserRole).toString() : QString();
}

void DirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit openRequested(entryPath(currentRow()));
        return;
    }
    QListWidget::keyPressEvent(event);
}

void DirectoryListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QListWidgetItem* entry = itemAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && entry)
        emit openRequested(entry->data(Qt::UserRole).toString());
}
