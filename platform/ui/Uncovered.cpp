/*
 * Waits for an expose on the window's native window, at most for the given time, with a filter
 * that only notes it. Meanwhile it handles only events that are not user input, pausing 5 ms
 * between passes, and then repaints the region at once.
 */
#include "platform/ui/Uncovered.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace talvern {

namespace {

// Notes that the display has told the window to draw itself.
class ExposeSeen : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Expose)
            seen = true;
        return false;
    }
};

} // namespace

void redrawWhenUncovered(QWidget* window, const QRegion& region, std::chrono::milliseconds atMost) {
    // Without a native window there is nothing to wait for, and the region is repainted at once.
    if (QWindow* handle = window->windowHandle()) {
        ExposeSeen expose;
        handle->installEventFilter(&expose);
        QElapsedTimer waited;
        waited.start();
        while (!expose.seen && waited.elapsed() < atMost.count()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // Sleeps only when the pass brought no expose, so that the loop does not spin at full
            // speed.
            if (!expose.seen)
                QThread::msleep(5);
        }
        handle->removeEventFilter(&expose);
    }
    window->repaint(region);
}

} // namespace talvern
