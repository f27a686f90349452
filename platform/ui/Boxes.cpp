/*
 * Implements the report functions declared with the message box: each report passes its text,
 * caption, icon and buttons to the platform's messageBox, captioned with the application title
 * stored as Qt's application name. fatalCheck builds its text through fatalCheckText and
 * withCause, writes it to stderr, shows it, and ends the process.
 */
#include "platform/ui/Boxes.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace talvern {

void setApplicationTitle(const QString& title) {
    QCoreApplication::setApplicationName(title);
}

QString applicationTitle() {
    return QCoreApplication::applicationName();
}

void showMessage(const QString& text) {
    messageBox(text, applicationTitle(), BoxIcon::None, BoxButtons::Ok);
}

QString exceptionBoxText(const QString& message) {
    // "Datei nicht gefunden" ends in 'n', after '.', and gains a full stop; "Fertig!" ends in '!',
    // before '.', and stays as it is.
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

QString fatalCheckText(const char* expression, const char* unit, int line,
                       const std::string& cause) {
    QString text = QStringLiteral("Assertion failed: %1, file %2, line %3")
                       .arg(QString::fromUtf8(expression), QString::fromUtf8(unit))
                       .arg(line);
    return withCause(text, cause);
}

QString withCause(const QString& text, const std::string& cause) {
    return cause.empty() ? text : text + QStringLiteral("\n\n") + QString::fromStdString(cause);
}

void fatalCheck(bool condition, const char* expression, const char* unit, int line,
                const std::string& cause) {
    if (condition)
        return;
    const QString text = fatalCheckText(expression, unit, line, cause);
    // Written before the modal box, so the text is on stderr even while the box waits for OK.
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString programFile = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    messageBox(text, programFile, BoxIcon::Stop, BoxButtons::Ok);
    // Ends here and now: nothing after the failed check may run, not even the
    // destructors of the windows that are still open.
    std::fflush(nullptr);
    // _Exit flushes no stdio buffers, hence the fflush before it.
    std::_Exit(3);
}

} // namespace talvern
