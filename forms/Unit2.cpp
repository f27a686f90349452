#include "forms/Unit2.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    talvern::placeAsDesigned(this, 216, 158);
    Button1->setFocus();
}
