/*
 * Restarts its Qt timer on each setInterval, and runs the callback through guarded only on ticks
 * of the timer started last.
 */
#include "platform/ui/Timer.h"

#include "platform/Exceptions.h"
#include "platform/ui/Boxes.h"

#include <QTimerEvent>

namespace talvern {

void TTimer::setInterval(int milliseconds) {
    if (id_ != 0)
        killTimer(id_);
    id_ = startTimer(milliseconds);
    // startTimer gives 0 when no timer is granted.
    if (id_ == 0)
        throw EOutOfResources("Nicht genügend Timer verfügbar");
}

void TTimer::timerEvent(QTimerEvent* event) {
    if (event->timerId() == id_ && onTimer_)
        guarded(onTimer_);
}

} // namespace talvern
