#pragma once

#include "app/kit_window.h"
#include "ui_map_editor_window.h"

class TForm1 : public KitWindow
{
    Q_OBJECT

public:
    TForm1();

private:
    Ui::TForm1 ui;
};

extern TForm1* Form1;
