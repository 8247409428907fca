#include "engine_editor/engine_editor_window.h"

TForm5* Form5 = nullptr;

TForm5::TForm5()
{
    Form5 = this;
    ui.setupUi(this);
}
