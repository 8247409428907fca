#pragma once

#include "ui/kit_window.h"

#include <QString>
#include <memory>

namespace Ui {
class TForm4;
}

// The launcher, the kit's main window: a tool bar whose buttons open the folder dialog and
// the editors, each as a fresh modal window, and the read-only field that holds the project
// folder.
class TForm4 : public KitWindow
{
    Q_OBJECT

public:
    TForm4();
    ~TForm4() override;

    void BitBtn1Click();      // "Настройки": the folder dialog
    void SpeedButton1Click(); // "Создать карту": the map editor
    void SpeedButton4Click(); // "Создать движок": the engine editor
    void SpeedButton2Click(); // "Склейка": the project linker

    // The map editor, as "Создать карту" opens it, with the map document in the file opened
    // in it once it shows (the command line's map); a map it cannot open shows its error there.
    void openMapEditorWith(const QString& mapPath);

    QString projectFolderText() const;
    void setProjectFolderText(const QString& folder);

    // The folder dialog's "Закрыть" and the command line's project folder: the folder's
    // project document, when it has one, replaces the engine editor's and the linker's work
    // (work with unsaved changes is saved or let go first, as the author answers), then the
    // folder becomes the project folder. Returns false when the author keeps the work; a
    // document that cannot be read raises its KitError before anything is asked. Either way
    // nothing has changed then.
    bool chooseProjectFolder(const QString& folder);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closing the launcher ends the program: the map's unsaved changes, then the project
    // document's, are saved or let go first, as the author answers, or the program goes on.
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TForm4> ui;
};

extern TForm4* Form4;
