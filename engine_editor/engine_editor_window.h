#pragma once

#include "ui/kit_window.h"

#include <QSize>
#include <QString>
#include <memory>

class PictureBox;
struct SpriteWork;
class QFileDialog;

namespace Ui {
class TForm5;
}

// The engine editor: the sprite sheets of the hero, the enemies and the cursor with their
// frame entries, the control-key table with its keypad, the weapon values and the code file's
// name with the game's name, maker, version and icon. Every entry goes to engineEditorState().work
// as it is made, and a window that opens shows that work again (the sheets from their BMP copies in
// the project's bmp folder), so that closing the window loses nothing; "сохранить проект" keeps it
// in the project document. «Сгенерировать» builds the game from that work and the linker's, with
// the file name as typed.
class TForm5 : public KitWindow
{
    Q_OBJECT

public:
    TForm5();
    ~TForm5() override;

    void BitBtn1Click();  // "Загрузить спрайт" on the hero tab
    void BitBtn21Click(); // "Загрузить спрайт" on the enemies tab
    void BitBtn22Click(); // "Загрузить спрайт" on the cursor tab
    void TabSheet4Show(); // the control-key tab comes to the front: write the table's headers
    void StringGrid1SelectCell(int column, int row); // toggle a key cell
    // The click of each keypad button (BitBtn2 to BitBtn20): the button's key name becomes the
    // chosen key.
    void KeypadButtonClick(const QString& keyName);
    // «Сгенерировать»: builds bin/<name>.jar and .jad in the project folder, showing each step
    // with a cancel button, then names the two files.
    void BitBtn23Click();
    void saveProjectButtonClick(); // "сохранить проект" (Ctrl+S)
    // «выбрать…» beside «Значок»: a PNG of the project, shown small beside; «убрать»: none.
    void chooseIconButtonClick();
    void clearIconButtonClick();
    void chooseTitlePictureButtonClick();
    void clearTitlePictureButtonClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void connectHandlers();
    void showWorkFromState();
    void showProjectTitle();
    void loadSpriteInto(PictureBox* imageArea, SpriteWork& sprite);
    void showIcon(const QString& icon);
    void showTitlePicture(const QString& picture);
    QString chooseProjectPicture();
    void showShrinkChoice();

    std::unique_ptr<Ui::TForm5> ui;
    QFileDialog* OpenDialog1 = nullptr;
    QString caption_;
    QSize designSize_;
    bool proguardInstalled_ = false;
};

extern TForm5* Form5;
