#include "linker/linker_window.h"

TForm3* Form3 = nullptr;

TForm3::TForm3()
{
    Form3 = this;
    ui.setupUi(this);
}
