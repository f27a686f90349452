#pragma once

#include "forms/FormBase.h"
#include "ui_Unit4.h"

// The power notice: shown once at start, it asks to disconnect the device from the mains.
class TForm4 : public talvern::TDialog, public Ui::TForm4 {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
};

extern TForm4* Form4;
