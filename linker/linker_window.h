#pragma once

#include "ui/kit_window.h"

#include <QString>
#include <memory>

namespace Ui {
class TForm3;
}

// The project linker: the entries of the project's src folder, the ordered stage list with the
// first stage, and the stage transition table with its condition keypad. The stage list, the
// first stage and the transition table go to linkerState().work as they change, the source
// listing to linkerState().sourceEntries, and a window that opens shows them again, so that
// closing the window loses nothing; "сохранить проект" keeps the work in the project document.
class TForm3 : public KitWindow
{
    Q_OBJECT

public:
    TForm3();
    ~TForm3() override;

    // Creation: the transition table's headers and the condition keypad's texts.
    void FormCreate();

    void BitBtn1Click();      // "Определить файлы": list the entries of src
    void SpeedButton2Click(); // "-> добавить ->": the chosen file goes to the end of the stages
    void SpeedButton5Click(); // "удалить ": the selected stage
    void BitBtn2Click();  // "Сделать первым": the chosen file becomes the first stage
    void TabSheet2Show(); // the stage choice list follows the stage list
    void StringGrid1SelectCell(int column, int row); // toggle a transition cell
    void StringGrid2SelectCell(int column, int row); // pick a condition
    void saveProjectButtonClick();                   // "сохранить проект" (Ctrl+S)

private:
    void connectHandlers();
    void showWorkFromState();
    void showProjectTitle();

    std::unique_ptr<Ui::TForm3> ui;
    QString caption_;
};

extern TForm3* Form3;
