#pragma once

#include <QString>

#include <exception>
#include <string>
#include <utility>

// The program's reports to the user: message boxes owned by the application.
namespace talvern {

enum class BoxIcon { None, Information, Stop };
enum class BoxButtons { Ok, OkCancel };
enum class BoxAnswer { Ok, Cancel };

// The application's title: the caption of its own reports.
void setApplicationTitle(const QString& title);
QString applicationTitle();

// A modal message box; the program's other windows take no input while it is
// open. A null caption leaves the caption to the system ("Fehler" on a German
// Windows). The box itself is the platform's: Windows' own on Windows.
BoxAnswer messageBox(const QString& text, const QString& caption, BoxIcon icon, BoxButtons buttons);

// The plain message box: the text, OK, no icon, captioned with the application's title.
void showMessage(const QString& text);

// The text of the standard exception box: a full stop is added unless the
// message already ends in a character at or before ".".
QString exceptionBoxText(const QString& message);

// The standard exception box: error icon, OK, captioned with the application's title.
void showException(const QString& message);

// The system's default beep.
void messageBeep();

// An open that must succeed: on failure the assertion box (stop icon, captioned
// with the program file's name) and then the process ends at once with exit
// code 3. What is known of the cause (the settings file and what is wrong with
// it) follows the assertion as a paragraph of its own.
void fatalCheck(bool condition, const char* expression, const char* unit, int line,
                const std::string& cause = {});
QString fatalCheckText(const char* expression, const char* unit, int line,
                       const std::string& cause = {});

// A report's text followed by what is known of its cause, as a paragraph of
// its own; the text alone where nothing more is known.
QString withCause(const QString& text, const std::string& cause);

// Runs a handler so that no exception escapes it into the event loop: what it
// throws is shown in the standard exception box and the program goes on.
template <class Handler> void guarded(Handler&& handler) {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& e) {
        showException(QString::fromUtf8(e.what()));
    } catch (...) {
        showException(QStringLiteral("Unbekannter Fehler"));
    }
}

} // namespace talvern
