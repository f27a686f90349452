#pragma once

#include "forms/FormBase.h"
#include "ui_Unit2.h"

// The parameter dialog: serial port, baud rate and forced update.
class TForm2 : public talvern::TDialog, public Ui::TForm2 {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

extern TForm2* Form2;
