#pragma once

#include "app/kit_window.h"
#include "ui_engine_editor_window.h"

class TForm5 : public KitWindow
{
    Q_OBJECT

public:
    TForm5();

private:
    Ui::TForm5 ui;
};

extern TForm5* Form5;
