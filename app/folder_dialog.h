#pragma once

#include "ui/kit_window.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The project folder dialog: a folder list that starts in the working directory, where opening
// a folder also makes it the working directory, and "Закрыть", which chooses the folder last
// opened as the project folder: the launcher loads its project document and writes it into its
// folder field. A document that cannot be read is refused with its error, and the dialog stays.
class TForm2 : public KitWindow
{
    Q_OBJECT

public:
    TForm2();
    ~TForm2() override;

    void DirectoryListBox1Open(const QString& folder); // double click or Enter on an entry
    void BitBtn1Click();                               // "Закрыть"

private:
    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2* Form2;
