// The message box where there is no Windows: Qt's own, application-modal.
#include "platform/ui/Boxes.h"

#include <QMessageBox>

namespace talvern {

namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Stop:
        return QMessageBox::Critical;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

BoxAnswer messageBox(const QString& text, const QString& caption, BoxIcon icon,
                     BoxButtons buttons) {
    // The caption a German Windows gives a box that has none of its own.
    QMessageBox box(qtIcon(icon), caption.isNull() ? QStringLiteral("Fehler") : caption, text,
                    buttons == BoxButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                    : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

} // namespace talvern
