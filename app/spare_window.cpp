#include "app/spare_window.h"

#include "ui_spare_window.h"

TForm6* Form6 = nullptr;

TForm6::TForm6() : ui(std::make_unique<Ui::TForm6>())
{
    Form6 = this;
    ui->setupUi(this);
    move(192, 107); // a design gives a window its size only
}

TForm6::~TForm6()
{
    if (Form6 == this)
        Form6 = nullptr;
}
