// Qt reads the window system's events on a thread of its own and keeps them
// until the user-interface thread handles them: the events are brought in
// from the window system and handled at once, with the input among them
// swallowed on the way.
#include "platform/ui/PendingInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

namespace talvern {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Close: // the window manager's close button
        return true;
    default:
        return false;
    }
}

class Swallower : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!isInput(event->type()))
            return false;
        event->accept();
        return true;
    }
};

} // namespace

void discardPendingInput() {
    Swallower swallower;
    QCoreApplication::instance()->installEventFilter(&swallower);
    QGuiApplication::sync();
    QCoreApplication::instance()->removeEventFilter(&swallower);
}

} // namespace talvern
