#pragma once

#include "ui/kit_window.h"

#include <memory>

namespace Ui {
class TForm6;
}

// A spare window: created at start-up with the others and never shown.
class TForm6 : public KitWindow
{
    Q_OBJECT

public:
    TForm6();
    ~TForm6() override;

private:
    std::unique_ptr<Ui::TForm6> ui;
};

extern TForm6* Form6;
