#include "forms/Unit3.h"

#include "platform/ui/Pictures.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>

TForm3* Form3 = nullptr;

namespace {

// The button's picture holds two 16 x 16 images side by side, for the enabled
// and the disabled button; its bottom-left colour is drawn transparent.
QIcon twoImageGlyph(const QString& file) {
    const QImage image = talvern::pictureImage(file);
    const QColor background = image.pixelColor(0, image.height() - 1);
    QIcon icon;
    const int width = image.width() / 2;
    for (const auto& [mode, left] :
         {std::pair{QIcon::Normal, 0}, std::pair{QIcon::Disabled, width}}) {
        QPixmap half = QPixmap::fromImage(image.copy(left, 0, width, image.height()));
        half.setMask(half.createMaskFromColor(background, Qt::MaskInColor));
        icon.addPixmap(half, mode);
    }
    return icon;
}

} // namespace

// The notice's contents are made when it is first shown: until the first
// download nothing reads them.
TForm3::TForm3(QWidget* parent) : TDialog(parent), Ui::TForm3() {} // no control yet: all null

void TForm3::prepareFirstShow() {
    setupUi(this);
    talvern::placeAsDesigned(this, 280, 191);
    BitBtn1->setIconSize(QSize(16, 16));
    BitBtn1->setIcon(twoImageGlyph(QStringLiteral(":/hand.bmp")));
    // Read as the notice opens, with the focus on its box.
    setAccessibleDescription(Label1->text() + QLatin1Char(' ') + Label2->text());
    talvern::onClick(BitBtn1, this, &TForm3::BitBtn1Click);
}

bool TForm3::turnedOff() const {
    return CheckBox1 && CheckBox1->isChecked(); // a notice never shown was never ticked off
}

void TForm3::BitBtn1Click(QObject*) {
    close();
}
