#pragma once

#include "forms/Dialog.h"
#include "ui_Unit2.h"

#include <QString>

// The parameter dialog: serial port, baud rate and forced update. Its three
// boxes are the working copy of the settings: every showing loads them from
// the store, every closing saves them and renders them into the main window.
// They are editable boxes, made editable before the dialog is first shown.
class TForm2 : public talvern::TDialog, public Ui::TForm2 {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender);
    void Button1Click(QObject* Sender);

protected:
    void prepareFirstShow() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TForm2* Form2;

// The summary line of three choice indexes, with the entry texts of the
// dialog's boxes: the only copy of the lists in the running program.
QString SummaryLine(int com, int baud, int forced);

// The parameter text of the entries the dialog's boxes have selected.
QString SelectedParameterText();
