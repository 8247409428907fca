/*
 * Runs the dialog that picks the project folder: opening an entry changes the working directory
 * and the list together, and closing by the button hands the list's folder to the launcher.
 */
#include "app/folder_dialog.h"

#include "app/launcher_window.h"
#include "core/project/folder_list.h"
#include "ui/fit_to_text.h"
#include "ui/guarded.h"
#include "ui_folder_dialog.h"

#include <QDir>

TForm2* Form2 = nullptr;

TForm2::TForm2() : ui(std::make_unique<Ui::TForm2>())
{
    Form2 = this;
    ui->setupUi(this);
    move(-4, -4); // a design gives a window its size only
    ui->DirectoryListBox1->setCurrentFolder(workingFolder());
    connectGuarded(ui->DirectoryListBox1, &DirectoryListBox::openRequested, this,
                   &TForm2::DirectoryListBox1Open);
    connectGuarded(ui->BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    fitControlsToText(this);
}

TForm2::~TForm2()
{
    if (Form2 == this)
        Form2 = nullptr;
}

void TForm2::DirectoryListBox1Open(const QString& folder)
{
    // Throws when the folder cannot be entered, so the list then stays where it was.
    enterFolder(folder);
    ui->DirectoryListBox1->setCurrentFolder(folder);
}

void TForm2::BitBtn1Click()
{
    // A false answer keeps the dialog open.
    if (Form4 &&
        !Form4->chooseProjectFolder(folderPathText(ui->DirectoryListBox1->currentFolder())))
        return;
    close();
}
