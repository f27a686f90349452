#include "forms/Unit5.h"

TForm5* Form5 = nullptr;

TForm5::TForm5(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    talvern::placeAsDesigned(this, 271, 176);
}
