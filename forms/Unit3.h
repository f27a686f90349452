#pragma once

#include "forms/Dialog.h"
#include "ui_Unit3.h"

// The end-of-download notice: how to end the tool, and a box that turns the
// notice off for the rest of the run.
class TForm3 : public talvern::TDialog, public Ui::TForm3 {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    void BitBtn1Click(QObject* Sender);
    // Whether its box was ticked: then it does not come again in this run.
    bool turnedOff() const;

protected:
    void prepareFirstShow() override;
};

extern TForm3* Form3;
