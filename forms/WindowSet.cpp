#include "forms/WindowSet.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "platform/Exceptions.h"

#include <QApplication>

namespace talvern {

void CreateWindowSet() {
    CreateForm(Form1);
    CreateForm(Form2);
    CreateForm(Form3);
    CreateForm(Form4);
    CreateForm(Form5);
}

namespace {
template <class T> void destroy(T*& global) {
    delete global;
    global = nullptr;
}
} // namespace

void DestroyWindowSet() {
    destroy(Form5);
    destroy(Form4);
    destroy(Form3);
    destroy(Form2);
    destroy(Form1);
}

int RunApplication(const std::function<void()>& createWindows) {
    int exitCode = 0;
    try {
        createWindows();
        // Qt polishes every new widget on its first turn of the message loop,
        // shown or not, and that turn comes before the main window is up. The
        // hidden windows are polished when first shown or drawn instead, which
        // Qt does for any window it shows; their labels and pictures come then.
        QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
        Form1->show();
        // The main window becomes the active window, window manager or not.
        Form1->activateWindow();
        QApplication::exec();
    } catch (const Exception& e) {
        showException(QString::fromStdString(e.Message()));
        exitCode = 1; // a start that failed is no normal end
    }
    DestroyWindowSet();
    return exitCode;
}

} // namespace talvern
