/*
 * Declares the info dialog, whose controls are built on first show and whose memo filter keeps
 * Enter from closing it.
 */
#pragma once

#include "forms/Dialog.h"
#include "ui_Unit5.h"

// The info dialog: fixed product information.
class TForm5 : public talvern::TDialog, public Ui::TForm5 {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    void OKButtonClick(QObject* Sender);

protected:
    void prepareFirstShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm5* Form5;
