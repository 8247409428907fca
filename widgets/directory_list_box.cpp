/*
 * Shows a folder chain as a flat list that looks like a tree. setCurrentFolder rebuilds the items
 * and stores each path and level in them; the delegate reads the level to indent, while entryPath
 * and the input handlers read the path. Opening an entry only emits openRequested, so the list
 * stays as it is until setCurrentFolder is called.
 */
#include "widgets/directory_list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

constexpr int kEntryHeight = 16;
constexpr int kIndentPerLevel = 7;
// Qt::UserRole itself holds the entry's path, so the level needs a role of its own.
constexpr int kLevelRole = Qt::UserRole + 1;

// Draws each entry, icon and name, moved right by its level, as in a folder tree.
class IndentedEntries : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves, so the entry narrows: level 3 starts 21 pixels in.
        indented.rect.setLeft(option.rect.left() +
                              index.data(kLevelRole).toInt() * kIndentPerLevel);
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

DirectoryListBox::DirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // The view takes no ownership of a delegate; its parent, this list, deletes it.
    setItemDelegate(new IndentedEntries(this));
}

void DirectoryListBox::setCurrentFolder(const QString& folder)
{
    clear();
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int currentRow = -1;
    for (const FolderListEntry& entry : folderListEntries(folder)) {
        auto* item = new QListWidgetItem(entry.onChain ? openFolder : closedFolder, entry.name);
        item->setData(Qt::UserRole, entry.path);
        item->setData(kLevelRole, entry.level);
        item->setSizeHint(QSize(0, kEntryHeight));
        addItem(item);
        if (entry.onChain) {
            // Each later chain entry replaces the earlier one, so the last one listed becomes
            // current.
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
    // The signal carries its own copy of the path, as a receiver calling setCurrentFolder deletes
    // this item through clear().
    if (event->button() == Qt::LeftButton && entry)
        emit openRequested(entry->data(Qt::UserRole).toString());
}
