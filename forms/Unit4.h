#pragma once

#include "forms/Dialog.h"
#include "platform/ui/Timer.h"
#include "ui_Unit4.h"

// The power notice: shown once at start, it asks to disconnect the device
// from the mains, and closes itself on the next tick of its timer.
class TForm4 : public talvern::TDialog, public Ui::TForm4 {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    talvern::TTimer* Timer1;

    void Button1Click(QObject* Sender);
    void Timer1Timer(QObject* Sender);

protected:
    void prepareFirstShow() override;
};

extern TForm4* Form4;
