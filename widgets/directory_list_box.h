#pragma once

#include "core/project/folder_list.h"

#include <QListWidget>

// A folder list: the chain down to its current folder and that folder's subfolders, each
// indented by its level. A single click only highlights an entry; a double click, or Enter on
// the highlighted entry, asks for it to be opened through openRequested. Whoever opens it
// calls setCurrentFolder.
class DirectoryListBox : public QListWidget
{
    Q_OBJECT

public:
    explicit DirectoryListBox(QWidget* parent = nullptr);

    QString currentFolder() const { return currentFolder_; }
    void setCurrentFolder(const QString& folder);

    // The full path of the entry in the given row; empty for a row that does not exist.
    QString entryPath(int row) const;

signals:
    void openRequested(const QString& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString currentFolder_;
};
