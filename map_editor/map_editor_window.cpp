#include "map_editor/map_editor_window.h"

TForm1* Form1 = nullptr;

TForm1::TForm1()
{
    Form1 = this;
    ui.setupUi(this);
}
