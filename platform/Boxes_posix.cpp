/*
 * Qt versions of the program's message boxes, where the application title is Qt's application
 * name. Every box is an application-modal QMessageBox with OK as the default button. Exception
 * texts get a closing period. fatalCheck reports a failed check on stderr and in a box captioned
 * with the program's file name, then ends the process with code 3.
 */
#include "platform/Boxes.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>

namespace talvern {

void setApplicationTitle(const QString& title) {
    QCoreApplication::setApplicationName(title);
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

QString defaultBoxCaption() {
    return QStringLiteral("Fehler");
}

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
    // BoxIcon::None, and any value the switch does not list, shows no icon.
    return QMessageBox::NoIcon;
}

} // namespace

BoxAnswer messageBox(const QString& text, const QString& caption, BoxIcon icon,
                     BoxButtons buttons) {
    QMessageBox box(qtIcon(icon), caption, text,
                    buttons == BoxButtons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                    : QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    // Any result other than the OK button is answered as Cancel.
    return box.exec() == QMessageBox::Ok ? BoxAnswer::Ok : BoxAnswer::Cancel;
}

void showMessage(const QString& text) {
    messageBox(text, applicationTitle(), BoxIcon::None, BoxButtons::Ok);
}

QString exceptionBoxText(const QString& message) {
    // A period is added only when the last character's code is above '.'. For example, "Datei
    // fehlt" becomes "Datei fehlt.", while "Fertig." or a text ending in '!' or ')' stays as it
    // is, and an empty text stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showException(const QString& message) {
    messageBox(exceptionBoxText(message), applicationTitle(), BoxIcon::Stop, BoxButtons::Ok);
}

void messageBeep() {
    QApplication::beep();
}

QString fatalCheckText(const char* expression, const char* unit, int line) {
    return QStringLiteral("Assertion failed: %1, file %2, line %3")
        .arg(QString::fromUtf8(expression), QString::fromUtf8(unit))
        .arg(line);
}

void fatalCheck(bool condition, const char* expression, const char* unit, int line) {
    if (condition)
        return;
    const QString text = fatalCheckText(expression, unit, line);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    // The caption is the executable's file name, not the application title.
    const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    messageBox(text, programFile, BoxIcon::Stop, BoxButtons::Ok);
    // Ends here and now: nothing after the failed check may run, not even the
    // destructors of the windows that are still open.
    std::fflush(nullptr);
    std::_Exit(3);
}

} // namespace talvern
