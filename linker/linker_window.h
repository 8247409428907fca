#pragma once

#include "app/kit_window.h"
#include "ui_linker_window.h"

class TForm3 : public KitWindow
{
    Q_OBJECT

public:
    TForm3();

private:
    Ui::TForm3 ui;
};

extern TForm3* Form3;
