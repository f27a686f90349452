#include "forms/Unit5.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Pictures.h"

#include <QKeyEvent>

TForm5* Form5 = nullptr;

// The window's contents, its memo above all, are made when it is first shown:
// until INFO is pressed nothing reads them, and most starts never show them.
TForm5::TForm5(QWidget* parent) : TDialog(parent), Ui::TForm5() {} // no control yet: all null

void TForm5::prepareFirstShow() {
    setupUi(this);
    talvern::placeAsDesigned(this, 271, 176);
    OKButton->setFocus();
    talvern::onClick(OKButton, this, &TForm5::OKButtonClick);
    Memo1->installEventFilter(this);
    ProgramIcon->setPixmap(talvern::picture(QStringLiteral(":/chip.bmp")));
    talvern::markAsDecoration(ProgramIcon);
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    // The memo takes Enter for itself and, being read-only, does nothing with
    // it: Enter there does not press the default button.
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return TDialog::eventFilter(watched, event);
}

void TForm5::OKButtonClick(QObject*) {
    close();
}
