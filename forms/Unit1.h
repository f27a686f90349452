#pragma once

#include "platform/ui/OpenDialog.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <string>

// The main window: the file list, the file information, the download settings
// as a readable line, and the buttons that start the download and the dialogs.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    talvern::OpenDialog OpenDialog1;

    // The choice indexes as the settings store held them when the window was made.
    qint32 ComIndex = 0;
    qint32 BaudIndex = 0;
    qint32 ForcedIndex = 0;

    // The parameter text the download hands to the tool: a copy of Label4's caption.
    std::string ParamText;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormActivate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void FileListBox1Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Label5DblClick(QObject* Sender);

    // The single text the status bar shows across its whole width.
    void setStatusText(const QString& text);
    QString statusText() const;

    // Refreshes ParamText from Label4's caption.
    void CopyParamText();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TForm1* Form1;

// True until the main window's first activation has shown the power notice.
extern bool FirstActivation;
