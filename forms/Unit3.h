#pragma once

#include "forms/FormBase.h"
#include "ui_Unit3.h"

// The end-of-download notice: how to end the tool, and a box to turn the notice off.
class TForm3 : public talvern::TDialog, public Ui::TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;
