#include "forms/Unit4.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    talvern::placeAsDesigned(this, 266, 204);
}
