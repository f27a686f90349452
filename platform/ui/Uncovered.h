#pragma once

#include <QRegion>

#include <chrono>

class QWidget;

namespace talvern {

// Draws what a closed window covered in another, before the user-interface
// thread stops handling the display: a desktop without a compositor keeps
// whatever stood on the screen there until the window draws it anew.
//
// The display takes a closed window off the screen in its own time (a window
// manager takes the frame away after the window itself), and what is drawn
// before that is drawn under it. So this first awaits the display's word
// that the window is uncovered (an expose), at most for the given time, and
// handles nothing in between but what the display says about drawing: input
// waits. Then the region is drawn.
void redrawWhenUncovered(QWidget* window, const QRegion& region, std::chrono::milliseconds atMost);

} // namespace talvern
