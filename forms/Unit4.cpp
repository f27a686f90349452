#include "forms/Unit4.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/Pictures.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent) : TDialog(parent) {
    setupUi(this);
    talvern::placeAsDesigned(this, 266, 204);
    // Read as the notice opens; the chip only decorates it.
    setAccessibleDescription(Label2->text() + QLatin1Char(' ') + Label1->text());
    talvern::markAsDecoration(Image1);
    talvern::onClick(Button1, this, &TForm4::Button1Click);
    // Ticks from now on, every 5 s until the program ends, shown or not.
    Timer1 = new talvern::TTimer(this);
    Timer1->setOnTimer([this]() { Timer1Timer(Timer1); });
    Timer1->setInterval(5000);
}

void TForm4::prepareFirstShow() {
    Image1->setPixmap(talvern::picture(QStringLiteral(":/chip.bmp")));
}

void TForm4::Button1Click(QObject*) {
    close();
}

void TForm4::Timer1Timer(QObject*) {
    close();
}
