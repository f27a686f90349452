#include "forms/Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    talvern::placeAsDesigned(this, 280, 191);
}
