// Qt's style on Linux (Fusion) draws two things otherwise than Windows, and
// the windows are laid out for Windows':
//   - a group box's frame starts below its caption, where Windows runs it
//     through the caption's middle; the controls placed inside the frame
//     (the main window's divider, "DOWNLOAD IMAGES") then stick out of it
//     or sit on its line;
//   - the buttons of message boxes and dialogs carry icons, which Windows'
//     boxes have not.
// Everything else stays Fusion's.
#include "platform/ui/Style.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <memory>

namespace talvern {

namespace {

class WindowsGroupBoxes : public QProxyStyle {
public:
    WindowsGroupBoxes() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
        // Qt's own classic Windows style: the group box as Windows draws it.
        windows_.reset(QStyleFactory::create(QStringLiteral("Windows")));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_GroupBox && windows_)
            windows_->drawComplexControl(control, option, painter, widget);
        else
            QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        if (control == CC_GroupBox && windows_)
            return windows_->subControlRect(control, option, part, widget);
        return QProxyStyle::subControlRect(control, option, part, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

private:
    std::unique_ptr<QStyle> windows_;
};

} // namespace

void useWindowsLook() {
    QApplication::setStyle(new WindowsGroupBoxes);
}

} // namespace talvern
